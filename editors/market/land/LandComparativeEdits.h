// What the land comparative frame and its comparable plot dialog derive while the user types:
// a plot's combined coefficient and adjusted price, the dialog's refusals, splitting and joining
// a parcel, the previewed parcel prices, the other structures' values, the parcels the
// ownership sheets still offer, and the frame's layout by the document's kind.
#pragma once

#include <cstdint>
#include <string>

class TQXDataObject;
class TQXList;
class TQXReview;

// The combined coefficient of a comparable plot: KRC divided by the other seven in turn; 0 when
// that is not above 0 or not a number (a coefficient 0 or without a value).
double PlotCoefficient(TQXDataObject &plot);
// A coefficient edited: "Kp" and "Uprav_jedn_cena" follow.
void PlotCoefficientChanged(TQXDataObject &plot);
// "Realiz_cena" or "Vymera" edited: the unit price and the adjusted price follow when both have
// values and the area is above 0; false (nothing changed) otherwise.
bool PlotPriceOrAreaChanged(TQXDataObject &plot);
// "Realiz_jedn_cena" typed: the adjusted price follows, the price and the area lose their values.
void PlotUnitPriceChanged(TQXDataObject &plot);
// The refusal of OK for a plot in Windows-1250 ("Nelze přidat/upravit porovnávací pozemek. " and
// the first failing rule); empty when the plot may be kept.
std::string PlotRefusal(TQXDataObject &plot, bool editing);

// Parcel sheet columns the frame reacts to.
enum TParcelColumn : int {
    pcKind = 0,
    pcStem = 1,
    pcSubdivision = 3,
    pcArea = 4,
    pcShareSet = 6,
    pcShareNumerator = 7,
    pcShareDenominator = 9,
    pcUnitPrice = 10,
    pcPrice = 11,
    pcUnitPriceB = 12,
    pcPriceB = 13,
    pcKU = 14,
};
// Splits the whole parcel on line row: the line keeps at most 1000 m² as the first part, a
// remainder line with the rest is inserted below it. False (nothing done) for another kind.
bool SplitParcel(TQXList &parcels, uint16_t row);
// Joins the first part on line row with its remainder below (same "Index", kind 2): the
// remainder is deleted and the part is whole again. False (nothing done) without such a line.
bool JoinParcel(TQXList &parcels, uint16_t row);
// A cell of line row edited: the first part's area against the whole parcel and the previewed
// prices (the method's computation replaces them by the rounded ones).
void ParcelCellChanged(TQXList &parcels, uint16_t row, int column);
// The button text of a line by its kind; empty on a remainder.
const char *ParcelButtonText(uint8_t kindOfPart);
// Why a read-only cell of the parcel sheet takes no input (Windows-1250), by its column and
// the line's kind; empty for a column that is not read-only for that reason.
const char *ParcelReadOnlyReason(int column, uint8_t kindOfPart);

// An other structure's cell edited (3 quantity, 5 unit price, 6 completion, 8 wear): its
// reproduction cost and value follow; completionShown when its sheet shows the completion.
void OtherStructureChanged(TQXDataObject &row, int column, bool completionShown);
// "Ostatni stavby BS" := copies of "Ostatni stavby", each complete.
void CopyOtherStructuresToFuture(TQXDataObject &input);

// "Pozemky tmp" := the used parcels of the ownership sheets (the first only unless "Multi LV")
// that no land comparative method of the document values yet, with the sheet's first owner's
// share.
void FillParcelChoices(TQXReview &review, TQXDataObject &input);

// How the frame lays itself out for a document.
enum class TPanelShow : uint8_t { Keep, Show, Hide };
struct TLandFrameLayout {
    uint8_t Mode = 0;  // 0 none, 1, 2, 11, 12
    bool PartsShown = false;
    TPanelShow Description = TPanelShow::Keep;      // "Popis"
    TPanelShow Comparison = TPanelShow::Keep;       // "Popis srovnatelne"
    TPanelShow IsPorov = TPanelShow::Keep;
    TPanelShow Comparables = TPanelShow::Keep;
    TPanelShow ByHand = TPanelShow::Keep;           // "IsUJC" with "UJC"
    TPanelShow LastSeparator = TPanelShow::Keep;
    TPanelShow Parcels = TPanelShow::Keep;          // the parcel sheet with its legends
    TPanelShow Totals = TPanelShow::Keep;
    TPanelShow Structures = TPanelShow::Keep;       // with the separator above
    TPanelShow FutureStructures = TPanelShow::Keep;
    TPanelShow Corrections = TPanelShow::Keep;
    TPanelShow FutureColumns = TPanelShow::Keep;
    const char *ComparisonCaption = nullptr;  // Windows-1250, null: keep
    const char *StructuresCaption = nullptr;
    const char *BuiltColumnCaption = "ZHS";
};
// item7: whether the document has its interface item 7, group and second its two numbers (group
// PTG_OTHER without the item); internal: the bank's internal variant; parts: "Druh casti" 2.
TLandFrameLayout LandFrameLayoutFor(bool item7, uint32_t group, int32_t second, bool internal, bool parts);
