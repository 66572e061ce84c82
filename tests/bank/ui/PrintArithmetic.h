// The printed report's own arithmetic, read from its PDF lines and its composed document: every
// printed product, coefficient, deduction and sum recomputed from the printed operands within the
// printed rounding, headings that stand with nothing under them, and words the layout broke.
// Shared by the print check's suites; the check of figures against the document stays in
// PrintAgainstComputationTest.cpp.
#pragma once

#include "Cp1250.h"
#include "QXString.h"
#include "System.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace printarithmetic {

// A printed figure: its value and how many decimals it was printed with, so the rounding it
// carries is known.
struct TFigure {
    double Value = 0;
    int Decimals = 0;
    size_t At = 0, End = 0;  // its place in the line
    double Half() const { return 0.5 * std::pow(10.0, -Decimals); }
};

inline bool Digit(const std::string &s, size_t i)
{
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

// The figures of a line as the report prints them: groups of three digits after blanks, a
// decimal comma.
inline std::vector<TFigure> Figures(const std::string &line)
{
    std::vector<TFigure> figures;
    for (size_t i = 0; i < line.size();) {
        if (!Digit(line, i) || (i > 0 && (Digit(line, i - 1) || std::isalpha(static_cast<unsigned char>(line[i - 1]))))) {
            ++i;
            continue;
        }
        TFigure f;
        f.At = i;
        std::string number;
        while (Digit(line, i))
            number += line[i++];
        while (line.size() > i + 3 && line[i] == ' ' && Digit(line, i + 1) && Digit(line, i + 2) && Digit(line, i + 3) &&
               !Digit(line, i + 4) && number.size() <= 3 + 4 * 4) {
            number += line.substr(i + 1, 3);
            i += 4;
        }
        if (i + 1 < line.size() && line[i] == ',' && Digit(line, i + 1)) {
            number += '.';
            ++i;
            while (Digit(line, i)) {
                number += line[i++];
                ++f.Decimals;
            }
        }
        f.Value = std::stod(number);
        f.End = i;
        figures.push_back(f);
    }
    return figures;
}

// The lines of a PDF as pdftotext lays them out, each run of blanks one blank, the unbreakable
// blanks plain; empty lines left out.
inline std::vector<std::string> PdfLines(const std::string &pdf)
{
    const std::string out = pdf + ".lines";
    std::vector<std::string> lines;
    if (std::system(("pdftotext -layout '" + pdf + "' '" + out + "'").c_str()) != 0)
        return {"(pdftotext failed)"};
    std::string text;
    os::ReadWholeFile(out, text);
    std::string line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\f') {
            flush();
            continue;
        }
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            c = ' ';
            ++i;
        }
        if (c == '\r' || c == '\t')
            c = ' ';
        if (c == ' ' && (line.empty() || line.back() == ' '))
            continue;
        line += c;
    }
    flush();
    return lines;
}

// The composed report's lines as it prints them, without the wrapping of the page: each
// paragraph outside a table one line, each table row its cells one after another; in UTF-8, the
// unbreakable blanks plain, each run of blanks one blank.
inline std::vector<std::string> DocumentLines(const TWPDocument &doc)
{
    std::vector<std::string> lines;
    auto squeeze = [](const std::string &cp1250) {
        std::string utf8 = QXToUtf8(TQXString(cp1250.c_str())), out;
        for (size_t i = 0; i < utf8.size(); ++i) {
            char c = utf8[i];
            if (utf8.compare(i, 2, "\xC2\xA0") == 0) {
                c = ' ';
                ++i;
            }
            if (c == '\t' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) < 0x20)
                c = ' ';
            if (c == ' ' && (out.empty() || out.back() == ' '))
                continue;
            out += c;
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    };
    int32_t table = -1, row = -1;
    for (int32_t i = 0; i < doc.CountParagraphs(); ++i) {
        const TWPParagraph &p = *doc.Par(i);
        const std::string text = squeeze(p.Text);
        if (p.HasCell && p.Cell.TableNr == table && p.Cell.Row == row && !lines.empty()) {
            if (!text.empty())
                lines.back() += (lines.back().empty() ? "" : " ") + text;
            continue;
        }
        table = p.HasCell ? p.Cell.TableNr : -1;
        row = p.HasCell ? p.Cell.Row : -1;
        if (!text.empty() || p.HasCell)
            lines.push_back(text);
    }
    std::erase_if(lines, [](const std::string &line) { return line.empty(); });
    return lines;
}

