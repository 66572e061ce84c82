// What the ownership-sheet windows do to the data, without the windows: building numbers,
// territory codes and the population trend, the document's numbering of sheets and rows, the
// resets that follow an edit of a grid row, the choice of a unit's building, the definition
// text of a sheet taken over from the bank's file and the address of the browsing site.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

class ILexikon;
class TQXDataObject;
class TQXReview;
struct TLexikonItem;

// The no-value sentinel of the sheets' Dword items.
inline constexpr uint32_t kSheetNoValue = 0xFFFFFFFF;

// ---- building numbers ("CPAll": "123,124" or "123-126", mixed)

// Reads one element from position: true when it is a range (low-high), else a single number
// in low. position becomes -1 at the end of the text, else the start of the next element.
// A number that cannot be read sets failed and message.
bool ParseBuildingPartToken(const TQXString &text, int32_t &position, int64_t &low, int64_t &high,
                            TQXString &message, bool &failed);

// A range longer than this is refused whole: one part is kept per number.
inline constexpr int64_t kMaxBuildingParts = 100;

struct TBuildingNumberResult {
    // A message box is due (its text may be empty: "123," ends with an empty element).
    bool Failed = false;
    TQXString Message;
};
// Rebuilds "CastiBudovy" and "CP" of a building from its "CPAll"; parts read before an error
// stay.
TBuildingNumberResult ApplyBuildingNumber(TQXDataObject &building);
// "CPAll" as a building or unit closes its editor: "CP", or the parts joined by "," for a
// house or registration number that is empty or not validated.
void FinishBuildingNumber(TQXDataObject &item, bool numbered);

// ---- territory

struct TPopulationTrend {
    bool Known = false;  // no inhabitants now: no trend
    uint8_t Code = 0;    // 0 falling, 1 steady, 2 growing
    TQXString Text;
};
// The change from two years before to now, in percent of now.
TPopulationTrend PopulationTrend(uint32_t now, uint32_t twoYearsBefore);
// Reads both populations of the lexicon's territory (its date put back).
TPopulationTrend LexiconPopulationTrend(ILexikon &lexicon);
// The K5 coefficient of a K5 class.
double K5Coefficient(uint8_t k5Class);
// The territory list of a municipality as the pickers show it (one territory renamed).
std::vector<TLexikonItem> TerritoriesForPicker(const ILexikon &lexicon, uint32_t municipality);
// Fills the sheet's (or document's) "Kód region", "Kód okres" and "Kód obce" from the
// lexicon's selected territory.
void SetTerritoryCodes(TQXDataObject &data, const ILexikon &lexicon);
// A new territory: every building, parcel and unit of the sheet is no longer validated,
// buildings lose their part of the municipality and units their building.
void ResetSheetAfterTerritory(TQXDataObject &sheet);

// ---- numbering: one counter ("Last LV ID") for sheets and rows of a document

// The counter raised above every "Id" of the document's sheets (not stored).
uint32_t RaisedSheetCounter(TQXDataObject &document);
// A new sheet's "Id": above the counter and above every "Id" of the document's sheets.
uint32_t NewSheetId(TQXDataObject &document);
// A new owner's, building's, parcel's or unit's "Index".
uint32_t NewRowIndex(TQXDataObject &document);
// The first sheet of the document, made (with a new "Id") when there is none.
TQXDataObject *FirstSheet(TQXDataObject &document);

// ---- grid rows (column numbers of the sheet frame's grids)

// Owner row, column 0 (type) or 1 (number): the row is identified anew.
void OwnerRowChanged(TQXDataObject &owner, int column);
// Building row, columns 0-2. parts: the parts of the municipality the grid offers.
TBuildingNumberResult BuildingRowChanged(TQXDataObject &document, TQXDataObject &building, int column,
                                         const std::vector<TLexikonItem> *parts);
// Every unit of the document on the building: not validated, the building's part.
void UpdateUnitsOfBuilding(TQXDataObject &document, const TQXDataObject &building);
// Parcel row, column 0 or 2.
void ParcelRowChanged(TQXDataObject &parcel, int column);
// Unit row, columns 0, 1, 2, 3, 5.
void UnitRowChanged(TQXDataObject &document, TQXDataObject &unit, int column);
// The validated building of the counting sheets a unit names by "StavbaIdx"; null for none.
TQXDataObject *ValidatedBuildingOfUnit(TQXDataObject &document, const TQXDataObject &unit);
// A new building or unit gets the part named like the territory, else the first part.
void SetFirstPartOfMunicipality(TQXDataObject &row, const std::vector<TLexikonItem> &parts,
                                const TQXString &territoryName);

// The buildings a unit can lie in: code = the building's "Index", text = part, number, sheet.
std::vector<TLexikonItem> BuildingChoices(TQXReview &review);

// ---- the read-only view of a sheet from the bank's file
std::vector<TQXString> SheetDefinitionLines(TQXDataObject &document);

// ---- the cadastre office's public browsing site
// Host of the site: "BrowseHost" of the cadastre settings, else the office's own.
std::string CadastreBrowseHost();
// "https://<host>/ZobrazObjekt.aspx?typ=<kind>&id=<id percent-encoded>".
std::string CadastreBrowseUrl(const char *kind, const TQXString &id);
