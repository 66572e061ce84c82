// TFEditorKontextu, "Editor kontextových nabídek": the texts the string edits of a context
// offer, one a line, as the user's "kontexty.ini" holds them. "OK" writes the file and reloads
// the suggestions; "Zrušit" drops the edits.
#pragma once

#include "ToolWindow.h"

#include <memory>
#include <string>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TFMainWindow;
class TKontextyEditor;

class TFEditorKontextu : public TToolWindow {
    Q_OBJECT
public:
    // programDir: where the edition's built-in contexts are; fileName: the user's file.
    TFEditorKontextu(const std::string &programDir, const std::string &fileName, QWidget *parent = nullptr);
    ~TFEditorKontextu() override;

    // The text box into the context's texts (what leaving the box does).
    void StoreTexts();
    // "OK": false (the window stays) when the file cannot be written.
    bool Confirm();

    QListWidget *Contexts;
    QPlainTextEdit *Texts;
    QPushButton *OkButton, *CancelButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Choose();
    std::unique_ptr<TKontextyEditor> FDocument;
    std::string FShown;  // the context whose texts the box holds
    bool FHasShown = false;
};
extern TFEditorKontextu *WEditorKontextu;

void InstallContextEditorCommands(TFMainWindow &w);
