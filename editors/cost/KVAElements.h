// The construction-element lines ("Vybaveni") and the wear lines ("Opotrebeni.Items") of a
// building's cost valuation: built from the decree annex tables of the building kind, converted
// when the kind changes, shares reset with the classification, split, deleted and extended by
// constructions the tables do not know. The building cost frames call these; no widgets here.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXMethod;
class TQXList;

// Kind codes of the building cost frames.
enum : uint8_t {
    KIND_BUDOVA = 0,
    KIND_HALA = 1,
    KIND_DOMEK = 2,
    KIND_CHATA = 3,
    KIND_GARAZ = 4,
    KIND_VEDLEJSI = 9,
    KIND_BYT_BUDOVA = 101,
    KIND_BYT_HALA = 102,
    KIND_BYT_DOMEK = 103,
};

// "Typ stavby" of a building whose lists are not built yet.
constexpr uint8_t KIND_NOT_BUILT = 255;

// Standard elements of a kind: 26, 25, 22 or 12; 0 for a code that is no building kind.
uint8_t ElementCountOfKind(uint8_t kind);

// The old kind's element number that occupies the slot of the new kind's element c (1-based);
// 0 when the old kind has no such element. EQXException " chyba při konverzi dat při přepnutí
// metody" when c is no element of the new kind.
uint8_t MapElementBetweenKinds(uint8_t oldKind, uint8_t newKind, uint8_t c);

// The decree's volume shares (tenths of a per cent) of the kind for the building's current
// classification; empty for a code that is no building kind or a row the tables lack.
std::vector<uint16_t> StandardShareRow(TQXDataObject &data, uint8_t kind, uint8_t D);
// Name of element e (0-based) of the kind; empty past the kind's list.
TQXString ElementName(uint8_t kind, uint8_t D, uint8_t e);

// "%d. %s"; and the name part of such a text (the whole text when it has no number).
TQXString ConstructionName(int number, const TQXString &name);
TQXString ConstructionNamePart(const TQXString &text);

// Builds both lists on a building's first showing ("Typ stavby" 255 or no wear lines),
// converts them when the kind differs from "Typ stavby", else leaves them. True when it built or
// converted them: the building's figures are then others.
bool FillElementLists(TQXDataObject &data, uint8_t kind, uint8_t D);
// Moves the lines of an old kind to a new one by the element correspondence table. Nothing
// changes for an old code that is no building kind (garages and minor buildings only from
// decree index 6 on).
void ConvertElementLists(TQXDataObject &data, uint8_t oldKind, uint8_t newKind, uint8_t D);
// Both lists back to the decree defaults of the current classification, "Manual" 1,
// "Is nedostavba" cleared.
void ResetElementLists(TQXDataObject &data, uint8_t kind, uint8_t D);

// The standard lines' shares after a classification change; with wear share mode 1 the wear
// lines' "OP" follows the completion of their equipment part. True when the user must be told
// that the shares changed under manual wear shares (mode other than 1), which the caller does
// only on user changes. Nothing happens for a code that is no building kind.
bool RecomputeStandardShares(TQXDataObject &data, uint8_t kind, uint8_t D, uint8_t wearShareMode);

// "Dokončenost" of the equipment part (construction, index); 0 when there is none.
double GetLineCompletion(TQXDataObject &data, uint8_t construction, uint8_t index);

// Icon of construction k: 4 for an extra construction, the unit icons for units, else -1.
int8_t GetElementImageIndex(uint8_t kind, uint8_t D, uint8_t k);

// State of a cell of the equipment sheet: 0 editable, 1 locked. clear: the cell's text is
// emptied (standard element the classification lacks).
uint8_t EquipmentCellState(TQXDataObject &line, int column, uint8_t elementCount, bool unfinished, bool &clear);

// Catalogue column of the description list by kind and classification.
uint32_t CatalogueColumn(TQXDataObject &data, uint8_t kind);

// Appends the decree's description of the standard element with index element (the line's
// "Konstrukce") for the building's kind, type or variant; nothing for another kind.
void AppendStandardDescription(TQXString &text, TQXDataObject &data, uint8_t kind, uint8_t D, uint32_t element);

// Quality type 0-3 of a part by its flags S1-S4 (4 when none is set).
uint8_t QualityTypeOfLine(TQXDataObject &line);
// Sets "S1".."S4" by a catalogue quality (0-3; any other value sets S2).
void SetQualityFlags(TQXDataObject &line, uint16_t select);
// "Typ" of the wear lines of one part; false when there was none.
bool SetWearLineType(TQXDataObject &data, uint8_t construction, uint8_t index, uint8_t type);

// Splits the equipment line at row. Nothing (false) when its "Podil" is below 2. With wear
// share mode 1 a wear line for the new part follows the part's last wear line.
bool SplitConstruction(TQXDataObject &data, uint16_t row, uint8_t wearShareMode);
// The line is not the only one of its construction.
bool CanDeleteEquipmentLine(TQXDataObject &data, uint16_t row);
// After the line left "Vybaveni": its share goes to the first remaining line of its
// construction, later parts move up; with wear share mode 1 the part's wear lines go too.
// True when a wear line was removed.
bool EquipmentLineDeleted(TQXDataObject &data, TQXDataObject &removed, uint8_t wearShareMode);

// Appends the edited extra construction (owned by the list afterwards) and its wear line.
void AddExtraConstruction(TQXDataObject &data, TQXDataObject *line);
// With "Přepočíst podíl" set, the line's "Cena konstrukce" as a share of the method's unit
// price goes into "ZP" and "K4" (0 without a method); true when it did.
bool ApplyExtraConstructionPrice(TQXDataObject &line, TQXMethod *method);
// Removes construction k of the line at row with its wear lines; later extras move down.
void DeleteExtraConstruction(TQXDataObject &data, uint16_t row);

// Equipment or wear list element as a data object (null past the end).
TQXDataObject *ListElement(TQXList *list, uint16_t index);

// Modes the building frames give their sub-frames by decree edition 1-13; Known false for any
// other edition (the sub-frames keep their layout).
struct TBuildingSubFrameModes {
    bool Known = false;
    int Monument = 0;
    int KpMode = 0, KpLevel = 0;
    int Radon = 0;
    int WearMode = 2;
};
TBuildingSubFrameModes BuildingSubFrameModes(uint8_t D);
