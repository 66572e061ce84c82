/*
 * Paints a picture of a push button into a rectangle, in layers: bevel, face, focus frame, icon,
 * then caption. ButtonCellPlace decides where icon and caption go, and the widget passed in is
 * only read for its palette and style. A second helper puts the configured list colour on a list
 * widget.
 */
#include "QXControlsDrawing.h"

#include "QXButtonLook.h"
#include "QXWinControl.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <qdrawutil.h>

void DrawButtonCell(QPainter &p, uint32_t flags, const QString &caption, const QIcon *icon, bool enabled,
                    const QColor &color, const QRect &r, const QWidget &widget)
{
    const QPalette &palette = widget.palette();
    qDrawWinButton(&p, r, palette, (flags & dbcPushed) != 0, nullptr);
    // With a null brush qDrawWinButton leaves the inside unpainted, so the fill supplies the face,
    // 2 pixels in to spare the bevel. A cell of 80 by 24 gets a face of 76 by 20.
    QRect face = r.adjusted(2, 2, -2, -2);
    p.fillRect(face, color);
    if (flags & dbcFocused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&widget);
        // a picture of a focused button, whatever the widget's own focus
        focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        focus.rect = face.adjusted(2, 2, -2, -2);
        widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, &widget);
    }
    const QFontMetrics metrics(p.font());
    const bool withIcon = icon && !icon->isNull();
    QSize iconSize;
    if (withIcon) {
        // the icon at its natural size: the largest it has
        const QList<QSize> sizes = icon->availableSizes();
        iconSize = sizes.isEmpty() ? QSize(16, 16) : sizes.last();
    }
    // The places are relative to the cell, so r's corner is added below. Without an icon the size
    // passed is -1 by -1, and withIcon is false.
    const TQXButtonCellPlace place = ButtonCellPlace(r.width(), r.height(), metrics.horizontalAdvance(caption),
                                                     metrics.height(), iconSize.width(), iconSize.height(), withIcon);
    if (withIcon)
        icon->paint(&p, QRect(QPoint(r.left() + place.IconX, r.top() + place.IconY), iconSize), Qt::AlignCenter,
                    enabled ? QIcon::Normal : QIcon::Disabled);
    // Saved so that the disabled pen does not carry over to whatever the painter draws next.
    p.save();
    if (!enabled)
        p.setPen(palette.color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRect(r.left() + place.CaptionX, r.top() + place.CaptionY, r.width(), metrics.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    p.restore();
}

void ApplyListColor(QWidget &list)
{
    // Without Globals the list keeps its own background. The class selector keeps the rule off
    // child widgets of other classes.
    if (Globals)
        list.setStyleSheet(QStringLiteral("%1 { background: %2; }")
                               .arg(QLatin1String(list.metaObject()->className()), ToQColor(Globals->ListColor).name()));
}
