// The quick-value panels of the main window's status bar: panels side by side, rebuilt from
// TQuickValues by UpdateStatusBar, each as wide as its text takes in the bar's font; a resize
// asks for them again, so a narrower bar never cuts a figure off.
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
    // The bar's width changed: its panels are to be laid out again.
    std::function<void()> OnResized;
    // What a panel's text takes in the bar's font, its frame and margins included.
    TStatusTextWidth TextWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QSize sizeHint() const override;

private:
    std::vector<TStatusPanel> FPanels;
};
