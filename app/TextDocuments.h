// The two document kinds besides appraisals: text documents (RTF; every report shown for
// preview or editing is one) and photo documents (a picture file: JPEG, PNG, TIFF, BMP, GIF).
// Their windows are in ui/ (MTextEditor.h, MFotoEditor.h) and reach the documents through
// the interfaces below; the documents themselves need no display.
#pragma once

#include "QXHooks.h"

#include "QXDocument.h"
#include "WPDocument.h"

#include <string>

class TQXReview;

// A window of one document. The document may go first (closing the main window deletes the
// documents of windows that are no forms): it then tells its window to forget it.
class TDocumentWindow : public TQXAppWindow {
public:
    virtual void DetachDocument() {}
};

// A window that shows a text document in a word-processor editor.
class TTextEditorWindow : public TDocumentWindow {
public:
    // The editor's content into doc, and doc into the editor.
    virtual void SaveText(TWPDocument &doc) const = 0;
    virtual void LoadText(const TWPDocument &doc) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
};

class TQXTextDocument : public TQXDocument {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    // A4, the margins of the options group "Page", Times New Roman 12 pt; no ".bak".
    TQXTextDocument();
    explicit TQXTextDocument(const TQXString &fileName);
    ~TQXTextDocument() override;

    TWPDocument Buffer;                 // the content while no editor shows it
    TQXReview *SourceReview = nullptr;  // the appraisal a report was made from; not owned
    void ForgetDocument(const TQXDocument *gone) override;

    // Copies a rich text into Buffer and into the editor window when one shows it.
    void LoadFromRichText(const TWPDocument &text);
    // The editor window's content into Buffer (when a text-editor window shows it).
    void SyncFromWindow();
    // The editor of the document's window, null when it has none.
    TTextEditorWindow *GetWindowEditor() const;
    // What the user sees: the editor's content, else Buffer.
    TWPDocument CurrentText() const;

    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;
    // The file name; without one, the first two words of the editor's first line.
    TQXString GetFileName() const override;
    TQXString GetExtension() const override;
    TQXString GetFilter() const override;
    TQXString GetTitle() const override;
    TQXString GetWindowCaption() const override;
    TQXAppWindow *CreateWindow() override;

    // The windows install how a text-editor window is made (null: no window).
    using TWindowFactory = TTextEditorWindow *(*)(TQXTextDocument *doc);
    static TQXSeam<TWindowFactory> WindowFactory;
};

// The name a first line proposes: its first two words (the whole line when it has fewer),
// made a valid file name; empty when the line is empty or begins with a blank or a control
// character.
TQXString ProposedTextFileName(const TQXString &firstLine);

// The content of a photo document, refused unless it is one of the formats offered.
enum class TPictureFormat { None, Jpeg, Png, Tiff, Bmp, Gif };
TPictureFormat DetectPictureFormat(const std::string &bytes);

class TQXFotoDocument : public TQXDocument {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXFotoDocument();
    ~TQXFotoDocument() override;

    // The picture file's bytes, as read (a save writes them unchanged unless the editor
    // replaced them).
    std::string Picture;

    // Raises EQXException for a picture of another format, for an empty one and for one
    // above the size limit.
    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;
    // The file name; without one, asks with the picture dialog and keeps the choice.
    TQXString GetFileName() const override;
    TQXString GetExtension() const override;
    TQXString GetFilter() const override;
    TQXString GetTitle() const override;
    TQXString GetWindowCaption() const override;
    TQXAppWindow *CreateWindow() override;

    // The windows install the picture dialog and how a photo window is made.
    using TPictureDialog = TQXString (*)(const TQXString &filter, const TQXString &title, const TQXString &folder);
    static TQXSeam<TPictureDialog> PictureDialog;
    using TWindowFactory = TDocumentWindow *(*)(TQXFotoDocument *doc);
    static TQXSeam<TWindowFactory> WindowFactory;
};

// A photograph above this size is refused: a camera's pictures are a few megabytes, and a
// picture is held in memory whole.
inline constexpr int64_t MaxPictureBytes = 256ll << 20;

// Registers both classes with the class registry (idempotent).
void RegisterTextDocuments();
