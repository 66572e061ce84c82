/*
 * Describes the land methods to the program and holds the arithmetic their computations share.
 * MakeVariant joins an input class, a result class and a row of kVariants into one variant;
 * GetLandVariant keeps it, so the groups and RegisterAGModules get the same object. Several tables
 * are indexed by the number of the TLandMethod value, and their order has to follow that enum. For
 * a computation, EvaluateAGCoefficients gives the product of the coefficients, SumLandParcels
 * prices the parcels, and FinishLandPrice turns a price into the final "Cena".
 */
#include "Modules.h"

#include "AddOns.h"
#include "AnnexValues.h"
#include "BpejComparison.h"
#include "Bremena.h"
#include "CropsIncome.h"
#include "ForestValue.h"
#include "HrreYield.h"
#include "JtcComparison.h"
#include "OtherLand.h"
#include "Posudek.h"
#include "ProgramOptions.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RuleRows.h"
#include "Rules.h"
#include "RulesSupport.h"

#include <array>
#include <cmath>

namespace
{

// Start of each coefficient's rows in the one list of 17 records, and its row count.
constexpr std::array<uint8_t, kLandCoefficients> kFirstRecord{0, 5, 7, 9, 10, 12, 16};
// Each count has to reach exactly to the next start in kFirstRecord: 10 + 2 = 12, 12 + 4 = 16, and
// the last 16 + 1 = 17 closes the list. A row added to one coefficient therefore moves the starts
// of those after it.
constexpr std::array<uint8_t, kLandCoefficients> kRecordCount{5, 2, 2, 1, 2, 4, 1};
// Defaults of a new JTC or BPEJ comparison and of a comparable parcel; HRRE starts at 1 each.
constexpr std::array<uint8_t, kLandCoefficients> kComparisonDefaults{5, 1, 1, 1, 2, 4, 1};

// The static item tables below call this once, when they are first built, and keep the result. A
// class looked up before its registration would not be picked up later.
TQXDataClass *Find(const char *id)
{
    return TQXDataClass::FindDataClass(id);
}

// Fills the three parallel arrays for every coefficient. The value 1.0 is neutral in the product,
// but it counts only once the choice becomes kLandOwnValue; until then the value comes from the
// table.
void SetCoefficientDefaults(TQXDataObject *o, const std::array<uint8_t, kLandCoefficients> &choices)
{
    for (uint16_t k = 0; k < kLandCoefficients; ++k) {
        o->SetByte("K_Idx", choices[k], k);
        o->SetDouble("K_Dbl", 1.0, k);
        o->SetString("K_Str", "", k);
    }
}

// FinishLandPrice reads both objects, so each input class needs them from its creation on.
void CreateShareAndEasement(TQXDataObject *o)
{
    o->CreateDataObject("VPodil");
    o->CreateDataObject("VBremena");
}

void InitAGSrovnavaciPozemek(TQXDataObject *o)
{
    o->SetString("Nazev", "");
    o->SetString("PC", "");
    o->SetDword("KKU", 0);
    o->SetDword("BPEJ", 0);
    o->SetDouble("CS", 0.0);
    o->SetDouble("Vymera", 0.0);
    SetCoefficientDefaults(o, kComparisonDefaults);
}

// The valued land starts with the same choices as a comparable parcel, so an untouched comparison
// describes both sides by the same table rows.
void InitComparisonData(TQXDataObject *o)
{
    SetCoefficientDefaults(o, kComparisonDefaults);
    CreateShareAndEasement(o);
}

void InitHrreData(TQXDataObject *o)
{
    SetCoefficientDefaults(o, {1, 1, 1, 1, 1, 1, 1});
    CreateShareAndEasement(o);
}

// The three arrays belong together by index: entry k of each describes coefficient k, and all have
// kLandCoefficients entries.
#define CHOICE_ITEMS                                                                                               \
    Stored("K_Idx", QX_ARRAY, QX_BYTE, kLandCoefficients), Stored("K_Dbl", QX_ARRAY, QX_DOUBLE, kLandCoefficients), \
        Stored("K_Str", QX_ARRAY, QX_STRING, kLandCoefficients)
#define COEFFICIENT_RESULTS                                                                                        \
    Temp("K", QX_ARRAY, QX_DOUBLE, kLandCoefficients), Temp("K_popis", QX_ARRAY, QX_STRING, kLandCoefficients)

// The class refers to the item table, so both are static and live as long as the process. The list
// in ComparisonClass points to this same class object.
TQXDataClass &DCSrovnavaciPozemek()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("PC", QX_STRING), Stored("KKU", QX_DWORD), Stored("BPEJ", QX_DWORD),
        Stored("Vymera", QX_DOUBLE), Stored("CS", QX_DOUBLE), CHOICE_ITEMS, Stored("JC", QX_DOUBLE),
        COEFFICIENT_RESULTS, Temp("JCS", QX_DOUBLE), Temp("KA", QX_DOUBLE), Temp("IP", QX_DOUBLE),
        Temp("JCSU", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_AG_SROVNAVACI_POZEMEK", 0, items, 0, &InitAGSrovnavaciPozemek);
    return cls;
}

// The input classes (parcels, the coefficient choices where the method has them, share and
// easement) are made at registration, after the model's classes.
#define PARCELS Stored("Pozemky", QX_LIST, Find("DC_LV_POZEMEK"))
#define SHARE_EASEMENT                                                                                             \
    Stored("VPodil", QX_DATAOBJECT, Find("DC_VLASTNICKY_PODIL")),                                                  \
        Stored("VBremena", QX_DATAOBJECT, Find("DC_VECNA_BREMENA"))

// Both classes are built on the first call, whichever is asked for, because they share the item
// table and differ in their names only.
TQXDataClass &ComparisonClass(bool jtc)
{
    // JTC and BPEJ hold the same items
    static DataItem items[] = {
        Stored("Srov_pozemky", QX_LIST, &DCSrovnavaciPozemek()), PARCELS, CHOICE_ITEMS, SHARE_EASEMENT, {},
    };
    static TQXDataClass index("DC_AG_JTCPOROV_POZEMKY", 0, items, 0, &InitComparisonData);
    static TQXDataClass bpej("DC_AG_BPEJPOROV_POZEMKY", 0, items, 0, &InitComparisonData);
    return jtc ? index : bpej;
}

TQXDataClass &HrreClass(bool grass)
{
    static DataItem items[] = {PARCELS, CHOICE_ITEMS, SHARE_EASEMENT, {}};
    static TQXDataClass arable("DC_AG_HRRE_POZEMKY", 0, items, 0, &InitHrreData);
    static TQXDataClass grassland("DC_AG_TRAVA_HRRE_POZEMKY", 0, items, 0, &InitHrreData);
    return grass ? grassland : arable;
}

// InputOf sends only the four methods without coefficients here, so the default branch stands for
// Les alone.
TQXDataClass &PlainClass(TLandMethod m)
{
    static DataItem items[] = {PARCELS, SHARE_EASEMENT, {}};
    static TQXDataClass vinice("DC_AG_VINICE_VYNOS_POZEMKY", 0, items, 0, &CreateShareAndEasement);
    static TQXDataClass chmelnice("DC_AG_CHMELNICE_POZEMKY", 0, items, 0, &CreateShareAndEasement);
    static TQXDataClass sad("DC_AG_SAD_POZEMKY", 0, items, 0, &CreateShareAndEasement);
    static TQXDataClass les("DC_AG_LES_POZEMKY", 0, items, 0, &CreateShareAndEasement);
    switch (m) {
    case TLandMethod::Vinice: return vinice;
    case TLandMethod::Chmelnice: return chmelnice;
    case TLandMethod::Sad: return sad;
    default: return les;
    }
}

// The array is indexed by the method's number, so its rows must stay in the order of TLandMethod.
// It has eight rows and none for Ostatni; GetLandVariant turns that method aside before it could
// index past the end.
TQXDataClass &ResultClass(TLandMethod m)
{
    static DataItem jtc[] = {
        COEFFICIENT_RESULTS, Temp("Index", QX_DOUBLE), Temp("Suma_vymer", QX_DOUBLE),
        Temp("Suma_zakl_cen", QX_DOUBLE), Temp("Prum_zakl_cena", QX_DOUBLE), Temp("Prum_JCSU", QX_DOUBLE),
        Temp("Prum_JCO", QX_DOUBLE), Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("IsVinice", QX_BOOL),
        Temp("KTrh", QX_DOUBLE), Temp("UCena", QX_DOUBLE), {},
    };
    static DataItem bpej[] = {
        COEFFICIENT_RESULTS, Temp("Index", QX_DOUBLE), Temp("Suma_vymer", QX_DOUBLE),
        Temp("Suma_zakl_cen", QX_DOUBLE), Temp("Prumerna_JCPO", QX_DOUBLE), Temp("JCO", QX_DOUBLE),
        Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("IsVinice", QX_BOOL), Temp("KTrh", QX_DOUBLE),
        Temp("UCena", QX_DOUBLE), {},
    };
    static DataItem hrre[] = {
        COEFFICIENT_RESULTS, Temp("Index", QX_DOUBLE), Temp("Suma_vymer", QX_DOUBLE),
        Temp("Suma_zakl_cen", QX_DOUBLE), Temp("Prum_JCP", QX_DOUBLE), Temp("JCO", QX_DOUBLE),
        Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), {},
    };
    static DataItem plain[] = {Temp("Suma_vymer", QX_DOUBLE), Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), {}};
    static DataItem vinice[] = {
        Temp("Suma_vymer", QX_DOUBLE), Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("KTrh", QX_DOUBLE),
        Temp("UCena", QX_DOUBLE), {},
    };
    // The two HRRE methods share one item table, and so do hop fields, orchards and forests; an
    // item added to a shared table appears in each of them.
    static TQXDataClass classes[] = {
        {"DC_AG_JTCPOROV_POZEMKY_V", 0, jtc},      {"DC_AG_BPEJPOROV_POZEMKY_V", 0, bpej},
        {"DC_AG_HRRE_POZEMKY_V", 0, hrre},         {"DC_AG_TRAVA_HRRE_POZEMKY_V", 0, hrre},
        {"DC_AG_VINICE_VYNOS_POZEMKY_V", 0, vinice}, {"DC_AG_CHMELNICE_POZEMKY_V", 0, plain},
        {"DC_AG_SAD_POZEMKY_V", 0, plain},         {"DC_AG_LES_POZEMKY_V", 0, plain},
    };
    return classes[static_cast<uint8_t>(m)];
}

