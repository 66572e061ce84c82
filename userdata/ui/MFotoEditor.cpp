// The photo editor's windows and the editing protocol.
#include "MFotoEditor.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MFotoEditorFrame.h"
#include "MMainWindow.h"
#include "PhotoSlot.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXFiles.h"
#include "QXImage.h"
#include "QXImageScrollBox.h"
#include "QXMessageSink.h"
#include "QXPictureModel.h"
#include "QXQt.h"
#include "AtomicFile.h"
#include "System.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

// The factory for photo documents' windows. The window is returned even when no picture could be
// loaded, so an empty editor still opens.
TDocumentWindow *MakeFotoEditor(TQXFotoDocument *doc)
{
    auto *w = new TFFotoEditorMDI(doc);
    if (FMainWindow) {
        // as large as designed, never beyond the work area
        QMdiArea *area = FMainWindow->MdiArea();
        // Each side takes the smaller value: a work area of 1200 x 600 gives a window of 766 x
        // 600.
        area->addSubWindow(w)->resize(QSize(766, 700).boundedTo(area->size()));
    }
    w->LoadPicture();
    return w;
}

// An empty string means that the user cancelled.
TQXString AskPicture(const TQXString &filter, const TQXString &title, const TQXString &folder)
{
    TFileRequest request;
    request.Title = ToQString(title);
    request.Folder = ToQString(folder);
    request.DefaultSuffix = QStringLiteral("BMP");
    request.Filter = ToQString(filter);
    return Dialogs().ChooseFile(FMainWindow, request) ? FromQString(request.Chosen) : TQXString();
}

// The name a picture's bytes are decoded under: the format the bytes show.
TQXString NameOfFormat(TPictureFormat format)
{
    switch (format) {
    case TPictureFormat::Jpeg:
        return "a.jpg";
    case TPictureFormat::Png:
        return "a.png";
    case TPictureFormat::Tiff:
        return "a.tif";
    case TPictureFormat::Bmp:
        return "a.bmp";
    case TPictureFormat::Gif:
        return "a.gif";
    // An unknown format leaves the switch and yields an empty name, which LoadPicture treats as no
    // picture.
    case TPictureFormat::None:
        break;
    }
    return {};
}

// A folder of that name does not count. Both Ok handlers ask this first, so saving does not bring
// back a file that has been removed.
bool FileExists(const TQXString &path)
{
    return !path.IsEmpty() && os::IsRegularFile(QXToUtf8(path));
}

void ShowError(const TQXString &text)
{
    QXMessageBox(text, "Chyba", MB_OK | MB_ICONERROR);
}

}  // namespace

// ---- the modal editor ------------------------------------------------------------------------

TFFotoEditor::TFFotoEditor(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FFotoEditor"));
    SetCaption("Editor fotografií"_cz);
    setMinimumSize(700, 580);
    resize(792, 580);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFotoEditorFrame1 = new TFFotoEditorFrame(this, this);
    FFotoEditorFrame1->setObjectName(QStringLiteral("FFotoEditorFrame1"));
    layout->addWidget(FFotoEditorFrame1);
    // The frame leaves its Ok and cancel buttons unconnected; each host window gives them its own
    // meaning.
    connect(FFotoEditorFrame1->SaveButton, &QPushButton::clicked, this, [this] { FotoEditorSaveButtonClick(); });
    connect(FFotoEditorFrame1->CancelButton, &QPushButton::clicked, this, [this] { FotoEditorCancelButtonClick(); });
}

// The picture is written before the closing question, so a failed write shows its reason and keeps
// the window open.
void TFFotoEditor::FotoEditorSaveButtonClick()
{
    // the file is gone: the window stays open
    if (!FileExists(FileName))
        return;
    TQXString why;
    if (!FFotoEditorFrame1->SaveToFile(FileName, &why)) {
        ShowError(why);
        return;
    }
    FormClose(mrOk);
}

void TFFotoEditor::FotoEditorCancelButtonClick() { FormClose(mrCancel); }

