/*
 * Applies the rules behind the land comparative editor, so that a change in one cell updates the
 * items that depend on it. Plot edits keep the unit price, the coefficient and the adjusted price
 * in step, and PlotRefusal decides whether a plot may be stored. Parcel edits can split a parcel
 * into two adjacent lines tied by their "Index", rejoin them and preview prices. Other functions
 * recalculate and copy structures, list the parcels still open for selection and decide which
 * panels the frame shows. They work on the same data items that ComputePozemkyPM reads later, and
 * that computation replaces the previewed "Cena" with the rounded price.
 */
#include "LandComparativeEdits.h"

#include "Cp1250.h"
#include "LandComparative.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kNoDword = 0xFFFFFFFF;
const double NoValue = std::numeric_limits<double>::quiet_NaN();
// The area, in m², that SplitParcel gives the first part at most.
constexpr double kFirstPartArea = 1000;

// The adjusted price from the unit price and the plot's coefficient (0 unless above 0).
void AdjustPlotPrice(TQXDataObject &plot, double unit)
{
    const double k = plot.GetDouble("Kp");
    // The unit price is rounded but the product is not; ComputePozemkyPM rounds it before taking
    // the mean.
    plot.SetDouble("Uprav_jedn_cena", RoundToHundredths(unit) * (k > 0 ? k : 0.0));
}

// 0 is a whole parcel, 1 the first part of a split one and 2 its remainder.
uint8_t KindOf(TQXDataObject &parcel)
{
    return parcel.GetByte("KindOfPart");
}

// The remainder line of the first part on line row, or null.
TQXDataObject *RemainderOf(TQXList &parcels, uint16_t row)
{
    TQXDataObject *part = RowAt(&parcels, row);
    TQXDataObject *next = row + 1 < parcels.GetSize() ? RowAt(&parcels, row + 1) : nullptr;
    // The remainder is recognised by its place directly below the first part and by the shared
    // "Index", so sorting or inserting between the two lines would break the pair.
    if (!part || !next || KindOf(*next) != 2 || next->GetDword("Index") != part->GetDword("Index"))
        return nullptr;
    return next;
}

// Keeps a missing number from spreading through the previews, where it would leave the price
// without value.
double Or0(double v)
{
    return HasValue(v) ? v : 0.0;
}

// The share of a parcel line as the sheet previews it: 1 for a missing or zero term.
double ShareOf(TQXDataObject &p)
{
    uint32_t t = p.GetDword("SPodil 1"), u = p.GetDword("SPodil 2");
    if (t == kNoDword || t == 0)
        t = 1;
    if (u == kNoDword || u == 0)
        u = 1;
    // The cast matters: as integers, 1 / 3 would be 0.
    return static_cast<double>(t) / u;
}

void PreviewWhole(TQXDataObject &p)
{
    const double area = Or0(p.GetDouble("Rozloha"));
    p.SetDouble("Cena", area * Or0(p.GetDouble("Jednotková cena"_cz)));
    p.SetDouble("Cena B", area * Or0(p.GetDouble("Jednotková cena B"_cz)));
}

}  // namespace

// KRC is divided by the seven others in turn. With KRC 0.9, KMP 1.2 and the rest 1, the result is
// 0.75.
double PlotCoefficient(TQXDataObject &plot)
{
    double k = plot.GetDouble("KRC");
    for (const char *divisor : {"KMP", "KPP", "KDD", "KMZ", "KIV", "KVP", "KUV"})
        k /= plot.GetDouble(divisor);
    // a divisor 0 gives infinity or NaN: the plot is then refused by OK, never priced
    return std::isfinite(k) && k > 0 ? k : 0.0;
}

// With a unit price of 1000 and a coefficient of 0.75, the adjusted price becomes 750.
void PlotCoefficientChanged(TQXDataObject &plot)
{
    const double k = PlotCoefficient(plot);
    plot.SetDouble("Kp", k);
    plot.SetDouble("Uprav_jedn_cena", RoundToHundredths(Or0(plot.GetDouble("Realiz_jedn_cena")) * k));
}

