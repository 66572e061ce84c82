// The summary lists of the bank's valuation entries: which entry shows a summary instead of a
// section page, the lists each summary frame holds, the cells of a row, new objects, the
// future-state take-overs and their undo.
#pragma once

#include "PropertyTypes.h"
#include "QXString.h"
#include "QXUndoStack.h"

#include <cstdint>
#include <memory>
#include <vector>

class TQXBasic;
class TQXList;
class TQXMethod;
class TQXMethodDesc;
class TQXMSection;
class TQXObject;
class TQXReview;

// The side-bar entries of the valuation approaches, current and future state.
enum class TValuationEntry { Vecna, VecnaF, Vynosy, VynosyF, Porovnani, PorovnaniF, Pozemky, PozemkyF };

enum class TSummaryKind {
    None,         // the section page
    Vecna,        // TFOceneniVecnaFrame with its three lists
    VecnaObjekty, // TFOceneniVecnaFrame with the buildings list only
    VecnaF,
    Vynosy,
    PorovTrh,
    PozemkyTrh,
    Zem,          // TFBQOceneniZemFrame
};

// What the entry's page creator shows for a document of that property type.
TSummaryKind SummaryForEntry(TValuationEntry entry, uint32_t propertyType, bool partitioned);

struct TSummaryListDef {
    const char *Label;   // Windows-1250
    const char *Group;
    const char *LastLine;
};
// The lists of a summary frame in their order on screen (the full set for VecnaObjekty).
const std::vector<TSummaryListDef> &SummaryListDefs(TSummaryKind kind);

// How a frame shows a method's value.
enum class TSummaryStyle {
    General,  // whole Kč with thousands, no images
    Currency, // the farmland overview: the same, with images 3 (error) and 4 (warning)
};
struct TSummaryValue {
    TQXString Text;
    int Image = -1;
};
TSummaryValue SummaryMethodValue(TQXMethod *method, TSummaryStyle style, bool roundToCents = false);
// A value as the farmland overview shows it: "1 234 568 Kč".
TQXString SummaryCurrencyText(double value);

// The cells of a row after the caption: "Name", the part when the document has parts, the
// value cells; Image is the row's image (-1 none).
struct TSummaryRow {
    std::vector<TQXString> Cells;
    int Image = -1;
};
// The section of an object as the registry knows it by its "Section id" (null: unknown).
TQXMSection *SummarySectionOf(TQXObject *object);
// A fresh fill: one cell per method of the object, its value when it counts, else " ". A
// method counts when used, or (mandatoryCounts) when its descriptor is mandatory.
TSummaryRow SummaryFillRow(TQXObject *object, bool mandatoryCounts, TSummaryStyle style);
// A refreshed row: the section's descriptors walked with the object's methods, "N/A Kč" for
// a descriptor the object has no method of.
TSummaryRow SummaryUpdateRow(TQXObject *object, const TQXMSection *section, TSummaryStyle style);

// A new object of the list's section taking over the source's data. withUid (the farmland
// overview): a copy of the source, and "UID" from the document's "Object UID", which grows.
TQXObject *NewSummaryObject(TQXReview *review, TQXMSection *section, TQXObject *source, bool withUid);

// Copies of the group's current objects appended to the future state (objects there stay).
void AppendCurrentToFuture(TQXReview &review, const char *groupCode);

// The undo of a change to a state list: the order the list had, and the objects that left it
// (owned here until the undo puts them back).
class TStateListUndo : public TQXUndoData {
public:
    // The list's present order.
    explicit TStateListUndo(TQXList &list);
    std::vector<TQXBasic *> Order;
    std::vector<std::unique_ptr<TQXBasic>> Detached;
};
// Puts the list back into the undo's order and returns the undo of that (for redo).
std::unique_ptr<TStateListUndo> RestoreStateList(TQXList &list, TStateListUndo &undo);
// The future-state take-overs with their undo: the future list as it was before.
std::unique_ptr<TStateListUndo> TakeOverWithUndo(TQXReview &review, const char *groupCode, bool replace);
