// What the market frames share: a sheet in a page laid out top to bottom (the sheet sizes
// itself to its rows and its holder passes that height on to the layout), and the text store's
// default text of a rich text.
#pragma once

#include <cstdint>
#include <initializer_list>

class QLabel;
class QVBoxLayout;
class QWidget;
class TQXButton;
class TQXPageControl;
class TQXDataObject;
class TQXSheet;

// The page control that fills a frame.
TQXPageControl *MarketPageControl(QWidget *frame);
// A tab of a scroll box holding a content widget of the width (returned), laid out by hand.
QWidget *MarketScrollTab(TQXPageControl *pages, const char *caption, int width);
// A page of a frame: a scroll area whose content stacks the widgets added to it.
QVBoxLayout *MarketPage(TQXPageControl *pages, const char *caption);
// A caption line (Windows-1250) added to a page.
QLabel *MarketCaption(QVBoxLayout *page, const char *text, bool bold = true);
TQXSheet *LaidOutSheet(QVBoxLayout *page, const char *name, const char *reference);
// A button of Windows-1250 text at a design position.
TQXButton *MarketButton(QWidget *parent, const char *name, const char *text, int x, int y, int width);
// Decimals of the columns of the roles; mayBeEmpty: no value shows empty.
void ColumnDecimals(TQXSheet *sheet, std::initializer_list<const char *> roles, int decimals, bool mayBeEmpty = false);
// Widens the button column of the role, when its font needs it, so that the button of a line
// being edited shows each of the captions (Windows-1250) whole.
void FitButtonColumn(TQXSheet *sheet, const char *role, std::initializer_list<const char *> captions);
// The text store's default text of the category into the rich-text item of data; nothing when
// the shell offers no text store or the category has no default text.
void SetDefaultTextFromStore(TQXDataObject *data, const char *item, uint16_t category);
