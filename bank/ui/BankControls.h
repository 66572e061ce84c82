// Controls the bank's pages place by design geometry: captions and check boxes on one bit of
// an integer item.
#pragma once

#include "QXChoiceValues.h"

class QLabel;
class QWidget;
class TQXCheckBox;

// A caption of one line, 18 pixels high, beside a 20-pixel control at y.
QLabel *BankLabel(QWidget *parent, const char *text, int x, int y, int width, bool bold = false);
// A check box on the bit of the item (bit -1: the whole item).
TQXCheckBox *BankBitBox(QWidget *parent, const char *caption, const char *item, eCheckIntType type, int bit, int x,
                        int y, int width);
