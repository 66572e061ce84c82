// TQXTreeView: the library's tree, filled from a selection table (groups become parent
// nodes, entries leaves); Alt with an arrow moves to the neighbour of that direction, and
// plain arrows too when FocusWithoutAlt is set. Node nesting: QXPictureModel.h.
#pragma once

#include "QXWinControl.h"

#include <QTreeWidget>

#include <functional>

struct SelItem;

class TQXTreeView : public TQXControl<QTreeWidget>
{
  public:
    explicit TQXTreeView(QWidget *parent = nullptr);

    bool FocusWithoutAlt = false;
    bool Sorted = false;
    std::function<void(TQXTreeView *, QTreeWidgetItem *)> OnNodeDblClick;
    // In-place editing of a node's caption: OnEditing may refuse to start it; OnEdited gets
    // every accepted edit, its text unchanged too, and may change the caption it leaves.
    std::function<void(TQXTreeView *, QTreeWidgetItem *, bool &allow)> OnEditing;
    std::function<void(TQXTreeView *, QTreeWidgetItem *, QString &text)> OnEdited;

    // The table is borrowed; FillByParams rebuilds the tree from it.
    void SetParams(const SelItem *table) { FTable = table; }
    const SelItem *GetParams() const { return FTable; }
    void FillByParams();
    // Node data: a group's data pointer or an entry's id.
    static intptr_t NodeData(const QTreeWidgetItem *node);

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;

  protected:
    bool event(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

  private:
    bool Arrow(const std::function<bool()> &move);
    const SelItem *FTable = nullptr;
};
