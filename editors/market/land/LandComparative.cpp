/*
 * Defines the records of the land comparative method, builds its variant and computes its value.
 * The computation averages the adjusted unit prices of the comparable plots, prices each parcel
 * from its own unit price and share, and then values the other structures on the land. Results go
 * to four places: back into the method's input, into the result object, into the document and into
 * the quick values. The average informs the user and the quick values but does not price the
 * parcels, and the structure totals are stored without entering the returned land value. The data
 * classes are built on first use and must be registered before the variant is used, which
 * GetPozemkyPMVariant takes care of.
 */
#include "LandComparative.h"

#include "Cp1250.h"
#include "MarketIncome.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichTextStore.h"
#include "QuickValues.h"
#include "Round.h"
#include "RuleRows.h"

#include <limits>

namespace {

// A Dword item holding this has no value; it must be tested before the number is used as a share.
constexpr uint32_t kNoDword = 0xFFFFFFFF;
const double NoValue = std::numeric_limits<double>::quiet_NaN();

TQXDataClass &DCPorovPozemekPM()
{
    // The empty entry at the end closes the item table, so new items go before it.
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("Popis", QX_RICHTEXT), Stored("PC", QX_STRING),
        Stored("Realiz_cena", QX_DOUBLE), Stored("Vymera", QX_DOUBLE), Stored("Realiz_jedn_cena", QX_DOUBLE),
        Stored("KRC", QX_DOUBLE), Stored("KMP", QX_DOUBLE), Stored("KPP", QX_DOUBLE), Stored("KDD", QX_DOUBLE),
        Stored("KMZ", QX_DOUBLE), Stored("KIV", QX_DOUBLE), Stored("KVP", QX_DOUBLE), Stored("KUV", QX_DOUBLE),
        Stored("Kp", QX_DOUBLE), Stored("Uprav_jedn_cena", QX_DOUBLE), Stored("Vaha", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_POROV_POZEMEK_PM", 0, items, 0, &InitPorovPozemekPM);
    return cls;
}

// The FindDataClass calls run once, when the static table is first built. A class registered after
// that would not be picked up here.
TQXDataClass &DCPozemkyPM()
{
    static DataItem items[] = {
        Stored("Popis", QX_RICHTEXT), Stored("Popis srovnatelne", QX_RICHTEXT),
        Stored("Pozemky", QX_LIST, TQXDataClass::FindDataClass("DC_YB_POZEMEK")),
        Temp("Pozemky tmp", QX_LIST, TQXDataClass::FindDataClass("DC_YB_POZEMEK")),
        Stored("IsUJC", QX_BOOL), Stored("PJC", QX_DOUBLE), Stored("UJC", QX_DOUBLE),
        Stored("Plocha celkem", QX_DOUBLE), Stored("Celkova cena", QX_DOUBLE), Stored("Celkova cena B", QX_DOUBLE),
        Stored("IsPorov", QX_BOOL), Stored("Pozemky ruzne KU", QX_BOOL),
        Stored("Ostatni stavby", QX_LIST, TQXDataClass::FindDataClass("DC_VECNA_OSTATNI")),
        Stored("Ostatni stavby BS", QX_LIST, TQXDataClass::FindDataClass("DC_VECNA_OSTATNI")),
        Stored("RCO", QX_DOUBLE), Stored("VHO", QX_DOUBLE), Stored("RCOB", QX_DOUBLE), Stored("VHOB", QX_DOUBLE),
        Stored("Korekce", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC KOREKCE CENY")),
        Stored("Porov_pozemky", QX_LIST, &DCPorovPozemekPM()), {},
    };
    static TQXDataClass cls("DC_POZEMKY_PM", 0, items, 0, &InitPozemkyPM);
    return cls;
}

TQXDataClass &DCPozemkyPMV()
{
    static DataItem items[] = {
        Temp("Vymera", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("Cena_bez_kor", QX_DOUBLE),
        Temp("OCK", QX_DOUBLE), Temp("OC", QX_DOUBLE), Temp("OCKB", QX_DOUBLE), Temp("OCB", QX_DOUBLE),
        Temp("IsFuture", QX_BOOL), Temp("UsedPorovnani", QX_BOOL), Temp("UsedPorovnaniPopis", QX_BOOL), {},
    };
    static TQXDataClass cls("DC_POZEMKY_PM_V", 0, items);
    return cls;
}

// The Section check comes first because an object may have none.
bool InGroup(const TQXObject &object, const char *group)
{
    return object.Section && object.Section->GroupCode == group;
}

bool HasRichText(TQXDataObject &o, const char *item)
{
    TQXRichTextStore *text = o.GetRichText(item);
    return text && !text->IsEmpty();
}

// A share read from two Dwords: 1/1 when either has no value, a denominator 0 counting 1.
void ReadShare(TQXDataObject &o, uint32_t &t, uint32_t &u)
{
    t = o.GetDword("SPodil 1");
    u = o.GetDword("SPodil 2");
    if (t == kNoDword || u == kNoDword)
        t = u = 1;
    if (u == 0)
        u = 1;
}

// Totals over the structure rows: rco and vho for the current state, rcob and vhob for the future
// one.
struct TStructureSums {
    double rco = 0, vho = 0, rcob = 0, vhob = 0;
};

// A row with a missing quantity, price or wear is left out, so one incomplete row does not take
// the value from the whole total.
void AddIfValue(double &sum, double v)
{
    if (HasValue(v))
        sum += v;
}

// The completion share of a structure of a building being built or rebuilt.
void ReduceByCompletion(double &rc, double &vh, double completion)
{
    if (HasValue(rc))
        rc = RoundToCents(rc * completion * 0.01);
    if (HasValue(vh))
        vh = RoundToCents(vh * completion * 0.01);
}

// A quantity of 10 at 2000 gives 20000, and wear of 25 leaves 15000. In state 1 with completion
// 40, those two enter the future totals while RC becomes 8000 and VH 6000.
void ValueCurrentStructures(TQXList *rows, uint32_t state, TStructureSums &s)
{
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (!row)
            continue;
        double rc = RoundToHundredths(row->GetDouble("Mnozstvi") * row->GetDouble("JC"));
        row->SetDouble("RCB", rc);
        double vh = (100 - row->GetDouble("Opotrebeni")) * 0.01 * rc;
        row->SetDouble("VHB", vh);
        // This must run before the completion reduces rc and vh, since the future state counts the
        // structure as finished. In state 2 the future totals come from the separate list that
        // ValueFutureStructures handles.
        if (state != 2) {
            AddIfValue(s.rcob, rc);
            AddIfValue(s.vhob, vh);
        }
        if (state == 1 || state == 2)
            ReduceByCompletion(rc, vh, row->GetDouble("Rozestavenost"));
        AddIfValue(s.rco, rc);
        AddIfValue(s.vho, vh);
        row->SetDouble("RC", rc);
        row->SetDouble("VH", vh);
    }
}

// Here the completion is applied before summing, unlike the future figures of
// ValueCurrentStructures, because these rows carry their own completion for the future state.
void ValueFutureStructures(TQXList *rows, TStructureSums &s)
{
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (!row)
            continue;
        double rcb = RoundToHundredths(row->GetDouble("Mnozstvi") * row->GetDouble("JC"));
        double vhb = (100 - row->GetDouble("Opotrebeni")) * 0.01 * rcb;
        ReduceByCompletion(rcb, vhb, row->GetDouble("Rozestavenost"));
        AddIfValue(s.rcob, rcb);
        AddIfValue(s.vhob, vhb);
        row->SetDouble("RCB", rcb);
        row->SetDouble("VHB", vhb);
    }
}

}  // namespace

void InitPorovPozemekPM(TQXDataObject *o)
{
    o->SetString("Nazev", "");
    for (const char *item : {"Realiz_cena", "Vymera", "Realiz_jedn_cena", "Uprav_jedn_cena"})
        o->SetDouble(item, 0.0);
    // A coefficient of 1 is neutral both as factor and as divisor, so a new plot starts with no
    // adjustment.
    for (const char *item : {"KRC", "KMP", "KPP", "KDD", "KMZ", "KIV", "KVP", "KUV", "Kp", "Vaha"})
        o->SetDouble(item, 1.0);
}

void InitPozemkyPM(TQXDataObject *o)
{
    // No value, unlike 0, shows that no unit price has been worked out yet.
    o->SetDouble("PJC", NoValue);
    o->SetDouble("UJC", NoValue);
    o->CreateDataObject("Korekce");
}

// The braces call all three class functions before the loop starts, so each class is fully built
// before the first one is registered.
void RegisterPozemkyPMClasses()
{
    for (TQXDataClass *cls : {&DCPorovPozemekPM(), &DCPozemkyPM(), &DCPozemkyPMV()})
        TQXDataClass::RegisterDataClass(cls);
}

// The static lives inside the function, so it exists whenever another library sets it, whatever
// the order of start-up.
TQXSeam<TQXComponent *(*)(TQXMethod *, TQXComponent *)> &LandComparativeFrameCreator()
{
    static TQXSeam<TQXComponent *(*)(TQXMethod *, TQXComponent *)> creator;
    return creator;
}

TQXComponent *CreatePozemkyPMFrame(TQXMethod *method, TQXComponent *owner)
{
    const auto create = *LandComparativeFrameCreator();
    return create ? create(method, owner) : nullptr;
}

TQXMVariant *GetPozemkyPMVariant()
{
    // The lambda runs once, so the classes are registered a single time and later calls return the
    // same pointer.
    static TQXMVariant *variant = [] {
        RegisterPozemkyPMClasses();
        // Not owned by the registry: kept for the process.
        return new TQXMVariant("Pozemky PM", kLandComparativeKind, 205, "BQ Pozemek",
                               "Tržní ocenění pozemků porovnávací metodou"_cz, "BQ Pozemek", 0, &DCPozemkyPM(),
                               &DCPozemkyPMV(), &CheckPozemkyPM, &CreatePozemkyPMFrame,
                               &ComputePozemkyPM, false, nullptr);
    }();
    return variant;
}

TQXMMethod *GetPozemkyPMMethod()
{
    static TQXMMethod *method = [] {
        auto *m = new TQXMMethod("Pozemky PM", 0, "Tržní ocenění pozemků porovnávací metodu"_cz);
        m->Variants.push_back(GetPozemkyPMVariant());
        return m;
    }();
    return method;
}

int CheckPozemkyPM(TQXMethod *, TQXConsistList &)
{
    return 0;
}

// Walks objects, their methods and the parcel rows, and stops at the first match.
// FillParcelChoices relies on it to avoid offering a parcel that is already valued.
bool IsParcelInLandMethod(TQXReview *review, uint32_t index)
{
    if (!review)
        return false;
    // The same false must go to GetObjectCount and GetObject, so that the count and the index
    // refer to the same set of objects.
    for (uint16_t i = 0; i < review->GetObjectCount(false); ++i) {
        TQXObject *object = review->GetObject(i, false);
        if (!object || !InGroup(*object, "SG_POZEMKY"))
            continue;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            TQXMethod *method = object->GetMethod(m);
            if (!method || !method->Variant || method->Variant->Kind != kLandComparativeKind)
                continue;
            TQXList *parcels = method->Data.GetList("Pozemky");
            for (uint16_t p = 0; p < RowCount(parcels); ++p)
                if (TQXDataObject *parcel = RowAt(parcels, p); parcel && parcel->GetDword("Index") == index)
                    return true;
        }
    }
    return false;
}

