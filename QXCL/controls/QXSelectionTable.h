// The selection control's reading of a selection table (SelItem, with group markers and an
// end marker): the text shown for a value, the first selectable id and the menu it pops up,
// with submenus for groups, "Další..." where a level would not fit the screen and columns
// every MenuBreakCount positions. Never reads past the end marker.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

struct SelItem;

// One entry of a book-code table; the table ends with the entry without a code.
struct BookCodeItem {
    int32_t Id;
    const char *Code; // up to 16 characters
    const char *Text; // shown for the code
};

// "Neuvedeno" (Windows-1250): the text of a value the table lacks.
const char *SelectionUnknownText();

// The shown text of value (the entry's data text, else its text); with fullText the
// captions of the enclosing groups come first, joined by " - ". False, with "Neuvedeno",
// when the table lacks the value; an empty table shows "Neuvedeno" and counts as found.
bool SelectionText(const SelItem *table, int64_t value, bool fullText, TQXString &text);
// The first id that is no group marker; -1 without one.
int32_t SelectionFirstId(const SelItem *table);

struct TQXSelMenuItem {
    TQXString Caption;
    int32_t Id = 0;        // the entry's id; 0xFFFF for a submenu
    int32_t Position = -1; // table position of an entry
    int16_t Image = -1;
    bool NewColumn = false;
    std::vector<TQXSelMenuItem> Children; // a submenu when not empty or for a group
    bool IsSubmenu = false;
};
// screenLines: menu lines that fit on the screen; a level holds at most four fifths of them
// before it continues in "Další..." (unless menuBreakCount breaks it into columns).
std::vector<TQXSelMenuItem> BuildSelectionMenu(const SelItem *table, int32_t screenLines, int32_t menuBreakCount);

// Book-code tables: the value is the position of an entry. The text shown for a position
// ("Neuvedeno" and false when no entry stands there or there is no table).
bool BookCodeText(const BookCodeItem *table, int64_t position, TQXString &text);
// The position of the first entry with code; -1 when none has it.
int32_t BookCodePosition(const BookCodeItem *table, const char *code);
int32_t BookCodeCount(const BookCodeItem *table);
// The menu of a book-code table: entry i stands for position i.
std::vector<TQXSelMenuItem> BuildBookCodeMenu(const BookCodeItem *table, int32_t screenLines, int32_t menuBreakCount);