// Returns false and changes nothing until both price and area are usable. A price of 1500000 for
// 800 m² gives 1875, and with Kp 0.8 an adjusted price of 1500.
bool PlotPriceOrAreaChanged(TQXDataObject &plot)
{
    const double price = plot.GetDouble("Realiz_cena"), area = plot.GetDouble("Vymera");
    if (!HasValue(price) || !HasValue(area) || !(area > 0))
        return false;
    const double unit = RoundToHundredths(price / area);
    plot.SetDouble("Realiz_jedn_cena", unit);
    AdjustPlotPrice(plot, unit);
    return true;
}

void PlotUnitPriceChanged(TQXDataObject &plot)
{
    const double typed = plot.GetDouble("Realiz_jedn_cena");
    // The comparison is also false for a missing number, so an emptied cell gives an adjusted
    // price of 0.
    AdjustPlotPrice(plot, typed > 0 ? typed : 0.0);
    // A typed unit price no longer follows from the price and area, so both are cleared.
    // PlotPriceOrAreaChanged then does nothing until both are entered again.
    plot.SetDouble("Realiz_cena", NoValue);
    plot.SetDouble("Vymera", NoValue);
}

// Reports the first broken rule, or an empty string when the plot may be stored. The editing flag
// changes just the opening of the message.
std::string PlotRefusal(TQXDataObject &plot, bool editing)
{
    const char *rule = nullptr;
    if (plot.GetString("Nazev").IsEmpty())
        rule = "Musí být zadán název."_cz;
    else if (!(plot.GetDouble("Realiz_jedn_cena") > 0))
        rule = "Musí být zadána jednotková realizovaná cena"_cz;
    else if (!(plot.GetDouble("Kp") > 0))
        rule = "Musí být zadán koeficient prodejnosti."_cz;
    if (!rule)
        return {};
    return std::string(editing ? "Nelze upravit porovnávací pozemek. "_cz : "Nelze přidat porovnávací pozemek. "_cz) +
           rule;
}

// An area of 2400 becomes 1000 and 1400; an area of 600 stays on the first line with a remainder
// of 0. A line that is already part of a split is refused.
bool SplitParcel(TQXList &parcels, uint16_t row)
{
    TQXDataObject *part = row < parcels.GetSize() ? RowAt(&parcels, row) : nullptr;
    auto *whole = dynamic_cast<TQXDataClassObject *>(part);
    if (!whole || KindOf(*whole) != 0)
        return false;
    // The copy is taken before the original is changed, so both lines share the "Index" by which
    // RemainderOf pairs them.
    auto *remainder = new TQXDataClassObject(whole);
    parcels.Insert(remainder, static_cast<uint16_t>(row + 1));
    const double area = Or0(whole->GetDouble("Rozloha"));
    whole->SetByte("KindOfPart", 1);
    // Keeps the undivided area, which JoinParcel restores and ParcelCellChanged uses as the upper
    // limit.
    whole->SetDouble("Rozloha celkem", area);
    whole->SetDouble("Rozloha", area > kFirstPartArea ? kFirstPartArea : area);
    remainder->SetByte("KindOfPart", 2);
    remainder->SetDouble("Rozloha", area > kFirstPartArea ? area - kFirstPartArea : 0.0);
    // The name and number stay on the first line alone, so the pair reads as one parcel.
    remainder->SetString("Název"_cz, "");
    for (const char *item : {"Parcelní číslo.Kmen"_cz, "Parcelní číslo.PozDíl"_cz, "Parcelní číslo.Poz"_cz,
                             "Parcelní číslo.Díl"_cz})
        remainder->SetString(item, "");
    return true;
}

