// TFZasobnik, "Zásobník textů": stores the selection of a rich text as a new text of the
// store, or inserts a stored text at its cursor; and the main window's three store commands.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TFMainWindow;
class TQXRichText;

// The context of a rich text (its "Context" property, 0 when none): the category of the
// store's texts that belong to it.
uint16_t RichTextContext(const QWidget *rich);

// The program's text store, loaded on first use (its messages shown then).
class TZasobnikTextu &LoadedTextStore(QWidget *parent);

class TFZasobnik : public QDialog {
    Q_OBJECT
public:
    explicit TFZasobnik(QWidget *parent = nullptr);
    // 0: store the selection as a new text; 1: pick a text.
    void SetMode(int mode);
    void SetTarget(TQXRichText *target);

    QListWidget *GlobalList, *LocalList;
    QWidget *AddPanel;
    QLineEdit *NameEdit, *ShortcutEdit;
    QPushButton *AddGlobalButton, *AddLocalButton;

    // Inserts the text of a row at the target's cursor and closes.
    void Pick(QListWidgetItem *item);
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

// Shows the picker: modal, or without waiting (then it frees itself). Tests replace it.
extern std::function<void(TFZasobnik &dialog, bool modal)> ShowZasobnik;

void InstallTextStoreCommands(TFMainWindow &w);
