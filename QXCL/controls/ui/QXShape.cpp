/*
 * Draws a rectangle or ellipse whose pen and brush come from a shared registry of groups. The
 * constructor registers a member with an Apply callback that captures this, so the destructor must
 * take the member out again.
 */
#include "QXShape.h"

#include "QXWinControl.h"

#include <QPainter>

TQXShape::TQXShape(QWidget *parent) : QWidget(parent), Pen(Qt::black), Brush(Qt::white)
{
    FMember.Apply = [this](const TQXShapeGroups::TLook &look) {
        Pen.setColor(ToQColor(look.PenColor));
        // Qt::NoPen is 0, so a look's style 0 becomes Qt::SolidLine, which is 1.
        Pen.setStyle(static_cast<Qt::PenStyle>(look.PenStyle + 1));
        Brush.setColor(ToQColor(look.BrushColor));
        Brush.setStyle(look.BrushStyle == 0 ? Qt::SolidPattern : Qt::NoBrush);
        update();
    };
    TQXShapeGroups::Instance().Add(&FMember);
}

TQXShape::~TQXShape()
{
    TQXShapeGroups::Instance().Remove(&FMember);
}

void TQXShape::SetGroup(int32_t group)
{
    TQXShapeGroups::Instance().SetGroup(FMember, group);
}

void TQXShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Pen);
    p.setBrush(Brush);
    // A one-pixel outline runs along the right and bottom edge of its rectangle, outside the
    // widget without this.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (Kind == stEllipse)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}
