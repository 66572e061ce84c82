// TFMainWindow: Valmero's main window, the MDI frame with the menus, the two tool bars and the
// status bar, built from the tables of MainMenu.h. It owns the program-wide components the
// other windows reach through FMainWindow: the application status, the report engine, the
// library-wide undo stack and the autosave timer.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class TQXMethod;
class QIcon;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class TQXAppStatus;
class TQXAppWindow;
class TQXDocument;
class TQXReporter;
class TQXUndoStack;
class TQuickValuesBar;

// The picture of a main tool-bar button by its name: the desktop theme's, else one of ours;
// none for a name that is no button.
QIcon ToolButtonPicture(const char *name);

class TFMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Import-filter slots of the "Import ..." submenu.
    static constexpr int ImportFilterSlots = 20;

    explicit TFMainWindow(QWidget *parent = nullptr);
    ~TFMainWindow() override;

    // A menu item or tool-bar button by its name (null for an unknown name).
    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    QMdiArea *MdiArea() const { return FMdi; }
    QTimer *Timer() const { return FTimer; }
    TQXAppStatus &ValApplication() { return *FValApplication; }
    TQXReporter &QXReporter1() { return *FReporter; }

    // Runs a command of the tables; a command not built yet does nothing.
    void SetHandler(const QString &handler, std::function<void()> run);
    bool HasHandler(const QString &handler) const;

    // Tool switches.
    void EnableEditTools(QWidget *richText);
    void DisableEditTools(QWidget *richText);
    void DisableClipboardTools();
    void EnableClipboardTools(bool on);
    void EnablePasteTools(bool on);
    void EnableTextStoreTools(bool on);
    void EnableTextStorePaste(bool on);
    void EnableDocumentTools(bool on);
    QWidget *ActiveRichText() const { return FActiveRichText; }
    // A left click at x on the status bar's tool panels switches the active rich text's page
    // layout (kept in the option "Format stranky") or its field view.
    void StatusBarClick(int x);

    // The item whose command runs now (null outside a command).
    QAction *SenderAction() const { return FSender; }
    // Fills the most-recently-used items of "&Soubor" (done each time it opens).
    void RebuildMRUItems();
    // Rebuilds the window list of "&Okno" (done each time it opens).
    void RebuildWindowMenu();
    // The status bar's message panel.
    void ShowStatusText(const QString &text);

    // ---- document commands (MMainCommands.cpp)
    void NewBQ();
    void Open();
    void Save();
    void SaveAs();
    // Saves under the document's name, or asks for one; false when the user cancelled.
    bool SaveReview(TQXDocument *document);
    bool SaveReviewAs(TQXDocument *document);
    // The autosave timer's tick.
    void AutoSave();
    // Values the object the active window shows (an object window, a list item's window, the
    // valuation page of a document) and shows its report in a text window (returned; null when
    // there is no object, or the check or the engine stopped it).
    TQXAppWindow *MObjectClick();
    // The same for a given method.
    TQXAppWindow *ValueMethod(TQXMethod *method);
    // A new empty document of the class given (owned from here on) in its window.
    TQXAppWindow *NewDocument(TQXDocument *created);
    // Registers a document's window, makes it active, captions and shows it.
    void ShowDocumentWindow(TQXDocument *document, TQXAppWindow *window);

    // Redraws the quick values from QuickValues.
    void UpdateStatusBar();
    TQuickValuesBar *QuickValuesBar() const { return FQuickValues; }
    // The control that got the focus last (kept by the application-state hooks).
    QPointer<QWidget> ActiveEdit;
    // Whether the main window may close: one question for all appraisals when autosave is
    // on, then the close query of every document window.
    bool FormCloseQuery();
    // Switches the commands that need an appraisal or object window.
    void FormActivated();
    // Makes the appraisal or object window the user last saw in the work area the active
    // window (with its commands and quick values); with none left the quick values go.
    void FollowWorkArea();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildMenus();
    void InstallDocumentCommands();
    void MdiActivated(QWidget *form);
    void BuildToolBars();
    template <class Names> void SetGroupEnabled(const Names &names, bool on);
    void Run(const QString &handler, QAction *sender);

    QMdiArea *FMdi;
    QTimer *FTimer;
    QLabel *FStatusText;
    TQuickValuesBar *FQuickValues;
    QToolBar *FToolBar1 = nullptr;
    QToolBar *FToolBar2 = nullptr;
    std::map<QString, QAction *> FActions;
    std::map<QString, QMenu *> FMenus;
    std::map<QString, std::function<void()>> FHandlers;
    QAction *FSender = nullptr;
    QPointer<QWidget> FActiveRichText;
    std::unique_ptr<TQXAppStatus> FValApplication;
    std::unique_ptr<TQXReporter> FReporter;
    std::unique_ptr<TQXUndoStack> FUndoStack;
};

// The one main window while it exists.
extern TFMainWindow *FMainWindow;

// Installs the main window's functions into the control library's seven hooks.
void InstallAppStateHooks();
