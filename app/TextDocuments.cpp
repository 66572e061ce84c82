// Text and photo documents: content streams, names, captions, filters, windows.
#include "TextDocuments.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXFormat.h"
#include "Posudek.h"
#include "ReportCompose.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

namespace {

// Each unnamed text window gets the next number of the run.
int gUnnamedTextCounter = 1;

// Base fields a copy takes over (the held file stays with the original).
void CopyBase(TQXDocument &to, const TQXDocument &from)
{
    // Window is not taken over either: each document detaches its window when destroyed, so a
    // window must belong to one document.
    to.FileName = from.FileName;
    to.AutoSaveName = from.AutoSaveName;
    to.ReadOnly = from.ReadOnly;
    to.MakeBackup = from.MakeBackup;
    to.Saved = from.Saved;
}

TQXBasic *CreateText()
{
    return new TQXTextDocument();
}

// Anything but a text document, null included, yields a fresh empty one. Buffer is copied as it
// stands, so edits in an open editor reach the copy only after SyncFromWindow.
TQXBasic *CopyText(const TQXBasic *other)
{
    const auto *src = dynamic_cast<const TQXTextDocument *>(other);
    auto *doc = new TQXTextDocument();
    if (src) {
        CopyBase(*doc, *src);
        doc->Buffer = src->Buffer;
        doc->SourceReview = src->SourceReview;
    }
    return doc;
}

TQXBasic *CreateFoto()
{
    return new TQXFotoDocument();
}

// Follows CopyText: the picture's bytes are duplicated, and a source of another class gives an
// empty document.
TQXBasic *CopyFoto(const TQXBasic *other)
{
    const auto *src = dynamic_cast<const TQXFotoDocument *>(other);
    auto *doc = new TQXFotoDocument();
    if (src) {
        CopyBase(*doc, *src);
        doc->Picture = src->Picture;
    }
    return doc;
}

// The offered picture formats: description and pattern, in the order of the dialog.
struct TPictureFilterEntry {
    const char *Description, *Pattern;
};
// The order here is the order of the dialog's entries, after the "All" entry that PictureFilter
// puts in front.
constexpr TPictureFilterEntry kPictureFilter[] = {
    {"Portable Network Graphic (*.png)", "*.png"},
    {"JPEG (*.jpeg)", "*.jpeg"},
    {"JPEG (*.jpg)", "*.jpg"},
    {"TIFF file (*.tiff)", "*.tiff"},
    {"TIFF file (*.tif)", "*.tif"},
    {"GIF Image (*.gif)", "*.gif"},
    {"JPEG Image File (*.jpg)", "*.jpg"},
    {"JPEG Image File (*.jpeg)", "*.jpeg"},
    {"Bitmaps (*.bmp)", "*.bmp"},
};

// Builds description and pattern pairs separated by "|". The first entry joins all patterns with
// ";", as in "All (*.png;*.jpeg;...)|*.png;*.jpeg;...", and one pair per table row follows.
TQXString PictureFilter()
{
    std::string patterns;
    for (const auto &e : kPictureFilter)
        patterns += (patterns.empty() ? "" : ";") + std::string(e.Pattern);
    std::string filter = "All (" + patterns + ")|" + patterns;
    for (const auto &e : kPictureFilter)
        filter += std::string("|") + e.Description + "|" + e.Pattern;
    return TQXString(filter.c_str());
}

// Page sizes are in twips (1/1440 inch), so 11906 by 16838 is A4; the font size is in half-points,
// so 24 is 12 pt. The document must already have its first paragraph, since Par(0) is
// dereferenced.
void SetTextPage(TWPDocument &doc)
{
    doc.Page.Width = 11906;
    doc.Page.Height = 16838;
    ApplyReportPage(doc, GetOptionsGroup(OG_PAGE));
    TWPParagraph &p = *doc.Par(0);
    p.DefaultAttr.FontNr = static_cast<uint8_t>(doc.FontNr("Times New Roman"));
    p.DefaultAttr.Size = 24;
}

}  // namespace

// ---- TQXTextDocument ------------------------------------------------------------------------

TQXClassDesc *TQXTextDocument::class_desc = nullptr;
TQXSeam<TQXTextDocument::TWindowFactory> TQXTextDocument::WindowFactory;

TQXTextDocument::TQXTextDocument()
{
    MakeBackup = false;
    SetTextPage(Buffer);
}

// Only notes the name; nothing is read from the file here.
TQXTextDocument::TQXTextDocument(const TQXString &fileName) : TQXTextDocument()
{
    FileName = fileName;
}

TQXTextDocument::~TQXTextDocument()
{
    // The cast gives null when there is no window, so a document that was never shown skips this.
    // Otherwise the window would keep a pointer to a deleted document.
    if (auto *w = dynamic_cast<TDocumentWindow *>(Window))
        w->DetachDocument();
}

