/*
 * Keeps prepared texts as ordered sections of key and value pairs, parsed from INI bytes and
 * written back in the same form. Sections are looked up by exact, case-sensitive name, and one
 * that is missing is appended at the end, which keeps the order of the file. Adding a user's text
 * runs through read, parse, next key, append and write, and reaches the in-memory store last. The
 * file is parsed into a store of its own for this, so entries that exist only in memory do not
 * reach it.
 */
#include "QXTextContexts.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "System.h"

#include <cstdlib>
#include <iterator>
#include <sstream>

namespace
{

// Parse splits at LF, so a line of a CR LF file arrives with its CR, which would otherwise become
// the last character of the value.
std::string StripLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// A whole-number key, or false for any other key.
bool KeyNumber(const std::string &key, long long &value)
{
    // Eighteen digits stay below the long long limit of about 9.2e18, so strtoll cannot overflow.
    // A sign or a blank fails the digit check below; "007" passes and gives 7.
    if (key.empty() || key.size() > 18)
        return false;
    for (char c : key)
        if (c < '0' || c > '9')
            return false;
    value = std::strtoll(key.c_str(), nullptr, 10);
    return true;
}

} // namespace

TQXTextContexts TQXTextContexts::Parse(const std::string &bytes)
{
    TQXTextContexts store;
    std::istringstream in(bytes);
    std::string line;
    TSection *current = nullptr;
    while (std::getline(in, line)) {
        line = StripLineEnd(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header without "]" leaves the current section in force, so the entries after it
            // join the section before it.
            if (close == std::string::npos)
                continue;
            const std::string name = line.substr(1, close - 1);
            // A repeated header continues the section already stored. For a new one the pointer is
            // taken after push_back, which may move the sections in memory.
            current = store.Find(name.c_str());
            if (!current) {
                store.FSections.push_back({name, {}});
                current = &store.FSections.back();
            }
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". Blanks on either
        // side stay part of the key or the value.
        const std::size_t eq = line.find('=');
        if (!current || eq == std::string::npos)
            continue;
        current->Entries.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return store;
}

TQXTextContexts TQXTextContexts::Load(const std::string &fileName)
{
    std::string bytes;
    if (!os::ReadWholeFile(fileName, bytes))
        return TQXTextContexts();
    return Parse(bytes);
}

std::string TQXTextContexts::Serialize() const
{
    std::string out;
    for (const TSection &section : FSections) {
        out += "[" + section.Name + "]\r\n";
        for (const TEntry &entry : section.Entries)
            out += entry.Key + "=" + entry.Value + "\r\n";
        out += "\r\n";
    }
    return out;
}

TQXTextContexts::TSection *TQXTextContexts::Find(const char *name)
{
    for (TSection &section : FSections)
        if (section.Name == name)
            return &section;
    return nullptr;
}

const TQXTextContexts::TSection *TQXTextContexts::Find(const char *name) const
{
    return const_cast<TQXTextContexts *>(this)->Find(name);
}

bool TQXTextContexts::HasSection(const char *name) const
{
    // The null test must come first, because comparing a std::string with a null pointer is
    // undefined.
    return name && *name && Find(name);
}

std::vector<TQXString> TQXTextContexts::Texts(const char *name) const
{
    std::vector<TQXString> texts;
    if (const TSection *section = name ? Find(name) : nullptr)
        for (const TEntry &entry : section->Entries)
            texts.emplace_back(entry.Value.c_str());
    return texts;
}

void TQXTextContexts::Add(const char *section, const std::string &key, const std::string &value)
{
    TSection *target = Find(section);
    if (!target) {
        FSections.push_back({section, {}});
        target = &FSections.back();
    }
    // Keys are not compared with those present, so an equal key makes a second entry and Texts
    // returns both.
    target->Entries.push_back({key, value});
}

void TQXTextContexts::SetTexts(const char *section, const std::vector<std::string> &texts)
{
    TSection *target = Find(section);
    if (!target) {
        FSections.push_back({section, {}});
        target = &FSections.back();
    }
    target->Entries.clear();
    for (std::size_t i = 0; i < texts.size(); ++i)
        target->Entries.push_back({std::to_string(i), texts[i]});
}

std::vector<std::string> TQXTextContexts::Sections() const
{
    std::vector<std::string> names;
    for (const TSection &section : FSections)
        names.push_back(section.Name);
    return names;
}

long long TQXTextContexts::NextKey(const char *section) const
{
    long long next = 0;
    // Keys "0", "7" and "x" give 8: the largest number counts, not the number of entries, and "x"
    // is passed over.
    if (const TSection *found = Find(section))
        for (const TEntry &entry : found->Entries) {
            long long key = 0;
            if (KeyNumber(entry.Key, key) && key >= next)
                next = key + 1;
        }
    return next;
}

TQXString TrimControls(const TQXString &text)
{
    const char *s = text.ToCharPtr() ? text.ToCharPtr() : "";
    std::string value(s);
    // The cast matters where char is signed: Windows-1250 letters from 0x80 up would be negative
    // and be trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!value.empty() && blank(value.back()))
        value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && blank(value[start]))
        ++start;
    return TQXString(value.substr(start).c_str());
}

bool AddTextToContext(TQXTextContexts &memory, const std::string &fileName, const char *section,
                      const TQXString &text, std::string *error)
{
    std::string bytes, unread;
    // The write below replaces the whole file, so going on after a failed read would lose the
    // texts already in it.
    if (!os::ReadStoreFile(fileName, bytes, 64u << 20, &unread)) {
        if (error)
            *error = "Soubor "_cz + fileName + " nelze přečíst ("_cz + unread + "), text se do něj nepřidá."_cz;
        return false;
    }
    TQXTextContexts file = TQXTextContexts::Parse(bytes);
    // The key comes from the file's entries, not from memory, which may hold others, and then
    // serves both stores.
    const std::string key = std::to_string(file.NextKey(section));
    const std::string value = TrimControls(text).ToCharPtr() ? TrimControls(text).ToCharPtr() : "";
    file.Add(section, key, value);
    bytes = file.Serialize();
    if (!os::WriteFileAtomic(fileName, bytes.data(), bytes.size(), error))
        return false;
    memory.Add(section, key, value);
    return true;
}
