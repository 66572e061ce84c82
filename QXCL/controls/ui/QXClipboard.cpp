// The clipboard under the library's formats, and the guard of every text control's paste.
#include "QXClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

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

bool ClipboardOffersData(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

namespace {

bool IsTextControl(QObject *o)
{
    return qobject_cast<QTextEdit *>(o) || qobject_cast<QPlainTextEdit *>(o);
}

// The paste key and the middle button reach every text control's own paste, which no
// subclass of ours sees first: they are stopped here, for the whole program, while the
// clipboard they would read offers nothing.
class TPasteGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && IsTextControl(watched) &&
                !ClipboardOffersData())
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && watched->parent() &&
                IsTextControl(watched->parent()) && QGuiApplication::clipboard()->supportsSelection() &&
                !ClipboardOffersData(QClipboard::Selection))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void InstallPasteGuard()
{
    QCoreApplication::instance()->installEventFilter(new TPasteGuard(QCoreApplication::instance()));
}

}  // namespace

// Every program with the library's controls gets the guard when its application is made.
Q_COREAPP_STARTUP_FUNCTION(InstallPasteGuard)