// Nothing is changed unless the remainder is found. Its own unit prices disappear with its line,
// and those of the first part then hold for the whole area.
bool JoinParcel(TQXList &parcels, uint16_t row)
{
    TQXDataObject *part = row < parcels.GetSize() ? RowAt(&parcels, row) : nullptr;
    if (!part || KindOf(*part) != 1)
        return false;
    TQXDataObject *remainder = RemainderOf(parcels, row);
    if (!remainder)
        return false;
    part->SetByte("KindOfPart", 0);
    part->SetDouble("Rozloha", part->GetDouble("Rozloha celkem"));
    parcels.Remove(remainder);
    return true;
}

// The remainder gets no text because SplitParcel accepts kind 0 and JoinParcel kind 1.
const char *ParcelButtonText(uint8_t kindOfPart)
{
    return kindOfPart == 0 ? "Rozdělit pozemek"_cz : kindOfPart == 1 ? "Spojit pozemky" : "";
}

// The kind of part matters for the area column alone. An empty text means there is no reason to
// give for that column.
const char *ParcelReadOnlyReason(int column, uint8_t kindOfPart)
{
    switch (column) {
    case pcKind: case pcStem: case pcSubdivision: case pcKU:
        return "Druh pozemku, parcelní číslo a katastrální území se přebírají z listu vlastnictví (stránka "
               "„Identifikace nemovitosti“); pozemky se vybírají tlačítkem „přidat / odebrat pozemky“."_cz;
    case pcArea:
        return kindOfPart == 2 ? "Výměra zbytku pozemku se dopočítá z výměry jeho první části."_cz
                               : "Výměra se přebírá z listu vlastnictví; upravit lze jen výměru první části "
                                 "pozemku rozděleného tlačítkem „Rozdělit pozemek“."_cz;
    case pcShareNumerator: case pcShareDenominator:
        return "Vlastnický podíl lze zadat po zaškrtnutí „SP“."_cz;
    case pcPrice: case pcPriceB:
        return "Cena se počítá z výměry, jednotkové ceny a podílu."_cz;
    default:
        return "";
    }
}

// Called after the new cell value has been stored, since it reads the changed value back from the
// row.
void ParcelCellChanged(TQXList &parcels, uint16_t row, int column)
{
    TQXDataObject *p = row < parcels.GetSize() ? RowAt(&parcels, row) : nullptr;
    if (!p)
        return;
    const double area = Or0(p->GetDouble("Rozloha"));
    switch (column) {
    case pcArea: {
        TQXDataObject *remainder = KindOf(*p) == 1 ? RemainderOf(parcels, row) : nullptr;
        const double whole = Or0(p->GetDouble("Rozloha celkem"));
        if (KindOf(*p) == 1) {
            // The first part cannot exceed the whole. With 2400 in total, typing 900 leaves 1500
            // for the remainder, while typing 3000 is cut to 2400 and leaves 0.
            if (area >= whole) {
                p->SetDouble("Rozloha", whole);
                if (remainder)
                    remainder->SetDouble("Rozloha", 0.0);
            } else if (remainder) {
                remainder->SetDouble("Rozloha", whole - area);
            }
        }
        // Reads the area again from the row, because the typed one may just have been cut.
        PreviewWhole(*p);
        if (remainder)
            PreviewWhole(*remainder);
        break;
    }
    case pcShareNumerator:
    case pcShareDenominator:
        p->SetDouble("Cena", ShareOf(*p) * area * Or0(p->GetDouble("Jednotková cena"_cz)));
        p->SetDouble("Cena B", ShareOf(*p) * area * Or0(p->GetDouble("Jednotková cena B"_cz)));
        break;
    case pcUnitPrice:
        p->SetDouble("Cena", ShareOf(*p) * area * Or0(p->GetDouble("Jednotková cena"_cz)));
        break;
    case pcUnitPriceB:
        p->SetDouble("Cena B", ShareOf(*p) * area * Or0(p->GetDouble("Jednotková cena B"_cz)));
        break;
    default:
        break;
    }
}

