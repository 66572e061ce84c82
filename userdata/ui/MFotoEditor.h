// TFFotoEditorMDI: the window of a photo document, the picture shown at its own size in a
// scrolling view of the main window's work area.
#pragma once

#include "MDocumentWindow.h"

class QLabel;
class QScrollArea;

class TFFotoEditorMDI : public TDocumentView<TDocumentWindow, TQXFotoDocument> {
    Q_OBJECT
public:
    explicit TFFotoEditorMDI(TQXFotoDocument *doc, QWidget *parent = nullptr);

    // The picture of the document's file (or of the bytes it holds); false when there is none
    // or it cannot be decoded.
    bool LoadPicture();
    bool HasPicture() const;

private:
    QScrollArea *FView;
    QLabel *FImage;
};

// Installs the window factory and the picture dialog of photo documents.
void RegisterFotoEditorWindow();
