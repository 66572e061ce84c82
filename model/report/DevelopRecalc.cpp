/*
 * Rebuilds the summary rows of a development from its houses, house types and plots, and writes
 * the totals beside them. For each house the rebuild looks up the methods of its type, takes the
 * coefficients from the old row, prices the house's plots and adds the results up. Plots without a
 * house then get rows of their own. The house pass has to come first, because the second pass sums
 * prices which the first one stored on the plots. New rows gather in a separate list and reach the
 * document only at the end.
 */
#include "DevelopRecalc.h"

#include "DevelopOverview.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "ReportInternal.h"
#include "Round.h"

#include <cmath>
#include <memory>

using namespace reportdata;

namespace {

// Gives null when the item is not a data object.
TQXDataObject *At(TQXList *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(list->GetItem(i));
}

// NaN when the method is missing; otherwise the item of its input or result.
double ValueOf(TQXMethod *m, bool result, const char *item)
{
    return m ? DoubleItem(result ? &m->Result : &m->Data, item, NAN) : NAN;
}

}  // namespace

// Types and objects are linked by order alone: the type's place in Develop.TypyRD picks the object
// with the same place within the group. If the type stands third, position is 2 and the third
// object of the group is taken, whatever other groups lie between. Reordering one list without the
// other changes which method a house gets.
TQXMethod *GetDevelopTypeMethod(TQXDataObject *document, const char *bundle, const char *group, uint32_t type)
{
    TQXList *types = ListItem(document, "Develop.TypyRD");
    int position = -1;
    for (uint16_t i = 0; types && i < types->GetSize() && position < 0; ++i)
        if (UnsignedItem(At(types, i), "Index", 0xFFFFFFFF) == type)
            position = i;
    TQXList *objects = ListItem(document, bundle);
    if (position < 0 || objects == nullptr)
        return nullptr;
    int seen = 0;
    for (uint16_t i = 0; i < objects->GetSize(); ++i) {
        auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i));
        if (o == nullptr || o->Section == nullptr || o->Section->GroupCode != group)
            continue;
        // Objects of other groups don't advance seen, but an unused object of this group does, so
        // the types after it still meet their own objects.
        if (seen++ != position)
            continue;
        if (!BoolItem(&o->Data, "Is used"))
            return nullptr;
        return o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
    }
    return nullptr;
}

// Unlike the lookup by type, this one ignores "Is used". The first object of the group settles the
// answer: if it has no method the result is null, even when a later object has one.
TQXMethod *GetDevelopSectionMethod(TQXDataObject *document, const char *bundle, const char *group)
{
    TQXList *objects = ListItem(document, bundle);
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i));
        if (o && o->Section && o->Section->GroupCode == group)
            return o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
    }
    return nullptr;
}

// The first match wins. With no match the new row keeps the coefficients it was created with.
void CopyDevelopCoefficients(TQXDataObject *row, TQXList *rows, uint32_t index, const char *item)
{
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i) {
        TQXDataObject *old = At(rows, i);
        if (old && UnsignedItem(old, item, 0xFFFFFFFF) == index) {
            for (const char *k : {"Koeficient Stavba", "Koeficient Pozemek", "Koeficient"})
                row->SetDouble(k, old->GetDouble(k));
            return;
        }
    }
}

int64_t SumDevelopHousePlots(TQXList *plots, uint32_t house, const TQXString &name, TQXString &text, double &area,
                             double unitPrice, double coefficient)
{
    text.Clear();
    area = 0;
    // Wider than the 32-bit indexes, so -1 can't collide with a plot's "Index".
    int64_t first = -1;
    for (uint16_t i = 0; plots && i < plots->GetSize(); ++i) {
        TQXDataObject *g = At(plots, i);
        if (g == nullptr || g->GetDword("Ref Stavba") != house)
            continue;
        g->SetString("Stavba", name);
        if (first < 0)
            first = g->GetDword("Index");
        area += g->GetDouble("Vymera");
        if (!text.IsEmpty())
            text += ", ";
        text += g->GetString("PC");
        // Rounded before the coefficient is applied, so "OC Pozemek" is the coefficient times the
        // rounded price and may itself have a fraction.
        const double price = RoundHalfUp(g->GetDouble("Vymera") * unitPrice);
        g->SetDouble("Cena pozemku", price);
        g->SetDouble("Koeficient Pozemek", coefficient);
        g->SetDouble("OC Pozemek", price * coefficient);
    }
    return first;
}

