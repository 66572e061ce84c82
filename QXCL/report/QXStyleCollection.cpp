/*
 * Keeps paragraph styles as ordered lists of text lines and finds, adds, deletes, loads and saves
 * them. FStyles owns the styles and FNumbers holds the number at the same index, so code that adds
 * to or erases from one must do the same to the other. A load reads the stream into a string,
 * checks the header and passes the sections through Add, then the Load methods set the StyleTag
 * line; a save picks styles by that tag. System styles need loading before user ones, because an
 * untyped style anywhere in the collection takes the type of the load that finds it.
 */
#include "QXStyleCollection.h"

#include "QXException.h"
#include "Streams.h"
#include "System.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

const char kHeader[] = "[WPTOOLS-STYLES]";
const char kTag[] = "StyleTag";

bool SameName(const TQXString &a, const TQXString &b)
{
    if (a.Length() != b.Length())
        return false;
    for (uint32_t i = 0; i < a.Length(); ++i)
        if (ToUpper(a[i]) != ToUpper(b[i]))
            return false;
    return true;
}

// The key of a "Key=Value" line, or the whole line when it has no "=".
std::string KeyOf(const TQXString &line)
{
    const char *s = line.ToCharPtr();
    const char *eq = std::strchr(s, '=');
    return eq ? std::string(s, static_cast<size_t>(eq - s)) : std::string(s);
}

