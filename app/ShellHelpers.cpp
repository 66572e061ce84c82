/*
 * Provides three independent text helpers for the shell, each of which answers unusable input with
 * a fallback value or the unchanged text instead of an error.
 */
#include "ShellHelpers.h"

#include "QXClock.h"
#include "QXFormat.h"
#include "System.h"

#include <string>

int ValuationYearOf(const TQXString &date)
{
    int day = 0, month = 0, year = 0;
    if (!date.IsEmpty() && TryStrToDate(date.ToCharPtr(), day, month, year))
        return year;
    return QXNowLocal().Year;
}

TQXString ReadRegistryText(os::RegHive root, const TQXString &keyPath, const TQXString &name)
{
    std::string path = keyPath.ToCharPtr();
    if (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    os::RegValue value;
    // A value of another type than REG_SZ is treated like a missing one.
    if (os::RegistryStore::GetValue(root, path, name.ToCharPtr(), value) != 0 || value.Type != os::REG_SZ)
        return TQXString();
    std::string text(value.Data.begin(), value.Data.end());
    // Stored data may include the terminating NUL, which is dropped; c_str() below then ends the
    // text at the first NUL still inside.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return TQXString(text.c_str());
}

void ExpandEnvironmentText(TQXString &text)
{
    // the buffer of the expansion: 2048 characters with the terminating NUL
    constexpr std::size_t kRoom = 2047;
    const std::string in = text.ToCharPtr();
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t open = in.find('%', i);
        const std::size_t close = open == std::string::npos ? std::string::npos : in.find('%', open + 1);
        if (close == std::string::npos) {
            out += in.substr(i);
            break;
        }
        out += in.substr(i, open - i);
        const std::string name = in.substr(open + 1, close - open - 1);
        const std::string value = name.empty() ? std::string() : os::System().Environment(name.c_str());
        if (name.empty() || value.empty()) {
            // "%%" and unknown names stay; the closing mark may open the next reference
            out += in.substr(open, close - open);
            // Continues at the closing mark, not after it: in "%A%B%" with A unknown, "%A" is
            // copied and "%B%" is still tried as a reference.
            i = close;
            continue;
        }
        out += Utf8ToQX(value).ToCharPtr();
        i = close + 1;
    }
    // The length is that of the whole result, so 2047 characters are accepted and 2048 leave text
    // as it was.
    if (out.size() <= kRoom)
        text = TQXString(out.c_str());
}
