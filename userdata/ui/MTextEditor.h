// TFTextEditor: the window of a text document. Reports shown for preview are read-only and
// show the printed pages; an editable document shows the text in the rich-text control.
#pragma once

#include "MDocumentWindow.h"

class QScrollArea;
class TQXRichText;
class QVBoxLayout;
class TFTextEditorFrame;

class TFTextEditor : public TDocumentView<TTextEditorWindow, TQXTextDocument> {
    Q_OBJECT
public:
    explicit TFTextEditor(TQXTextDocument *doc, QWidget *parent = nullptr);
    ~TFTextEditor() override;

    void SaveText(TWPDocument &doc) const override;
    void LoadText(const TWPDocument &doc) override;
    // Read-only: the pages as they print; editable: the text in the editor.
    void SetReadOnly(bool readOnly) override;
    bool IsReadOnly() const { return FReadOnly; }
    // Pages shown in the read-only view.
    int PageCount() const { return FPages; }
    TQXRichText *Editor() const;
    TFTextEditorFrame *FTextEditorFrame1;

protected:
    // An editable document that is not saved: saved at once under "Auto save" when it has a
    // name, else the question (Yes saves, Cancel keeps the window).
    bool CloseQuery() override;
    // The page settings of the options again whenever the window is activated. While it is
    // active and its text does not have the focus, the main window's status bar shows the
    // window's panels (TextWindowStatusPanels); they go when it is deactivated or destroyed.
    bool event(QEvent *event) override;

private:
    void ShowPages();
    void ShowStatusPanels();
    void RemoveStatusPanels();
    void ShowPagePosition();
    // The window the user works in: the program's active one, or the work area's.
    bool IsActiveWindow() const;

    TWPDocument FText;
    bool FReadOnly = false;
    int FPages = 0;
    QScrollArea *FPagesView;
};

// Installs the window factory of text documents.
void RegisterTextEditorWindow();
