/*
 * Prices buildings and halls by volume, and flats and non-residential units by floor area, with a
 * unit price multiplied by coefficients. The four public compute functions lead to ComputeWhole or
 * ComputeUnit; both get K4 from the equipment, the remaining coefficients from ApplyCoefficients,
 * run the add-on chain and end with the ownership share. They fill the quick values on the way,
 * store prices back in the input record and write the result record when there is one.
 * RegisterBudovaKinds must run first: it fills the table of variants and makes the accessory
 * descriptors, which are completed on request. The edition of the decree, v, steers most of the
 * choices.
 */
#include "BudovyHaly.h"

#include "AddOns.h"
#include "BudovyHalyTables.h"
#include "BuildingChain.h"
#include "KP.h"
#include "Ki.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"
#include "Vynos.h"

#include <algorithm>
#include <string>

namespace
{

// Gives what the registry holds at the moment of the call. The item table below keeps the answer
// for good, so the classes it names must be registered before DCBudovaAHala is first called.
TQXDataClass *Find(const char *name)
{
    return TQXDataClass::FindDataClass(name);
}

// One input class serves whole buildings, halls and units, so a change of variant keeps the
// record. Some items matter to one of them only: the floors and "OP" to whole structures, the
// "Plocha" lists and the accessory shares to units.
TQXDataClass &DCBudovaAHala()
{
    static DataItem items[] = {
        Stored("Typ stavby", QX_BYTE),
        Stored("Podlazi", QX_LIST, Find("DC_PODLAZI")),
        Stored("OP", QX_LIST, Find("DC_OP")),
        Stored("Plocha", QX_LIST, Find("DC_PLOCHA")),
        Stored("Plocha B", QX_LIST, Find("DC_PLOCHA")),
        Stored("Plocha T", QX_LIST, Find("DC_PLOCHA")),
        Stored("Plocha G", QX_LIST, Find("DC_PLOCHA")),
        Stored("Prislusenstvi objekty", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Prislusenstvi pozemky", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Prislusenstvi porosty", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Prislusenstvi bremena", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Typ", QX_DWORD),
        Stored("Konstrukce", QX_BYTE),
        Stored("Omezit K4", QX_BOOL),
        Stored("Stavba movita", QX_BOOL),
        Stored("Vybaveni", QX_LIST, GetVybaveniItemClass()),
        Stored("Is pristavba", QX_BOOL),
        Stored("Pristavba", QX_LIST, Find("DC_PRISTAVBA")),
        Stored("Is nedostavba", QX_BOOL),
        Stored("Manual", QX_BYTE),
        Stored("SPodil 1", QX_DWORD),
        Stored("SPodil 2", QX_DWORD),
        Stored("Nedostavba", QX_DATAOBJECT, Find("DC_NEDOKONCENA_STAVBA")),
        Stored("KP", QX_DATAOBJECT, GetKpClass()),
        Stored("Pamatka", QX_DATAOBJECT, Find("DC_KULTURNI_PAMATKA")),
        Stored("Opotrebeni", QX_DATAOBJECT, GetOpotrebeniAnalytClass()),
        Stored("Radon", QX_DATAOBJECT, Find("DC_RADON")),
        Stored("VPodil", QX_DATAOBJECT, Find("DC_VLASTNICKY_PODIL")),
        // Items are read back by name, so records saved in the other order still read.
        Stored("Vynos", QX_DATAOBJECT, Find("DC_VYNOSOVA_ADMIN")),
        Stored("AdditionalBQ", QX_DATAOBJECT, Find("DC_ADDITIONAL")),
        Temp("Keep next", QX_BOOL),
        Temp("Is nebyt", QX_BOOL),
        Temp("Some description", QX_BOOL),
        Temp("Součet podílů"_cz, QX_DOUBLE),
        Stored("Rozestavenost", QX_DOUBLE),
        Temp("Is FullFuture", QX_BOOL),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_BUDOVA_A_HALA", 0, items, 0, &InitBudovaAHala);
    return cls;
}

// Also shared by all the variants, each computation filling its own part: K2, K3 and the floor
// averages come from ComputeWhole alone, the accessory sums from ComputeUnit alone. A template
// must therefore not expect every item to be set.
TQXDataClass &DCBudovaAHalaV()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_BYTE),
        Temp("Par movita", QX_BYTE),
        Temp("Priloha K5", QX_BYTE),
        Temp("Druh", QX_BYTE),
        Temp("K1", QX_DOUBLE),
        Temp("K2", QX_DOUBLE),
        Temp("K3", QX_DOUBLE),
        Temp("K3K", QX_DOUBLE),
        Temp("K4", QX_DOUBLE),
        Temp("K5", QX_DOUBLE),
        Temp("KI", QX_DOUBLE),
        Temp("KP", QX_DOUBLE),
        Temp("SK4", QX_DOUBLE),
        Temp("Celkem OP", QX_DOUBLE),
        Temp("Summa pater", QX_WORD),
        Temp("Summa ploch", QX_DOUBLE),
        Temp("Summa soucin", QX_DOUBLE),
        Temp("Summa soucin max", QX_DOUBLE),
        Temp("Prumer vyska", QX_DOUBLE),
        Temp("Prumer ZP", QX_DOUBLE),
        Temp("PP", QX_DOUBLE),
        Temp("PP B", QX_DOUBLE),
        Temp("PP T", QX_DOUBLE),
        Temp("PP G", QX_DOUBLE),
        Temp("PP BU", QX_DOUBLE),
        Temp("PP TU", QX_DOUBLE),
        Temp("PP GU", QX_DOUBLE),
        Temp("PP C", QX_DOUBLE),
        Temp("Is plocha G", QX_BOOL),
        Temp("Text B", QX_STRING),
        Temp("Text T", QX_STRING),
        Temp("Kod SKP", QX_STRING),
        Temp("Nazev typu", QX_STRING),
        Temp("Nazev konstr", QX_STRING),
        Temp("Jed cena", QX_DOUBLE),
        Temp("Zakladni cena", QX_DOUBLE),
        Temp("Upravena cena", QX_DOUBLE),
        Temp("Is vetsi K4", QX_BOOL),
        Temp("Is mensi K4", QX_BOOL),
        Temp("Is compute K4", QX_BOOL),
        Temp("Is true expr", QX_BOOL),
        Temp("Is plochy ex", QX_BOOL),
        Temp("Is KP", QX_BOOL),
        Temp("Is KI", QX_BOOL),
        Temp("Is prislusenstvi", QX_BOOL),
        Temp("Is KKP", QX_BOOL),
        Temp("Is amo table", QX_BOOL),
        Temp("Is vycet mistnosti", QX_BOOL),
        Temp("PKI", QX_BYTE),
        Temp("PKP", QX_BYTE),
        Temp("Par KKP", QX_STRING),
        Temp("OKP", QX_DOUBLE),
        Temp("Korekce", QX_DOUBLE),
        Temp("USED PAMATKA", QX_BOOL),
        Temp("USED NEDOSTAVBA", QX_BOOL),
        Temp("USED OPOTREBENI", QX_BOOL),
        Temp("USED RADON", QX_BOOL),
        Temp("USED VYNOS", QX_BOOL),
        Temp("USED VPODIL", QX_BOOL),
        Temp("Puvodni cena", QX_DOUBLE),
        Temp("Nova cena", QX_DOUBLE),
        Temp("SPodil V cena", QX_DOUBLE),
        Temp("SPodil U cena", QX_DOUBLE),
        Temp("Prisl obj", QX_DOUBLE),
        Temp("Prisl poz", QX_DOUBLE),
        Temp("Prisl por", QX_DOUBLE),
        Temp("Prisl brem", QX_DOUBLE),
        Temp("Prisl sum", QX_DOUBLE),
        Temp("BQ_ZP", QX_DOUBLE),
        Temp("BQ_OP", QX_DOUBLE),
        Temp("BQ_JCS", QX_DOUBLE),
        Temp("BQ_JCena", QX_DOUBLE),
        Temp("BQ_Rozestavenost", QX_DOUBLE),
        Temp("BQ_RCS", QX_DOUBLE),
        Temp("BQ_RCB", QX_DOUBLE),
        Temp("BQ_Opotrebeni", QX_DOUBLE),
        Temp("BQ_VHS", QX_DOUBLE),
        Temp("BQ_VHB", QX_DOUBLE),
        Temp("BQ_Stari", QX_WORD),
        Temp("BQ_Dalsi zivotnost", QX_WORD),
        {},
    };
    static TQXDataClass cls("DC_BUDOVA_A_HALA_V", 0, items);
    return cls;
}

