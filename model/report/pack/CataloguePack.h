// Packs the shipped report catalogue from its sources: a list of templates and variants
// ("katalog.txt") and one RTF file per variant, written in UTF-8 for review. The packer
// turns every non-ASCII character into the Windows-1250 escape RTF readers know, checks
// that each body is a template (an RTF group with "endtemplate"), and writes the catalogue
// files the program reads: "sysprof.dat", "sysvar.rtf" and "emptyvar.rtf".
#pragma once

#include <string>

// The catalogue's files as bytes.
struct TPackedCatalogue {
    std::string Profiles;  // "sysprof.dat"
    std::string Variants;  // "sysvar.rtf"
    std::string Empty;     // "emptyvar.rtf"
};

// Raises EQXException "Katalog šablon: <file>, řádek <n>: <reason>" for a damaged source.
TPackedCatalogue PackCatalogue(const std::string &sourceDir);
// Packs and writes the three files into outDir (each replaced whole).
void WritePackedCatalogue(const std::string &sourceDir, const std::string &outDir);
// A UTF-8 RTF text with every non-ASCII character as \'xx of Windows-1250.
std::string RtfToCp1250Escapes(const std::string &utf8, std::string &error);