// Quantity 10 at 2000 with completion 40 gives RC 8000, and wear of 30 then leaves VH 5600.
// Without completionShown RC stays 20000.
void OtherStructureChanged(TQXDataObject &row, int column, bool completionShown)
{
    double rc = 0;
    if (column == 3 || column == 5 || column == 6) {
        rc = RoundToHundredths(row.GetDouble("Mnozstvi") * row.GetDouble("JC"));
        if (completionShown)
            rc = RoundToHundredths(row.GetDouble("Rozestavenost") * rc * 0.01);
        row.SetDouble("RC", rc);
    } else if (column == 8) {
        // In this column RC itself is the input, so it is taken as it stands and just VH follows
        // from it.
        rc = row.GetDouble("RC");
    } else {
        return;
    }
    const double wear = row.GetDouble("Opotrebeni");
    // Wear close to either end counts as exactly none or complete.
    row.SetDouble("VH", wear < 0.1 ? rc : wear > 99.9 ? 0.0 : (100 - wear) * 0.01 * rc);
}

void CopyOtherStructuresToFuture(TQXDataObject &input)
{
    TQXList *from = input.GetList("Ostatni stavby");
    TQXList *to = input.GetList("Ostatni stavby BS");
    if (!to)
        return;
    // The future list is replaced as a whole, so rows edited there before are lost.
    to->Clear();
    for (uint16_t i = 0; i < RowCount(from); ++i)
        if (auto *row = dynamic_cast<TQXDataClassObject *>(RowAt(from, i))) {
            auto *copy = new TQXDataClassObject(row);
            // ValueFutureStructures multiplies by this percentage, so 100 leaves the copied
            // structure at its full price.
            copy->SetDouble("Rozestavenost", 100);
            to->Insert(copy);
        }
}

// Rebuilds the temporary list from the ownership sheets, leaving out parcels that are not marked
// as used or that a land method already values.
void FillParcelChoices(TQXReview &review, TQXDataObject &input)
{
    TQXList *choices = input.GetList("Pozemky tmp");
    if (!choices)
        return;
    choices->Clear();
    TQXList *sheets = review.Data.GetList("Listy vlastnictvi");
    // Unless the document allows several sheets, the first one alone is read.
    const uint16_t count = review.Data.GetByte("Multi LV") != 0 ? RowCount(sheets) : std::min<uint16_t>(RowCount(sheets), 1);
    for (uint16_t s = 0; s < count; ++s) {
        TQXDataObject *sheet = RowAt(sheets, s);
        if (!sheet)
            continue;
        uint32_t t = 1, u = 1;
        // The first owner's share applies to each parcel of the sheet; a sheet without owners
        // gives 1/1.
        if (TQXList *owners = sheet->GetList("Vlastnici"); RowCount(owners) > 0)
            if (TQXDataObject *owner = RowAt(owners, 0)) {
                t = owner->GetDword("Podil 1");
                u = owner->GetDword("Podil 2");
            }
        TQXList *parcels = sheet->GetList("Pozemky");
        for (uint16_t i = 0; i < RowCount(parcels); ++i) {
            TQXDataObject *p = RowAt(parcels, i);
            if (!p || !p->GetBool("IsUsed") || IsParcelInLandMethod(&review, p->GetDword("Index")))
                continue;
            auto *row = TQXDataClassObject::CreateDCO(input.GetListClass("Pozemky tmp"));
            // Each row needs the same class, so without it the remaining parcels could not be
            // added either.
            if (!row)
                return;
            const uint32_t numbering = p->GetDword("CislovaniCode");
            row->SetDword("Index", p->GetDword("Index"));
            row->SetDword("CislovaniCode", numbering);
            row->SetString("Název"_cz, p->GetString("DruhPozemku"));
            const TQXString stem = p->GetString("PCKmen"), sub = p->GetString("PCPoddeleni");
            row->SetString("Parcelní číslo.Kmen"_cz, stem);
            row->SetString("Parcelní číslo.PozDíl"_cz, sub);
            // Numbering 0, stem 123 and subdivision 4 give "st. 123/4"; with another numbering it
            // is "123/4".
            std::string number = numbering == 0 ? "st. " : "";
            number += stem.ToCharPtr();
            if (!sub.IsEmpty())
                number += std::string("/") + sub.ToCharPtr();
            row->SetString("Parcelní číslo.PC"_cz, number.c_str());
            const uint32_t area = p->GetDword("Vymera");
            // Without this test a missing area would turn into 4294967295 m².
            row->SetDouble("Rozloha", area == kNoDword ? 0.0 : static_cast<double>(area));
            row->SetDword("KU", sheet->GetDword("KU"));
            row->SetString("Katastrální území"_cz, sheet->GetString("KU TXT"));
            row->SetDword("SPodil 1", t);
            row->SetDword("SPodil 2", u);
            choices->Insert(row);
        }
    }
}

