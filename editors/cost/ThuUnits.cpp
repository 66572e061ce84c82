// Unit values of the bank cost approach.
#include "ThuUnits.h"

#include "KVAElements.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRound.h"
#include "Round.h"
#include "RulesSupport.h"
#include "VecnaThu.h"

#include <string_view>

namespace {

// Values the units of an apartment building in a chain: area times unit price gives "RC", wear
// reduces it to "VHB", and completion reduces that to "VHS". Each step is rounded and stored, and
// the next one reads the stored figure, so the order of the writes matters. RecomputeUnit redoes
// the chain for one unit from the edited figure downwards, while SpreadOverUnits fills it for the
// units with an area from one building price. UnitCostsFollowAreas compares areas with those kept
// from the last valuation and goes back through RecomputeUnit. It takes part in the method's
// computation once InstallUnitCostValues has registered it.
double R0(double x)
{
    return RoundHalfUp(x);
}

double R2(double x)
{
    return RoundToHundredths(x);
}

// The area "RC" was last worked out from, kept beside the current area so that
// UnitCostsFollowAreas can tell when the two differ.
constexpr const char *kAreaBasis = "Plocha RC";

const char *AreaItem(bool garage)
{
    return garage ? "Plocha" : "Upravena plocha";
}

double Completion(TQXDataObject &unit, bool completionShown)
{
    // Where completion is not shown, a stored "Rozestavenost" is ignored and 100 makes "VHS" equal
    // "VHB".
    return completionShown ? R2(unit.GetDouble("Rozestavenost")) : 100.0;
}

// Wear, VHB, completion and VHS of a unit whose "RC" is set.
void Finish(TQXDataObject &unit, double wear, double completion)
{
    unit.SetDouble("Opotrebeni", wear);
    // "RC" 3000000 with wear 20 gives "VHB" 2400000, and completion 50 then gives "VHS" 1200000.
    unit.SetDouble("VHB", R0((100.0 - wear) * unit.GetDouble("RC") * 0.01));
    unit.SetDouble("Rozestavenost", completion);
    unit.SetDouble("VHS", R0(completion * unit.GetDouble("VHB") * 0.01));
}

template <class F> void ForEach(TQXDataObject &overview, const char *list, F &&f)
{
    TQXList *units = overview.GetList(list);
    // A list the overview lacks counts as empty, and null elements are passed over, so f gets a
    // valid reference.
    for (uint16_t i = 0; units && i < units->GetSize(); ++i)
        if (TQXDataObject *unit = ListElement(units, i))
            f(*unit);
}

}  // namespace

void RecomputeUnit(TQXDataObject &unit, TUnitEdit edit, bool garage, bool completionShown)
{
    const double c = Completion(unit, completionShown);
    switch (edit) {
    case TUnitEdit::UnitPrice: {
        const double area = unit.GetDouble(AreaItem(garage));
        // Storing the basis together with "RC" keeps the next UnitCostsFollowAreas from valuing
        // the unit again.
        unit.SetDouble(kAreaBasis, area);
        unit.SetDouble("RC", R0(R2(area) * R0(unit.GetDouble("JRC"))));
        unit.SetDouble("VHB", R0((100.0 - R2(unit.GetDouble("Opotrebeni"))) * unit.GetDouble("RC") * 0.01));
        unit.SetDouble("VHS", R0(unit.GetDouble("VHB") * c * 0.01));
        break;
    }
    case TUnitEdit::Wear:
        // Starts from the stored "RC" and leaves it alone, so a cost that is not area times price
        // survives an edit of the wear.
        unit.SetDouble("VHB", R0(unit.GetDouble("RC") * (100.0 - R2(unit.GetDouble("Opotrebeni"))) * 0.01));
        unit.SetDouble("VHS", R0(unit.GetDouble("VHB") * c * 0.01));
        break;
    case TUnitEdit::Completion:
        unit.SetDouble("VHS", R0(unit.GetDouble("VHB") * R2(unit.GetDouble("Rozestavenost")) * 0.01));
        break;
    }
}