// mrOk needs both the answer Yes and a successful write. EditImageItem relies on this when it
// reads the file back.
void TFFotoEditor::FormClose(int)
{
    // The answer decides, whichever button closed the window.
    int result = mrCancel;
    if (QXMessageBox("Chcete zapsat provedené změny?"_cz, "Dotaz", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        TQXString why;
        if (FFotoEditorFrame1->SaveToFile(FileName, &why))
            result = mrOk;
        else
            ShowError(why);
    }
    done(result);
}

// The event is ignored so that only done() ends the dialog, after the question. A window already
// hidden asks nothing.
void TFFotoEditor::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (isVisible())
        FormClose(mrCancel);
}

// Escape ends a dialog through reject(), so it must lead to the same question.
void TFFotoEditor::reject() { FormClose(mrCancel); }


// The process number keeps two running programs apart: process 4711 gets "foto-4711". An empty
// result means that there is no usable folder, and callers must not write anywhere else.
std::string FotoEditorTempFolder()
{
    const std::string temp = os::PrivateTempDir();
    if (temp.empty())
        return {};
    const std::string folder = temp + "/foto-" + std::to_string(os::System().ProcessId());
    // A folder left from an earlier edit is accepted here; the privacy check below then covers
    // both a new and an existing one.
    if (os::System().MakeFolder(folder, 0700) != 0 && errno != EEXIST)
        return {};
    return os::IsPrivateFolder(folder) ? folder : std::string();
}

// Works on a copy in a file: the item's bytes are written out, edited, read back and put into the
// item. The item stays as it was on every path that returns false before the final step, including
// cancel and a failed read.
bool EditImageItem(TQXImage &image)
{
    TQXDataObject *object = image.DataObject();
    if (!object || image.Reference.IsEmpty())
        return false;
    TQXFile *item = object->GetFile(image.Reference.ToCharPtr());
    if (!item || item->IsEmpty())
        return false;
    const std::string folder = FotoEditorTempFolder();
    if (folder.empty()) {
        ShowError("Pro úpravu obrázku není k dispozici dočasná složka."_cz);
        return false;
    }
    // A stored name may come from another machine: only its base name is used here.
    TQXString name = PictureStoredName(TQXString(item->GetName()));
    const TQXString path = TQXString(folder.c_str()) + "/" + name;
    const std::string target = QXToUtf8(path);
    TMemoryStream &contents = item->GetFile();
    std::string error;
    if (!os::WriteFileAtomic(target, contents.Memory(), size_t(contents.Size()), &error, 0600)) {
        ShowError(TQXString("Obrázek nelze připravit k úpravě: "_cz) + TQXString(error.c_str()));
        return false;
    }
    // the copy goes in every case, the folder with it when nothing else is there
    struct TRemove {
        // A destructor does the removal, so the early returns below and a thrown exception are
        // covered too.
        std::string File, Folder;
        ~TRemove()
        {
            // The file goes first, because a folder that still holds it could not be removed.
            os::System().Remove(File);
            os::System().RemoveFolder(Folder);
        }
    } remove{target, folder};

    bool changed = false;
    try {
        // Made inside the try block because the frame's constructor throws when a cursor or button
        // picture is missing.
        TFFotoEditor editor;
        TQXString why;
        if (!editor.FFotoEditorFrame1->LoadFromFile(path, &why)) {
            ShowError(why);
            return false;
        }
        editor.FileName = path;
        if (Dialogs().RunModal(editor) != mrOk)
            return false;
        std::string bytes;
        // The whole file is read before the item is cleared, so a failed read costs no stored
        // picture.
        if (!os::ReadWholeFile(target, bytes, size_t(MaxPictureFileBytes), &error)) {
            ShowError(TQXString("Upravený obrázek nelze načíst: "_cz) + TQXString(error.c_str()));
            return false;
        }
        item->Clear();
        item->GetFile().WriteBuffer(bytes.data(), int64_t(bytes.size()));
        // The item takes the base name, so a folder that was part of the stored name is gone after
        // the edit.
        item->ChangeName(name.ToAnsiString());
        changed = true;
    } catch (const Exception &e) {
        ShowError(e.Message());
        return false;
    }
    image.GetData();
    return changed;
}

// ---- the photo document's window ---------------------------------------------------------------

