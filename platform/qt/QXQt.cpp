/*
 * Converts text between Windows-1250 bytes and UTF-16 through the cp1250 functions, one character
 * at a time.
 */
#include "QXQt.h"

#include "Cp1250.h"

#include <cstring>

QString ToQString(const char *cp1250Text)
{
    if (!cp1250Text)
        return QString();
    const std::size_t n = std::strlen(cp1250Text);
    // Each byte becomes one UTF-16 unit, so the length is known beforehand and the loop fills the
    // whole uninitialised buffer.
    QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
    QChar *p = out.data();
    for (std::size_t i = 0; i < n; ++i)
        p[i] = QChar(cp1250::ToUnicode(static_cast<unsigned char>(cp1250Text[i])));
    return out;
}

// The text ends at its first zero byte, as the length comes from strlen.
QString ToQString(const TQXString &text)
{
    return ToQString(text.ToCharPtr());
}

TQXString FromQString(const QString &text)
{
    std::string bytes;
    // An upper bound, since a surrogate pair takes two units but gives one byte.
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond the BMP is one character: one '?' for its surrogate pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        unsigned char b = 0;
        bytes += cp1250::FromUnicode(c.unicode(), b) ? static_cast<char>(b) : cp1250::kDefaultChar;
    }
    return TQXString(bytes);
}