// In the order of the table in RegisterBudovaKinds: 0 and 1 buildings, 2 and 3 halls, 4 to 7
// units. The entries are null until that function has run.
TQXMVariant *Variants[8] = {};

// "Konstrukce" outside the eight systems (an old or damaged document) counts and is stored as 0.
// The items of a building's input record read and written on every computation, each found by
// name once per class.
namespace inputs {
// The names must be spelled as in DCBudovaAHala. A dot leads into a sub-object, which
// InitBudovaAHala creates.
const TQXItemRef Cena("Cena"),
    KPKorekce("KP.Korekce"),
    Konstrukce("Konstrukce"),
    NCena("NCena"),
    StavbaMovita("Stavba movita"),
    Typ("Typ"),
    VynosIsVynos("Vynos.Is vynos"),
    ZCena("ZCena");
} // namespace inputs

// The result record's items.
namespace results {
// The names must be spelled as in DCBudovaAHalaV.
const TQXItemRef CelkemOP("Celkem OP"),
    Druh("Druh"),
    IsComputeK4("Is compute K4"),
    IsKI("Is KI"),
    IsKKP("Is KKP"),
    IsKP("Is KP"),
    IsMensiK4("Is mensi K4"),
    IsPrislusenstvi("Is prislusenstvi"),
    IsTrueExpr("Is true expr"),
    IsVetsiK4("Is vetsi K4"),
    IsVycetMistnosti("Is vycet mistnosti"),
    JedCena("Jed cena"),
    K1("K1"),
    K2("K2"),
    K3("K3"),
    K3K("K3K"),
    K4("K4"),
    K5("K5"),
    KI("KI"),
    KP("KP"),
    KodSKP("Kod SKP"),
    Korekce("Korekce"),
    NazevKonstr("Nazev konstr"),
    NazevTypu("Nazev typu"),
    NovaCena("Nova cena"),
    OKP("OKP"),
    PKI("PKI"),
    PKP("PKP"),
    ParKKP("Par KKP"),
    ParMovita("Par movita"),
    Paragraf("Paragraf"),
    PrilohaK5("Priloha K5"),
    PrislBrem("Prisl brem"),
    PrislObj("Prisl obj"),
    PrislPor("Prisl por"),
    PrislPoz("Prisl poz"),
    PrislSum("Prisl sum"),
    PrumerVyska("Prumer vyska"),
    PrumerZP("Prumer ZP"),
    PuvodniCena("Puvodni cena"),
    SK4("SK4"),
    SPodilUCena("SPodil U cena"),
    SPodilVCena("SPodil V cena"),
    SummaPater("Summa pater"),
    SummaPloch("Summa ploch"),
    SummaSoucin("Summa soucin"),
    SummaSoucinMax("Summa soucin max"),
    UpravenaCena("Upravena cena"),
    ZakladniCena("Zakladni cena");
} // namespace results

// A floor row's items.
namespace floorItems {
const TQXItemRef Idx("Idx"),
    IsFirstItem("Is first item"),
    Soucin("Soucin"),
    Typ("Typ"),
    Vyska("Vyska");
} // namespace floorItems

// The corrected number is written back because WriteCommon reads the item again for the name; K1
// and the printed name then belong to the same construction.
uint8_t Construction(TQXDataObject &in)
{
    uint8_t k = in.GetByte("Konstrukce");
    if (k >= BUILDING_CONSTRUCTION_COUNT) {
        k = 0;
        in.SetByte("Konstrukce", 0);
    }
    return k;
}

// For sums in which a blank entry should count as nothing instead of turning the whole sum into a
// NaN.
double OrZero(double x)
{
    return HasValue(x) ? x : 0;
}

// K4 of the equipment rows and its limits 0.8..1.2 when "Omezit K4" is set.
struct TK4 {
    // Value is what the price is multiplied by; Unclamped is kept for the result item "SK4", so
    // that a report can show what the limit changed.
    double Value = 1, Unclamped = 1;
    bool Above = false, Below = false;
};

TK4 EquipmentK4(TQXMethod *method)
{
    TK4 k;
    k.Value = k.Unclamped = ComputeK4(method);
    // 1.27 becomes 1.2 with Above set, 0.75 becomes 0.8 with Below set, and exactly 1.2 or 0.8
    // sets no flag.
    if (method->Data.GetBool("Omezit K4")) {
        if (k.Value > 1.2) {
            k.Value = 1.2;
            // The test below is written as "not at least 0.8" so that a NaN falls into it too; a
            // plain "less than" would let the NaN through.
            k.Above = true;
        } else if (!(k.Value >= 0.8)) {
            k.Value = 0.8;
            k.Below = true;
        }
    }
    return k;
}

