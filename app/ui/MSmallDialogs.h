// Small dialogs and tool windows of the shell: the about window, the calendar, the folder
// dialog with its two openers and the tool window of the colour and border buttons; and the
// message box the tool windows report through (Dialogs()).
#pragma once

#include "QXDialogs.h"
#include "QXHooks.h"
#include "QXString.h"
#include "ToolWindow.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QTreeWidget;
class QTreeView;
class QFileSystemModel;
class TQXStringEdit;

// The message box of the tool commands and windows, an "OK" box through Dialogs().
void ShowToolMessage(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon);

// ---- about window
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget *parent = nullptr);
    ~TFAbout() override;
    // "Podrobnosti o verzích": shows the version list, gathered once per window.
    void ShowVersions(bool on);
    QCheckBox *Details() const { return FDetails; }
    QTreeWidget *Versions() const { return FVersions; }
    // How many times the component versions were gathered.
    int Gathered() const { return FGatheredCount; }

private:
    QCheckBox *FDetails;
    QTreeWidget *FVersions;
    bool FGathered = false;
    int FGatheredCount = 0;
};
extern TFAbout *WAbout;

// ---- calendar
class TFKalendar : public TToolWindowOf<QDialog> {
    Q_OBJECT
public:
    explicit TFKalendar(QWidget *parent = nullptr);
    ~TFKalendar() override;

    void SetDate(int year, int month, int day);
    // The data-bound control that receives the chosen date; "Přenést ..." only with one.
    void SetTarget(QWidget *target);
    QWidget *Target() const { return FTarget; }
    // Enter (no writing) and double-click or "Přenést ..." (writes into the target): the modal
    // result is the day number of the selected date.
    void Choose(bool write);
    QCalendarWidget *Calendar() const { return FCalendar; }
    QAction *AlwaysOnTop() const { return FOnTop; }
    QAction *WeekNumbers() const { return FWeeks; }
    QAction *TransferItem() const { return FTransfer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyOnTop(bool on);
    void ApplyWeeks(bool on);

    QCalendarWidget *FCalendar;
    QAction *FOnTop;
    QAction *FWeeks;
    QAction *FTransfer;
    QPointer<QWidget> FTarget;
};
extern TFKalendar *WKalendar;
// Opens the calendar once (registered as a popup window), set to today; the target only
// when the control is a text edit. Returns the modal result.
int ShowCalendar(QWidget *activeEdit);

// ---- tool window of the colour and border buttons
class TToolWin : public QDialog {
    Q_OBJECT
public:
    explicit TToolWin(QWidget *parent = nullptr);
    // The button with a tag, null when the panel has none.
    QWidget *ColourPanel() const { return FColours; }
    QWidget *BorderPanel() const { return FBorders; }
    class QToolButton *Button(int tag) const;

private:
    QWidget *FColours;
    QWidget *FBorders;
};
// Places the window below the button and prepares it for a mode (0..2 colours, 3 borders).
void ShowToolWin(TToolWin &window, int mode, QWidget *button);

// ---- folder dialog
class TFDirectories : public QDialog {
    Q_OBJECT
public:
    explicit TFDirectories(QWidget *parent = nullptr);
    void SetTarget(TQXStringEdit *edit) { FEdit = edit; }
    void SetTarget(TQXString *text) { FText = text; }
    void SetFolder(const QString &folder);
    QString Folder() const;
    // "Přenes" and "Zrušit".
    void Accept();
    void Cancel();
    bool Chosen() const { return FChosen; }

private:
    QTreeView *FTree;
    QFileSystemModel *FModel;
    TQXStringEdit *FEdit = nullptr;
    TQXString *FText = nullptr;
    bool FChosen = false;
};
void ShowDirectoriesDialog(TQXStringEdit *edit);
bool PickDirectory(TQXString *text);
