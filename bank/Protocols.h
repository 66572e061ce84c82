// The inspection protocols of a bank document ("Protokoly", page "Dohlídky"): a new protocol
// filled from the document's valuation, the list's lines, and the construction rows of one
// building of a protocol ("Stavby") with their completion, splitting and deleting.
#pragma once

#include "QXString.h"

#include <cstdint>

class TQXConsistList;
struct SelItem;
class TQXDataObject;
class TQXList;
class TQXMethod;
class TQXReview;

// The construction elements a protocol starts with when the document values no building by
// the cost approach: element number, share in percent (they add up to 100), name.
struct TBQDefaultConstruction {
    uint8_t Element;
    double Share;
    const char *Name;
};
extern const TBQDefaultConstruction BQDefaultConstructions[23];

// The first method of a current-state object of "SG_OBJEKTY" that values a building by the
// cost approach (variant kinds 0 to 6 and 210); null when there is none.
TQXMethod *FindFirstBuildingCostMethod(TQXReview *review);

// A new protocol's construction rows, completion and prices from the document (a protocol
// made as a copy is only assigned and does not come here).
void FillNewBQProtocol(TQXReview *review, TQXDataObject &protocol);
// An opened protocol starts from the document's current usual price in the future state.
void RefreshBQProtocolPrice(TQXReview *review, TQXDataObject &protocol);

// One line of the protocol list: "1.", the date, the usual price, the note.
struct TBQProtocolLine {
    TQXString Number, Date, Price, Note;
};
TBQProtocolLine MakeBQProtocolLine(TQXDataObject &protocol, int position);
// "12 345 678,90 Kč" at any size; a value that is not a number: empty.
TQXString FormatBQProtocolPrice(double value);

// ---- one building of a protocol ----

// The completion of the building from its construction rows: the sum of completion times
// share times the row's part; exactly 100 when every row is complete.
double ComputeBQBuildingCompletion(TQXList *rows);
// Whether the cursor passes over a cell of the building's element grid (12 columns) for a
// row; estimated: "Rozestavěnost typ" is not 0.
bool IsBQConstructionCellSkipped(TQXDataObject &row, int column, bool estimated);
// A row without a share shows only its picture, name and the first two "%" cells.
bool IsBQConstructionCellCleared(TQXDataObject &row, int column);
// Splits the row at position: a copy with half of its part (rounded down) and the next free
// "Index" of its element goes directly below it. The copy's position, or -1 when the row's
// part is below 2.
int SplitBQConstruction(TQXList *rows, uint16_t position);
// The last row of an element cannot be deleted.
bool CanDeleteBQConstruction(TQXList *rows, TQXDataObject &row);
// After the row has left the list: its part goes to the first remaining row of its element
// and the "Index" of the element's later rows closes the gap. The position of the row that
// took the part, or -1.
int AfterDeleteBQConstruction(TQXList *rows, TQXDataObject &deleted);
// The protocol's "Rozestavěnost" becomes the average over its "Stavby" (0 without any).
double AverageBQProtocolCompletion(TQXDataObject &protocol);

// ---- the protocol window ----

// The protocol's progress from its construction rows: the sum of progress times adjusted
// share ("UP") times the row's part; exactly 100 when every row is complete (or none is there).
double ComputeBQProtocolProgress(TQXList *rows);
// The progress became x: the building's current price ("Obvyklá cena stavby", whole crowns,
// half up) from its future price, the usual price, and with "IsAutoProstavěno" the built-up
// amount ("Prostavěno", unrounded).
void ApplyBQProtocolProgress(TQXDataObject &protocol, double progress);
// "Obvyklá cena" = the building's current price + the land's.
void SumBQProtocolPrice(TQXDataObject &protocol);
// With "IsAutoProstavěno": "Prostavěno" = "Náklady" × "Rozestavěnost" × 0.01; else nothing.
void ApplyBQProtocolBuiltUp(TQXDataObject &protocol);

// The report type's ("Typ zprávy") template and tabs; false for a value that is none of the four.
struct TBQProtocolReportType {
    const char *Template;
    bool Constructions, Buildings, Monitoring;
};
bool GetBQProtocolReportType(uint8_t type, TBQProtocolReportType &out);
// The types in the order of the window's list: value and text.
const SelItem *GetBQProtocolTypeSelItems();

// "Číslo protokolu": digits 0-9 only; empty is accepted.
bool IsBQProtocolNumber(const TQXString &text);
extern const char *const kBQProtocolNumberMessage;

// The protocol in the document's "Protokoly" takes every item of the protocol before it;
// false (nothing changed) for the first one or one not in the list.
bool TakeOverPreviousBQProtocol(TQXReview *review, TQXDataObject &protocol);
// "Stavby" anew: one building per current-state object of "SG_OBJEKTY" with the construction
// rows of its first used method ("Vybaveni", else "Nedostavba.Konstrukce").
void RebuildBQProtocolBuildings(TQXReview *review, TQXDataObject &protocol);

// The document's check as an inspection ("IsDohlidka" set while it runs and cleared after,
// also when the check throws). True when the list holds no error.
bool CheckBQInspection(TQXReview &review, TQXConsistList &list);