// The floors: a floor is a run of rows with equal "Idx"; its height is the height of its
// largest row (the first of equal ones).
struct TFloors {
    // SumAH multiplies each row by its own height, SumAHmax each floor's whole area by the height
    // of its largest row. Count is the number of floors, while NP and PP count rows.
    double SumA = 0, SumAH = 0, SumAHmax = 0, BuiltUp = 0;
    uint16_t Count = 0, NP = 0, PP = 0;
    bool Formula = false, RoomList = false;
};

// Example: floor 1 has rows of 100 m2 × 3.00 m and 40 m2 × 4.00 m, floor 2 one row of 120 m2 ×
// 3.00 m. SumA is 260, SumAH is 300 + 160 + 360 = 820, and SumAHmax is 140 × 3 + 120 × 3 = 780,
// with Count 2. Rows of a floor must stand together: "Idx" 1, 2, 1 counts as three floors.
TFloors WalkFloors(TQXDataObject &in)
{
    TFloors f;
    TQXList *rows = in.GetList("Podlazi");
    double floorA = 0, floorH = 0, largest = 0;
    // "Idx" is a byte, so -1 cannot equal one: the first row always opens a floor.
    int current = -1, firstAbove = -1;
    uint8_t last = 255;
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (row == nullptr)
            continue;
        const TQXItemView floor(*row);
        TQXExpression &area = row->GetExpression("Plocha");
        const double a = OrZero(RoundToHundredths(RoundToHundredths(area.Evaluate())));
        // A blank height leaves the price without a value rather than a made-up one.
        const double h = RoundToHundredths(floor.Double(floorItems::Vyska));
        const double ah = RoundToHundredths(a * h);
        // The row's own product is stored in the row for display; the computation goes on with the
        // local value.
        floor.SetDouble(floorItems::Soucin, ah);
        f.SumA += a;
        f.SumAH += ah;
        const uint8_t idx = floor.Byte(floorItems::Idx);
        const bool first = current != idx;
        if (first) {
            // A new "Idx" closes the floor before it. The product can be added no earlier, since a
            // later row may still be the largest and change the height.
            if (current >= 0)
                f.SumAHmax += RoundToHundredths(floorA * floorH);
            current = idx;
            floorA = 0;
            floorH = h;
            largest = a;
            ++f.Count;
        } else if (a > largest) {
            largest = a;
            floorH = h;
        }
        floorA += a;
        MarkStructureRow(in, row, idx, last);
        floor.SetBool(floorItems::IsFirstItem, first);
        if (area.IsTrueExpression())
            f.Formula = true;
        if (RowCount(row->GetList("Jednotky")) > 0)
            f.RoomList = true;
        const uint8_t typ = floor.Byte(floorItems::Typ);
        if (typ == 2)
            ++f.PP;
        // The built-up area is that of the first floor with a row of type 0: rows of that type
        // sharing its "Idx" are added, higher floors are not.
        if (typ == 0) {
            ++f.NP;
            if (firstAbove < 0)
                firstAbove = idx;
            if (idx == firstAbove)
                f.BuiltUp += a;
        }
    }
    // No further row closes the last floor, so it is added here; without this a building with one
    // floor would have a SumAHmax of 0. An empty list leaves current at -1 and adds nothing.
    if (current >= 0)
        f.SumAHmax += RoundToHundredths(floorA * floorH);
    return f;
}

// K5, Ki and KP of the method and whether KP applies; ZCU with and without KP.
struct TCoefficients {
    // The defaults of 1 are neutral in the product, so a coefficient that an edition does not know
    // needs no special case. OKP and Corrected come from ComputeKP and go to the result as "OKP"
    // and "Is KKP".
    double K5 = 1, Ki = 1, KP = 1, OKP = 1;
    bool ApplyKP = false, Corrected = false;
    double ZCU = 0, ZCU0 = 0;
};

// The bank's sub-methodology from edition 4 takes its Ki and no KP; plain editions from 3 take
// Ki and the KP of kpKind / kpType, applied unless the income approach (incomeFlag or an
// income descriptor) rules it out. product is the unit price times the coefficients before.
TCoefficients ApplyCoefficients(TQXMethod *method, uint8_t v, uint8_t kind, uint32_t typ, bool incomeFlag,
                                uint32_t kpKind, uint32_t kpType, long double product, TQuickValues &q)
{
    TCoefficients c;
    const bool plain = IsPlainVyhlaska(v);
    // The bank's editions before 4 take the other branch, but the second test below clears ApplyKP
    // for them again; they end with Ki = 1 and no KP.
    if (!plain && IsVyhlaskaAtLeast(v, 4)) {
        c.Ki = GetObjectBankKi(method, kind, typ, 0);
        q.Requested |= QV_KI;
    } else {
        c.ApplyKP = !IsVynosAdminMethod(method, incomeFlag);
    }
    c.K5 = GetObjectK5(method);
    if (plain && IsVyhlaskaAtLeast(v, 3)) {
        c.Ki = ComputeKi(method, kind, typ, 0);
        // KP is worked out even when the income approach rules it out, so that OKP and Corrected
        // can still be reported.
        c.KP = ComputeKP(method, kpKind, kpType, c.Corrected, c.OKP);
        q.Requested |= QV_KI;
    } else {
        c.ApplyKP = false;
    }
    // The product stays unrounded in long double, and both unit prices are rounded once from it.
    // With a base of 2000.004 and a KP of 1.5 the price is 3000.01; rounding the base first would
    // give 3000.00.
    const long double base = product * c.K5 * c.Ki;
    c.ZCU0 = c.ZCU = RoundToCents(static_cast<double>(base));
    if (c.ApplyKP) {
        c.ZCU = RoundToCents(static_cast<double>(base * c.KP));
        q.Requested |= QV_KP;
    } else {
        // A KP that does not apply becomes 1, because the callers hand c.KP on to the chain and to
        // WithoutKp. ZCU then equals ZCU0.
        c.KP = 1;
    }
    q.K5 = c.K5;
    q.Ki = c.Ki;
    q.Kp = c.KP;
    q.ZCU = c.ZCU;
    return c;
}

