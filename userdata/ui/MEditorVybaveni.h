// TFEditorVybaveni, "Editor vybavení": the equipment catalogue per building kind as a tree of
// construction elements with their entries; an entry's decrees and its grade per building
// type change the entry at once. TFEditorItem, "Položka editoru vybavení:", edits an entry's
// name and element.
#pragma once

#include <QMessageBox>

#include "QXHooks.h"
#include "ToolWindow.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFMainWindow;
class TQXDataClassObject;
class TQXDataObject;

// The state icon of an entry by its "Typ": 7 supplied, 6 permanent, 8 temporary.
int EquipmentStateIcon(uint8_t typ);

class TFEditorVybaveni : public TToolWindow {
    Q_OBJECT
public:
    explicit TFEditorVybaveni(QWidget *parent = nullptr);
    ~TFEditorVybaveni() override;

    // The tree of the tab's kind anew.
    void FillTree();
    // FillTree under the wait window "Připravují se data pro Editor vybavení ...".
    void PrepareData();
    // The kind the chosen tab shows.
    uint32_t Kind() const;
    // The entry of the chosen node; null for an element node or none.
    TQXDataObject *ChosenEntry() const;
    // The object the decree boxes and the grid change: the chosen entry, else the window's own.
    TQXDataObject &Bound() const { return *FBound; }
    // A click in a grade cell (column 1 to 4) of a type row.
    void ClickGrade(int row, int column);
    // Every row one grade (column 1 to 4), "Datum" kept.
    void SetAllGrades(int column);

    // "Ok" of the item dialog in add mode: the entry (owned from here) goes into the catalogue
    // when its element is one of the kind's; else it is deleted.
    void AddConstruction(TQXDataObject *entry, uint32_t kind);
    // "Ok" in edit mode: the edited entry takes the copy's values (the copy is deleted).
    void ReplaceConstruction(TQXDataObject *copy, TQXDataObject *edited, uint32_t kind);
    // The tree's pop-up menu for the chosen node.
    QMenu *PopupMenu();
    // The node of an entry, null when the tree has none.
    QTreeWidgetItem *NodeOf(const TQXDataObject *entry) const;

    QTabBar *Tabs;
    QTreeWidget *Tree;
    QTableWidget *Grid;
    QCheckBox *Decree[13];
    QPushButton *GradeButton[4];
    QPlainTextEdit *Standard;
    QLabel *ConstructionName;
    QAction *AddConst, *DelConst, *UpdateConst, *Tmp2UsrConst, *ImportConst, *ExportConst;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Choose(QTreeWidgetItem *node);
    void Bind(TQXDataObject *entry);
    void LoadGrid();
    void ShowStandard();
    QTreeWidgetItem *AddNode(TQXDataObject *entry);
    void Add();
    void Delete();
    void Update();
    void Keep();
    void EnableControls(bool on);

    std::unique_ptr<TQXDataClassObject> FOwn;
    TQXDataObject *FBound;
    QMenu *FPopup = nullptr;
    bool FLoading = false;
};
extern TFEditorVybaveni *WEditorVybaveni;

// The window once, its tree filled, shown.
void ShowEditorVybaveni();
void InstallEquipmentEditorCommands(TFMainWindow &w);

class TFEditorItem : public QDialog {
    Q_OBJECT
public:
    // entry: the dialog's object, owned until "Ok" hands it on; edited: the catalogue's entry
    // that the copy replaces (edit mode).
    TFEditorItem(TQXDataObject *entry, TQXDataObject *edited, QWidget *parent = nullptr);
    ~TFEditorItem() override;
    // 0 add, 1 edit; the element choice and its label of the kind.
    void SetMode(int mode, uint32_t kind);
    // "Ok": hands the object to the editor window and closes.
    void Confirm();

    QLineEdit *NameEdit;
    QLabel *ConstructionLabel;
    QComboBox *ConstructionBox;
    QCheckBox *PrivateBox;
    QPushButton *OkButton, *CancelButton;

private:
    TQXDataObject *FEntry;
    TQXDataObject *FEdited;
    int FMode = 0;
    uint32_t FKind = 0;
};

