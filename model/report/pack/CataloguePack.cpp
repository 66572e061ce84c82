/*
 * Turns a catalogue's source folder into three byte strings and writes them out. PackCatalogue
 * fills a TSouborProfilu in memory line by line from the list and serialises it once the whole
 * list has passed; WritePackedCatalogue starts writing only after that returns. Names pass through
 * NameBytes into Windows-1250 bytes, while RTF bodies pass through Body and RtfToCp1250Escapes and
 * come out as plain ASCII. A broken rule leaves through Fail as an exception, so a damaged source
 * leaves the output folder untouched.
 */
#include "CataloguePack.h"

#include "AtomicFile.h"
#include "QXException.h"
#include "QXReportCatalog.h"
#include "Streams.h"
#include "QXString.h"
#include "System.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// A source above this is not a template someone wrote; refuse it rather than pack it.
constexpr size_t MaxSourceBytes = 4u << 20;

[[noreturn]] void Fail(const std::string &file, int line, const std::string &reason)
{
    std::string text = "Katalog šablon: " + file;
    if (line > 0)
        text += ", řádek " + std::to_string(line);
    throw EQXException(Utf8ToQX(text + ": " + reason));
}

std::string ReadSource(const std::string &dir, const std::string &name)
{
    std::string bytes, error;
    if (!os::ReadWholeFile(dir + "/" + name, bytes, MaxSourceBytes, &error))
        Fail(name, 0, "soubor nelze přečíst (" + error + ")");
    return bytes;
}

// Dropping '\r' lets a list with CRLF line ends read the same as one with LF.
std::string Trim(const std::string &s)
{
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// N bars always give N + 1 fields, empty ones included: "a | b |" gives "a", "b" and "". There is
// no escape, so a name cannot contain a bar.
std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// Windows-1250 bytes of a UTF-8 name; empty when it holds a character outside the code page.
std::string NameBytes(const std::string &utf8)
{
    // A character the code page lacks does not survive the way there and back, so the comparison
    // exposes it. An empty name also returns empty, which lets callers reject both cases with one
    // test.
    const TQXString name = Utf8ToQX(utf8);
    if (QXToUtf8(name) != utf8)
        return {};
    return std::string(name.ToCharPtr(), name.Length());
}

// The line number serves only a bad file name, which is the list's fault; faults in the content
// are reported against the RTF file itself.
std::string Body(const std::string &dir, const std::string &file, int line)
{
    // Refusing '/' and a leading dot keeps the read inside the catalogue folder, ".." included.
    if (file.empty() || file.find('/') != std::string::npos || file[0] == '.')
        Fail("katalog.txt", line, "šablona musí být soubor ve složce katalogu: \"" + file + "\"");
    std::string error;
    const std::string rtf = RtfToCp1250Escapes(ReadSource(dir, file), error);
    // Must come before the RTF test: a failed conversion returns an empty text, which would
    // otherwise be reported as not being RTF.
    if (!error.empty())
        Fail(file, 0, error);
    if (rtf.rfind("{\\rtf1", 0) != 0)
        Fail(file, 0, "soubor není RTF");
    if (file != "emptyvar.rtf" && rtf.find("endtemplate") == std::string::npos)
        Fail(file, 0, "šabloně chybí příkaz endtemplate");
    return rtf;
}

}  // namespace

// Sets the error only on failure and never clears it, so callers pass in an empty string. ASCII
// bytes, RTF control words among them, are copied unchanged.
std::string RtfToCp1250Escapes(const std::string &utf8, std::string &error)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size());
    int line = 1;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n')
            ++line;
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length; 0 marks a stray continuation byte. The bound is
        // tested before the bytes are read, so a sequence cut off at the end of the text is
        // refused.
        const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = n != 0 && i + n <= utf8.size();
        for (size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            error = "řádek " + std::to_string(line) + ": text není v UTF-8";
            return {};
        }
        const std::string one = utf8.substr(i, n);
        const std::string bytes = NameBytes(one);
        if (bytes.size() != 1) {
            // Rebuilds the code point for the message: the mask keeps the lead byte's payload and
            // each further byte adds six bits. For CE A9, 0xCE & 0x1F is 0x0E, and 0x0E << 6 |
            // 0x29 gives U+03A9.
            uint32_t code = c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k)
                code = code << 6 | (static_cast<unsigned char>(one[k]) & 0x3F);
            char hexCode[16];
            std::snprintf(hexCode, sizeof hexCode, "U+%04X", static_cast<unsigned>(code));
            error = "řádek " + std::to_string(line) + ": znak " + hexCode + " není v kódové stránce 1250";
            return {};
        }
        // For example "č" (C4 8D in UTF-8) is byte E8 in Windows-1250 and becomes \'e8.
        const unsigned char b = static_cast<unsigned char>(bytes[0]);
        out += "\\'";
        out += hex[b >> 4];
        out += hex[b & 15];
        i += n;
    }
    return out;
}