// The default hands the remaining methods to PlainClass, so a new method with coefficients needs
// its own case here.
TQXDataClass &InputOf(TLandMethod m)
{
    switch (m) {
    case TLandMethod::Jtc: return ComparisonClass(true);
    case TLandMethod::Bpej: return ComparisonClass(false);
    case TLandMethod::Hrre: return HrreClass(false);
    case TLandMethod::TravaHrre: return HrreClass(true);
    default: return PlainClass(m);
    }
}

// What differs between the variants apart from their classes. Id fills three of the constructor's
// arguments in MakeVariant, so a change to it changes all three.
struct TVariantRow {
    const char *Id;
    uint16_t Kind;
    uint16_t Image;
    const char *Title;
    TValidateProc Check;
    TCalculateProc Compute;
};

// Rows are found by position, not by Kind: JTC is row 0 with kind 24 and BPEJ row 1 with kind 23.
// Sorting the table by kind would give those two methods each other's check and computation.
const TVariantRow kVariants[] = {
    {"AG jtcporov", 24, 209, "Tržní ocenění pozemků indexovou porovnávací metodou JTC"_cz, &CheckAGJtcPorov,
     &ComputeAGJtcPorov},
    {"AG bpejporov", 23, 209, "Tržní ocenění pozemků porovnáním průměrných BPEJ a realizovaných cen"_cz,
     &CheckAGBpejPorov, &ComputeAGBpejPorov},
    {"AG hrre", 25, 209, "Tržní ocenění pozemků výnosovou metodou HRRE"_cz, &CheckAGHrre, &ComputeAGHrre},
    {"AG trava hrre", 26, 210, "Tržní ocenění trvalého travního porostu výnosovou metodou HRRE"_cz,
     &CheckAGTravaHrre, &ComputeAGTravaHrre},
    {"AG vinice vynos", 27, 211, "Tržní ocenění vinic výnosovou metodou"_cz, &CheckAGViniceVynos,
     &ComputeAGViniceVynos},
    {"AG chmelnice", 28, 212, "Tržní ocenění chmelnic výnosovou metodou"_cz, &CheckAGChmelnice,
     &ComputeAGChmelnice},
    {"AG sad", 29, 213, "Tržní ocenění sadů výnosovou metodou"_cz, &CheckAGSad, &ComputeAGSad},
    {"AG les", 30, 214, "Tržní ocenění lesů"_cz, &CheckAGLes, &ComputeAGLes},
};

