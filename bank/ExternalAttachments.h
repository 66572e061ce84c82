// The second bank's external attachments: a PDF, Word or Excel document stored in an
// attachment sheet ("Soubor1" of DC_SOUBOR). Which names and contents each kind takes, and
// the copy opened or printed outside the program: written only into a folder of this
// process inside the private temp folder, under the reduced base name, and only when name
// and content are of the kind. The frames are in bank/ui (MYBFrames.h).
#pragma once

#include "QXString.h"

#include <string>

class TQXFile;

enum class TYBAttachmentKind { Pdf, Word, Excel };

// The texts of a kind's frame (Windows-1250).
struct TYBAttachmentTexts {
    const char *Label;     // "Soubor PDF:"
    const char *Open;      // "Otevřít externě (Adobe)"
    const char *Print;     // "Tisk přílohy (Adobe)"
    const char *Warning;   // "Příloha PDF není tisknuta zároveň s odhadem"
    const char *Refusal;   // "Vkládaná příloha musí být typu PDF."
    const char *Filter;    // "Dokument ve formátu PDF|*.pdf"
};
const TYBAttachmentTexts &YBAttachmentTexts(TYBAttachmentKind kind);
// The second warning line of every frame.
extern const char *const kYBAttachmentWarning2;

// Whether a name (a path or a stored name) ends in one of the kind's extensions, in any case.
bool IsYBAttachmentName(TYBAttachmentKind kind, const TQXString &name);
// Whether the bytes begin as the extension's format does: PDF "%PDF-", DOC and XLS the
// compound-file header, DOCX and XLSX a ZIP archive. The extension without its dot.
bool HasYBAttachmentSignature(const TQXString &extension, const char *data, size_t size);

// The folder of this process's copies inside the private temp folder, created when needed;
// "" when there is none.
std::string YBAttachmentCopyFolder();
// Writes the stored file as a copy to open or print: the path (UTF-8), or "" when the file is
// empty, its name is not of the kind, its content does not match its extension or the copy
// cannot be written. error (when given) says why in Czech for the last two.
std::string WriteYBAttachmentCopy(TYBAttachmentKind kind, const TQXFile &file, std::string *error = nullptr);
// Removes the copies of this process and their folder (at the program's end).
void RemoveYBAttachmentCopies();