double UnitAreaTotal(TQXDataObject &overview)
{
    double total = 0;
    for (const char *list : {"Byty", "Nebyty"})
        ForEach(overview, list, [&](TQXDataObject &unit) {
            if (const double a = unit.GetDouble("Upravena plocha"); HasValue(a))
                total += a;
        });
    const double k = overview.GetDouble("Koef garaz");
    ForEach(overview, "Garaze", [&](TQXDataObject &unit) {
        // The coefficient scales the garage area before it is added: flats of 100 and 50 with a
        // garage of 20 at 0.5 make 160.
        if (const double a = R2(k * unit.GetDouble("Plocha")); HasValue(a))
            total += a;
    });
    return total;
}

double SpreadOverUnits(TQXDataObject &overview, TQXDataObject &method, const TUnitSpread &spread)
{
    const double area = UnitAreaTotal(overview);
    const double wear = R2(method.GetDouble("Opotrebeni.Opotrebeni"));
    double completion = spread.CompletionShown ? R2(method.GetDouble("Rozestavenost")) : 100.0;
    // A missing or zero completion counts as finished; otherwise "VHS" of the units would drop to
    // 0.
    if (!HasValue(completion) || completion == 0)
        completion = 100.0;
    double price = 0;
    // A nonzero "Typ_vypoctuBD" takes the price as entered. Otherwise the total is divided by the
    // weighted area, 16000000 / 160 = 100000, and a zero area leaves the price at 0 instead of
    // dividing by it.
    if (method.GetDword("Typ_vypoctuBD") != 0)
        price = method.GetDouble("Jedn_cenaM2");
    else if (area > 0)
        price = R0(spread.ReproductionTotal / area);
    for (const char *list : {"Byty", "Nebyty"})
        ForEach(overview, list, [&](TQXDataObject &unit) {
            const double a = unit.GetDouble("Upravena plocha");
            if (!HasValue(a))
                return;
            unit.SetDouble("JRC", price);
            unit.SetDouble(kAreaBasis, a);
            unit.SetDouble("RC", R0(a * price));
            Finish(unit, wear, completion);
        });
    const double k = overview.GetDouble("Koef garaz");
    ForEach(overview, "Garaze", [&](TQXDataObject &unit) {
        const double a = unit.GetDouble("Plocha");
        if (!HasValue(a))
            return;
        unit.SetDouble(kAreaBasis, a);
        // The coefficient goes into the price here, while the basis stays the plain area. "RC"
        // uses the unrounded product: price 25001, coefficient 0.5 and area 20 give 250010,
        // although "JRC" is stored as 12501.
        unit.SetDouble("RC", R0(price * a * k));
        unit.SetDouble("JRC", R0(price * k));
        Finish(unit, wear, completion);
    });
    return price;
}

void UnitCostsFollowAreas(TQXDataObject &overview, bool completionShown)
{
    for (const char *list : {"Byty", "Nebyty", "Garaze"}) {
        // Compares the text, since equal string literals need not share one address.
        const bool garage = list == std::string_view("Garaze");
        ForEach(overview, list, [&](TQXDataObject &unit) {
            const double area = unit.GetDouble(AreaItem(garage));
            const double basis = unit.GetDouble(kAreaBasis);
            // an area taken away keeps the figures until one is typed again
            if (!HasValue(area))
                return;
            // no basis yet: the first valuation after the document is read keeps the figures as
            // stored. A unit the cost page never priced (unit price 0) keeps its figures, typed
            // or taken from elsewhere.
            if (!HasValue(basis) || R2(basis) == R2(area) || !(unit.GetDouble("JRC") > 0)) {
                // Takes over the area without touching "RC". Both areas are compared in
                // hundredths, so 50.001 against 50.004 is no change.
                unit.SetDouble(kAreaBasis, area);
                // a wear given the unit since (the building's, taken from the year of completion)
                if (unit.GetDouble("JRC") > 0 &&
                    unit.GetDouble("VHB") != R0((100.0 - R2(unit.GetDouble("Opotrebeni"))) * unit.GetDouble("RC") * 0.01))
                    RecomputeUnit(unit, TUnitEdit::Wear, garage, completionShown);
                return;
            }
            // Basis 50, area 60 and unit price 30000 give "RC" 1800000 and basis 60, so a second
            // run finds nothing to do.
            RecomputeUnit(unit, TUnitEdit::UnitPrice, garage, completionShown);
        });
    }
}

void InstallUnitCostValues()
{
    SetThuUnitValuesProc(&UnitCostsFollowAreas);
}
