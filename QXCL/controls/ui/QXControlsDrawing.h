// Pictures of data-bound controls painted into a grid cell, so that a cell looks like the
// control that edits it while only the current cell has a real one.
#pragma once

#include <cstdint>

class QColor;
class QIcon;
class QPainter;
class QRect;
class QString;
class QWidget;

enum : uint32_t { dbcPushed = 0x01, dbcFocused = 0x10 };

// A push button filling r: raised (sunken with dbcPushed), its face in the colour, a focus
// rectangle with dbcFocused, the caption centred and the icon (may be null) beside it, both in
// the disabled look when not enabled (the caption otherwise in the painter's pen). The widget
// lends its palette and style.
void DrawButtonCell(QPainter &p, uint32_t flags, const QString &caption, const QIcon *icon, bool enabled,
                    const QColor &color, const QRect &r, const QWidget &widget);

// A list's rows stand on the configured list colour; a style sheet, so that the state colours
// a control sets in its palette leave it alone.
void ApplyListColor(QWidget &list);