// Runs once per method, from GetLandVariant. The classes are built and registered before the
// variant that takes their addresses, and the class of the comparable parcels before the JTC class
// whose list holds them.
TQXMVariant *MakeVariant(TLandMethod m)
{
    RegisterRules();
    if (m == TLandMethod::Jtc)
        TQXDataClass::RegisterDataClass(&DCSrovnavaciPozemek());
    TQXDataClass &input = InputOf(m), &result = ResultClass(m);
    TQXDataClass::RegisterDataClass(&input);
    TQXDataClass::RegisterDataClass(&result);
    const TVariantRow &row = kVariants[static_cast<uint8_t>(m)];
    // kept for the process; the editors set CreateFrame
    return new TQXMVariant(row.Id, row.Kind, row.Image, row.Id, row.Title, row.Id, 0, &input, &result, row.Check,
                           nullptr, row.Compute, false, nullptr);
}

// The group receives pointers to the shared variants, not copies, so a setting changed on a
// variant is seen through every group that lists it.
TQXMMethod *MakeMethod(const char *name, const char *description, std::initializer_list<TLandMethod> variants)
{
    auto *method = new TQXMMethod(name, 0, description);
    // The order of the list passed in becomes the order of the variants in the group.
    for (TLandMethod m : variants)
        method->Variants.push_back(GetLandVariant(m));
    return method;
}

} // namespace

