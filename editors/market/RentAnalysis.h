// The rent analysis of the bank methodology: six lists of observed rents (one per kind of
// space) and the usual rent of each, the mean unit rent of its rows.
#pragma once

#include <cstdint>
#include <span>

class TQXDataObject;
class TQXList;

// The column of a rent row the user changed; the others follow from it.
enum class TRentColumn : uint8_t { Name, Area, Monthly, Yearly, UnitRent };

// Brings "Hodnota" (a year), "Najem" (a month) and "JCena" (per m² and year) of a row in line
// with the changed column and "Vymera"; a value that cannot be derived is left or cleared.
void ConvertRentRow(TQXDataObject &row, TRentColumn changed);

// Mean "JCena" of the rows, a row without one counting 0; 0 for no rows.
double UsualRent(TQXList *rows);

// One list of the analysis as the page shows it (texts Windows-1250).
struct TRentListInfo {
    const char *List;       // the list item
    const char *UsualItem;  // its usual rent
    const char *Caption;
    const char *Sheet;  // the page's control names
    const char *UsualEdit;
};
// In the page's order, top to bottom.
std::span<const TRentListInfo> RentLists();

// Writes the usual rent of list index (into RentLists()) from its rows.
void UpdateUsualRent(TQXDataObject &analysis, size_t index);

// The text-store category of the analysis comment.
inline constexpr uint16_t kRentAnalysisTextContext = 407;
