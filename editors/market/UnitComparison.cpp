/*
 * Values flats, non-residential units and garages by comparison. Sold flats are reduced to
 * adjusted unit prices, their mean goes to "SJC byty", and ComputeUnitComparison multiplies that
 * mean, or a price by type, by each unit's coefficients. The mean must therefore be current before
 * the flats are computed, which is the order ComputeUnitComparisons keeps. Results are written
 * back into the rows of the overview, while the coefficient tables are read from the input.
 */
#include "UnitComparison.h"

#include "PorovTrh.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"

#include <algorithm>
#include <cmath>

namespace {

const double NoValue = NAN;

// An item that is not a list gives null, and the loops here then see no rows: coefficients stay 1
// and prices 0.
TQXList *ListOf(TQXDataObject &owner, const char *item)
{
    return owner.TestData(item) == QX_LIST ? owner.GetList(item) : nullptr;
}

// "Hodnota" of the last row whose band [Od, Do) holds x; 1 when none does.
double BandCoefficient(TQXList *rows, double x)
{
    double k = 1.0;
    // The loop does not stop at a match, so of overlapping bands the last wins. With bands 0 to 50
    // and 50 to 80, an x of 50 falls into the second.
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i); row && row->GetInt32("Od") <= x && x < row->GetInt32("Do"))
            k = row->GetDouble("Hodnota");
    return k;
}

double OrientationCoefficient(TQXList *rows, uint16_t id)
{
    double k = 1.0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i); row && row->GetWord("Id") == id)
            k = row->GetDouble("Hodnota");
    return k;
}

// The first match counts here. An unknown type gives 0, not a neutral 1, so the unit's price
// becomes 0.
double TypePrice(TQXList *types, uint16_t id)
{
    for (uint16_t i = 0; i < RowCount(types); ++i)
        if (TQXDataObject *type = RowAt(types, i); type && type->GetWord("Id") == id)
            return NumberOr0(type->GetDouble("UJC"));
    return 0;
}

struct TKindLists {
    const char *Size, *Floor, *Orientation;
};
TKindLists ListsOf(TUnitKind kind)
{
    // Garages get the non-residential names too, but their branch in ComputeUnitComparison
    // finishes before any of these tables is used.
    return kind == TUnitKind::Flats ? TKindLists{"Koef byty velikost", "Koef byty podlazi", "Koef byty orientace"}
                                    : TKindLists{"Koef nebyty velikost", "Koef nebyty podlazi", "Koef nebyty orientace"};
}

}  // namespace

// "Cena" 3,000,000 over "Plocha" 60 gives "JC" 50,000. With "K1" 1.25 and the other coefficients
// 1, "KC" is 1 / 1.25 = 0.8 and "UJC" 40,000.
void ComparableFlatChanged(TQXDataObject &flat)
{
    const double price = NumberOr0(flat.GetDouble("Cena")), area = NumberOr0(flat.GetDouble("Plocha"));
    const double jc = area > 0.01 ? RoundToHundredths(price / area) : 0;
    flat.SetDouble("JC", jc);
    double divisor = 1.0;
    for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6"})
        divisor *= NumberOr0(flat.GetDouble(k));
    // One zero or missing coefficient among K1 to K6 makes the divisor 0. The results are then
    // cleared, not set to 0, so that UpdateMeanFlatPrice leaves the flat out of the mean.
    if (divisor == 0) {
        flat.SetDouble("KC", NoValue);
        flat.SetDouble("UJC", NoValue);
        return;
    }
    const double kc = RoundToHundredths(NumberOr0(flat.GetDouble("K7")) / divisor);
    flat.SetDouble("KC", kc);
    flat.SetDouble("UJC", RoundToHundredths(jc * kc));
}

double UpdateMeanFlatPrice(TQXDataObject &input)
{
    TQXList *flats = ListOf(input, "Srovnavaci byty");
    double sum = 0;
    uint32_t n = 0;
    for (uint16_t i = 0; i < RowCount(flats); ++i)
        if (TQXDataObject *flat = RowAt(flats, i); flat && HasValue(flat->GetDouble("UJC"))) {
            sum += flat->GetDouble("UJC");
            ++n;
        }
    // If no flat has a usable "UJC", 0 is stored.
    const double mean = n > 0 ? RoundToHundredths(sum / n) : 0;
    input.SetDouble("SJC byty", mean);
    return mean;
}

