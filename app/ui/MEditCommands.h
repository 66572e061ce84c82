// The main window's commands on the active rich text: find and replace, picture and symbol
// insertion, the format windows, the table commands, the paragraph-style box and the
// styles window. Installed once by the main window (through InstallToolCommands).
#pragma once

#include "QXHooks.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TFMainWindow;
class TQXCustomDlg;
class TQXRichText;

void InstallEditCommands(TFMainWindow &w);

// ---- find and replace

// What was searched last: "Najít další" goes on with it.
struct TSearchText {
    QString Text;
    QString Replacement;
    bool MatchCase = false;
    bool WholeWords = false;
};
TSearchText &LastSearch();

// The next occurrence after the cursor is selected; false (and the message) when none.
bool FindNext(QTextEdit *edit);
// Replaces the selection when it is the searched text, then finds the next.
bool ReplaceNext(QTextEdit *edit);
// Replaces every occurrence in the whole text; the number replaced.
int ReplaceAll(QTextEdit *edit);

// "Najít" and "Nahradit": one window, modeless, acting on the rich text it was opened for.
class TFFindDlg : public QDialog {
    Q_OBJECT
public:
    TFFindDlg(QTextEdit *target, bool replace, QWidget *parent = nullptr);
    void SetTarget(QTextEdit *target, bool replace);

    QLineEdit *FindEdit, *ReplaceEdit;
    QLabel *ReplaceLabel;
    QCheckBox *MatchCase, *WholeWords;
    QPushButton *FindButton, *ReplaceButton, *ReplaceAllButton, *CloseButton;

private:
    void Take();
    QPointer<QTextEdit> FTarget;
};
// The open find window (null when none).
extern QPointer<TFFindDlg> WFind;
void FindDialog(QTextEdit *edit, QWidget *parent);
void ReplaceDialog(QTextEdit *edit, QWidget *parent);

// ---- pictures and symbols

// Inserts the picture of a file at the cursor of the rich text. False when nothing was
// inserted: a file of another kind (silently), or one that cannot be read (error says why).
bool InsertPictureFile(TQXRichText &rich, const QString &path, QString *error);

// "Symbol": the characters the text can hold (Windows-1250); "OK" or a double click inserts
// the chosen one at the cursor of the edit.
class TFSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFSymbolDlg(QTextEdit *target, QWidget *parent = nullptr);
    QTableWidget *Grid;
    QLabel *Preview;
    QPushButton *OkButton, *CloseButton;
    // The chosen character, empty when none.
    QString Chosen() const;
    void Insert();

private:
    QPointer<QTextEdit> FTarget;
};

// ---- paragraph-style box

// Fills the box with the names of the global style collection.
void FillStyleBox(TFMainWindow &w);
// Shows the style of the active rich text's current paragraph.
void ShowParagraphStyle(TFMainWindow &w);