// The share step last, with the four stage prices; the quick values' total.
double ShareStep(TQXDataObject &in, uint8_t v, double P, TQuickValues &q, TCostChain &chain)
{
    // ApplyVPodil returns the shared price and sets the factor. The figures already in q take the
    // same factor, so they stay comparable with the total; this must therefore run after every
    // step that changes them.
    double factor = 1;
    P = ApplyVPodil(&in, v, P, chain.Share, factor);
    ScaleStagePrices(q, factor);
    q.NakladovaCena = RoundToHundredths(q.NakladovaCena * factor);
    q.CC = P;
    return P;
}

// The result items that buildings, halls and units write alike.
void WriteCommon(TQXDataObject *out, TQXMethod *method, uint8_t v, uint8_t kind, uint32_t typ, const TK4 &k4,
                 const TCoefficients &c, const TCostChain &chain)
{
    TQXDataObject &in = method->Data;
    const TQXItemView input(in), result(*out);
    result.SetByte(results::PrilohaK5, GetK5Annex(v));
    result.SetDouble(results::K4, k4.Value);
    result.SetDouble(results::SK4, k4.Unclamped);
    result.SetDouble(results::K5, c.K5);
    result.SetDouble(results::KI, c.Ki);
    result.SetDouble(results::KP, c.KP);
    result.SetDouble(results::OKP, c.OKP);
    result.SetDouble(results::Korekce, input.Double(inputs::KPKorekce));
    result.SetBool(results::IsVetsiK4, k4.Above);
    result.SetBool(results::IsMensiK4, k4.Below);
    result.SetBool(results::IsComputeK4, true);
    result.SetBool(results::IsKP, c.ApplyKP);
    // Tells whether the edition knows the Ki at all, not whether its value differs from 1.
    result.SetBool(results::IsKI, IsVyhlaskaAtLeast(v, 3));
    result.SetBool(results::IsKKP, c.Corrected);
    result.SetByte(results::PKI, GetKiAnnex(v));
    result.SetByte(results::PKP, GetKpAnnex(v));
    result.SetString(results::ParKKP, TQXString(GetKpParagraph(v)));
    result.SetString(results::KodSKP, FormatSkpCode(method, kind, typ, 0));
    // Relies on Construction having run, which both computations do before they come here.
    result.SetString(results::NazevKonstr, GetBuildingConstructionName(input.Byte(inputs::Konstrukce)));
    WriteChainFlags(out, chain);
}

// Price = unit price per m3 × K1 × K2 × K3 × K4 × K5 × Ki × KP × volume, then the reduction for a
// movable structure, the add-on chain, the income step and the share. Two prices run side by side,
// with and without KP, because the cost figures leave KP out.
double ComputeWhole(bool hall, TQXMethod *method, TQuickValues &q, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const TQXItemView input(in);
    const uint8_t v = GetVyhlaskaOfMethod(method);
    const uint8_t kind = hall ? SKP_KIND_HALL : SKP_KIND_BUILDING;
    const uint32_t typ = input.Dword(inputs::Typ);
    const uint8_t construction = Construction(in);

    const double OP = SumVolumeRows(in);
    // Must come before the bank data, which take the row counts and the built-up area from it.
    const TFloors f = WalkFloors(in);
    WriteBankBuildingData(in, v, f.PP, f.NP, OP, f.BuiltUp);

    const double ZC = hall ? GetHallBasePrice(typ) : GetBuildingBasePrice(typ);
    const double K1 = hall ? GetHallK1(construction) : GetBuildingK1(construction);

    // K2 and K3 from the average floor area and height.
    double K2 = 0, K3 = 0, K3K = 0, H = 0, A = 0;
    // Without an area, a product or a floor no average can be formed; K2 and K3 then stay 0 and so
    // does the price. A NaN differs from 0 and passes this test, which lets a blank height reach
    // the price.
    const bool shape = f.SumA != 0 && (hall ? f.SumAH : f.SumAHmax) != 0 && f.Count > 0;
    if (shape) {
        // With the floors of 260 m2 in two storeys and SumAHmax 780, H is 3.00 and A is 130.00.
        H = RoundToHundredths(f.SumAHmax / f.SumA);
        A = RoundToHundredths(f.SumA / f.Count);
        // For A = 130 this is 6.6 / 130 + 0.92 = 0.9708.
        K2 = A != 0 ? RoundToDecimals(6.6 / A + 0.92, 4) : 0;
        // The dividend of K3: 2.5 for both in edition 1, later 2.8 for halls and 2.1 for
        // buildings.
        K3K = IsVyhlaskaEqual(v, 1) ? 2.5 : hall ? 2.8 : 2.1;
        if (H != 0) {
            // A building with H = 3.00 gets 2.1 / 3 + 0.3 = 1.0. A hall with H = 12 gets 0.5333,
            // which is raised to 0.6 except in edition 1.
            K3 = RoundToDecimals(K3K / H + 0.3, 4);
            // The order of the arguments of std::max matters: with K3 first a NaN is kept, the
            // other way round it would turn into 0.6 and hide a blank height.
            if (hall && !IsVyhlaskaEqual(v, 1))
                K3 = std::max(K3, 0.6);
        }
    }
    const TK4 k4 = EquipmentK4(method);

    // Assigned, not added to, so it must stand before ApplyCoefficients, which adds QV_KI and
    // QV_KP as they apply.
    q.Requested = QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K1 | QV_K2 | QV_K3 | QV_K4 | QV_K5;
    q.ZC = ZC;
    q.K1 = K1;
    q.K2 = K2;
    q.K3 = K3;
    q.K4 = k4.Value;
    q.JM = OP;
    q.K5 = q.Ki = q.Kp = 1;

    // The cast of ZC at the head of the product makes every multiplication in it run in long
    // double.
    const TCoefficients c =
        ApplyCoefficients(method, v, kind, typ, input.Bool(inputs::VynosIsVynos), kind, typ,
                          static_cast<long double>(ZC) * K1 * K2 * K3 * k4.Value, q);
    const double ZCU = c.ZCU;
    // Each price starts from its own rounded unit price: 2500.00 per m3 and 1200 m3 give 3 000
    // 000.
    const double price = RoundToCents(c.ZCU * OP), price0 = RoundToCents(c.ZCU0 * OP);
    double Pm = price, Pm0 = price0;

    // A structure not joined to the ground by a fixed foundation.
    if (input.Bool(inputs::StavbaMovita)) {
        // Before edition 9 the reduction always applies, under 9 and 10 never, and from 11 it
        // depends on the equipment. It takes a tenth off both prices, so 3 000 000 becomes 2 700
        // 000.
        bool reduce = IsVyhlaskaBefore(v, 9);
        if (IsVyhlaskaAtLeast(v, 11)) {
            // Only a first equipment row flagged missing excludes the reduction; a structure
            // without rows has none to read.
            TQXDataObject *first = RowAt(in.GetList("Vybaveni"), 0);
            reduce = !(first && first->GetBool("S4"));
        }
        if (reduce) {
            Pm = RoundToCents(price * 0.9);
            Pm0 = RoundToCents(price0 * 0.9);
        } else {
            // The flag is cleared in the input record itself, so the document no longer claims a
            // reduction that the price did not get.
            input.SetBool(inputs::StavbaMovita, false);
        }
    }
    // Taken after the reduction, whereas the result item "Zakladni cena" gets the price before it.
    q.CenaBezUprav = Pm;
    q.NakladovaBezUprav = Pm0;

    // Collects which steps applied; WriteCommon turns it into the "USED" flags. It must be the
    // same object through all the steps.
    TCostChain chain;
    double p = ApplyChainToRadon(method, v, 0, NEDOSTAVBA_EQUIPMENT, c.KP, Pm, q, chain);
    // The cost price stays the cost figure: the income add-on changes only the stage prices.
    q.NakladovaCena = WithoutKp(p, c.KP);
    p = ApplyIncomeStep(in, v, p, q, chain);
    p = ShareStep(in, v, p, q, chain);

    if (out) {
        const TQXItemView result(*out);
        result.SetByte(results::Paragraf, IsVyhlaskaAtLeast(v, 3) ? 3 : 4);
        result.SetByte(results::ParMovita, GetMovitaParagraph(v));
        result.SetByte(results::Druh, hall ? 1 : 0);
        WriteCommon(out, method, v, kind, typ, k4, c, chain);
        result.SetString(results::NazevTypu, hall ? GetHallTypeName(v, typ) : GetBuildingTypeName(v, false, typ));
        result.SetDouble(results::K1, K1);
        result.SetDouble(results::K2, K2);
        result.SetDouble(results::K3, K3);
        result.SetDouble(results::K3K, K3K);
        result.SetDouble(results::CelkemOP, OP);
        result.SetWord(results::SummaPater, f.Count);
        result.SetDouble(results::SummaPloch, f.SumA);
        result.SetDouble(results::SummaSoucin, f.SumAH);
        result.SetDouble(results::SummaSoucinMax, f.SumAHmax);
        // When no average could be formed, the sums stand in their place.
        result.SetDouble(results::PrumerVyska, shape ? H : f.SumAH);
        result.SetDouble(results::PrumerZP, shape ? A : f.SumA);
        result.SetDouble(results::JedCena, ZC);
        result.SetDouble(results::ZakladniCena, price);
        result.SetDouble(results::UpravenaCena, ZCU);
        result.SetBool(results::IsTrueExpr, f.Formula);
        result.SetBool(results::IsVycetMistnosti, f.RoomList);
        // What this returns replaces p, so the price stored and returned below is the one that
        // stands after the bank's figures. Without a result record the call is left out.
        p = WriteBankFigures(method, out, ZC, Pm, OP, p, chain.Wear, shape ? A : f.SumA);
    }
    ValueOtherStructures(method);
    // A whole structure stores its final price in both items; a unit keeps two different stages in
    // them.
    input.SetDouble(inputs::ZCena, p);
    input.SetDouble(inputs::Cena, p);
    return p;
}

