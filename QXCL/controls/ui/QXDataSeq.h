// TQXDataSeq: a numbered report-style list of the objects of a list, one row per element
// and a new-line row below them. The view only keeps rows and list in step; the owning frame
// supplies the columns, the row texts, new elements and what opening one does, through the
// events. Enter or a double click opens an element (the new-line row makes one first),
// Insert adds one made from the focused element, Delete removes it, Ctrl+Up/Down move it
// (the owner's move where it sets one); the context menu cuts, copies and pastes elements as
// "KorvelObject" and rows can be dragged onto another view of this kind.
#pragma once

#include "QXWinControl.h"

#include <QColor>
#include <QPoint>
#include <QTreeWidget>

#include <functional>
#include <vector>

class QMenu;
class TQXBasic;
class TQXList;

class TQXDataSeq : public TQXControl<QTreeWidget>
{
  public:
    explicit TQXDataSeq(QWidget *parent = nullptr);

    QColor LastLineColor = QColor(0, 0, 0xFF);
    TQXString LastLineText;
    TQXString SectionId; // free text for the owner

    std::function<void(TQXDataSeq *)> OnAttachData;
    std::function<void(TQXDataSeq *, void *data)> OnSetColumns;
    std::function<void(TQXDataSeq *, TQXBasic *element)> OnCreateInterface;
    // Leaving made null refuses the new element.
    std::function<void(TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made)> OnCreateItem;
    std::function<void(TQXDataSeq *, QTreeWidgetItem *, void *data)> OnUpdateItem;
    // The element is about to leave the list (deleted or cut): what still uses it lets go.
    std::function<void(TQXDataSeq *, TQXBasic *element)> OnRemovingItem;
    // After the element left the list (and was freed when the list owned it).
    std::function<void(TQXDataSeq *, QTreeWidgetItem *)> OnDeleteItem;
    // Adds one row per element with AddElementRow.
    std::function<void(TQXDataSeq *, TQXList *, void *data)> OnFillItems;
    std::function<void(TQXDataSeq *, TQXBasic *element, bool &can)> OnCanDeleteItem;
    std::function<void(TQXDataSeq *, TQXDataSeq *source, bool &accept)> OnDragOver;
    // Replace the built-in move (the element and its row change places with the neighbour's).
    std::function<void(TQXDataSeq *, TQXList *, QTreeWidgetItem *)> OnMoveLineUp, OnMoveLineDown;
    // A paste makes its element with OnCreateItem from the element read, as Insert makes a
    // copy of the focused one; this then lets the owner take over more. The read element is
    // freed afterwards.
    std::function<void(TQXDataSeq *, TQXBasic *made, TQXBasic *read)> OnPasteItem;
    std::function<void(TQXDataSeq *, bool ticked, void *user)> OnColumnStatusChanged;

    void Loaded() override;
    void AttachedData(TQXList *list, void *context, void *extraData);
    TQXList *List() const { return FList; }
    void *GetExtraData() const { return FExtraData; }

    void ResetColumns();
    int AddColumn();
    int AddColumn(const TQXString &caption, const TQXString &unused, bool noTick, void *user);
    int AddColumn(const TQXString &caption, int width, bool autoSize);
    // The tick image of a column: -1 without a tick, 0 not ticked, 1 ticked.
    int ColumnTick(int column) const;
    void ColumnClicked(int column);

    // A row for an element, before the new-line row when there is one (for OnFillItems).
    QTreeWidgetItem *AddElementRow(TQXBasic *element);
    // The element a row shows; null for the new-line row or no row.
    TQXBasic *RowElement(const QTreeWidgetItem *row) const;
    bool IsNewLineRow(const QTreeWidgetItem *row) const;
    // index -1: just above the new-line row.
    QTreeWidgetItem *InsertOneItem(int index, QTreeWidgetItem *source, bool unused = false);
    void DeleteItem(QTreeWidgetItem *row);
    void UpdateName(QTreeWidgetItem *row, const TQXString &text);
    void UpdateLine(QTreeWidgetItem *row);
    void UpdateAllLines();
    void UpdateNumbering(int first);
    void SetAutoHeight();
    bool MoveLineUp();
    bool MoveLineDown();

    void CopyObject();
    // Delete and cut both go through RemoveObject: OnCanDeleteItem may refuse either.
    void CutObject();
    void DeleteObject();
    void PasteObject();
    // The context menu as shown at a right click; the caller owns it.
    QMenu *BuildContextMenu();

    // Dragging a row of source onto the row at index of this view.
    bool AcceptsDrop(TQXDataSeq *source, int index);
    void DropFrom(TQXDataSeq *source, int index);

    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnVK_INSERT() override;
    bool OnVK_DELETE() override;
    bool OnCtrlUp() override;
    bool OnCtrlDown() override;
    bool OnContextMenu(const QPoint &globalPos) override;
    bool IsEmptyList() const override { return false; }

  protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    struct TColumn {
        int Tick = -1;
        void *User = nullptr;
        int MinWidth = 0;
    };
    // The focused data row's element leaves when the owner allows; false when refused.
    bool RemoveObject(QTreeWidgetItem *row);
    // The element and its row change places with the neighbour above or below.
    void MoveRow(QTreeWidgetItem *row, bool up);
    void KeepMinWidth(int column, int size);
    void ListChanged();
    int AppendColumn(const QString &caption, int width);
    void AppendNewLineRow();
    void Open(QTreeWidgetItem *row);
    // The owner is asked to move the focused row; true when a row was focused.
    bool AskMove(bool up);
    QTreeWidgetItem *FocusedDataRow() const;
    void FinishInsert(QTreeWidgetItem *row);
    void ApplyColumnIcon(int column);

    TQXList *FList = nullptr;
    void *FData = nullptr;
    void *FExtraData = nullptr;
    std::vector<TColumn> FColumns;
    QPoint FPressPoint;
    bool FPressOnData = false;
};
