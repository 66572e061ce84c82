// The quick-value panels of the main window's status bar: fixed-width panels side by side,
// rebuilt from TQuickValues by UpdateStatusBar (never re-laid out on resize).
#pragma once

#include "StatusPanels.h"

#include <QWidget>

#include <functional>
#include <vector>

class TQuickValuesBar : public QWidget {
    Q_OBJECT
public:
    explicit TQuickValuesBar(QWidget *parent = nullptr);
    const std::vector<TStatusPanel> &Panels() const { return FPanels; }
    void SetPanels(std::vector<TStatusPanel> panels);
    // Option "Format stranky" (0 to 2) and whether field names are shown, for the tool panels.
    int PageLayout = 2;
    bool FieldNames = true;
    // A rich text has the focus: the tool panels draw their pictures.
    bool ToolsActive = false;
    // A left click at x (bar coordinates).
    std::function<void(int x)> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    std::vector<TStatusPanel> FPanels;
};
