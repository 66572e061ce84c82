// The text of a PDF as pdftotext gives it in reading order, every run of blanks and line breaks
// one blank, for the suites that look for what a report shows.
#pragma once

#include "System.h"

#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string PdfText(const std::string &pdf)
{
    const std::string out = pdf + ".txt";
    if (std::system(("pdftotext -layout '" + pdf + "' '" + out + "'").c_str()) != 0)
        return "(pdftotext failed)";
    std::string text, squeezed;
    os::ReadWholeFile(out, text);
    for (char c : text) {
        const char blank = c == '\n' || c == '\r' ? ' ' : c;
        if (blank == ' ' && !squeezed.empty() && squeezed.back() == ' ')
            continue;
        squeezed += blank;
    }
    return squeezed;
}

// The images of a PDF as "pdfimages -list" lists them: one line per image, after its two heading
// lines; -1 when the tool fails.
inline int PdfImageCount(const std::string &pdf)
{
    const std::string out = pdf + ".images";
    if (std::system(("pdfimages -list '" + pdf + "' > '" + out + "'").c_str()) != 0)
        return -1;
    std::string list;
    os::ReadWholeFile(out, list);
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    return lines < 2 ? 0 : lines - 2;
}

}  // namespace testsupport
