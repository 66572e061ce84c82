// The frames of the structures that are not buildings (wells, outdoor works, other structures,
// demolitions, engineering and cemetery structures) and their unfinished-construction and
// income add-on sub-frames: what each shows by decree index and by the user's choices, and
// the derivations they store.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <optional>

// One call of the price-coefficient sub-frame: UpdateFrame (inflation selection shown) or
// SetupLayout without it; no call when Call is false.
struct TKPCall {
    bool Call = false;
    int Mode = 0, Level = 0;
    bool Inflation = true;
    bool operator==(const TKPCall &) const = default;
};

enum class TOtherKind : uint8_t { Studna, Ing, Hrbitov, Uprava, JinaStavba };

// What the host's UpdateFrame gives its sub-frames. Known: the decree index is 1 to 13, so the
// per-index step ran (monument, radon, income add-on, unfinished construction, ownership share).
struct TOtherSubFrames {
    bool Known = false;
    int Monument = 0, Radon = 0, IncomeAddOn = 0;
    TKPCall Kp;         // the per-index call, then the submethodology's (0, 0)
    int WearMode = 1;   // 3 under the bank submethodology
    bool KpRow = true;  // "Koefiient prodejnosti Kp:" of "Jiná stavba"
};
TOtherSubFrames OtherSubFrameModes(TOtherKind kind, uint8_t D);

// Well kinds ("Typ"): the rows of the main panel.
struct TStudnaLayout {
    bool Depth = true;         // "Hloubka studny:"
    bool TotalAndDug = false;  // "Hloubka studny celkem:", "Hloubka kopané části:"
    bool Profile = false;
    const char *ProfileCaption = nullptr;  // null: unchanged
    bool DrilledWearPanel = false;
};
TStudnaLayout StudnaKindLayout(uint8_t kind);
const SelItem *StudnaKindSelItems();

// Age, remaining and total lifetime of the pumps or of a combined well's drilled part; empty
// is the Word's no-value state.
struct TWearTriple {
    std::optional<uint16_t> Age, Remaining, Total;
};
enum class TWearField : uint8_t { Age, Remaining, Total };
// The user entered v in one field: derives the others; returns the wear in percent, or none
// when the entry stops before it (v empty, or too little is known).
std::optional<double> EnterWearValue(TWearTriple &t, TWearField field, std::optional<uint16_t> v);
// "Opotrebeni: 33,33 %".
TQXString WearLabelText(double wear);

// Outdoor works: the price coefficients by the catalogue group of the type, then the rows by
// its unit code.
TKPCall UpravaKpCall(uint8_t D, uint8_t group);
constexpr uint8_t UPRAVA_GROUP_OTHER = 35;       // the catalogue's "Jiné" entries
constexpr uint8_t UPRAVA_GROUP_PERCENTAGE = 36;  // "Ocenění zjednodušeným způsobem - procentem"
struct TUpravaLayout {
    bool Percentage = false;  // only the main panel and the percentage panel
    bool UnitKnown = false;   // units 1 to 9: the texts below apply
    const char *Caption = nullptr, *ResultText = nullptr, *PriceLabel = nullptr;
    bool OwnUnitRow = false;
};
TUpravaLayout UpravaTypeLayout(uint8_t group, uint8_t unit);
// The catalogue price replaces the stored one on a user change, and on load only when the
// stored price is not at least 1.
bool UpravaTakesCatalogPrice(bool fromLoad, double stored);
// "10 až 30 let".
TQXString UpravaLifetimeText(uint8_t minimum, uint8_t maximum);
// The read-only lines of the percentage panel.
const char *const *UpravaPercentageLines(int &count);

// Engineering structures: price coefficients after the role ("MainTyp") changed, the depth row
// and the two captions after the kind changed.
TKPCall IngRoleKpCall(uint8_t D, uint8_t role);
bool IngDepthRow(uint32_t kind);
TQXString IngObjectCaption(const char *label);
TQXString IngConstructionCaption(const char *label);

// Cemetery constructions ("H konstrukce"): the type's texts and materials.
struct THrbitovType {
    const char *Text, *ResultText, *UnitLabel;
    const char *const *Materials;
    uint8_t MaterialCount;
};
constexpr uint8_t HRBITOV_TYPE_COUNT = 8;
const THrbitovType *HrbitovType(uint8_t type);  // null outside 0..7
// The material list of a type (the stone list for an unknown type), ended.
TSelItems HrbitovMaterialSelItems(std::optional<uint8_t> type);
TSelItems HrbitovTypeSelItems();
// The material a line keeps after its type changed.
uint8_t HrbitovMaterialAfterType(uint8_t type, uint8_t material);
class TQXDataObject;
// The cells every line grid shares: a column outside the labels gives the empty text, a label
// column its label, a value column of the adding line (line null) the empty text. Returns
// false for a value column of a real line, which the caller fills.
bool GridLabelCell(const char *const *labels, int count, int column, TQXDataObject *line, TQXString &text);
// Cell texts of a line (columns 0..10); line null: the adding line.
TQXString HrbitovCell(int column, TQXDataObject *line);
// What a grid without expression cells shows for an expression cell text "expr;result":
// "2*3 = 6,0 m3" (decimals of the column), "= ??? m3" for an empty or faulty expression.
TQXString ExpressionCellDisplay(const TQXString &cell, int decimals);
// Label cells the cursor skips, of a grid whose value cells alternate with labels.
bool HrbitovLabelColumn(int column);

// Unfinished construction ("Nedostavba") grid cells, columns 0..7; line null: the adding line.
TQXString NedostavbaCell(int column, TQXDataObject *line);
bool NedostavbaLabelColumn(int column);

// Income add-on ("Vynos") by its mode and "Is vynos".
struct TVynosAdminLayout {
    bool Frame = true;
    bool Capitalisation = true;  // "Kapitalizace:", its edit and "%"
    bool Purpose = true;         // "Účel užití stavby:" and its selection
    bool Values = false;         // the panel of values
};
TVynosAdminLayout VynosAdminLayout(int mode, bool isVynos);