// Price = unit price per m2 × K1 × K4 × K5 × Ki × KP × the counted area, without the shape
// coefficients K2 and K3. The unit goes through its own add-ons first, then receives its share of
// the accessories, and the ownership share is applied to both together.
double ComputeUnit(bool hall, TQXMethod *method, TQuickValues &q, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const TQXItemView input(in);
    const uint8_t v = GetVyhlaskaOfMethod(method);
    const uint8_t kind = hall ? SKP_KIND_HALL : SKP_KIND_BUILDING;
    // A method without a variant gets kind 0 and is priced as a flat.
    const uint16_t variantKind = method->Variant ? method->Variant->Kind : 0;
    const bool nonResidential = variantKind == BUDOVA_KIND_NEBYT_BUDOVA || variantKind == BUDOVA_KIND_NEBYT_HALA;
    const uint32_t typ = input.Dword(inputs::Typ);
    const uint8_t construction = Construction(in);

    // An area that is no number leaves the unit without a price, as a blank floor height does
    // a building.
    const TUnitAreas areas = SumUnitAreas(in, IsVyhlaskaAtLeast(v, 4), IsVyhlaskaAtLeast(v, 13), false, false);
    // The hall is asked first, so a non-residential unit in a hall takes the hall price;
    // nonResidential decides only inside buildings.
    const double ZC = hall             ? GetHallUnitPrice(v, typ)
                      : nonResidential ? GetNebytUnitPrice(v, typ)
                                       : GetFlatUnitPrice(v, typ);
    const double K1 = hall ? GetHallK1(construction) : GetBuildingK1(construction);
    const TK4 k4 = EquipmentK4(method);

    q.Requested = QV_ZC | QV_ZCU | QV_CC | QV_K1 | QV_K4 | QV_K5;
    q.ZC = ZC;
    q.K1 = K1;
    q.K4 = k4.Value;
    q.K5 = q.Ki = q.Kp = 1;

    // Under editions 5 and 6 a flat takes the KP column of flats.
    const bool flatKp = IsVyhlaskaBetween(v, 5, 6) && !nonResidential;
    // The flat column changes what KP is looked up by, kind 102 in a hall or 101 in a building
    // with type 0; Ki still goes by the real kind and type. From edition 5 the income flag is
    // passed as false, in step with the income step left out further down.
    const TCoefficients c = ApplyCoefficients(
        method, v, kind, typ, IsVyhlaskaAtLeast(v, 5) ? false : input.Bool(inputs::VynosIsVynos),
        flatKp ? (hall ? 102u : 101u) : kind, flatKp ? 0 : typ, static_cast<long double>(ZC) * K1 * k4.Value, q);
    const double ZCU = c.ZCU;
    double price = RoundToCents(c.ZCU * areas.C), price0 = RoundToCents(c.ZCU0 * areas.C);
    q.CenaBezUprav = price;
    q.NakladovaBezUprav = price0;

    TCostChain chain;
    double p = ApplyChainToRadon(method, v, 0, NEDOSTAVBA_EQUIPMENT, c.KP, price, q, chain);
    // Taken before the income step, so the cost price holds no income add-on.
    q.NakladovaCena = WithoutKp(p, c.KP);
    if (!IsVyhlaskaAtLeast(v, 5))
        p = ApplyIncomeStep(in, v, p, q, chain);

    // The accessories; a unit in a hall has none.
    TAccessoryTotals acc;
    // For a hall acc keeps its initial state, and the steps below run on it without a special
    // case.
    if (!hall)
        acc = ValueAccessories(in);
    const double share = AccessoryShare(in, acc.Total);
    const double before = p;
    // Added after the unit's own chain, so the wear and the other add-ons of the unit do not touch
    // the accessories.
    p = RoundToHundredths(p + share);
    const double after = p;
    // Each stage price takes the unit's share of the same stage of the accessories.
    q.NakladovaCena += AccessoryShare(in, acc.Stages[0]);
    // The positions in Stages are fixed: 0 cost price, 1 price without wear, 2 price after the
    // monument step, 3 cost price without wear. The prices before adjustments get no share.
    q.CenaBezOpotrebeni += AccessoryShare(in, acc.Stages[1]);
    q.CenaPoPamatce += AccessoryShare(in, acc.Stages[2]);
    q.NakladovaBezOpotrebeni += AccessoryShare(in, acc.Stages[3]);
    q.CC = p;
    p = ShareStep(in, v, p, q, chain);

    // Flats in multi-flat residential buildings are not valued by this method from edition 8.
    if (!hall && variantKind == BUDOVA_KIND_BYT_BUDOVA && IsVyhlaskaAtLeast(v, 8) && (typ == 9 || typ == 10) &&
        !chain.Unfinished) {
        // The stage prices and the total go to 0 together, and price and price0 with them, so
        // "Zakladni cena", "NCena" and "ZCena" follow. The unit price and the coefficients keep
        // their values, as do "Puvodni cena" and "Nova cena". An unfinished flat is excepted and
        // keeps its price.
        q.CC = q.CenaBezOpotrebeni = q.CenaBezUprav = q.CenaPoPamatce = 0;
        q.NakladovaCena = q.NakladovaBezOpotrebeni = q.NakladovaBezUprav = 0;
        price = price0 = p = 0;
    }

    if (out) {
        const TQXItemView result(*out);
        result.SetByte(results::Paragraf, 13);
        result.SetByte(results::Druh, hall ? 1 : 0);
        WriteCommon(out, method, v, kind, typ, k4, c, chain);
        result.SetString(results::NazevTypu,
                         hall ? GetHallTypeName(v, typ) : GetBuildingTypeName(v, nonResidential, typ));
        result.SetDouble(results::K1, K1);
        WriteUnitAreas(out, areas, in, v);
        result.SetBool(results::IsTrueExpr, areas.Formula);
        result.SetDouble(results::JedCena, ZC);
        result.SetDouble(results::ZakladniCena, price);
        result.SetDouble(results::UpravenaCena, ZCU);
        if (!hall) {
            result.SetDouble(results::PrislObj, acc.List[0]);
            result.SetDouble(results::PrislPoz, acc.List[1]);
            result.SetDouble(results::PrislPor, acc.List[2]);
            result.SetDouble(results::PrislBrem, acc.List[3]);
            result.SetDouble(results::PrislSum, acc.Total);
        }
        result.SetBool(results::IsPrislusenstvi, acc.Any);
        // The price before and after the accessories, both without the ownership share.
        result.SetDouble(results::PuvodniCena, before);
        result.SetDouble(results::NovaCena, after);
        result.SetDouble(results::SPodilVCena, acc.Total);
        result.SetDouble(results::SPodilUCena, share);
    }
    // Three stages for later readers: the base price without KP, the base price with it, and the
    // final price after add-ons, accessories and share.
    input.SetDouble(inputs::NCena, price0);
    input.SetDouble(inputs::ZCena, price);
    input.SetDouble(inputs::Cena, p);
    return p;
}

