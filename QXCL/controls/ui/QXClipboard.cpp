#include "QXClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString MimeKorvelDObject()
{
    return QStringLiteral("application/x-korvel-dobject");
}

QString MimeKorvelObject()
{
    return QStringLiteral("application/x-korvel-object");
}

bool ClipboardHasFormat(const QString &mime)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(mime);
}

void SetClipboardBytes(const QString &mime, const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray ClipboardBytes(const QString &mime)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(mime) ? data->data(mime) : QByteArray();
}
