// "dialogs.ini": a plain ini file ("[Section]" lines, "Key=Value" lines, case-insensitive names).
#include "WindowPlacement.h"

#include "AtomicFile.h"
#include "System.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string &s)
{
    // Carriage returns count as blanks, because getline cuts only at the line feed and leaves them
    // on lines from Windows files.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Sets name only when it returns true; "[ MainForm ]" gives "mainform".
bool IsSection(const std::string &line, std::string &name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = Lower(Trim(t.substr(1, t.size() - 2)));
    return true;
}

int ToInt(const std::string &text, int fallback)
{
    int value = 0;
    const std::string t = Trim(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text must be a number that fits an int: "12" is taken, while "12px", ""
    // and an overflowing value give the fallback.
    return ec == std::errc() && end == t.data() + t.size() ? value : fallback;
}

}  // namespace

TWindowPlacement ParseWindowPlacement(const std::string &ini)
{
    std::map<std::string, std::string> values;
    std::istringstream in(ini);
    std::string line, section;
    while (std::getline(in, line)) {
        std::string name;
        if (IsSection(line, name)) {
            section = name;
            continue;
        }
        const auto eq = line.find('=');
        // The line splits at its first "=", so a value may contain more of them. emplace keeps the
        // first of repeated keys.
        if (section == "mainform" && eq != std::string::npos)
            values.emplace(Lower(Trim(line.substr(0, eq))), Trim(line.substr(eq + 1)));
    }
    TWindowPlacement p;
    // "Top" decides whether a placement counts as stored; without it the other keys are ignored
    // and the defaults returned.
    if (values.count("top") == 0)
        return p;
    p.Stored = true;
    p.Left = values.count("left") ? ToInt(values["left"], 0) : 0;
    p.Top = ToInt(values["top"], 0);
    p.Width = values.count("width") ? ToInt(values["width"], 1024) : 1024;
    p.Height = values.count("height") ? ToInt(values["height"], 768) : 768;
    p.Maximized = values.count("maximized") ? ToInt(values["maximized"], 1) != 0 : true;
    return p;
}

std::string FormatWindowPlacement(const std::string &ini, const TWindowPlacement &p)
{
    std::ostringstream out;
    std::istringstream in(ini);
    std::string line, name;
    // Switched on by a "MainForm" header and off by the next other header, so every old copy of
    // the section goes, with its unknown keys and comments. The new section ends up last in the
    // file.
    bool skipping = false;
    while (std::getline(in, line)) {
        if (IsSection(line, name))
            skipping = name == "mainform";
        if (!skipping)
            out << line << "\n";
    }
    out << "[MainForm]\n"
        << "Left=" << p.Left << "\n"
        << "Top=" << p.Top << "\n"
        << "Width=" << p.Width << "\n"
        << "Height=" << p.Height << "\n"
        << "Maximized=" << (p.Maximized ? 1 : 0) << "\n";
    return out.str();
}

TWindowPlacement ReadWindowPlacement(const std::string &path)
{
    std::string text;
    // The result is not checked: if text stays empty, parsing gives the defaults with Stored
    // false.
    os::ReadWholeFile(path, text);
    return ParseWindowPlacement(text);
}

bool WriteWindowPlacement(const std::string &path, const TWindowPlacement &placement, std::string *error)
{
    std::string old;
    // The old text is read first, because the file is rewritten whole and its other sections come
    // from here.
    os::ReadWholeFile(path, old);
    const std::string text = FormatWindowPlacement(old, placement);
    return os::WriteFileAtomic(path, text.data(), text.size(), error);
}
