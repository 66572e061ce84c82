// The photo document's window.
#include "MFotoEditor.h"

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "QXFiles.h"
#include "QXQt.h"
#include "System.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

TDocumentWindow *MakeFotoEditor(TQXFotoDocument *doc)
{
    auto *w = new TFFotoEditorMDI(doc);
    if (FMainWindow)
        FMainWindow->MdiArea()->addSubWindow(w)->resize(800, 600);
    w->LoadPicture();
    return w;
}

// The picture dialog goes through the main window's file dialog (which tests replace).
TQXString AskPicture(const TQXString &filter, const TQXString &title, const TQXString &folder)
{
    if (!FMainWindow || !FMainWindow->FileDialog)
        return {};
    TFileRequest request;
    request.Title = ToQString(title);
    request.Folder = ToQString(folder);
    request.DefaultSuffix = QStringLiteral("BMP");
    request.Filter = ToQString(filter);
    return FMainWindow->FileDialog(request) ? FromQString(request.Chosen) : TQXString();
}

}  // namespace

TFFotoEditorMDI::TFFotoEditorMDI(TQXFotoDocument *doc, QWidget *parent)
    : TDocumentView(doc, parent), FView(new QScrollArea(this)), FImage(new QLabel)
{
    setObjectName(QStringLiteral("FFotoEditorMDI"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
    FView->setBackgroundRole(QPalette::Dark);
    FView->setAlignment(Qt::AlignCenter);
    FView->setWidget(FImage);
}

bool TFFotoEditorMDI::LoadPicture()
{
    if (!FDoc)
        return false;
    if (FDoc->Picture.empty() && FDoc->IsFileName()) {
        std::string bytes;
        if (os::ReadWholeFile(QXToUtf8(FDoc->FileName), bytes, static_cast<size_t>(MaxPictureBytes)) &&
            DetectPictureFormat(bytes) != TPictureFormat::None)
            FDoc->Picture = std::move(bytes);
    }
    QImage image;
    if (FDoc->Picture.empty() ||
        !image.loadFromData(reinterpret_cast<const uchar *>(FDoc->Picture.data()), static_cast<int>(FDoc->Picture.size()))) {
        // nothing to save: autosave would otherwise fail on it at every tick
        if (FDoc->Picture.empty())
            FDoc->ReadOnly = true;
        return false;
    }
    FImage->setPixmap(QPixmap::fromImage(image));
    FImage->adjustSize();
    return true;
}

bool TFFotoEditorMDI::HasPicture() const
{
    return !FImage->pixmap().isNull();
}

void RegisterFotoEditorWindow()
{
    TQXFotoDocument::WindowFactory.Set(&MakeFotoEditor);
    TQXFotoDocument::PictureDialog.Set(&AskPicture);
}
