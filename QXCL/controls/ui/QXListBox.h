// TQXListBox: a single-selection list of text rows drawn by the control itself, as plain
// text, as an icon with text, or as an image of an image list with text in one of two fonts.
// Each row carries a 32-bit data value and may carry a user pointer (QXListModel.h). It takes
// part in the keyboard navigation and activity handling of the library, but binds to no item.
#pragma once

#include "QXImageList.h"
#include "QXListModel.h"
#include "QXWinControl.h"

#include <QFont>
#include <QIcon>
#include <QListView>
#include <QPointer>

#include <functional>
#include <vector>

class TListBoxModel;

class TQXListBox : public TQXControl<QListView>
{
  public:
    enum eType : uint8_t { tStrings, tIcons, tImageList };
    enum eListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

    explicit TQXListBox(QWidget *parent = nullptr);
    ~TQXListBox() override;

    eType Type() const { return FType; }
    void SetType(eType type);
    TQXImageList *Images() const { return FImages; }
    void SetImages(TQXImageList *images);
    TQXImageList *ImagesSelected() const { return FImagesSelected; }
    void SetImagesSelected(TQXImageList *images);
    const QFont &Font2() const { return FFont2; }
    void SetFont2(const QFont &font);
    bool Sorted = false;            // new rows go to their place in Czech order
    bool SelectOnMouseMove = false; // also lets rows be dragged
    bool AutoHeight = false;
    bool AutoWidth = false;
    bool HideSelection = false;
    eListBoxStyle Style = lbStandard;
    void SetVScroll(bool on);
    void SetHScroll(bool on);

    std::function<void(TQXListBox *)> OnSelChange; // kept for the forms; never fired
    std::function<void(TQXListBox *)> OnEnterDown;
    std::function<void(TQXListBox *, int32_t selected)> OnSelected;
    std::function<void(TQXListBox *)> OnClear;

    int32_t AddString(const TQXString &text);
    int32_t AddItem(const TQXString &text, uint16_t word1, uint16_t word2);
    int32_t AddItem(const TQXString &text, uint16_t word, uint8_t byte1, uint8_t byte2);
    // The row's data value is the icon's handle in this list box.
    int32_t AddIcon(const TQXString &text, const QIcon &icon);
    int32_t AddIcon(const TQXString &text, const QString &fileName);
    // An icon of the program's resources (":/icons/<name>"; by number ":/icons/<number>").
    int32_t AddIcon(const TQXString &text, uint16_t resource);
    int32_t AddIconFromResource(const TQXString &text, const QString &name);
    bool UpdateItem(const TQXString &text, int32_t row, uint16_t word2);
    bool ChangeItem(int32_t row, const TQXString &text, int64_t data);
    bool ChangeItemData(int32_t row, uint32_t data);
    int32_t GetCount() const { return FRows.GetCount(); }
    int32_t GetCurSel() const;
    // -1 clears the selection; false (and no OnSelect) then and for a row past the end.
    bool SetCurSel(int32_t index, bool scroll = false);
    TQXString GetItemText(int32_t row) const { return FRows.GetItemText(row); }
    TQXString GetCurSelText() const { return FRows.GetItemText(GetCurSel()); }
    int64_t GetItemData(int32_t row) const { return FRows.GetItemData(row); }
    int64_t GetCurSelData() const { return FRows.GetItemData(GetCurSel()); }
    bool SwapItems(int32_t a, int32_t b);
    bool CopyItem(int32_t source, int32_t target);
    bool DeleteItem(int32_t row);
    void Clear();
    bool SetUserData(int32_t row, void *pointer) { return FRows.SetUserData(row, pointer); }
    void *GetUserData(int32_t row) { return FRows.GetUserData(row); }
    int32_t ItemUnderPoint(int x, int y) const;
    int32_t ItemAtPos(int x, int y) const;
    int32_t RowHeight() const;
    void PerformAutoSizing();
    void PerformAutoSizingVariable();
    // The icon of an AddIcon row; a null icon for any other data value.
    QIcon RowIcon(uint32_t data) const;
    // A drag of rows ended on the row at target: a copy goes before it, a move swaps.
    void DropRows(int32_t target, bool copy);

    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnVK_LEFT() override { return false; }
    bool OnVK_RIGHT() override { return false; }
    bool OnCtrlEnter() override;

  protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    friend class TListBoxDelegate;
    int32_t Added(int32_t row);
    void Changed();
    void FireSelect();
    void FocusArrived(QWidget *from);

    TQXListBoxRows FRows;
    TListBoxModel *FModel;
    eType FType = tIcons;
    QPointer<TQXImageList> FImages, FImagesSelected;
    QFont FFont2;
    std::vector<QIcon> FIcons;
    bool FDragPending = false, FDragCopy = false;
    QPoint FPressPoint;
};