// CR LF, a lone CR and a lone LF each end a line. Text that ends in a line break gives one more,
// empty line: "a", CR LF, "b", CR LF gives "a", "b" and "". Both callers skip empty lines.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// The whole stream as text, checked against what remains.
std::string ReadAll(TStream &stream)
{
    const int64_t n = stream.Remaining();
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

// Section names of a style file, the header included (it is the first).
std::vector<TQXString> SectionNames(const std::string &text)
{
    std::vector<TQXString> names;
    for (const std::string &line : SplitLines(text)) {
        if (line.empty() || line[0] != '[')
            continue;
        // Without a closing bracket the rest of the line is the name. AppendFromStream cuts names
        // the same way, and the two must agree for LoadModifiedStyles to find its styles.
        const size_t close = line.find(']');
        names.emplace_back(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    return names;
}

}  // namespace

// A line without "=" matches by its whole text and gives an empty value, so HasKey is what tells
// it from a missing key.
TQXString TWPParStyle::GetValue(const char *key) const
{
    for (const TQXString &line : Lines)
        if (KeyOf(line) == key) {
            const char *eq = std::strchr(line.ToCharPtr(), '=');
            return TQXString(eq ? eq + 1 : "");
        }
    return TQXString();
}

bool TWPParStyle::HasKey(const char *key) const
{
    for (const TQXString &line : Lines)
        if (KeyOf(line) == key)
            return true;
    return false;
}

void TWPParStyle::SetValue(const char *key, const TQXString &value)
{
    for (auto it = Lines.begin(); it != Lines.end(); ++it)
        if (KeyOf(*it) == key) {
            if (value.IsEmpty())
                Lines.erase(it);
            else
                *it = TQXString(key) + "=" + value;
            return;
        }
    if (!value.IsEmpty())
        Lines.push_back(TQXString(key) + "=" + value);
}

TQXStyleCollection::TQXStyleCollection(const TQXStyleCollection &other)
{
    *this = other;
}

// Makes its own copies of the styles and takes over their numbers, so a paragraph's number means
// the same style in both collections. Pointers obtained earlier from this collection dangle
// afterwards.
TQXStyleCollection &TQXStyleCollection::operator=(const TQXStyleCollection &other)
{
    // Without this test, clearing FStyles would empty the source as well.
    if (this == &other)
        return *this;
    OverwriteAttributes = other.OverwriteAttributes;
    AssignDefaultAttr = other.AssignDefaultAttr;
    FStyles.clear();
    for (const auto &s : other.FStyles)
        FStyles.push_back(std::make_unique<TWPParStyle>(*s));
    FNumbers = other.FNumbers;
    FLastNumber = other.FLastNumber;
    return *this;
}

TWPParStyle *TQXStyleCollection::Find(const TQXString &name) const
{
    for (const auto &s : FStyles)
        if (SameName(s->Name, name))
            return s.get();
    return nullptr;
}

TWPParStyle *TQXStyleCollection::Add(const TQXString &name)
{
    if (TWPParStyle *s = Find(name))
        return s;
    // The style sits behind a unique_ptr, so the returned pointer stays good when the vector
    // grows, until the style is deleted.
    FStyles.push_back(std::make_unique<TWPParStyle>(name));
    FNumbers.push_back(++FLastNumber);
    return FStyles.back().get();
}

bool TQXStyleCollection::Delete(const TQXString &name)
{
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (SameName(FStyles[i]->Name, name)) {
            // The name may be the deleted style's own Name, as DeleteRebasing passes it, so it
            // must not be read after this erase.
            FStyles.erase(FStyles.begin() + static_cast<std::ptrdiff_t>(i));
            FNumbers.erase(FNumbers.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

bool TQXStyleCollection::DeleteRebasing(const TQXString &name)
{
    const TWPParStyle *gone = Find(name);
    if (!gone)
        return false;
    // Copied while the style still exists. With C based on B and B on A, deleting B leaves C based
    // on A; if B has no base, SetValue gets an empty value and removes C's line.
    const TQXString base = gone->BaseOn();
    for (const auto &s : FStyles)
        if (s.get() != gone && SameName(s->BaseOn(), gone->Name))
            s->SetValue("StyleBaseOn", base);
    return Delete(gone->Name);
}

TWPParStyle *TQXStyleCollection::Add(const TQXString &name, TStyleType type)
{
    TWPParStyle *s = Add(name);
    SetStyleType(*s, type);
    return s;
}

TQXStyleCollection::TStyleType TQXStyleCollection::GetStyleType(const TWPParStyle &style)
{
    const TQXString v = style.GetValue(kTag);
    const int n = v.IsEmpty() ? 0 : std::atoi(v.ToCharPtr());
    // A tag outside 0 to 3 counts as no type, so "7" gives stNone, as does text that atoi reads as
    // 0.
    return n >= stNone && n <= stModified ? static_cast<TStyleType>(n) : stNone;
}

void TQXStyleCollection::SetStyleType(TWPParStyle &style, TStyleType type)
{
    TQXString v;
    // For stNone the value stays empty, which makes SetValue drop the line.
    if (type != stNone)
        v.PrintF("%d", static_cast<int>(type));
    style.SetValue(kTag, v);
}

TQXString TQXStyleCollection::GetStyleNameForNr(int32_t nr) const
{
    for (size_t i = 0; i < FNumbers.size(); ++i)
        if (FNumbers[i] == nr && nr != 0)
            return FStyles[i]->Name;
    return TQXString();
}

int32_t TQXStyleCollection::GetStyleNrForName(const TQXString &name) const
{
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (SameName(FStyles[i]->Name, name))
            return FNumbers[i];
    return 0;
}

void TQXStyleCollection::AppendFromStream(TStream &stream)
{
    std::string text = ReadAll(stream);
    size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) < 33)
        ++start;
    const size_t headerLength = sizeof kHeader - 1;
    // start is at most text.size(), so the subtraction cannot wrap. The check comes before the
    // first Add, so a refused file leaves the collection unchanged.
    if (text.size() - start < headerLength ||
        !SameName(TQXString(text.substr(start, headerLength)), TQXString(kHeader)))
        throw EQXException("Soubor neobsahuje styly odstavců."_cz);
    std::vector<std::string> lines = SplitLines(text.substr(start + headerLength));
    TWPParStyle *current = nullptr;
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            current = Add(TQXString(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            continue;
        }
        if (current)
            current->Lines.emplace_back(line);
    }
}

void TQXStyleCollection::AppendFromFile(const std::string &path)
{
    TFileStream file(path, fmOpenRead);
    AppendFromStream(file);
}

// Leaves a valid tag read from a file alone, and goes through the whole collection rather than
// just the styles of the last load.
void TQXStyleCollection::TypeUntyped(TStyleType type)
{
    for (auto &s : FStyles)
        if (GetStyleType(*s) == stNone)
            SetStyleType(*s, type);
}

void TQXStyleCollection::LoadSystemStyles(const std::string &path)
{
    // A missing or unreadable system file leaves the collection as it is, without a message.
    try {
        AppendFromFile(path);
    } catch (const std::exception &) {
        return;
    }
    TypeUntyped(stSystem);
}

void TQXStyleCollection::LoadUserStyles(const std::string &path)
{
    // A missing file is noticed before opening, so no exception is raised for it.
    if (!os::IsRegularFile(path))
        return;
    try {
        AppendFromFile(path);
    } catch (const std::exception &) {
        return;
    }
    TypeUntyped(stUser);
}

void TQXStyleCollection::LoadModifiedStyles(const std::string &path)
{
    if (!os::IsRegularFile(path))
        return;
    std::vector<TQXString> sections;
    try {
        TFileStream file(path, fmOpenRead);
        const std::string text = ReadAll(file);
        // ReadAll left the position at the end; without the rewind AppendFromStream would find no
        // header.
        file.SetPosition(0);
        AppendFromStream(file);
        sections = SectionNames(text);
    } catch (const std::exception &) {
        return;
    }
    if (!sections.empty())
        sections.erase(sections.begin()); // the header
    for (auto &s : FStyles)
        for (const TQXString &name : sections)
            if (SameName(s->Name, name)) {
                // Overrides an existing tag, unlike TypeUntyped. A system style named in this file
                // becomes a modified one, so SaveModifiedStyles writes it and SaveSystemStyles
                // leaves it out.
                SetStyleType(*s, stModified);
                break;
            }
}

// With no style of the type the output is the header alone, which AppendFromStream still accepts.
void TQXStyleCollection::SaveToINIStream(TStream &stream, TStyleType type) const
{
    std::string out = kHeader;
    out += "\r\n";
    for (const auto &s : FStyles) {
        if (GetStyleType(*s) != type)
            continue;
        out += '[';
        out += s->Name.ToAnsiString();
        out += "]\r\n";
        for (const TQXString &line : s->Lines) {
            out += line.ToAnsiString();
            out += "\r\n";
        }
    }
    stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void TQXStyleCollection::SaveStyles(const std::string &path, TStyleType type) const
{
    // Through the one writer, so a failed write keeps the old file.
    TMemoryStream image;
    // The image is complete before the file is touched; a stream error while saving is then
    // reported as EFCreateError with the path.
    SaveToINIStream(image, type);
    try {
        image.SaveToFile(path);
    } catch (const EStreamError &) {
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nelze vytvořit."));
    }
}