// Sum of the row values that are numbers, unrounded (the size warnings of a hall).
double SumOfNumbers(TQXList *rows, const char *item)
{
    // Null rows are passed over and blank ones count as 0, so the caller always compares the sum
    // of what has been entered.
    double sum = 0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            sum += OrZero(row->GetExpression(item).Evaluate());
    return sum;
}

// Findings go into the list, the return value is 0 in every case. The size limits of a hall are
// warnings: exactly 150 m2 or 400 m3 passes, and a hall with no rows gets the warning next to the
// error, since its sum is 0.
int CheckWhole(bool hall, TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t v = GetVyhlaskaOfMethod(method);
    // Whole structures link just their list of structures; units link every accessory list.
    LinkAccessories(method, "Prislusenstvi objekty");
    TQXList *floors = in.GetList("Podlazi");
    if (RowCount(floors) == 0)
        list.AddError("Musí být vyplněno alespoň jedno podlaží."_cz, "Podlazi");
    for (uint16_t i = 0; i < RowCount(floors); ++i)
        if (TQXDataObject *row = RowAt(floors, i))
            CheckPodlazi(row, list);
    if (hall && SumOfNumbers(floors, "Plocha") < 150)
        list.AddWarning("Zastavěná plocha haly musí být větší než 150 m2."_cz, "Podlazi");
    TQXList *volumes = in.GetList("OP");
    if (RowCount(volumes) == 0)
        list.AddError("Musí být vyplněno alespoň jeden obestavěný prostor."_cz, "OP");
    for (uint16_t i = 0; i < RowCount(volumes); ++i)
        if (TQXDataObject *row = RowAt(volumes, i))
            CheckOP(row, list);
    if (hall && SumOfNumbers(volumes, "OP") < 400)
        list.AddWarning("Velikost haly musí být větší než 400 m3."_cz, "OP");
    CheckVybaveni(&in, list);
    CheckBuildingAddOns(in, list, v);
    CheckVynosAddOn(in.GetDataObject("Vynos"), list, v);
    return 0;
}

// The accessory descriptors of the units: the decree method of each edition 3..13 and the
// number its ids carry.
struct TAccessoryEdition {
    // A function, not its result: the decree method is asked for when a descriptor is completed,
    // and need not exist while this table is built.
    TQXMMethod *(*DecreeMethod)();
    const char *Number;
};
// Row D - 3 belongs to edition D, so the order must follow the edition numbers. The numbers are
// text because they go into ids, where edition 13 is written "003".
const TAccessoryEdition AccessoryEditions[] = {
    {&GetVyhlaska279Method, "279"}, {&GetVyhlaska127Method, "127"}, {&GetVyhlaska173Method, "173"},
    {&GetVyhlaska338Method, "338"}, {&GetVyhlaska325Method, "325"}, {&GetVyhlaska540Method, "540"},
    {&GetVyhlaska452Method, "452"}, {&GetVyhlaska640Method, "640"}, {&GetVyhlaska617Method, "617"},
    {&GetVyhlaska76Method, "76"},   {&GetVyhlaska3Method, "003"},
};
constexpr uint8_t FIRST_ACCESSORY_EDITION = 3, LAST_ACCESSORY_EDITION = 13;
// One row for each edition 3 to 13 and one column for each TBytPrislusenstvi value; the first
// dimension must grow with LAST_ACCESSORY_EDITION.
TQXMethodDesc *AccessoryDescriptors[11][4] = {};

