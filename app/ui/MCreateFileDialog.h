// TFCreateFileDialog: "Založit nový soubor", the dialog in which a new appraisal gets its file
// name when autosave needs one. OK leaves the chosen path in the caller's text.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFCreateFileDialog : public TQXForm {
    Q_OBJECT
public:
    // result: receives the chosen path on OK (may be null).
    explicit TFCreateFileDialog(QWidget *parent, TQXString *result);

    QLabel *PathLabel() const { return FPathLabel; }
    QLineEdit *NameEdit() const { return FName; }
    QListWidget *RecentList() const { return FRecent; }
    QPushButton *OKButton() const { return FOk; }

    void OKButtonClick();
    void CancelButtonClick();
    void QXButton1Click();

    // The folder dialog (Dialogs()). Returns the chosen folder or, when cancelled, the one given.
    static TQXString PickDirectory(QWidget *parent, const TQXString &folder);

private:
    TQXString *FResult;
    QLabel *FPathLabel;
    QLineEdit *FName;
    QListWidget *FRecent;
    QPushButton *FOk;
};