inline bool Contains(const std::string &line, const char *what)
{
    return line.find(what) != std::string::npos;
}

// What a figure is followed by: "Kč" (an amount or a unit price), "%" or nothing.
inline std::string UnitAfter(const std::string &line, const TFigure &f)
{
    size_t i = f.End;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (line.compare(i, 3, "Kč") == 0)
        return "Kč";
    if (line.compare(i, 1, "%") == 0)
        return "%";
    return "";
}

// The sign that stands before a figure ("+", "-" or the en dash the report prints), if any.
inline char SignBefore(const std::string &line, const TFigure &f)
{
    size_t i = f.At;
    while (i > 0 && line[i - 1] == ' ')
        --i;
    if (i >= 1 && (line[i - 1] == '+' || line[i - 1] == '-'))
        return line[i - 1];
    if (i >= 3 && line.compare(i - 3, 3, "\xE2\x80\x93") == 0)
        return '-';
    return 0;
}

// The faults of one object section's printed chain. Read line by line:
// - a product "a x b = c" (or "a x b   c", whatever the sign) holds within the rounding of its operands, and a
//   product followed by "opotřebení w %" ends with c less w %;
// - the chain runs from the last amount printed: a wear line "Opotřebení ... w %", a coefficient
//   line "Koeficient ... k", a signed amount "+ a" or "– a" change it, and the next amount printed
//   without a sign is the chain's result;
// - the last chain of the section ends at the object's price.
inline std::vector<std::string> ChainFaults(const std::vector<std::string> &lines)
{
    std::vector<std::string> faults;
    std::optional<double> running;
    // the rounding the steps since the last amount carry: a product's or a share's operands are
    // rounded as printed, an amount added or taken is the figure printed, exactly
    double tolerance = 0;
    bool pending = false, multiplied = false;
    std::string steps;
    auto near = [](double a, double b, double tol) { return std::fabs(a - b) <= tol + 1e-6; };
    for (const std::string &line : lines) {
        const std::vector<TFigure> f = Figures(line);
        if (f.empty())
            continue;
        // a product: "a <unit> x b <unit> [=] c", where c is the next figure after b
        // the report's sign of multiplication is the profile's: "x", "*" or "×"
        size_t times = line.find(" x ");
        for (const char *sign : {" * ", " × "})
            if (times == std::string::npos)
                times = line.find(sign);
        if (times != std::string::npos) {
            const TFigure *a = nullptr, *b = nullptr, *c = nullptr;
            for (const TFigure &g : f) {
                if (g.End <= times)
                    a = &g;
                else if (b == nullptr)
                    b = &g;
                else if (c == nullptr)
                    c = &g;
            }
            if (a && b && c) {
                const double tol = a->Half() * b->Value + b->Half() * a->Value + c->Half();
                if (!near(a->Value * b->Value, c->Value, tol))
                    faults.push_back("\"" + line + "\": the product is " + std::to_string(a->Value * b->Value));
                // the wear said after it
                const size_t wear = line.find("opotřebení", c->End);
                if (wear != std::string::npos && f.size() >= 5) {
                    const TFigure &w = f[f.size() - 2], &result = f.back();
                    const double expected = c->Value * (1 - w.Value / 100);
                    if (!near(expected, result.Value, c->Value * w.Half() / 100 + result.Half() + 0.005))
                        faults.push_back("\"" + line + "\": less the wear it is " + std::to_string(expected));
                }
                if (!pending) {
                    running = f.back().Value;
                    tolerance = 0;
                    steps = line;
                }
                continue;
            }
        }
        const TFigure &last = f.back();
        const std::string unit = UnitAfter(line, last);
        const char sign = SignBefore(line, last);
        if (Contains(line, "Opotřebení") && unit == "%" && line.rfind("Opotřebení", 0) == 0) {
            if (running) {
                tolerance += *running * last.Half() / 100;
                running = *running * (1 - last.Value / 100);
                pending = multiplied = true;
                steps += " | " + line;
            }
            continue;
        }
        if (line.rfind("Koeficient", 0) == 0 && unit.empty() && last.Decimals == 4) {
            if (running) {
                tolerance += std::fabs(*running) * last.Half();
                running = *running * last.Value;
                pending = multiplied = true;
                steps += " | " + line;
            }
            continue;
        }
        if (unit != "Kč")
            continue;
        if (sign != 0) {
            if (running) {
                running = *running + (sign == '+' ? last.Value : -last.Value);
                pending = true;
                steps += " | " + line;
            }
            continue;
        }
        if (pending && running && !near(*running, last.Value, tolerance + (multiplied ? last.Half() : 0)))
            faults.push_back("\"" + steps + "\" leads to " + std::to_string(*running) + ", printed \"" + line + "\"");
        running = last.Value;
        tolerance = 0;
        pending = multiplied = false;
        steps = line;
    }
    if (pending && running)
        faults.push_back("\"" + steps + "\" leads to no printed figure");
    return faults;
}

