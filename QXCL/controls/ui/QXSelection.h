// TQXSelection: a read-only field showing the text of an integer item's value from a
// selection table; a click or Enter pops up the table as a menu (groups as submenus,
// "Další..." where a level would not fit) and the chosen entry's id is stored. The owning
// frame supplies the table, normally from OnSetParams. In book-code mode (IntType
// itBookCode) the table is a book-code table, the value an entry's position and the item
// a book code that receives the entry's code.
#pragma once

#include "QXEditValues.h"
#include "QXSelectionTable.h"
#include "QXWinControl.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class QMenu;
struct SelItem;

class TQXSelection : public TQXControl<QLineEdit>
{
  public:
    explicit TQXSelection(QWidget *parent = nullptr, const char *reference = "");
    ~TQXSelection() override;

    // The item type besides the integer widths: a book code.
    static constexpr eIntType itBookCode = static_cast<eIntType>(6);

    eIntType IntType = itByte;
    // A store of a value the table lacks stores the item type's no-value instead.
    bool ResetData4Unknown = true;
    bool AlwaysChange = false;
    bool AlwaysSetParams = false;
    bool AutoWidth = true;
    bool EnableFullText = false;
    int32_t MenuBreakCount = 0;
    std::function<void(TQXSelection *)> OnSetParams, OnResize;
    std::function<void(TQXSelection *, bool clickOnIcon)> OnExecute;
    std::function<void(TQXSelection *, uint32_t value)> OnChange;
    std::function<void(TQXSelection *, int64_t value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXSelection *, int64_t value, bool &canChange)> OnCanChange;
    // Asked as the value is shown from the data: true leaves the field empty, for an item
    // whose starting value is a table entry though the user has chosen nothing yet.
    std::function<bool(TQXSelection *)> OnNothingChosen;

    // The table is not owned.
    void SetParams(const SelItem *table) { FTable = table; }
    const SelItem *Params() const { return FTable; }
    // The book-code table (not owned).
    void SetSpecParams(const BookCodeItem *table) { FSpecTable = table; }
    const BookCodeItem *SpecParams() const { return FSpecTable; }
    bool BookCodeMode() const { return IntType == itBookCode; }
    int64_t Value() const { return FValue; }
    TQXString GetText();
    int32_t GetFirstId();
    void SetFirst(bool onlyWhenUnknown);
    // Builds the menu and shows it below the control.
    void Launch();
    // The menu of the last Launch, kept until the next one (null before).
    QMenu *LastMenu() const { return FMenu.get(); }
    // A menu choice: checks, stores and tells the grid.
    void Choose(int64_t value);
    // Menu lines that fit on the screen (from the screen and the font when not set).
    static int32_t ScreenLines;

    void GetData() override;
    // value: an int64_t, or null for the current value.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override;
    void SetActive() override;
    void SetInactive() override;
    bool OnTextKey(char16_t ch) override;
    bool OnVK_DELETE() override;
    bool OnEscape() override;
    bool OnPaste(bool) override { return true; }
    bool OnContextMenu(const QPoint &) override { return true; }

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    const SelItem *Table();
    const BookCodeItem *SpecTable();
    // The text of value; false when the table lacks it.
    bool CreateText(int64_t value, TQXString &text);
    void ShowText(const TQXString &text);

    const SelItem *FTable = nullptr;
    const BookCodeItem *FSpecTable = nullptr;
    int64_t FValue = 0;
    std::unique_ptr<QMenu> FMenu;
    bool FMenuShowing = false;
};