void ComputeUnitComparison(TUnitKind kind, TQXDataObject &input, TQXDataObject &overview)
{
    const TUnitKindInfo &info = UnitKindInfo(kind);
    TQXList *units = ListOf(overview, info.Units);
    TQXList *types = ListOf(overview, info.Types);
    const TKindLists lists = ListsOf(kind);
    TQXList *sizes = ListOf(input, lists.Size), *floors = ListOf(input, lists.Floor);
    TQXList *orientations = ListOf(input, lists.Orientation);
    const double flatPrice = NumberOr0(input.GetDouble("SJC byty"));
    const double gardenPrice = NumberOr0(input.GetDouble("JCP"));
    for (uint16_t i = 0; i < RowCount(units); ++i) {
        TQXDataObject *u = RowAt(units, i);
        if (!u)
            continue;
        const double equipment = NumberOr0(u->GetDouble("Koef vybaveni"));
        // A garage is priced as a whole by its type and equipment: area, floor and orientation
        // play no part, and "UC" equals the unit price.
        if (kind == TUnitKind::Garages) {
            const double jc = TypePrice(types, u->GetWord("Typ prostoru"));
            const double kc = RoundToHundredths(equipment);
            const double ujc = RoundToHundredths(kc * jc);
            u->SetDouble("JC", jc);
            u->SetDouble("KC", kc);
            u->SetDouble("UJC", ujc);
            u->SetDouble("UC", RoundToHundredths(ujc));
            continue;
        }
        const double area = NumberOr0(u->GetDouble("Zapocitatelna plocha"));
        const double jc = kind == TUnitKind::Flats ? flatPrice : TypePrice(types, u->GetWord("Typ prostoru"));
        const double ke = BandCoefficient(sizes, area);
        const double kp = BandCoefficient(floors, u->GetInt8("Podlazi"));
        const double ko = OrientationCoefficient(orientations, u->GetWord("Orientace"));
        // A missing equipment coefficient counts as 0 and brings the whole product to 0, whereas a
        // size, floor or orientation without a matching row counts as 1.
        double product = ke * kp * ko * equipment;
        if (kind == TUnitKind::Flats)
            product *= NumberOr0(u->GetDouble("Koef typu"));
        // Each step uses the rounded result of the one before, so the stored figures can be
        // recalculated by hand. A product of 1.029 becomes 1.03, a price of 50,000 gives "UJC"
        // 51,500, and an area of 70 gives 3,605,000.
        const double kc = RoundToHundredths(product);
        const double ujc = RoundToHundredths(kc * jc);
        double uc = ujc * area;
        // The garden is added after the coefficients, so they do not affect it: 20 at "JCP" 500
        // adds 10,000.
        if (kind == TUnitKind::Flats)
            uc += NumberOr0(u->GetDouble("Plocha zahrada")) * gardenPrice;
        u->SetDouble("JC", jc);
        u->SetDouble("Koef velikost", ke);
        u->SetDouble("Koef podlazi", kp);
        u->SetDouble("Koef orientace", ko);
        u->SetDouble("KC", kc);
        u->SetDouble("UJC", ujc);
        u->SetDouble("UC", RoundToHundredths(uc));
    }
}

void ComputeSoldFlats(TQXDataObject &input)
{
    TQXList *flats = ListOf(input, "Srovnavaci byty");
    // without sold flats the mean is the one the appraiser typed
    if (RowCount(flats) == 0)
        return;
    // Each "UJC" is refreshed first because the mean is taken from the stored values.
    for (uint16_t i = 0; i < RowCount(flats); ++i)
        if (TQXDataObject *flat = RowAt(flats, i))
            ComparableFlatChanged(*flat);
    UpdateMeanFlatPrice(input);
}

void ComputeUnitComparisons(TQXDataObject &input, TQXDataObject &overview)
{
    // This must come first, as the flats below read the "SJC byty" it may write.
    ComputeSoldFlats(input);
    for (TUnitKind kind : {TUnitKind::Flats, TUnitKind::NonResidential, TUnitKind::Garages})
        ComputeUnitComparison(kind, input, overview);
}

void InstallUnitComparison()
{
    SetUnitComparisonProc(&ComputeUnitComparisons);
}

void ApplyTypePrices(TUnitKind kind, TQXDataObject &overview)
{
    // Flats take their "JC" from the mean price, not from a type table.
    if (kind == TUnitKind::Flats)
        return;
    const TUnitKindInfo &info = UnitKindInfo(kind);
    TQXList *units = ListOf(overview, info.Units);
    TQXList *types = ListOf(overview, info.Types);
    // Only "JC" is written; "KC", "UJC" and "UC" change with the next ComputeUnitComparison.
    for (uint16_t i = 0; i < RowCount(units); ++i)
        if (TQXDataObject *u = RowAt(units, i))
            u->SetDouble("JC", TypePrice(types, u->GetWord("Typ prostoru")));
}

// The highest Id plus one is used, not the row count, so a gap cannot cause a duplicate: after 2
// is deleted from 1, 2, 3 the next is 4. An empty table starts at 1.
uint16_t NextOrientationId(TQXList *table)
{
    uint16_t top = 0;
    for (uint16_t i = 0; i < RowCount(table); ++i)
        if (TQXDataObject *row = RowAt(table, i))
            top = std::max(top, row->GetWord("Id"));
    return static_cast<uint16_t>(top + 1);
}

// Units must let go of a deleted Id because NextOrientationId gives the highest one out again once
// its row is gone, and they would then silently take the coefficient of the new row.
void OrientationDeleted(TQXList *units, uint16_t id)
{
    for (uint16_t i = 0; i < RowCount(units); ++i)
        if (TQXDataObject *u = RowAt(units, i); u && u->GetWord("Orientace") == id)
            u->SetWord("Orientace", kOrientationNone);
}
