// The library's clipboard formats as MIME types carrying the same bytes:
// "KorvelDObject" (one data-object record) and "KorvelObject" (one list element as its
// own Write produces it).
#pragma once

#include <QByteArray>
#include <QString>

QString MimeKorvelDObject();
QString MimeKorvelObject();

bool ClipboardHasFormat(const QString &mime);
// Replaces the clipboard's content with the bytes under that format.
void SetClipboardBytes(const QString &mime, const QByteArray &bytes);
// Empty when the clipboard does not hold the format.
QByteArray ClipboardBytes(const QString &mime);