// Works in two passes: item7 selects a mode and its panels, then the property group overrides some
// of them. Fields that neither pass sets keep the defaults of TLandFrameLayout.
TLandFrameLayout LandFrameLayoutFor(bool item7, uint32_t group, int32_t second, bool internal, bool parts)
{
    using S = TPanelShow;
    TLandFrameLayout l;
    l.PartsShown = parts;
    if (item7) {
        // The group is tested before second, so a second of 10 leads to mode 2 just for groups
        // other than PTG_OTHER and PTG_UNITS.
        l.Mode = group == PTG_OTHER ? 11 : group == PTG_UNITS ? 12 : second == 10 ? 2 : 1;
        if (internal)
            l.Comparison = S::Hide;
        switch (l.Mode) {
        case 1:
        case 2:
            l.Description = S::Show;
            l.IsPorov = S::Hide;
            l.Comparables = S::Show;
            l.ComparisonCaption = "Popis porovnatelných nemovitostí:"_cz;
            l.FutureStructures = l.Mode == 2 ? S::Show : S::Hide;
            l.FutureColumns = S::Show;
            break;
        case 11:
            l.Description = S::Show;
            l.ComparisonCaption = "Stanovení a zdůvodnění jednotkové ceny pozemků:"_cz;
            l.LastSeparator = S::Hide;
            l.FutureStructures = second == 2 ? S::Show : S::Hide;
            l.StructuresCaption = second == 2 ? "Věcná hodnota ostatních staveb pro stávající stav:"_cz
                                              : "Věcná hodnota ostatních staveb:"_cz;
            l.FutureColumns = second == 0 ? S::Hide : S::Show;
            break;
        default:
            l.Description = S::Show;
            l.Comparables = S::Hide;
            l.ComparisonCaption = "Stanovení a zdůvodnění jednotkové ceny pozemků:"_cz;
            l.LastSeparator = S::Hide;
            l.IsPorov = S::Hide;
            l.FutureStructures = S::Hide;
            l.FutureColumns = S::Hide;
            break;
        }
    }
    // This has to follow the mode switch. For a commercial property with second 10, mode 2 shows
    // the future structures and this branch hides them again.
    if (group == PTG_COMMERCIAL) {
        l.BuiltColumnCaption = "ZS";
        l.Structures = S::Hide;
        l.FutureStructures = S::Hide;
    } else if (group == PTG_DEVELOPER) {
        l.BuiltColumnCaption = "ZS";
        l.Comparables = S::Show;
        l.ByHand = S::Show;
        l.LastSeparator = S::Hide;
        l.Structures = S::Hide;
        l.FutureStructures = S::Hide;
        l.Parcels = S::Hide;
        l.Totals = S::Hide;
        l.Corrections = S::Hide;
    } else {
        // The future structures are left as the mode set them, since they depend on second and not
        // on the group alone.
        l.BuiltColumnCaption = "ZHS";
        l.ByHand = S::Hide;
        l.Structures = S::Show;
    }
    return l;
}
