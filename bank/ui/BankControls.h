// Controls the bank's pages place by design geometry: captions and check boxes on one bit of
// an integer item; and the reporter the pages compose their texts with.
#pragma once

#include "QXChoiceValues.h"

class QLabel;
class QWidget;
class TQXCheckBox;
class TQXReporter;

// A caption of one line, 18 pixels high, beside a 20-pixel control at y.
QLabel *BankLabel(QWidget *parent, const char *text, int x, int y, int width, bool bold = false);
// A check box on the bit of the item (bit -1: the whole item).
TQXCheckBox *BankBitBox(QWidget *parent, const char *caption, const char *item, eCheckIntType type, int bit, int x,
                        int y, int width);

// A reporter with the catalogue: the main window's when the program has one, else one of the
// pages' own, loaded once.
TQXReporter *BankReporter();