// Reports through the list only: the result is 0 with or without an error, so a caller has to look
// at the list to learn whether the check passed.
int CheckLandParcels(TQXMethod *method, TQXConsistList &list)
{
    if (RowCount(method->Data.GetList("Pozemky")) == 0)
        list.AddError("Musí být zadán alespoň jeden pozemek."_cz, "Pozemky");
    return 0;
}

TQXMVariant *GetLandVariant(TLandMethod method)
{
    // Has to come before the table access, since neither kVariants nor ResultClass has a row for
    // this method. Its slot in the array below stays null.
    if (method == TLandMethod::Ostatni)
        return GetAGOstatniVariant();
    static std::array<TQXMVariant *, kLandMethodCount> variants{};
    // A reference to the slot, so the assignment below also stores the variant for later calls.
    TQXMVariant *&v = variants[static_cast<uint8_t>(method)];
    if (v == nullptr)
        v = MakeVariant(method);
    return v;
}

// Runs through all nine methods, Ostatni included. A method already made is just returned by
// GetLandVariant, so nothing is built twice.
void RegisterAGModules()
{
    for (uint8_t m = 0; m < kLandMethodCount; ++m)
        GetLandVariant(static_cast<TLandMethod>(m));
}

// The one group here with two variants, JTC ahead of BPEJ.
TQXMMethod *GetAGPorovMethod()
{
    static TQXMMethod *m =
        MakeMethod("AG porov", "Tržní ocenění pozemků porovnáním průměrných BPEJ a realizovaných cen"_cz,
                   {TLandMethod::Jtc, TLandMethod::Bpej});
    return m;
}
// This group and those after it hold a single variant and carry the same name and title as that
// variant, so a renamed variant needs its group renamed too.
TQXMMethod *GetAGHrreMethod()
{
    static TQXMMethod *m = MakeMethod("AG hrre", "Tržní ocenění pozemků výnosovou metodou HRRE"_cz, {TLandMethod::Hrre});
    return m;
}
TQXMMethod *GetAGTravaHrreMethod()
{
    static TQXMMethod *m = MakeMethod(
        "AG trava hrre", "Tržní ocenění trvalého travního porostu výnosovou metodou HRRE"_cz, {TLandMethod::TravaHrre});
    return m;
}
TQXMMethod *GetAGViniceVynosMethod()
{
    static TQXMMethod *m =
        MakeMethod("AG vinice vynos", "Tržní ocenění vinic výnosovou metodou"_cz, {TLandMethod::Vinice});
    return m;
}
TQXMMethod *GetAGChmelniceMethod()
{
    static TQXMMethod *m =
        MakeMethod("AG chmelnice", "Tržní ocenění chmelnic výnosovou metodou"_cz, {TLandMethod::Chmelnice});
    return m;
}
TQXMMethod *GetAGSadMethod()
{
    static TQXMMethod *m = MakeMethod("AG sad", "Tržní ocenění sadů výnosovou metodou"_cz, {TLandMethod::Sad});
    return m;
}
TQXMMethod *GetAGLesMethod()
{
    static TQXMMethod *m = MakeMethod("AG les", "Tržní ocenění lesů"_cz, {TLandMethod::Les});
    return m;
}

