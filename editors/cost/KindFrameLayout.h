// What the building-kind frames decide: their classification controls and lists, the sub-frame
// layout by decree edition and methodology, the classification and attic cascades, the house
// type, the take-over source and the description category. The frames apply it.
#pragma once

#include "PropertyTypes.h"

#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXMethod;
class TQXReview;

// A visibility a step may leave as it was.
enum class TShow : uint8_t { Keep, Show, Hide };

// The calls a kind frame's UpdateFrame makes, after all its steps: the last value wins. A mode
// of -1 (or KpCall false) means the sub-frame is not called.
struct TKindFrameLayout {
    int Monument = -1;
    int Income = -1;
    int Radon = -1;
    bool KpCall = false;
    int KpMode = 0, KpLevel = 0;
    int WearMode = -1;
    int Unfinished = -1;
    bool VPodilCall = false;            // (-1, -1)
    bool UnitAreasCall = false;         // the unit floor-area sub-frame gets (d, -1)
    int FloorsMode = 0;                 // 0: not set
    TShow Movita = TShow::Keep;         // "Stavba bez základů"
    TShow RowType = TShow::Keep;        // "Dům:" and its selection
    TShow StandardEquipment = TShow::Keep;  // Show: filled from the decree
    TShow ElementTabs = TShow::Keep;    // "Vybavení", "Analytická metoda opotřebení", K4 panel
    TShow Vymery = TShow::Keep;
    TShow Extensions = TShow::Keep;
    TShow UnitAreas = TShow::Keep;
    bool UnitAreasBelowSecondPanel = false;
    TShow OtherBuildingsTab = TShow::Keep;  // "Ostatní stavby"
    TShow Additional = TShow::Keep;     // additional data and budget sub-frames
    TShow TakeOverButton = TShow::Keep; // "Převzít data ze stávajícího stavu"
    int BankEntryKey = 0;               // the interface item the additional sub-frames read; 0 none
};

// bankMethodology: the document's methodology has type 256; fullFuture: "Is FullFuture".
TKindFrameLayout KindFrameLayout(uint8_t kind, uint8_t D, bool bankMethodology, bool fullFuture);

// The classification lists.
enum TClassList : uint8_t {
    CL_BUILDING_PURPOSES,
    CL_HALL_PURPOSES,
    CL_STRUCTURAL,
    CL_HOUSE_WALLS,
    CL_COTTAGE_WALLS,
    CL_GARAGE_WALLS,
    CL_MINOR_WALLS,
    CL_ROW,
    CL_ROOF,
    CL_STOREYS,
    CL_CELLAR,
    CL_ATTIC,
    CL_ROOF_FRAME,
};
// The list under the edition; nonResidential only matters for the building purposes.
TSelItems ClassificationList(TClassList list, uint8_t D, bool nonResidential);

// What a classification control's change does.
enum TClassHandler : uint8_t {
    CH_NONE,
    CH_PURPOSE,  // shares, then the coefficient sub-frame's purpose list
    CH_SHARES,   // the kind's classification handler (ClassificationAction)
    CH_ROOF,     // a house's roof shows or hides the attic line
    CH_ATTIC,    // a small building's attic shows or hides the roof frame
};

struct TClassControl {
    const char *Name;   // QXSelection1 ...
    const char *Label;  // Windows-1250
    const char *Item;
    TClassList List;
    uint8_t Panel;      // 0 the classification panel, 1 the second one
    TClassHandler Handler;
    bool Dword;
};
// The kind's controls in the order they stand; empty for a code that is no kind.
std::vector<TClassControl> ClassificationControls(uint8_t kind);

// The kind's classification handler (CH_SHARES) under edition D.
struct TClassAction {
    bool FillEquipment = false;
    bool RecomputeShares = false;
    int FloorsMode = 0;
};
TClassAction ClassificationAction(uint8_t kind, uint8_t D);

// The attic line of a house follows the roof: shown for roof 0.
inline bool AtticLineShown(int64_t roof) { return roof == 0; }
// The roof-frame line of a small building follows the attic: shown for attic 0; otherwise
// "Krov" becomes 1 (a roof frame that allows the attic it has).
inline bool RoofFrameLineShown(int64_t attic) { return attic == 0; }

// House types ("Typ domu:"): 0 "garsoniéra" ... 14 "7+1", 99 "jiný".
TSelItems HouseTypeItems();
constexpr int64_t HOUSE_TYPE_OTHER = 99;
// A house type chosen: Apply false for an id the list lacks (nothing changes); else FreeText
// tells whether the free-text edit shows, and SetText whether "Typ domku" becomes Text (a
// choice only: opening the page keeps the stored text).
struct THouseTypeChange {
    bool Apply = false;
    bool FreeText = false;
    bool SetText = false;
    TQXString Text;
};
THouseTypeChange HouseTypeChange(int64_t value, bool fromLoad);
// Whether a house type was chosen: a new house holds the first id and no text.
inline bool HouseTypeChosen(int64_t value, const TQXString &text) { return value == HOUSE_TYPE_OTHER || !text.IsEmpty(); }

// The variant kind codes the take-over looks for, by building kind; empty for the units.
std::vector<uint16_t> TakeOverKinds(uint8_t kind);
// The first method of an object of the current state in a section of group "SG_OBJEKTY"
// whose variant has one of the kind codes; null when none.
TQXMethod *FindCurrentMethodOfKinds(TQXReview *review, const std::vector<uint16_t> &kinds);

// The text-store category of the description editor; 0 for a code that is no kind.
uint32_t DescriptionCategory(uint8_t kind);

// Twelve element labels of the standard-equipment panel of a garage or a minor building.
const char *const *StandardEquipmentLabels(uint8_t kind);

// The budget sub-frame by valuation mode (0-3): check box "Současný stav nemovitosti
// neumožňuje užívání", heading, the regime panel (QXPanel1) and the whole sheet (QXPanel5).
struct TBudgetLayout {
    bool Known = false;
    bool CheckBox = false;
    bool Heading = false;
    bool RegimePanel = false;
    TShow Sheet = TShow::Keep;
};
TBudgetLayout BudgetLayout(int mode);
// The budget fields show when the box is ticked, or always when the box is hidden.
inline bool BudgetFieldsShown(bool ticked, bool checkBoxHidden) { return ticked || checkBoxHidden; }
// The way-of-construction, relevance and building-regime tables.
TSelItems BudgetSelItems(const char *list);

// "Převzít užitnou plochu ze seznamu podlaží": the rooms' counted areas (type 0 residential,
// every other type non-residential) and the usable areas of floors without rooms (by the
// commercial flag) into "AdditionalBQ.PP obytna" and "AdditionalBQ.PP nebytova".
void TakeUsableAreaFromFloors(TQXDataObject &data, bool commercial);

class TQXMethodDesc;
class TQXObject;
// The descriptor whose method values a new accessory (list 0 objects, 1 land, 2 vegetation,
// 3 easements) of a unit or a building of the kind under edition D: editions 3 to 13, a unit
// in a hall 10 to 13; null otherwise.
TQXMethodDesc *AccessoryDescriptor(uint8_t kind, uint8_t D, int list);
// A new valued object of the document, with one method of the descriptor (none for null),
// owned by the list element (DC_MULTI_ITEM) from now on.
TQXObject *NewListObject(TQXDataObject &element, TQXReview *review, TQXMethodDesc *descriptor);

// The additional data of a commercial property type (`IsCommercialPropertyType`) count floors
// without rooms as non-residential and hide the house type.