TFFotoEditorMDI::TFFotoEditorMDI(TQXFotoDocument *doc, QWidget *parent) : TDocumentView(doc, parent)
{
    setObjectName(QStringLiteral("FFotoEditorMDI"));
    setWindowTitle(ToQString("Editor fotografií"_cz));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FotoEditor = new TFFotoEditorFrame(this, this);
    FotoEditor->setObjectName(QStringLiteral("FotoEditor"));
    layout->addWidget(FotoEditor);
    connect(FotoEditor->SaveButton, &QPushButton::clicked, this, [this] { FotoEditorSaveButtonClick(); });
    connect(FotoEditor->CancelButton, &QPushButton::clicked, this, [this] { FotoEditorCancelButtonClick(); });
}

// Corrects the placement after the base class has shown the window. Without a work area, or with a
// maximised frame, there is nothing to move.
void TFFotoEditorMDI::ShowWindow()
{
    TDocumentView::ShowWindow();
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area || frame->isMaximized())
        return;
    // the work area places a new window below the others, where a window as tall as this one
    // hangs out of the area with its buttons
    const QSize room = area->viewport()->size();
    QRect shown = frame->geometry();
    // The size is limited before the position is worked out, so the room left over cannot be
    // negative. With a room 600 high and a frame 500 high at top 200, the top becomes min(200,
    // 100) = 100.
    shown.setSize(shown.size().boundedTo(room));
    shown.moveTopLeft(QPoint(std::max(0, std::min(shown.left(), room.width() - shown.width())),
                             std::max(0, std::min(shown.top(), room.height() - shown.height()))));
    frame->setGeometry(shown);
}

bool TFFotoEditorMDI::LoadPicture()
{
    if (!FDoc)
        return false;
    // The file is read only when the document holds no bytes yet, so bytes already in memory win
    // over the file. Content of no known format is not taken over.
    if (FDoc->Picture.empty() && FDoc->IsFileName()) {
        std::string bytes;
        if (os::ReadWholeFile(QXToUtf8(FDoc->FileName), bytes, static_cast<size_t>(MaxPictureBytes)) &&
            DetectPictureFormat(bytes) != TPictureFormat::None)
            FDoc->Picture = std::move(bytes);
    }
    // The name comes from the bytes, not from the document, so a PNG stored as "x.jpg" is still
    // decoded as PNG.
    const TQXString name = NameOfFormat(DetectPictureFormat(FDoc->Picture));
    const QImage image =
        name.IsEmpty() ? QImage()
                       : DecodeStoredPicture(QByteArray(FDoc->Picture.data(), qsizetype(FDoc->Picture.size())), name);
    if (image.isNull()) {
        // nothing to save: autosave would otherwise fail on it at every tick
        if (FDoc->Picture.empty())
            FDoc->ReadOnly = true;
        return false;
    }
    FotoEditor->View()->ClearAnnotations();
    FotoEditor->SetShown(DibFromImage(image));
    return true;
}

bool TFFotoEditorMDI::HasPicture() const
{
    return !FotoEditor->Shown().IsEmpty();
}

// Writes only when there is a picture and its file still exists; otherwise the window just closes.
// A failed write returns early and leaves the window open.
void TFFotoEditorMDI::FotoEditorSaveButtonClick()
{
    if (FDoc && HasPicture()) {
        const TQXString path = FDoc->GetFileName();
        if (FileExists(path)) {
            TQXString why;
            if (!FotoEditor->SaveToFile(path, &why)) {
                ShowError(why);
                return;
            }
            // the document saves what the window wrote
            std::string bytes;
            if (os::ReadWholeFile(QXToUtf8(path), bytes, static_cast<size_t>(MaxPictureBytes)))
                FDoc->Picture = std::move(bytes);
        }
    }
    CloseWindow();
}

void TFFotoEditorMDI::FotoEditorCancelButtonClick() { CloseWindow(); }

void TFFotoEditorMDI::CloseWindow()
{
    // The work area's frame goes with the window (it frees both later); alone, the window
    // would leave an empty frame behind.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

// Call this before a photo document opens its window: the document class reaches the window and
// the file dialog only through these two hooks.
void RegisterFotoEditorWindow()
{
    TQXFotoDocument::WindowFactory.Set(&MakeFotoEditor);
    TQXFotoDocument::PictureDialog.Set(&AskPicture);
}
