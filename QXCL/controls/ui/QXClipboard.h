// The library's clipboard formats as MIME types carrying the same bytes:
// "KorvelDObject" (one data-object record) and "KorvelObject" (one list element as its
// own Write produces it).
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QString>

QString MimeKorvelDObject();
QString MimeKorvelObject();

bool ClipboardHasFormat(const QString &mime);
// Replaces the clipboard's content with the bytes under that format.
void SetClipboardBytes(const QString &mime, const QByteArray &bytes);
// Empty when the clipboard does not hold the format.
QByteArray ClipboardBytes(const QString &mime);

// False when the clipboard holds nothing to paste: no data, or data without a single format
// (what an X11 clipboard without an owner hands over). Qt 6.4's text controls read the first
// format of the list unchecked, so nothing may paste into them then.
bool ClipboardOffersData(QClipboard::Mode mode = QClipboard::Clipboard);
