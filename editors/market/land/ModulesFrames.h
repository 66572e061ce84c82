// What the frames of the land methods decide without widgets: the columns of each member's
// parcel sheet, the choice of ownership sheet, new, deleted, changed and split rows, the cell
// states and button captions, and the validation of all parcels against the cadastre (through
// the calls the cadastre hands in).
#pragma once

#include "Modules.h"
#include "QXDefs.h"
#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TQXDataObject;
class TQXList;
class TQXReview;

// The role of a parcel-sheet column; handlers look a column up by its index in the member's list.
enum class TLandColumn : uint8_t {
    Lv, Stem, Slash, Subdivision, Part, Origin, Area, Validated, Detail, Validate,
    Bpej, Jc, Oblast, Druh, Stari, Bonita, Uprava, Srazka, UnitPrice, Split,
};

struct TLandColumnDef {
    TLandColumn Role;
    const char *Caption; // Windows-1250; null: no caption
    const char *Item;    // the parcel item, null for static and button columns
};

// The columns of a member's sheet, in order.
const std::vector<TLandColumnDef> &LandSheetColumns(TLandMethod method);
// The role of column index of the member; Split for an index beyond its columns.
TLandColumn LandColumnRole(TLandMethod method, int32_t column);
// Index of the column with the role, -1 when the member has none.
int32_t LandColumnIndex(TLandMethod method, TLandColumn role);
// Caption of the row's split button and of the button for all parcels.
const char *LandSplitCaption(TLandMethod method);

// The fixed choices of the "Druh" (forest, orchard) and "Oblast" (grassland) columns; null for
// other columns. Ended by the end entry.
const SelItem *LandFixedChoices(TLandMethod method, TLandColumn role);

// The "LV" column's choices: each ownership sheet as "LV: " + "Název" + ", k.ú. " + "KU TXT",
// the cell showing "Název" (the item's data); only the first sheet when "Multi LV" is 0.
class TLandSheetChoices
{
  public:
    explicit TLandSheetChoices(TQXReview *review);
    const SelItem *Items() const { return FItems.data(); }
    // The same sheets under the same texts.
    bool operator==(const TLandSheetChoices &other) const;

  private:
    std::deque<TQXString> FTexts;
    std::vector<SelItem> FItems;
};

// The ownership sheet of a parcel: the first with its "IdxLV", else (orFirst) the document's
// first sheet; null without one.
TQXDataObject *LandParcelSheet(TQXReview *review, TQXDataObject &parcel, bool orFirst);
// Clears the validated flag of the sheet (when given) and, when validated is false, of the
// document.
void SetLandValidated(TQXReview *review, bool validated, TQXDataObject *sheet);

// A row added through the sheet's extra line: the document's next parcel number.
void LandRowInserted(TQXReview *review, TQXDataObject &row);
// A row deleted; the links of its "Index" go only when no parcel of the document keeps it
// (a split part shares the number of its parcel).
void LandRowDeleted(TQXReview *review, TQXDataObject *row);
// The row's parcel number changed: its cadastre identifiers and flags are reset.
void LandNumberChanged(TQXReview *review, TQXDataObject &row);
// The row's "BPEJ" (or grassland "Oblast") changed: "JC" (and "HRRE") of the member derived
// again; false when the member derives nothing from it.
bool LandSoilChanged(TLandMethod method, TQXDataObject &row);
// What the user is told when the row's BPEJ has no base price in the shipped table, so its unit
// price is 0 (a member pricing by BPEJ); empty otherwise. The code is written as its five digits.
TQXString LandBpejWithoutPrice(TLandMethod method, TQXDataObject &row);
// Whether a typed parcel number fits its column; message gets the validator's text.
bool LandFieldValid(TLandMethod method, int32_t column, const char *text, TQXString &message);

// 0 enabled, 1 read-only, 2 hidden.
uint8_t LandCellState(TLandMethod method, int32_t column, TQXDataObject &row);
// What a click on a read-only cell of the row says: where its value comes from; empty for a cell
// that takes input. The "LV" cell is read-only only while the document has no ownership sheet.
const char *LandCellReason(TLandMethod method, int32_t column, TQXDataObject &row);
// Caption of the row's validation button.
const char *LandValidationCaption(TQXDataObject &row);
// Splits row index of the list: a copy (same "Index") below it as a part (2) without number;
// the row becomes a split parcel (1) unless it is a part. Returns the copy.
TQXDataObject *LandSplitRow(TQXList *rows, uint16_t index);

// What the cadastre hands the land frames: the validation of one parcel against its sheet,
// the validation window, message boxes and the web browser.
struct TLandCadastre {
    bool (*Validate)(TQXDataObject &parcel, TQXDataObject &sheet, TQXString &error, bool progress) = nullptr;
    void (*StartValidation)(uint32_t count) = nullptr;
    void (*ShowProblems)(const std::vector<TQXString> &problems) = nullptr;
    void (*EndValidation)() = nullptr;
    // the page of a parcel on the cadastre's browsing site, by its "Id"
    std::string (*ParcelPage)(const TQXString &id) = nullptr;
    // the desktop's opener of web addresses
    bool (*OpenUrl)(const std::string &url) = nullptr;
    // the parcel editor ("LV - Pozemek") on the row, validating against the sheet
    void (*EditParcel)(TQXDataObject &parcel, TQXDataObject &sheet) = nullptr;
};
TQXSeam<TLandCadastre> &LandCadastre();

// The validation of all parcels ("Ověřit v katastru nemovitostí"); false when it met a problem
// or could not start. validated (when given) counts the rows the cadastre filled in.
bool ValidateLandParcels(TQXReview *review, TQXList *rows, uint16_t *validated = nullptr);
// The validation button of a row: the browser on the parcel's page for a validated row, else
// its validation. False when nothing was done or it failed (the message shown).
bool ValidateLandRow(TQXReview *review, TQXDataObject &row);
// The "Detail" button of a row: the parcel editor on it (the sheet's municipality copied in);
// a row left unvalidated resets its sheet's flag. False without a sheet (the message shown).
bool EditLandRow(TQXReview *review, TQXDataObject &row);