// Turns a wrong order of registration into an error naming both the descriptor and the variant,
// instead of a null pointer found much later.
TQXMVariant *RequireVariant(const char *id, const TQXMethodDesc *descriptor)
{
    if (TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(id))
        return variant;
    throw EQXException(TQXString("Popis metody \"") + descriptor->Id +
                       "\" je žádán dříve, než je registrována jeho varianta \""_cz + id + "\"");
}

// Fills the descriptor's variants and decree method once every unit has registered them; a
// failed request changes nothing.
void CompleteAccessoryDescriptor(TQXMethodDesc *d, uint8_t D, TBytPrislusenstvi part)
{
    // A filled list of variants means the work is done, so repeated requests cost nothing and add
    // nothing twice.
    if (!d->Variants.empty())
        return;
    // Gathered in a local list first: RequireVariant may throw halfway, and the descriptor must
    // then still be empty so that the next request starts afresh.
    std::vector<TQXMVariant *> variants;
    switch (part) {
    case PRISL_OBJEKTY:
        // The plain building and the plain hall, without their BQK variants; the positions depend
        // on the table in RegisterBudovaKinds.
        variants = {Variants[0], Variants[2]};
        for (const char *id : {"Ing stavba", "Vedlejsi stavba", "Garáž"_cz, "Studna", "Uprava", "Jina stavba"})
            variants.push_back(RequireVariant(id, d));
        break;
    case PRISL_POZEMKY:
        // Land and vegetation have a variant for each edition, so the id is derived from D;
        // easements use the same one in all editions.
        variants = {RequireVariant(GetVyhlaskaLandVariant(D), d)};
        break;
    case PRISL_POROSTY:
        variants = {RequireVariant(GetVyhlaskaVegetationVariant(D), d)};
        break;
    case PRISL_BREMENA:
        variants = {RequireVariant("Věcná břemena"_cz, d)};
        break;
    }
    // Fetched before the first change to the descriptor, for the same reason as the variants.
    TQXMMethod *decree = AccessoryEditions[D - FIRST_ACCESSORY_EDITION].DecreeMethod();
    d->DecreeMethod = decree;
    for (TQXMVariant *variant : variants)
        d->AddVariant(variant, "", "");
}

// Makes 11 × 4 = 44 descriptors without variants. Edition 4 and part 1, for example, give the id
// "Byt127PrislusenstviPozemkyMD". The order of parts and names must follow TBytPrislusenstvi,
// because GetBytPrislusenstviMD uses the enum value as the column.
void MakeAccessoryDescriptors()
{
    static const char *const parts[] = {"Objekty", "Pozemky", "Porosty", "Bremena"};
    static const std::string names[] = {
        "Byt. a nebyt. prostor - příslušenství - objekty"_cz, "Byt. a nebyt. prostor - příslušenství - pozemky"_cz,
        "Byt. a nebyt. prostor - příslušenství - porosty"_cz, "Byt. a nebyt. prostor - příslušenství - břemena"_cz};
    for (uint8_t D = FIRST_ACCESSORY_EDITION; D <= LAST_ACCESSORY_EDITION; ++D)
        for (int part = 0; part < 4; ++part) {
            const std::string id = std::string("Byt") + AccessoryEditions[D - FIRST_ACCESSORY_EDITION].Number +
                                   "Prislusenstvi" + parts[part] + "MD";
            auto *d = new TQXMethodDesc(D, id.c_str(), names[part].c_str(), nullptr);
            d->DefaultUsed = true;
            AccessoryDescriptors[D - FIRST_ACCESSORY_EDITION][part] = d;
        }
}

bool Registered = false;

} // namespace

// The first call builds the class and looks up the nested ones, so it belongs after their
// registration.
TQXDataClass *GetBudovaAHalaClass()
{
    return &DCBudovaAHala();
}

TQXDataClass *GetBudovaAHalaResultClass()
{
    return &DCBudovaAHalaV();
}

void InitBudovaAHala(TQXDataObject *o)
{
    o->SetDword("Typ", 0);
    o->SetByte("Konstrukce", 0);
    o->SetByte("Manual", 1);
    o->SetDword("SPodil 1", 1);
    o->SetDword("SPodil 2", 1);
    for (const char *item : {"Nedostavba", "KP", "Pamatka", "Opotrebeni", "Radon", "VPodil", "AdditionalBQ", "Vynos"})
        o->CreateDataObject(item);
}

// Null for an index outside 0 to 7, and for every index before the registration.
TQXMVariant *GetBudovaVariant(int index)
{
    return index >= 0 && index < 8 ? Variants[index] : nullptr;
}

double ComputeBudova(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeWhole(false, method, values, result);
}

double ComputeHala(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeWhole(true, method, values, result);
}

// Serves the flat and the non-residential unit alike; ComputeUnit tells them apart by the kind of
// the method's variant.
double ComputeBytBudova(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeUnit(false, method, values, result);
}

double ComputeBytHala(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeUnit(true, method, values, result);
}

int CheckBudova(TQXMethod *method, TQXConsistList &list)
{
    return CheckWhole(false, method, list);
}

int CheckHala(TQXMethod *method, TQXConsistList &list)
{
    return CheckWhole(true, method, list);
}

int CheckBytBudovaHala(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t v = GetVyhlaskaOfMethod(method);
    for (const char *name : AccessoryListNames)
        LinkAccessories(method, name);
    // One row in any of the three lists is enough. From edition 13 a row in "Plocha G" will do as
    // well; before that it does not count and the error is raised.
    const bool noArea = RowCount(in.GetList("Plocha")) == 0 && RowCount(in.GetList("Plocha B")) == 0 &&
                        RowCount(in.GetList("Plocha T")) == 0;
    if (noArea && (RowCount(in.GetList("Plocha G")) == 0 || IsVyhlaskaBefore(v, 13)))
        list.AddError("Musí být vyplněna alespoň jedna podlahová plocha."_cz, "Plocha");
    TQXList *rows = in.GetList("Plocha");
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i)) {
            const double x = row->GetExpression("Plocha").Evaluate();
            // An area of 0 is reported like a blank one, since it would add nothing to the price.
            if (!HasValue(x) || x == 0)
                list.AddError("Musí být vyplněna podlahová plocha."_cz, "Plocha");
        }
    CheckVybaveni(&in, list);
    CheckBuildingAddOns(in, list, v);
    CheckVynosAddOn(in.GetDataObject("Vynos"), list, v);
    AddAccessoryWarnings(in, list);
    return 0;
}

