/*
 * Checks stored attachments by name and by leading bytes and writes accepted ones as files that
 * outside programs can open. WriteYBAttachmentCopy goes from the cheap tests to the costly ones,
 * and the folder is created only once the content has passed. The copies lie in a folder named
 * after the process id, which RemoveYBAttachmentCopies finds again by building the same path.
 */
#include "ExternalAttachments.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "KnownFolders.h"
#include "QXFile.h"
#include "QXFiles.h"
#include "Streams.h"
#include "System.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Indexed by the enum's value, so the rows must stand in the order Pdf, Word, Excel, and a new
// kind needs its row at the matching place.
const TYBAttachmentTexts kTexts[] = {
    {"Soubor PDF:", "Otevřít externě (Adobe)"_cz, "Tisk přílohy (Adobe)"_cz,
     "Příloha PDF není tisknuta zároveň s odhadem"_cz, "Vkládaná příloha musí být typu PDF."_cz,
     "Dokument ve formátu PDF|*.pdf"_cz},
    {"Soubor MS Word:", "Otevřít externě (MS Word)"_cz, "Tisk přílohy (MS Word)"_cz,
     "Příloha MS Word není tisknuta zároveň s odhadem"_cz, "Vkládaná příloha musí být typu DOC nebo DOCX."_cz,
     "Dokumenty MS Word|*.doc"},
    {"Soubor MS Excel:", "Otevřít externě (MS Excel)"_cz, "Tisk přílohy (MS Excel)"_cz,
     "Příloha MS Excel není tisknuta zároveň s odhadem"_cz, "Vkládaná příloha musí být typu XLS nebo XLSX."_cz,
     "Dokumenty MS Excel|*.xls"},
};

// Written in upper case because names are compared after Upper. A value outside the enum gets an
// empty list and so accepts no name.
std::vector<const char *> Extensions(TYBAttachmentKind kind)
{
    switch (kind) {
    case TYBAttachmentKind::Pdf: return {"PDF"};
    case TYBAttachmentKind::Word: return {"DOC", "DOCX"};
    case TYBAttachmentKind::Excel: return {"XLS", "XLSX"};
    }
    return {};
}

// Changes only the ASCII letters, independent of the locale; accented bytes stay.
std::string Upper(const TQXString &text)
{
    std::string s = text.ToCharPtr();
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The size is tested first, so memcmp does not read past the end of short or empty content.
bool StartsWith(const char *data, size_t size, const char *magic, size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

}  // namespace

const char *const kYBAttachmentWarning2 = "a není ani součástí výstupního PDF souboru !"_cz;

const TYBAttachmentTexts &YBAttachmentTexts(TYBAttachmentKind kind) { return kTexts[static_cast<int>(kind)]; }

bool IsYBAttachmentName(TYBAttachmentKind kind, const TQXString &name)
{
    const std::string extension = Upper(GetNameExtension(name));
    for (const char *accepted : Extensions(kind))
        if (extension == accepted)
            return true;
    return false;
}

bool HasYBAttachmentSignature(const TQXString &extension, const char *data, size_t size)
{
    static const char pdf[] = "%PDF-";
    static const char ole[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    static const char zip[] = "PK\x03\x04";
    const std::string e = Upper(extension);
    // The lengths leave out the literals' closing zero. DOC and XLS share one signature, as do
    // DOCX and XLSX, so the bytes tell the container format, while Word and Excel are told apart
    // by the extension alone.
    if (e == "PDF")
        return StartsWith(data, size, pdf, 5);
    if (e == "DOC" || e == "XLS")
        return StartsWith(data, size, ole, 8);
    if (e == "DOCX" || e == "XLSX")
        return StartsWith(data, size, zip, 4);
    return false;
}

std::string YBAttachmentCopyFolder()
{
    const std::string temp = os::PrivateTempDir();
    if (temp.empty())
        return {};
    const std::string folder = temp + "/prilohy-" + std::to_string(os::System().ProcessId());
    // A folder that exists already is accepted, since each call after the first meets its own;
    // whether it is private is tested below in either case. Process 4711 uses "prilohy-4711".
    if (os::System().MakeFolder(folder, 0700) != 0 && errno != EEXIST)
        return {};
    return os::IsPrivateFolder(folder) ? folder : std::string();
}

std::string WriteYBAttachmentCopy(TYBAttachmentKind kind, const TQXFile &file, std::string *error)
{
    if (file.IsEmpty())
        return {};
    // The name is reduced before anything else uses it, so the extension test and the path below
    // see the same name, without folder parts.
    const TQXString name = SafeBaseName(file.GetName());
    // An empty file and a wrong name return "" without setting error; the later failures fill it.
    if (!IsYBAttachmentName(kind, name))
        return {};
    auto &contents = const_cast<TQXFile &>(file).GetFile();
    if (!HasYBAttachmentSignature(GetNameExtension(name), contents.Memory(), file.GetSize())) {
        if (error)
            *error = "Obsah přílohy neodpovídá typu souboru " + QXToUtf8(name) + ", příloha se neotevře.";
        return {};
    }
    const std::string folder = YBAttachmentCopyFolder();
    if (folder.empty()) {
        if (error)
            *error = "Pro kopii přílohy není k dispozici dočasná složka.";
        return {};
    }
    const std::string path = folder + "/" + QXToUtf8(name);
    std::string why;
    // Mode 0600 lets only the owner read or write the copy. Attachments with equal names share one
    // path.
    if (!os::WriteFileAtomic(path, contents.Memory(), file.GetSize(), &why, 0600)) {
        if (error)
            *error = "Kopii přílohy nelze zapsat: " + why;
        return {};
    }
    return path;
}

void RemoveYBAttachmentCopies()
{
    const std::string temp = os::PrivateTempDir();
    if (temp.empty())
        return;
    // The path is built here because YBAttachmentCopyFolder would create the folder just to have
    // it removed.
    const std::string folder = temp + "/prilohy-" + std::to_string(os::System().ProcessId());
    std::vector<std::string> names;
    // Listing fails when no copy was ever made, and there is nothing to do then.
    if (os::System().ListFolder(folder, names, false) != 0)
        return;
    // The files go first, so that the folder is empty when it is removed.
    for (const std::string &n : names)
        os::System().Remove(folder + "/" + n);
    os::System().RemoveFolder(folder);
}
