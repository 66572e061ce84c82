// Focus navigation over real widgets. Library components (forms, frames, controls) are
// the nodes; plain Qt widgets between them (layout holders, scroll viewports, stacked
// pages) are transparent: their children count as children of the nearest library
// ancestor, with positions mapped into its client area. A hidden plain widget hides its
// subtree.
#pragma once

#include "QXNavigation.h"

class QWidget;

class TQXWidgetNavTree : public TQXNavTree
{
  public:
    TQXNavNode Parent(TQXNavNode node) const override;
    void Children(TQXNavNode node, std::vector<TQXNavNode> &out) const override;
    TQXRect Bounds(TQXNavNode node) const override;
    uint32_t Flags(TQXNavNode node) const override;
    uint32_t Tag(TQXNavNode node) const override;
    bool IsVisible(TQXNavNode node) const override;
    bool IsEnabled(TQXNavNode node) const override;
    bool IsUsable(TQXNavNode node) const override;
    bool CanFocus(TQXNavNode node) const override;
    bool IsEmptyList(TQXNavNode node) const override;
    bool ScrollInfo(TQXNavNode node, int32_t &position, int32_t &range, int32_t &height) const override;
    void Focus(TQXNavNode node) override;
    void ScrollIntoView(TQXNavNode node) override;
    void SelectCellAtPosY(TQXNavNode node, int32_t y) override;

    static TQXNavNode Node(QWidget *widget) { return widget; }
    static QWidget *Widget(TQXNavNode node) { return static_cast<QWidget *>(node); }
};
