// The print options of the print dialog (data class DC_TISK): one object for the whole run, so
// that the choices of one print are offered again at the next; never saved. And the pages a
// print takes from them.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <utility>
#include <vector>

class TQXDataClass;
class TQXDataObject;

// "VYBER" (page list), "ROZSAH" (0 all pages, 1 the list), "STRANKY" (0 all, 1 even, 2 odd),
// "POCET_KOPII" (copies).
TQXDataClass &PrintOptionsClass();
TQXDataObject &PrintOptions();

// Pages of a print, numbered from 1.
struct TPageSelection {
    std::vector<std::pair<int, int>> Ranges;  // empty: every page
    uint8_t Sides = 0;                        // 0 all, 1 even, 2 odd
    bool Contains(int page) const;
};

// "1,3,5-12" (blanks allowed; "7-" runs to the last page). False for an empty list, a page 0,
// a range running backwards or anything else.
bool ParsePageList(const TQXString &text, std::vector<std::pair<int, int>> &ranges);
// The pages the options ask for; false when they ask for a page list that is not valid.
bool PageSelectionOf(TQXDataObject &options, TPageSelection &pages);
// Said when the page list is not valid.
TQXString PageListMessage();