// Only compares addresses, so it can be told of any document; one that is not the source changes
// nothing. Without the reset, SourceReview would dangle.
void TQXTextDocument::ForgetDocument(const TQXDocument *gone)
{
    // a report outlives its appraisal as a text of its own
    if (SourceReview && static_cast<const TQXDocument *>(SourceReview) == gone)
        SourceReview = nullptr;
}

// Null also for a window of another kind. The other methods use this as the test for whether the
// editor or Buffer holds the current text.
TTextEditorWindow *TQXTextDocument::GetWindowEditor() const
{
    return dynamic_cast<TTextEditorWindow *>(Window);
}

void TQXTextDocument::LoadFromRichText(const TWPDocument &text)
{
    Buffer = text;
    if (TTextEditorWindow *w = GetWindowEditor())
        w->LoadText(Buffer);
}

// Without an editor Buffer is already the content and must not be cleared, hence the test before
// Clear.
void TQXTextDocument::SyncFromWindow()
{
    if (TTextEditorWindow *w = GetWindowEditor()) {
        Buffer.Clear();
        w->SaveText(Buffer);
    }
}

// Works on a copy, so Buffer stays as it was and const callers such as Write and GetFileName can
// see unsaved edits.
TWPDocument TQXTextDocument::CurrentText() const
{
    TWPDocument doc = Buffer;
    if (TTextEditorWindow *w = GetWindowEditor())
        w->SaveText(doc);
    return doc;
}

// Takes the editor's text by itself; a save needs no SyncFromWindow beforehand.
void TQXTextDocument::Write(TStream &stream) const
{
    WriteRtf(CurrentText(), stream);
}

void TQXTextDocument::Read(TStream &stream)
{
    // Loads into a local document first, so an exception while loading leaves Buffer untouched. An
    // editor already open is not refreshed; LoadFromRichText does that.
    TWPDocument doc;
    LoadDocument(stream, doc);
    Buffer = std::move(doc);
}

TQXString ProposedTextFileName(const TQXString &line)
{
    // Compared as unsigned because Czech letters in Windows-1250 lie above 127 and would be
    // negative in a signed char.
    if (line.IsEmpty() || static_cast<unsigned char>(line[0]) < 33)
        return TQXString();
    // a tab or another control character parts words as a blank does: no name holds one
    std::string s(line.ToCharPtr(), line.Length());
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    // Cuts at the second blank: "Posudek č. 12" has blanks at 7 and 10, so the first ten
    // characters, "Posudek č.", remain. With fewer than two blanks the whole line is used.
    std::string words = s;
    const size_t first = s.find(' ');
    if (first != std::string::npos) {
        const size_t second = s.find(' ', first + 1);
        if (second != std::string::npos)
            words = s.substr(0, second);
    }
    // A line such as "Posudek " has a single blank and comes through whole, so its trailing blank
    // is removed here.
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return CorrectFileName(TQXString(words.c_str()));
}

TQXString TQXTextDocument::GetFileName() const
{
    if (IsFileName() || GetWindowEditor() == nullptr)
        return FileName;
    // The proposal is not stored in FileName: the document still counts as unnamed, and the next
    // call follows the text as edited by then.
    const TWPDocument doc = CurrentText();
    std::string line = doc.CountParagraphs() ? doc.Par(0)->Text : std::string();
    const size_t end = line.find_first_of("\n\r");
    if (end != std::string::npos)
        line.resize(end);
    return ProposedTextFileName(TQXString(line.c_str()));
}

TQXString TQXTextDocument::GetExtension() const
{
    return TQXString("*.rtf");
}

TQXString TQXTextDocument::GetFilter() const
{
    return "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*"_cz;
}

TQXString TQXTextDocument::GetTitle() const
{
    return "textový dokument"_cz;
}

TQXString TQXTextDocument::GetWindowCaption() const
{
    TQXString caption = "Textový dokument - "_cz;
    if (IsFileName()) {
        caption += TrimDir(GetFileName(), GetDefaultDocumentsDir());
    } else {
        caption += "Nepojmenovaný "_cz;
        // Every call for an unnamed document uses up a number, so asking twice for the same window
        // gives two different captions.
        caption += FormatInt(gUnnamedTextCounter++, false);
    }
    return caption;
}

TQXAppWindow *TQXTextDocument::CreateWindow()
{
    // Without an installed factory the result is null and Window keeps its value. When a window is
    // made, the text goes in before Window is set, and from then on CurrentText reads the editor
    // instead of Buffer.
    TTextEditorWindow *w = *WindowFactory ? WindowFactory(this) : nullptr;
    if (w) {
        w->LoadText(Buffer);
        Window = w;
    }
    return w;
}

// ---- TQXFotoDocument ------------------------------------------------------------------------

