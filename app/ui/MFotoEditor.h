// TFFotoEditorMDI: the window of a photo document, the picture shown at its own size in a
// scrolling view of the main window's work area.
#pragma once

#include "TextDocuments.h"

#include <QWidget>

class QLabel;
class QScrollArea;

class TFFotoEditorMDI : public QWidget, public TDocumentWindow {
    Q_OBJECT
public:
    explicit TFFotoEditorMDI(TQXFotoDocument *doc, QWidget *parent = nullptr);
    ~TFFotoEditorMDI() override;

    TQXString GetCaption() const override;
    void SetCaption(const TQXString &caption) override;
    void ShowWindow() override;
    void DetachDocument() override { FDoc = nullptr; }
    // The picture of the document's file (or of the bytes it holds); false when there is none
    // or it cannot be decoded.
    bool LoadPicture();
    bool HasPicture() const;

protected:
    // Closing the window ends its document (registered with the main window's status).
    void closeEvent(QCloseEvent *event) override;

private:
    TQXFotoDocument *FDoc;
    QScrollArea *FView;
    QLabel *FImage;
};

// Installs the window factory and the picture dialog of photo documents.
void RegisterFotoEditorWindow();