// Without a method it returns 0 and leaves the quick values untouched. The result object, the
// review and its document may each be missing; their parts are then skipped.
double ComputePozemkyPM(TQXMethod *method, TQuickValues &quick, TQXDataObject *res)
{
    if (!method)
        return 0;
    TQXDataObject &in = method->Data;
    TQXReview *review = method->Review;
    TQXDataObject *doc = review ? &review->Data : nullptr;
    const uint32_t group = GetPropertyTypeGroup(doc ? doc->GetWord("Typ nemovitosti") : 0);
    // Without a document the state is 0, so the structures are taken at full price with no
    // completion applied.
    const uint32_t state = doc ? doc->GetDword("Typ stavby") : 0;

    // Every plot counts equally, its adjusted price rounded before the mean; a plot without one
    // leaves the mean without value, so the gap shows instead of a lower price.
    TQXList *plots = in.GetList("Porov_pozemky");
    const uint16_t n = RowCount(plots);
    double sum = 0;
    bool described = false;
    for (uint16_t i = 0; i < n; ++i)
        if (TQXDataObject *plot = RowAt(plots, i)) {
            sum += RoundToHundredths(plot->GetDouble("Uprav_jedn_cena"));
            described = described || HasRichText(*plot, "Popis");
        }
    const double avg = n > 0 ? RoundToHundredths(sum / n) : 0.0;
    in.SetDouble("PJC", avg);
    // A unit price the user has fixed through IsUJC survives recalculation; otherwise it follows
    // the mean.
    if (!in.GetBool("IsUJC"))
        in.SetDouble("UJC", avg);

    double area = 0, cena = 0, cenaB = 0;
    // the parcels' prices before their shares: their unit price by area when no comparable gives one
    double priced = 0;
    TQXList *parcels = in.GetList("Pozemky");
    // A flats document shares the land as the building does, unless the parcel has its own share.
    const bool flats = group == PTG_UNITS;
    TQXMethod *cost = flats ? FindBQCostMethod(review, false) : nullptr;
    for (uint16_t i = 0; i < RowCount(parcels); ++i) {
        TQXDataObject *p = RowAt(parcels, i);
        if (!p)
            continue;
        // a parcel without an area has no price, and neither have the totals
        const double a = p->GetDouble("Rozloha");
        const double unit = p->GetDouble("Jednotková cena"_cz);
        // A parcel without a unit price costs 0 but still adds its area to the total.
        const double c = HasValue(unit) ? unit * a : 0.0;
        if (HasValue(a))
            priced += c;
        if (flats) {
            // For flats the future unit price is the current one, and it has to be set before it
            // is read below for "Cena B".
            p->SetDouble("Jednotková cena B"_cz, unit);
            // Without a cost valuation the parcel keeps its own share rather than ending the pass.
            if (!p->GetBool("SPodil") && cost) {
                uint32_t t = cost->Data.GetDword("SPodil 1"), u = cost->Data.GetDword("SPodil 2");
                if (t == kNoDword || u == kNoDword)
                    t = u = 1;
                p->SetDword("SPodil 1", t);
                // A denominator of 0 is stored as it is; ReadShare counts it as 1 just below.
                p->SetDword("SPodil 2", u);
            }
        }
        uint32_t t = 1, u = 1;
        ReadShare(*p, t, u);
        // At 1500 per m², 400 m² and a share of 1/3 the price is 600000 / 3 = 200000. Rounding
        // each parcel before adding keeps the total equal to the sum of the prices stored per row.
        const double price = RoundHalfUp(t * c / u);
        p->SetDouble("Cena", price);
        cena += price;
        double b = 0;
        // A parcel without a future unit price adds 0 to the future total.
        if (const double unitB = p->GetDouble("Jednotková cena B"_cz); HasValue(unitB)) {
            b = RoundHalfUp(t * (unitB * a) / u);
            p->SetDouble("Cena B", b);
        }
        cenaB += b;
        area += a;
    }

    in.SetDouble("Plocha celkem", area);
    in.SetDouble("Celkova cena", cena);
    in.SetDouble("Celkova cena B", cenaB);
    if (res) {
        res->SetDouble("Vymera", area);
        res->SetDouble("OCK", cena);
        res->SetDouble("OCKB", cenaB);
        res->SetBool("IsFuture", state == 1 || state == 2);
        res->SetDouble("Cena_bez_kor", cena);
        // One flag or the other is set, depending on whether at least one plot has a description
        // text.
        if (n > 0)
            res->SetBool(described ? "UsedPorovnaniPopis" : "UsedPorovnani", true);
    }
    if (doc)
        doc->SetDouble("Plocha pozemku", area);

    TStructureSums s;
    ValueCurrentStructures(in.GetList("Ostatni stavby"), state, s);
    // In the other states ValueCurrentStructures has already filled the future totals.
    if (state == 2)
        ValueFutureStructures(in.GetList("Ostatni stavby BS"), s);
    in.SetDouble("RCO", s.rco);
    in.SetDouble("VHO", s.vho);
    in.SetDouble("RCOB", s.rcob);
    in.SetDouble("VHOB", s.vhob);

    const double value = RoundToCents(cena);
    if (res) {
        // No correction is applied here, so OC and OCB repeat OCK and OCKB.
        res->SetDouble("OC", cena);
        res->SetDouble("OCB", cenaB);
        res->SetDouble("Cena", value);
    }
    if (doc)
        doc->SetDouble("Cena pozemku", value);

    // The land value, its area and its unit price: the comparables' mean, or without comparables
    // the parcels' own by area (a 0 beside the land's price would say the land is worth nothing);
    // no income panels.
    quick.Requested = QV_CC | QV_JC | QV_PLOCHA;
    quick.CC = value;
    quick.CenaBezOpotrebeni = value;
    quick.Plocha = area;
    // The fallback leaves the ownership shares out: 400 m² at 1500 and 100 m² at 500 give 650000 /
    // 500 = 1300, whatever part of them is owned.
    quick.JC = n > 0 ? avg : area > 0 ? RoundToHundredths(priced / area) : NoValue;
    return value;
}