TQXClassDesc *TQXFotoDocument::class_desc = nullptr;
TQXSeam<TQXFotoDocument::TPictureDialog> TQXFotoDocument::PictureDialog;
TQXSeam<TQXFotoDocument::TWindowFactory> TQXFotoDocument::WindowFactory;

TQXFotoDocument::~TQXFotoDocument()
{
    if (auto *w = dynamic_cast<TDocumentWindow *>(Window))
        w->DetachDocument();
}

TQXFotoDocument::TQXFotoDocument()
{
    MakeBackup = false;
}

// Judges by the leading bytes alone, not by the file name or whether the picture can be decoded.
// Input shorter than a signature, empty input included, does not match it.
TPictureFormat DetectPictureFormat(const std::string &b)
{
    // The length is passed explicitly because both TIFF signatures contain a zero byte, where a
    // plain C string comparison would stop.
    auto starts = [&](const char *magic, size_t n) { return b.size() >= n && b.compare(0, n, magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3))
        return TPictureFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return TPictureFormat::Png;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return TPictureFormat::Tiff;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return TPictureFormat::Gif;
    // Two letters are a weak signature that ordinary text could begin with, so a minimum size is
    // required too.
    if (starts("BM", 2) && b.size() >= 26)
        return TPictureFormat::Bmp;
    return TPictureFormat::None;
}

void TQXFotoDocument::Write(TStream &stream) const
{
    // Checked before the first byte goes out, so a refused save writes nothing to the stream.
    if (DetectPictureFormat(Picture) == TPictureFormat::None)
        throw EQXException("Dokument neobsahuje obrázek, který lze uložit."_cz);
    stream.WriteBuffer(Picture.data(), static_cast<int64_t>(Picture.size()));
}

void TQXFotoDocument::Read(TStream &stream)
{
    // Counts from the stream's current position. The limit is tested before the memory is
    // allocated, and a picture of exactly MaxPictureBytes still passes.
    const int64_t size = stream.Size() - stream.Position();
    if (size > MaxPictureBytes)
        throw EQXException("Obrázek je příliš velký (více než 256 MB)."_cz);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (DetectPictureFormat(bytes) == TPictureFormat::None)
        throw EQXException("Soubor není obrázek ve formátu JPEG, PNG, TIFF, BMP nebo GIF."_cz);
    // Reached only after every check, so a refused file leaves the former picture in place. An
    // empty stream fails the format check above.
    Picture = std::move(bytes);
}

TQXString TQXFotoDocument::GetFileName() const
{
    if (!IsFileName() && *PictureDialog) {
        const TQXString chosen = PictureDialog(GetFilter(), "Vložit obrázek"_cz, GetDefaultDocumentsDir());
        // Kept despite the const method so that later calls return the choice without asking
        // again. After an empty answer the document stays unnamed and the next call opens the
        // dialog once more.
        if (!chosen.IsEmpty())
            const_cast<TQXFotoDocument *>(this)->FileName = chosen;
    }
    return FileName;
}

// Reads FileName directly because GetFileName could open the dialog. Gives the bare ending, "jpg"
// for "dum.jpg", where the text document returns a pattern.
TQXString TQXFotoDocument::GetExtension() const
{
    if (!IsFileName())
        return TQXString();
    const std::string s(FileName.ToCharPtr(), FileName.Length());
    const size_t dot = s.find_last_of('.');
    return dot == std::string::npos ? TQXString() : TQXString(s.substr(dot + 1).c_str());
}

TQXString TQXFotoDocument::GetFilter() const
{
    return PictureFilter();
}

TQXString TQXFotoDocument::GetTitle() const
{
    return "obrázek, fotografie"_cz;
}

TQXString TQXFotoDocument::GetWindowCaption() const
{
    TQXString caption = "Obrázek, fotografie"_cz;
    if (IsFileName()) {
        caption += " - ";
        caption += TrimDir(FileName, GetDefaultDocumentsDir());
    }
    return caption;
}

TQXAppWindow *TQXFotoDocument::CreateWindow()
{
    // Called for its side effect of asking for a file. An empty answer does not stop the window
    // from being made.
    if (!IsFileName())
        GetFileName();
    TDocumentWindow *w = *WindowFactory ? WindowFactory(this) : nullptr;
    if (w)
        Window = w;
    return w;
}

void RegisterTextDocuments()
{
    // The base class comes first because both registrations name it as their parent. The null
    // tests keep a repeated call from registering a class twice.
    RegisterQXDocument();
    if (TQXTextDocument::class_desc == nullptr)
        TQXTextDocument::class_desc = TQXClass::RegistryClass("TQXTextDocument", "TQXDocument", &CreateText, &CopyText);
    if (TQXFotoDocument::class_desc == nullptr)
        TQXFotoDocument::class_desc = TQXClass::RegistryClass("TQXFotoDocument", "TQXDocument", &CreateFoto, &CopyFoto);
}