// A heading is a paragraph kept with the next one, bold, outside a table; it stands without
// content when the next paragraph with text is another heading of its rank or above, or nothing.
// Its rank is its size, and among headings of one size a ruled one (an object's) stands above.
inline std::vector<std::string> HeadingsWithoutContent(const TWPDocument &doc)
{
    std::vector<std::string> faults;
    auto text = [](const TWPParagraph &p) {
        std::string t = p.Text;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.pop_back();
        return t;
    };
    auto heading = [&](const TWPParagraph &p) {
        return !p.HasCell && (p.Props.Flags & paprKeepN) && !text(p).empty() && (p.Attrs.back().Style & afsBold);
    };
    const int32_t n = doc.CountParagraphs();
    for (int32_t i = 0; i < n; ++i) {
        const TWPParagraph &h = *doc.Par(i);
        if (!heading(h))
            continue;
        const TWPParagraph *next = nullptr;
        for (int32_t j = i + 1; j < n && next == nullptr; ++j)
            if (doc.Par(j)->HasCell || !text(*doc.Par(j)).empty() || doc.Par(j)->Text.find('\x01') != std::string::npos)
                next = doc.Par(j);
        auto rank = [](const TWPParagraph &p) { return p.Attrs.back().Size * 2 + (p.Props.Border.Sides != 0); };
        if (next == nullptr || (heading(*next) && rank(*next) >= rank(h)))
            faults.push_back("the heading \"" + QXToUtf8(TQXString(text(h).c_str())) + "\" stands without content");
    }
    return faults;
}

// The words of a text of three letters or more; a letter is an ASCII one or a Latin one with its
// accent (the Czech ones among them), anything else parts words.
inline std::set<std::string> Words(const std::string &utf8)
{
    std::set<std::string> words;
    std::string word;
    size_t letters = 0;
    auto flush = [&] {
        if (letters >= 3)
            words.insert(word);
        word.clear();
        letters = 0;
    };
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        length = std::min(length, utf8.size() - i);
        uint32_t code = c;
        if (length == 2)
            code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        const bool letter = (code < 0x80 && std::isalpha(static_cast<int>(code))) ||
                            (code >= 0xC0 && code < 0x180 && code != 0xD7 && code != 0xF7);
        if (letter) {
            word += utf8.substr(i, length);
            ++letters;
        } else {
            flush();
        }
        i += length;
    }
    flush();
    return words;
}

// The words of the composed document's table cells that the PDF does not hold whole: the layout
// broke them inside.
inline std::vector<std::string> BrokenWords(const TWPDocument &doc, const std::string &pdfText)
{
    const std::set<std::string> printed = Words(pdfText);
    std::set<std::string> broken;
    for (int32_t i = 0; i < doc.CountParagraphs(); ++i)
        if (doc.Par(i)->HasCell)
            for (const std::string &w : Words(QXToUtf8(TQXString(doc.Par(i)->Text.c_str()))))
                if (!printed.count(w))
                    broken.insert(w);
    std::vector<std::string> faults;
    for (const std::string &w : broken)
        faults.push_back("the word \"" + w + "\" is broken");
    return faults;
}

}  // namespace printarithmetic