// Neither check ends the other, so a method without parcels and without comparable parcels gets
// both errors at once.
int CheckAGJtcPorov(TQXMethod *method, TQXConsistList &list)
{
    CheckLandParcels(method, list);
    if (RowCount(method->Data.GetList("Srov_pozemky")) == 0)
        list.AddError("Musí být zadán alespoň jeden srovnávací pozemek."_cz, "Srov_pozemky");
    return 0;
}

// Unlike the JTC check it asks for no comparable parcels. What it adds is the reason for a raised
// market correction and the question whether the district is known.
int CheckAGBpejPorov(TQXMethod *method, TQXConsistList &list)
{
    CheckLandParcels(method, list);
    constexpr uint16_t H = kLandCoefficients - 1;
    TQXDataObject &d = method->Data;
    // Only an own value strictly above 1 needs a reason: 1.00 passes without one, 1.05 does not. A
    // value that is not a number fails the comparison and raises no error here; the evaluation
    // later counts it as 0.
    if (d.GetByte("K_Idx", H) == kLandOwnValue && d.GetDouble("K_Dbl", H) > 1.0 && d.GetString("K_Str", H).IsEmpty())
        list.AddError("Pokud je hodnota Korekce tržních vlivů větší než 1.00, musí být tato hodnota zdůvodněna "
                      "v políčku \"vlastní:\"."_cz,
                      "Pozemky");
    // A warning, not an error, unlike the two findings above.
    if (!IsBpejComparisonLocated(method))
        list.AddWarning("Okres pozemku nelze určit: na listu vlastnictví není zvoleno katastrální území. "
                        "Porovnání průměrných cen BPEJ a realizovaných cen proto nemá hodnotu."_cz,
                        "Pozemky");
    return 0;
}

// These methods need nothing beyond a parcel. Each still has its own function, which gives its row
// in kVariants a separate place for further rules.
int CheckAGHrre(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }
int CheckAGTravaHrre(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }
int CheckAGViniceVynos(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }
int CheckAGChmelnice(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }
int CheckAGSad(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }
int CheckAGLes(TQXMethod *method, TQXConsistList &list) { return CheckLandParcels(method, list); }

// The 0 for a k out of range does more than report: it makes the range tests below refuse every
// choice, so kFirstRecord is not read past its end.
uint8_t LandCoefficientRows(uint16_t k)
{
    return k < kLandCoefficients ? kRecordCount[k] : 0;
}

// Choices count from 1 and records from 0, hence the - 1: choice 4 of the sixth coefficient (k =
// 5) is record 12 + 4 - 1 = 15. Both columns use the same record number and differ only in the
// table they read.
double LandCoefficientValue(uint16_t k, uint8_t choice, TCoefficientColumn column)
{
    // Choice 0 and kLandOwnValue end here as well, so an own value has to be handled before this
    // is called.
    if (choice < 1 || choice > LandCoefficientRows(k))
        return NAN;
    return GetLandMethodValue(column == TCoefficientColumn::General ? "AG koef obecny" : "AG koef srovnavaci",
                              kFirstRecord[k] + choice - 1);
}