TPackedCatalogue PackCatalogue(const std::string &dir)
{
    TSouborProfilu catalogue;
    std::istringstream list(ReadSource(dir, "katalog.txt"));
    std::string text;
    int line = 0;
    // 0 means no profile line has been read yet, so a real profile id must not be 0.
    int32_t profileId = 0;
    while (std::getline(list, text)) {
        ++line;
        text = Trim(text);
        if (text.empty() || text[0] == '#')
            continue;
        const std::vector<std::string> f = Split(text);
        // A two-field line with another first word falls through to the field count check below. A
        // template may itself be called "profil", as its line has three fields.
        if (f.size() == 2 && f[0] == "profil") {
            const std::string name = NameBytes(f[1]);
            // The name and the single-profile rule are tested first, so pridejProfil runs at most
            // once.
            if (name.empty() || profileId != 0 || !catalogue.pridejProfil(name, false))
                Fail("katalog.txt", line, "jediný systémový profil s platným jménem");
            profileId = catalogue.profily.Items()[0].id;
            continue;
        }
        if (f.size() != 3)
            Fail("katalog.txt", line, "očekává se \"šablona | varianta | soubor\"");
        if (profileId == 0)
            Fail("katalog.txt", line, "profil musí být uveden před šablonami");
        const std::string templateName = NameBytes(f[0]), variantName = NameBytes(f[1]);
        if (templateName.empty() || variantName.empty())
            Fail("katalog.txt", line, "jméno šablony nebo varianty chybí nebo není v kódové stránce 1250");
        // Each line adds one template with one variant, so a repeated template name is an error,
        // not a second variant.
        if (catalogue.SablonaExistuje(templateName))
            Fail("katalog.txt", line, "šablona \"" + f[0] + "\" je uvedena dvakrát");
        const int32_t t = catalogue.pridejSablonu(templateName);
        TVariantaSablony v;
        v.id = catalogue.varianty.getFreeId(false);
        v.jmeno = variantName;
        v.idSablony = t;
        v.rtf = Body(dir, f[2], line);
        // Kept aside because v is moved into the catalogue before the profile records which
        // variant the template uses.
        const int32_t vid = v.id;
        catalogue.varianty.Insert(std::move(v));
        ++catalogue.pocetSysVariant;
        (*catalogue.profily[profileId])[t] = vid;
    }
    if (profileId == 0)
        Fail("katalog.txt", 0, "katalog nemá profil");
    TMemoryStream records, store;
    // The format tag has to come ahead of the records in the same stream.
    WriteCatalogU32(records, CatalogFormatTag);
    catalogue.writeDefault(records, store);
    TPackedCatalogue packed;
    // The explicit size keeps zero bytes, which binary records may contain.
    packed.Profiles.assign(static_cast<const char *>(records.Memory()), static_cast<size_t>(records.Size()));
    packed.Variants.assign(static_cast<const char *>(store.Memory()), static_cast<size_t>(store.Size()));
    packed.Empty = Body(dir, "emptyvar.rtf", 0);
    return packed;
}

void WritePackedCatalogue(const std::string &sourceDir, const std::string &outDir)
{
    const TPackedCatalogue packed = PackCatalogue(sourceDir);
    const std::pair<const char *, const std::string *> files[] = {
        {"sysvar.rtf", &packed.Variants}, {"sysprof.dat", &packed.Profiles}, {"emptyvar.rtf", &packed.Empty}};
    for (const auto &[name, bytes] : files) {
        std::string error;
        if (!os::WriteFileAtomic(outDir + "/" + name, bytes->data(), bytes->size(), &error))
            Fail(outDir + "/" + name, 0, "soubor nelze zapsat (" + error + ")");
    }
}