// Runs when the method already has its new variant, previous being the one it left. Another kind
// has another table of types, so the number is reset to 0; within the same kind it is carried over
// to the types the edition knows.
void OnBudovaVariantChange(TQXMethod *method, TQXMVariant *previous)
{
    if (method == nullptr || previous == nullptr || method->Variant == nullptr)
        return;
    if (previous->Kind != method->Variant->Kind) {
        method->Data.SetDword("Typ", 0);
        return;
    }
    const uint8_t v = GetVyhlaskaOfMethod(method);
    const uint32_t typ = method->Data.GetDword("Typ");
    // The tests below read the old number, not the mapped one, so the steps cannot act on each
    // other. Under edition 10 type 19 becomes 9 and 20 becomes 10; under edition 7 type 18 becomes
    // 17. Going to a later edition changes nothing.
    uint32_t mapped = typ;
    // The parking types exist from edition 11, type "Z." from 8.
    if (IsVyhlaskaAtMost(v, 10) && (typ == 19 || typ == 20))
        mapped = typ - 10;
    if (IsVyhlaskaAtMost(v, 7) && typ == 18)
        mapped = 17;
    if (mapped != typ)
        method->Data.SetDword("Typ", mapped);
}

// Hall types keep their numbers across the editions here, so only a change of kind resets them.
void OnHalaVariantChange(TQXMethod *method, TQXMVariant *previous)
{
    if (method == nullptr || previous == nullptr || method->Variant == nullptr)
        return;
    if (previous->Kind != method->Variant->Kind)
        method->Data.SetDword("Typ", 0);
}

// Null for an edition or part outside the table, and before RegisterBudovaKinds has run. The first
// request completes the descriptor and raises EQXException when one of its variants is not
// registered yet, so ask only after all kinds are registered.
TQXMethodDesc *GetBytPrislusenstviMD(uint8_t D, TBytPrislusenstvi part)
{
    if (D < FIRST_ACCESSORY_EDITION || D > LAST_ACCESSORY_EDITION || part > PRISL_BREMENA)
        return nullptr;
    TQXMethodDesc *d = AccessoryDescriptors[D - FIRST_ACCESSORY_EDITION][part];
    if (d)
        CompleteAccessoryDescriptor(d, D, part);
    return d;
}

void RegisterBudovaKinds()
{
    if (Registered)
        return;
    // Set before the work starts, so a call made during the registration returns at once.
    Registered = true;
    // Buildings and halls nest the income add-on's record.
    RegisterVynosAdminKinds();
    // This call builds the item table and fixes its lookups, so it has to stay below the
    // registration of the nested classes.
    TQXDataClass::RegisterDataClass(&DCBudovaAHala());
    TQXDataClass::RegisterDataClass(&DCBudovaAHalaV());
    struct TDef {
        const char *Id, *Name;
        uint16_t Kind, Image;
        uint8_t Number;
        const char *Template;
        TValidateProc Check;
        TCalculateProc Compute;
        TVariantChangeProc Changed;
    };
    // Static because the variants are given bare pointers into these strings, which must stay
    // valid after this function returns.
    static const std::string template1 = "BQ Věcná hodnota KOM"_cz, flat = "Byt v budově"_cz,
                             nonResidential = "Nebytová jednotka v budově"_cz,
                             nonResidentialHall = "Nebytová jednotka v hale"_cz;
    const char *const unitTemplate = "Byt budova hala";
    // The position in this table is the index in Variants, used by GetBudovaVariant and by
    // CompleteAccessoryDescriptor; new entries may not shift the old ones.
    const TDef defs[8] = {
        {"Budova", "Budova", BUDOVA_KIND_BUDOVA, 1, 0, template1.c_str(), &CheckBudova, &ComputeBudova,
         &OnBudovaVariantChange},
        {"Budova BQK", "Budova", BUDOVA_KIND_BUDOVA, 1, 1, template1.c_str(), &CheckBudova, &ComputeBudova,
         &OnBudovaVariantChange},
        {"Hala", "Hala", BUDOVA_KIND_HALA, 2, 0, template1.c_str(), &CheckHala, &ComputeHala, &OnHalaVariantChange},
        {"Hala BQK", "Hala", BUDOVA_KIND_HALA, 2, 1, template1.c_str(), &CheckHala, &ComputeHala,
         &OnHalaVariantChange},
        {flat.c_str(), flat.c_str(), BUDOVA_KIND_BYT_BUDOVA, 3, 0, unitTemplate, &CheckBytBudovaHala,
         &ComputeBytBudova, &OnBudovaVariantChange},
        {"Byt v hale", "Byt v hale", BUDOVA_KIND_BYT_HALA, 4, 0, unitTemplate, &CheckBytBudovaHala, &ComputeBytHala,
         &OnHalaVariantChange},
        // As registered of old: no remap of the type for this unit (see docs/rules.md).
        {nonResidential.c_str(), nonResidential.c_str(), BUDOVA_KIND_NEBYT_BUDOVA, 3, 0, unitTemplate,
         &CheckBytBudovaHala, &ComputeBytBudova, nullptr},
        {nonResidentialHall.c_str(), nonResidentialHall.c_str(), BUDOVA_KIND_NEBYT_HALA, 4, 0, unitTemplate,
         &CheckBytBudovaHala, &ComputeBytHala, &OnHalaVariantChange},
    };
    // The frames come with the cost editors, which install their creators in the variants.
    // Not owned by the registry: Variants keeps pointing at them after it is emptied.
    for (int i = 0; i < 8; ++i) {
        const TDef &d = defs[i];
        Variants[i] = new TQXMVariant(d.Id, d.Kind, d.Image, d.Name, nullptr, d.Template, d.Number, &DCBudovaAHala(),
                                      &DCBudovaAHalaV(), d.Check, nullptr, d.Compute, false, d.Changed);
    }
    // Makes the descriptors without variants: other units may register theirs later, and their
    // absence would be an error at this point.
    MakeAccessoryDescriptors();
}