// Uses the same record number as the value, so the text table must keep its rows in the same order
// as the value tables.
const char *LandCoefficientText(uint16_t k, uint8_t choice)
{
    if (choice < 1 || choice > LandCoefficientRows(k))
        return nullptr;
    return GetAnnexText(16, "AG koeficienty", kFirstRecord[k] + choice - 1);
}

// Works the coefficients out in order, B at index 0 to H at index 6. With 0.9 and 1.1 among them
// and the rest 1.0 the product is 0.99; a single coefficient without a value makes it 0.
double EvaluateAGCoefficients(TQXDataObject &choices, TQXDataObject &target, TCoefficientColumn column)
{
    double product = 1.0;
    for (uint16_t k = 0; k < kLandCoefficients; ++k) {
        const uint8_t choice = choices.GetByte("K_Idx", k);
        double value;
        TQXString text;
        // For an own value the column plays no part: the typed number is used for valued and
        // comparable land alike.
        if (choice == kLandOwnValue) {
            value = choices.GetDouble("K_Dbl", k);
            text = choices.GetString("K_Str", k);
        } else {
            value = LandCoefficientValue(k, choice, column);
            const char *t = LandCoefficientText(k, choice);
            text = t ? t : "";
        }
        // a choice the table has no row for, or an own value left empty, counts as 0
        value = NumberOr0(value);
        target.SetDouble("K", value, k);
        target.SetString("K_popis", text, k);
        product *= value;
    }
    return product;
}

TQXSeam<void (*)(TQXDataObject *, TQXReview *)> &LandPartTextHook()
{
    static TQXSeam<void (*)(TQXDataObject *, TQXReview *)> hook;
    return hook;
}

// While no function is set, the parcel is left as it is and the computation goes on.
void MakeLandPartText(TQXDataObject *parcel, TQXReview *review)
{
    if (const auto fill = *LandPartTextHook())
        fill(parcel, review);
}

// 0xFFFFFFFF marks a number without a value. Taken literally it would add 4294967295 m² to the sum
// of areas.
double LandParcelArea(TQXDataObject &parcel)
{
    const uint32_t area = parcel.GetDword("Vymera");
    return area == 0xFFFFFFFFu ? 0.0 : static_cast<double>(area);
}

// A missing options group gives 0 just like an item without a value, so callers cannot tell the
// two apart.
double LandOption(const char *item)
{
    TQXDataObject *count = OptionsGroup(OG_COUNT);
    return count ? NumberOr0(count->GetDouble(item)) : 0.0;
}

// A hectare has 10000 m²: an option of 5000 Kč per hectare gives 0.5 Kč per m².
double LandSubsidyPerM2(const char *option)
{
    return LandOption(option) * 0.0001;
}

// The text is made before price is called, so the callback can already read it. The same number
// goes into "CenaC" and into the sum, so the total agrees with the rows, including any rounding
// the callback does. Empty rows are skipped.
TLandSums SumLandParcels(TQXMethod *method, const std::function<double(TQXDataObject &, double)> &price)
{
    TLandSums sums;
    TQXList *parcels = method->Data.GetList("Pozemky");
    for (uint16_t i = 0; i < RowCount(parcels); ++i) {
        TQXDataObject *parcel = RowAt(parcels, i);
        if (!parcel)
            continue;
        MakeLandPartText(parcel, method->Review);
        const double area = LandParcelArea(*parcel);
        const double c = price(*parcel, area);
        parcel->SetDouble("CenaC", c);
        sums.Area += area;
        sums.Price += c;
    }
    return sums;
}

// The easement is applied to the whole price and the share is taken from what is left. The order
// matters for a fixed deduction: with 1000000, a deduction of 100000 and a half share, this order
// gives 450000, the reverse 400000. Without a share object the price stays whole; without a result
// it is only returned.
double FinishLandPrice(TQXDataObject &input, TQXDataObject *result, double price)
{
    price = ApplyEasementDeduction(input.GetDataObject("VBremena"), price);
    if (TQXDataObject *share = input.GetDataObject("VPodil"))
        price = ApplyVPodilPlain(share, price);
    if (result)
        result->SetDouble("Cena", price);
    return price;
}
