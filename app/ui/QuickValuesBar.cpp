#include "QuickValuesBar.h"

#include "QXQt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

TQuickValuesBar::TQuickValuesBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuickValues"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TQuickValuesBar::SetPanels(std::vector<TStatusPanel> panels)
{
    FPanels = std::move(panels);
    update();
}

TStatusTextWidth TQuickValuesBar::TextWidth() const
{
    // the frame drawn a pixel inside the panel and a few pixels of air on either side
    constexpr int kMargins = 12;
    return [metrics = fontMetrics()](const TQXString &text) {
        return text.IsEmpty() ? 0 : metrics.horizontalAdvance(ToQString(text)) + kMargins;
    };
}

void TQuickValuesBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OnResized)
        OnResized();
}

QSize TQuickValuesBar::sizeHint() const
{
    return {200, fontMetrics().height() + 8};
}

void TQuickValuesBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    int x = 0;
    const int h = height();
    for (const TStatusPanel &panel : FPanels) {
        const QRect r(x, 0, panel.Width, h);
        if (panel.Kind != TStatusPanelKind::Spacer) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
        p.setPen(palette().color(QPalette::WindowText));
        switch (panel.Kind) {
        case TStatusPanelKind::Text:
            p.drawText(r, Qt::AlignCenter, ToQString(panel.Text));
            break;
        case TStatusPanelKind::PageLayout:
        case TStatusPanelKind::FieldView:
            // both draw at fixed places of the bar, where the clicks look for them: the
            // page-layout strip of three 16-pixel buttons from x 3 (the chosen one sunk) and
            // the field-view switch 20 pixels wide from x 56
            if (ToolsActive)
                for (int i = 0; i < 3; ++i) {
                    const QRect b(3 + 17 * i, 3, 15, h - 7);
                    p.fillRect(b, i == PageLayout ? palette().color(QPalette::Dark) : palette().color(QPalette::Base));
                    p.setPen(palette().color(QPalette::Mid));
                    p.drawRect(b);
                }
            // "N" field names shown, "H" their merged values
            if (ToolsActive && panel.Kind == TStatusPanelKind::FieldView) {
                const QRect b(76 - 20, 3, 20, h - 6);
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(b, Qt::AlignCenter, FieldNames ? QStringLiteral("N") : QStringLiteral("H"));
            }
            break;
        case TStatusPanelKind::Spacer:
        case TStatusPanelKind::OwnerDrawn:
            break;
        }
        x += panel.Width;
    }
}

void TQuickValuesBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick(event->position().toPoint().x());
    QWidget::mousePressEvent(event);
}
