// Parsing, comparison and text of the version record.
#include "ValmeroVersion.h"

#include <limits>
#include <string>

namespace
{

// Reads a version text into four numbers and a name in one pass from left to right, and orders
// records by those numbers. Parse clears the record first and marks a bad text by setting Major
// back to 0, which is what IsEmpty tests. The other numbers may then hold what was read before the
// error, so a caller has to test IsEmpty before using them.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// number * 10 + digit; false when that leaves 32 bits (a longer number is no version).
bool AddDigit(uint32_t &number, char digit)
{
    const uint32_t d = static_cast<uint32_t>(digit - '0');
    // Tested before multiplying, so nothing wraps: 429496729 followed by 5 gives 4294967295, the
    // largest value, while a following 6 lowers the limit to 429496728 and is refused.
    if (number > (std::numeric_limits<uint32_t>::max() - d) / 10)
        return false;
    number = number * 10 + d;
    return true;
}

} // namespace

TValmeroVersion::TValmeroVersion(uint32_t major, uint32_t minor, uint32_t build, const TQXString &name,
                                 uint32_t subnumber)
    : Major(major), Minor(minor), Build(build), Subnumber(subnumber), Name(name)
{
}

void TValmeroVersion::Parse(const TQXString &text)
{
    Parse(text, 1, text.Length());
}

void TValmeroVersion::Parse(const TQXString &text, uint32_t first, uint32_t last)
{
    Major = Minor = Build = Subnumber = 0;
    Name.Clear();
    // fewer than five characters cannot hold "a.b.c" with its separators
    if (first < 1 || last > text.Length() || last < first || last - first < 4)
        return;
    const std::string s(text.ToCharPtr() + first - 1, last - first + 1);
    const size_t n = s.size();
    size_t i = 0;
    // Zeroing Major alone is enough to make the record empty for IsEmpty.
    auto invalid = [this]() { Major = 0; };

    for (;; ++i) { // major, up to the first '.'
        if (i == n)
            return invalid();
        if (s[i] == '.')
            break;
        if (!IsDigit(s[i]) || !AddDigit(Major, s[i]))
            return invalid();
    }
    if (++i == n)
        return invalid();
    for (;; ++i) { // minor, up to the second '.'; may be empty
        if (i == n)
            return invalid();
        if (s[i] == '.')
            break;
        if (!IsDigit(s[i]) || !AddDigit(Minor, s[i]))
            return invalid();
    }
    if (++i == n)
        return invalid();
    for (; i < n && s[i] != '/' && s[i] != '.'; ++i) // build, up to '/', '.' or the end
        if (!IsDigit(s[i]) || !AddDigit(Build, s[i]))
            return invalid();
    // At least five characters are present here, so n - 1 cannot wrap. "1.11.40." stops with i at
    // 7 and n at 8.
    if (i >= n - 1) // the build ran to the end, or its separator is the last character
        return;

    auto invalidName = [this]() {
        Major = 0;
        Name.Clear();
    };
    // For 1.11.40."test":3 the separator is at index 7, the opening quote at 8, the name at 9 to
    // 12 and the subnumber at 15.
    if (s[++i] != '"')
        return invalidName();
    const size_t nameStart = ++i;
    while (i < n && s[i] != '"')
        ++i;
    if (i == n)
        return invalidName();
    Name = TQXString(s.substr(nameStart, i - nameStart));
    // The closing quote must be followed by a colon and at least one more character; a name
    // without a subnumber is refused.
    if (++i == n || s[i] != ':' || ++i == n)
        return invalidName();
    for (; i < n; ++i)
        if (!IsDigit(s[i]) || !AddDigit(Subnumber, s[i]))
            return invalid();
}

bool TValmeroVersion::IsEqual(const TValmeroVersion &a, const TValmeroVersion &b)
{
    return a.Major == b.Major && a.Minor == b.Minor && a.Build == b.Build && a.Subnumber == b.Subnumber;
}

bool TValmeroVersion::IsOlder(const TValmeroVersion &a, const TValmeroVersion &b)
{
    if (a.Major != b.Major)
        return a.Major < b.Major;
    if (a.Minor != b.Minor)
        return a.Minor < b.Minor;
    if (a.Build != b.Build)
        return a.Build < b.Build;
    return a.Subnumber < b.Subnumber;
}

bool TValmeroVersion::IsNewer(const TValmeroVersion &a, const TValmeroVersion &b)
{
    // Newer means neither older nor equal, so records that differ just in the edition name are not
    // newer in either direction.
    return !IsOlder(a, b) && !IsEqual(a, b);
}

TQXString TValmeroVersion::ToString(const TValmeroVersion &v)
{
    std::string text =
        std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Build);
    if (!v.Name.IsEmpty()) {
        text += " " + v.Name.ToAnsiString();
        if (v.Subnumber != 0)
            text += "." + std::to_string(v.Subnumber);
    }
    return TQXString(text);
}

const TValmeroVersion &ProgramVersion()
{
    static const TValmeroVersion version(1, 11, 40);
    return version;
}