void RecalcDevelopOverview(TQXDataObject *d)
{
    TQXDataObject *dev = DataObjectItem(d, "Develop");
    if (dev == nullptr)
        return;
    TQXList *rows = dev->GetList("Souhrn");
    // The old rows keep the user's coefficients for the rebuilt ones.
    TQXList old(*rows);
    TQXList fresh;
    double stavbySS = 0, stavbyBS = 0, pozemky = 0, ocs = 0, ocsNet = 0, ocb = 0, ocbNet = 0;
    double vehc = 0, vhsc = 0, pohc = 0, vyhc = 0, ocsSS = 0, ocsBS = 0;
    TQXList *types = dev->GetList("TypyRD");
    TQXList *houses = dev->GetList("Domy");
    TQXList *plots = dev->GetList("Pozemky");
    TQXMethod *land = GetDevelopSectionMethod(d, "Objects", "SG_POZEMKY");
    // Without a land method the unit price is 0, and the land prices come out as 0.
    const double u = land ? DoubleItem(&land->Data, "UJC", 0) : 0;
    for (uint16_t h = 0; h < houses->GetSize(); ++h) {
        TQXDataObject *house = At(houses, h);
        auto *r = TQXDataClassObject::CreateDCO(GetDevelopSummaryClass());
        // Owns the row until release() hands it to the list at the end of the loop.
        std::unique_ptr<TQXDataObject> row(r);
        const uint32_t index = house->GetDword("Index");
        CopyDevelopCoefficients(r, &old, index, "Index Stavba");
        // Stays 14 when the house's type isn't in the list; "SazbaDPH" of the row is then left as
        // created.
        double v = 14;
        const uint32_t type = house->GetDword("Ref TypRD");
        for (uint16_t t = 0; t < types->GetSize(); ++t) {
            TQXDataObject *ty = At(types, t);
            if (ty->GetDword("Index") != type)
                continue;
            house->SetString("TypRD txt", ty->GetString("Nazev"));
            r->SetString("TypRD txt", ty->GetString("Nazev"));
            v = ty->GetDouble("SazbaDPH");
            r->SetDouble("SazbaDPH", v);
            break;
        }
        r->SetDword("Index Stavba", index);
        r->SetString("Nazev", house->GetString("Nazev"));
        r->SetDouble("Rozestavenost", house->GetDouble("Rozestavenost"));
        r->SetDouble("VEH", ValueOf(GetDevelopTypeMethod(d, "Objects", "SG_OBJEKTY", type), true, "BQ_VHS"));
        TQXMethod *comparison = GetDevelopTypeMethod(d, "Objects", "SG_POROVNANI", type);
        // Without a comparison method the building counts as 0 in the sums, while "POH" becomes
        // NaN, which keeps a missing value apart from a zero one.
        const double e = comparison ? ValueOf(comparison, false, "Porovnavaci hodnota") : 0;
        r->SetDouble("POH", comparison ? e : NAN);
        r->SetDouble("VYH", ValueOf(GetDevelopTypeMethod(d, "Objects", "SG_VYNOSY", type), false, "Cena"));
        const double b = r->GetDouble("Koeficient Stavba") * e;
        // With e = 4000000, a Koeficient Stavba of 0.9 and a Rozestavenost of 60, b is 3600000 and
        // s is 2400000; the coefficient has no part in s.
        const double s = r->GetDouble("Rozestavenost") * e * 0.01;
        r->SetDouble("OC Stavba BS", b);
        r->SetDouble("OC Stavba SS", s);
        stavbyBS += b;
        stavbySS += s;
        // NaN carries through these sums, so a total is a number only when each house has that
        // value.
        vehc += r->GetDouble("VEH");
        vhsc += r->GetDouble("Rozestavenost") * r->GetDouble("VEH") * 0.01;
        pohc += r->GetDouble("POH");
        vyhc += r->GetDouble("VYH");
        ocsBS += b;
        ocsSS += s;
        TQXString text;
        double area = 0;
        const int64_t firstPlot =
            SumDevelopHousePlots(plots, index, house->GetString("Nazev"), text, area, u, r->GetDouble("Koeficient Pozemek"));
        // A house without plots keeps its row but gets no OC, OCB or OCS and adds nothing to those
        // totals; its b and s are already in the building totals.
        if (firstPlot != -1) {
            r->SetDword("Index Pozemek", uint32_t(firstPlot));
            r->SetString("PC", text);
            r->SetDouble("Vymera", area);
            // Priced from the joined area, so this can differ from the sum of the plots'
            // separately rounded prices.
            const double p = RoundHalfUp(area * u);
            r->SetDouble("Cena pozemku", p);
            const double l = p * r->GetDouble("Koeficient Pozemek");
            r->SetDouble("OC Pozemek", l);
            pozemky += l;
            // f takes SazbaDPH out of the building only; land passes unchanged. With v = 14, b =
            // 1140000, l = 300000 and c = 1, f is 1.14, OCB is 1440000 and OCB bez DPH is 1300000.
            const double c = r->GetDouble("Koeficient"), f = (v + 100) * 0.01;
            r->SetDouble("OC", l + b);
            r->SetDouble("OCB", c * (l + b));
            r->SetDouble("OCB bez DPH", c * (l + b / f));
            r->SetDouble("OCS", c * (l + s));
            r->SetDouble("OCS bez DPH", c * (l + s / f));
            ocb += c * (l + b);
            ocbNet += c * (l + b / f);
            ocs += c * (l + s);
            ocsNet += c * (l + s / f);
        }
        fresh.Insert(row.release());
    }
    const std::pair<const char *, double> stored[] = {{"VEHC", vehc}, {"VHSC", vhsc}, {"POHC", pohc},
                                                      {"VYHC", vyhc}, {"OCS SS", ocsSS}, {"OCS BS", ocsBS}};
    for (const auto &[name, value] : stored)
        dev->SetDouble(name, value);
    double vymeraC = 0, pozemkyC = 0, ocpc = 0;
    for (uint16_t i = 0; i < plots->GetSize(); ++i) {
        TQXDataObject *g = At(plots, i);
        if (g->GetDword("Ref Stavba") != 0xFFFFFFFF) {
            ocpc += g->GetDouble("OC Pozemek");
            vymeraC += g->GetDouble("Vymera");
            pozemkyC += g->GetDouble("Cena pozemku");
            continue;
        }
        auto *r = TQXDataClassObject::CreateDCO(GetDevelopSummaryClass());
        fresh.Insert(r);
        r->SetDword("Index Stavba", 0xFFFFFFFF);
        CopyDevelopCoefficients(r, &old, g->GetDword("Index"), "Index Pozemek");
        r->SetString("Nazev", TQXString());
        r->SetDouble("SazbaDPH", 10.0);
        r->SetDouble("Rozestavenost", 100.0);
        // Has to follow the copy above, which may have brought in a Koeficient Stavba; NaN marks
        // the building figures as absent.
        for (const char *none : {"VEH", "POH", "VYH", "Koeficient Stavba", "OC Stavba SS", "OC Stavba BS"})
            r->SetDouble(none, NAN);
        r->SetDword("Index Pozemek", g->GetDword("Index"));
        r->SetString("PC", g->GetString("PC"));
        r->SetDouble("Vymera", g->GetDouble("Vymera"));
        const double p = RoundHalfUp(g->GetDouble("Vymera") * u);
        r->SetDouble("Cena pozemku", p);
        const double l = r->GetDouble("Koeficient Pozemek") * p;
        r->SetDouble("OC Pozemek", l);
        r->SetDouble("OC", l);
        // With no building the four totals are equal. An area of 500 at a unit price of 200 gives
        // p = 100000, a Koeficient Pozemek of 0.9 makes l 90000, and a Koeficient of 1.1 makes m
        // 99000.
        const double m = r->GetDouble("Koeficient") * l;
        for (const char *total : {"OCS", "OCB", "OCS bez DPH", "OCB bez DPH"})
            r->SetDouble(total, m);
        vymeraC += g->GetDouble("Vymera");
        ocpc += m;
        ocs += m;
        ocb += m;
        ocsNet += m;
        ocbNet += m;
    }
    const std::pair<const char *, double> totals[] = {
        {"VymeraC", vymeraC},   {"PozemkyC", pozemkyC}, {"OCPC", ocpc},
        {"Celkem stavby SS", stavbySS}, {"Celkem stavby BS", stavbyBS}, {"Celkem pozemky", pozemky},
        {"Celkem OCS", ocs},    {"Celkem OCS bez DPH", ocsNet}, {"Celkem OCB", ocb}, {"Celkem OCB bez DPH", ocbNet}};
    for (const auto &[name, value] : totals)
        dev->SetDouble(name, value);
    // every recalculation runs this: while the rows stay as many, a sheet showing them keeps them
    if (fresh.GetSize() == rows->GetSize()) {
        for (uint16_t i = 0; i < rows->GetSize(); ++i)
            At(rows, i)->Assign(At(&fresh, i));
    } else {
        // With another count the row objects themselves come over from fresh, so don't rely on row
        // pointers taken before the call.
        rows->ExtractFrom(&fresh, true);
    }
}
