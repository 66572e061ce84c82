// TFZnaleckyDenik, "Znalecký deník": the expert's diary and the client database on two tabs,
// with the commands to add, delete and edit records and to set the diary's filter; the detail
// dialogs of a client and of a diary entry and the filter dialog. All open diary windows share
// one TZnaleckyDenik, made by the first and freed (the changed files written) by the last.
#pragma once

#include "QXHooks.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class ILexikon;
class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class TFMainWindow;
class TQXDataObject;
class TQXTextDocument;
class TZnaleckyDenik;

// One edit of a detail dialog and the item of the record it shows.
struct TDiaryFieldEdit {
    enum Kind : uint8_t { Text, Hours, Money, Flag, Methodology };
    const char *Item;  // path in the record
    Kind Type;
    QWidget *Edit;
};

// The modal detail dialogs: the record's items in edits, written back (Store) by the caller
// after "OK" only, so a cancelled dialog leaves the record as it was.
class TFDiaryDetail : public QDialog {
    Q_OBJECT
public:
    // client: "Detail objednatele" on a DC_OBJEDNATEL record; else "Položka znaleckého
    // deníku" on a DC_DENIK record.
    TFDiaryDetail(TQXDataObject &record, bool client, QWidget *parent = nullptr);
    ~TFDiaryDetail() override;
    // The edit of an item (tests type into it), null when none.
    QWidget *EditOf(const char *item) const;
    // The edits into the record.
    void Store();
    // "Lexikon měst a obcí" of the property's address: the area chosen in the lexicon window
    // fills an empty postal code and an empty town.
    void LexikonButtonClick();
    // The property's town typed by the user: the postal code of its territory (a town of
    // several places asks which).
    void TownChanged();

private:
    // The dialog's lexicon, made at the first use; null (told) when there is none.
    ILexikon *Lexicon();
    void AddEdit(class QFormLayout *form, const char *label, const char *item, TDiaryFieldEdit::Kind kind);
    TQXDataObject &FRecord;
    std::vector<TDiaryFieldEdit> FEdits;
    // no appraisal owns the dialog: a lexicon of its own, made at the first use
    std::unique_ptr<ILexikon> FLexicon;
};

// "Nastavení filtru pro zobrazení znaleckého deníku" on a DC_ZD_FILTR_OPTIONS record.
class TFDenikFilter : public QDialog {
    Q_OBJECT
public:
    TFDenikFilter(TQXDataObject &filter, QWidget *parent = nullptr);
    void Store();
    QRadioButton *DateButtons[3];
    QRadioButton *MethodButtons[3];
    QLineEdit *FromEdit, *ToEdit;

private:
    TQXDataObject &FFilter;
};

class TFZnaleckyDenik : public QDialog {
    Q_OBJECT
public:
    explicit TFZnaleckyDenik(QWidget *parent = nullptr);
    ~TFZnaleckyDenik() override;

    // Mode 2 (the main window's): the diary and client tabs, the tool bar, the diary tab active,
    // both lists read anew with the filter applied.
    void SetMode(int mode);
    // Both lists read again from the shared diary.
    void ReloadLists();

    // The tool bar's commands on the active tab.
    void AddRecord();
    void EditRecord();
    void DeleteRecord();
    void SetFilter();
    // A click on a column header.
    void SortClients();
    void SortDiary(int column);
    // "Vytisknout fakturu": the invoice of the entry of the selected row, a new text document
    // in the main window, where it is printed, edited or written to PDF; null without a row
    // or without a main window.
    TQXTextDocument *PrintInvoice();
    // "Převzít do odhadu": the window closes with the client of the selected row chosen
    // (ChosenClient, its index in the client list); nothing without a row.
    void TakeClient();

    QTabWidget *PageControl1;
    QTreeWidget *DiaryList, *ClientList;
    QAction *AddButton, *SubButton, *EditButton, *FilterButton;
    QMenuBar *MainMenu;
    QAction *InvoiceItem;
    // the client tab's bottom panel ("Převzít do odhadu", "Zrušit"), hidden in mode 2
    QWidget *ClientPanel;
    // "Daňová evidence": four totals and the ledger list, which nothing fills
    QLabel *CashLabel, *BankLabel, *IncomeLabel, *ExpensesLabel;
    QTreeWidget *LedgerList;
    int ChosenClient = -1;
    int Mode = 0;
    int ClientSort = 0;  // 0 ascending, 1 descending
    int DiarySort = 0;   // 0/1 "Metodika", 2/3 "Číslo odhadu", 4/5 "Objednatel"

    // The shared diary of the open windows (made by the first window).
    static TZnaleckyDenik *Shared();

private:
    bool DiaryTabActive() const;
    // Index in "Deník" of the entry shown in the selected row; -1 without one.
    int SelectedEntry() const;
    int SelectedClient() const;
    void ApplyFilter();
    void UpdateInvoiceItem();
};

// Every open diary window reads both lists again.
void RefreshDiaryWindows();
// The main window's command "Znalecký deník".
void InstallDiaryCommands(TFMainWindow &w);
