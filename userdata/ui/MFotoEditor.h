// The photo editor's two windows and the editing protocol of pictures kept in file items.
// TFFotoEditor: the modal editor of one picture file; TFFotoEditorMDI: the window of a photo
// document in the main window's work area. Both host the editor frame.
#pragma once

#include "MDocumentWindow.h"
#include "QXHooks.h"
#include "RPForm.h"

#include <functional>
#include <string>

class TFFotoEditorFrame;
class TQXImage;

class TFFotoEditor : public TQXForm
{
    Q_OBJECT
  public:
    // Throws EQXException when the editor's graphics cannot be loaded.
    explicit TFFotoEditor(QWidget *parent = nullptr);

    // The picture file being edited; the caller sets it and loads it into the frame.
    TQXString FileName;
    TFFotoEditorFrame *FFotoEditorFrame1 = nullptr;

    // "Ok": the picture written to FileName when that file exists, then the closing question.
    void FotoEditorSaveButtonClick();
    // "Zrušit": the closing question.
    void FotoEditorCancelButtonClick();
    // Every close asks "Chcete zapsat provedené změny?": Yes writes the picture and ends
    // with OK, No ends with cancel.
    void FormClose(int result);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
};

// The folder the edited copies are written to: the process's own, inside the private
// temporary folder; created on demand.
std::string FotoEditorTempFolder();

// Edits the picture of the panel's bound file item in the modal editor: nothing for an empty
// item; the copy is written to FotoEditorTempFolder() under the item's name reduced to its
// base name and deleted in every case. True when the editor ended with OK and the item took
// the edited picture (the panel reloads itself).
bool EditImageItem(TQXImage &image);

class TFFotoEditorMDI : public TDocumentView<TDocumentWindow, TQXFotoDocument> {
    Q_OBJECT
public:
    explicit TFFotoEditorMDI(TQXFotoDocument *doc, QWidget *parent = nullptr);

    // The picture of the document's file (or of the bytes it holds); false when there is none
    // or it cannot be decoded.
    bool LoadPicture();
    bool HasPicture() const;

    TFFotoEditorFrame *FotoEditor = nullptr;

    // "Ok": the picture written to the document's file when that exists, then the window closes.
    void FotoEditorSaveButtonClick();
    // "Zrušit": the window closes without writing.
    void FotoEditorCancelButtonClick();
    // Closes like any document window of the work area.
    void CloseWindow();
    // Shown where the work area places it, then moved in so its buttons are all on screen.
    void ShowWindow() override;
};

// Installs the window factory and the picture dialog of photo documents.
void RegisterFotoEditorWindow();
