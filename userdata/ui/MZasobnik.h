// TFZasobnik, "Zásobník textů": stores the selection of a rich text as a new text of the
// store, or inserts a stored text at its cursor; and the main window's three store commands.
#pragma once

#include "QXHooks.h"
#include "ToolWindow.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class TQXListBox;
class QPushButton;
class TFMainWindow;
class TQXRichText;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;
class QCheckBox;
class QAction;
class QMenu;

// The context of a rich text (its "Context" property, 0 when none): the category of the
// store's texts that belong to it.
uint16_t RichTextContext(const QWidget *rich);

// Reads the program's text store (start-up; its messages shown).
void LoadTextStore(QWidget *parent);
// The program's text store, read when it was not yet.
class TZasobnikTextu &LoadedTextStore(QWidget *parent);

class TFZasobnik : public QDialog {
    Q_OBJECT
public:
    explicit TFZasobnik(QWidget *parent = nullptr);
    // 0: store the selection as a new text; 1: pick a text.
    void SetMode(int mode);
    void SetTarget(TQXRichText *target);

    // sorted in Czech order; a row's data is its text's store index
    TQXListBox *GlobalList, *LocalList;
    QWidget *AddPanel;
    QLineEdit *NameEdit, *ShortcutEdit;
    QPushButton *AddGlobalButton, *AddLocalButton;

    // Inserts the text of a row of the list at the target's cursor and closes.
    void Pick(TQXListBox *list, int32_t row);
    // Stores the target's selection as a general (or the context's) text and closes; false
    // when the name or shortcut was refused.
    bool AddText(bool general);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TQXRichText> FTarget;
    uint16_t FContext = 0;
    int FMode = 0;
    bool FPicked = false;
};

// Shows the picker: modal, or without waiting (then it frees itself).
void ShowZasobnik(TFZasobnik &dialog, bool modal);

void InstallTextStoreCommands(TFMainWindow &w);

// TFZasobnikEdit, "Editor zásobníku textů": every category with its texts in a tree, the
// chosen text in an editor, and the commands on the texts. One window for the program; it
// writes the store when it goes.
class TFZasobnikEdit : public TToolWindow {
    Q_OBJECT
public:
    explicit TFZasobnikEdit(QWidget *parent = nullptr);
    ~TFZasobnikEdit() override;

    // Fills the tree anew; the text of index (when 0 or more) is chosen.
    void FillTree(int32_t select);
    // The editor's text into the shown text's body (also when the editor loses the focus
    // and when the window goes, so no edit is lost).
    void StoreShownText();
    // The shown text written back and forgotten; the editor emptied.
    void ClearShownText();
    // The text of the chosen node, -1 for a category or none.
    int32_t ChosenText() const;
    // The state icon of a text node: 5 user default, 11 shipped default, 10 shipped, -1 none.
    static int StateIcon(const struct TZasobnikTextuItem &text);
    // The tree's pop-up menu for the chosen node (its items enabled as the node allows).
    QMenu *PopupMenu();

    QTreeWidget *Tree;
    TQXRichText *Editor;
    QLabel *NameLabel, *ShortcutLabel;
    QAction *SetDefault, *AddText, *DelText, *UpdateText, *ImportText, *ExportText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Choose(QTreeWidgetItem *node);
    void OpenItem(bool add);
    void Delete();
    void SetNodeState(QTreeWidgetItem *node);
    int32_t FShown = -1;
    QMenu *FPopup = nullptr;
};
// The data role of a text node's state icon number.
inline constexpr int TextStateRole = 0x0101;
extern TFZasobnikEdit *WZasobnikEdit;

// TFZasobnikItem, "Položka zásobníku textů": name, shortcut, category and the default flag of
// a new text (index -1) or of the text of index.
class TFZasobnikItem : public QDialog {
    Q_OBJECT
public:
    TFZasobnikItem(int32_t index, uint16_t category, QWidget *parent = nullptr);
    QLineEdit *NameEdit, *ShortcutEdit;
    QComboBox *CategoryBox;
    QCheckBox *DefaultBox;
    QPushButton *OkButton, *CancelButton;
    // "Ok": the text added or changed; its index.
    int32_t Apply();

private:
    int32_t FIndex;
};
