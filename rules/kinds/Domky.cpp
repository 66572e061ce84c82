/*
 * Values family houses, cottages, garages, minor structures and units in a house by the cost
 * method of the decree edition in force. A computation reads choices from the input record, takes
 * a unit price from the annex tables, multiplies it by coefficients and by volume or floor area,
 * and passes the price through the add-on chain, where each step works on the price the step
 * before returned. Results go to a second record, while three prices are written back to the
 * input. The check functions report missing or oversized data into a list. Registration has to
 * come first, since it builds both record classes and creates the variants that point at these
 * functions.
 */
#include "Domky.h"

#include "AddOns.h"
#include "AnnexValues.h"
#include "BuildingChain.h"
#include "DecreeTables.h"
#include "KP.h"
#include "Ki.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"
#include "Valuation.h"
#include "Vynos.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace
{

// The lookup happens when an item table is first built, so a nested class has to be registered
// before the first call of DCDomky.
TQXDataClass *Find(const char *name)
{
    return TQXDataClass::FindDataClass(name);
}

// Input record shared by all the variants registered below, so a given kind leaves some items
// unused: the cottage computation, for instance, never reads "Patrovy" or "Radovy".
TQXDataClass &DCDomky()
{
    // Built once, on the first call, and the nested class pointers are fixed at that moment. The
    // empty entry at the end closes the table and has to stay last.
    static DataItem items[] = {
        Stored("Typ", QX_DWORD),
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
        Stored("P plocha", QX_LIST, Find("DC_PLOCHA")),
        Stored("Plocha celkem", QX_DOUBLE),
        Stored("D konstrukce", QX_BYTE),
        Stored("Podsklepena", QX_BYTE),
        Stored("Krov", QX_BYTE),
        Stored("Podkrovi", QX_BYTE),
        Stored("Strecha", QX_BYTE),
        Stored("Patrovy", QX_BYTE),
        Stored("Radovy", QX_BYTE),
        Stored("Omezit K4", QX_BOOL),
        Stored("Koeficient K5", QX_DOUBLE),
        Stored("Vybaveni", QX_LIST, GetVybaveniItemClass()),
        Stored("Is pristavba", QX_BOOL),
        Stored("Pristavba", QX_LIST, Find("DC_PRISTAVBA")),
        Stored("Is nedostavba", QX_BOOL),
        Stored("Manual", QX_BYTE),
        Stored("Is G vybaveni", QX_BOOL),
        Stored("G vybaveni", QX_DOUBLE),
        Stored("Stavba movita", QX_BOOL),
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
    // InitDomkyData is handed over as the initializer of the class; the result class below has
    // none.
    static TQXDataClass cls("DC_DOMKY", 0, items, 0, &InitDomkyData);
    return cls;
}

// Result record shared by the small buildings and the units. A computation fills just the items of
// its own kind and edition, for example "K radovy" for a house but not for a garage, so a reader
// has to go by the kind or the "Is ..." flags before using an item.
TQXDataClass &DCDomekV()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_BYTE),
        Temp("Par movita", QX_BYTE),
        Temp("Priloha K5", QX_BYTE),
        Temp("PKI", QX_BYTE),
        Temp("PKP", QX_BYTE),
        Temp("Par KKP", QX_STRING),
        Temp("K4", QX_DOUBLE),
        Temp("SK4", QX_DOUBLE),
        Temp("K radovy", QX_DOUBLE),
        Temp("K podkrovi", QX_DOUBLE),
        Temp("K5", QX_DOUBLE),
        Temp("KI", QX_DOUBLE),
        Temp("KP", QX_DOUBLE),
        Temp("OKP", QX_DOUBLE),
        Temp("Korekce", QX_DOUBLE),
        Temp("Nazev typ", QX_STRING),
        Temp("Nazev radovy", QX_STRING),
        Temp("Nazev podkrovi", QX_STRING),
        Temp("Nazev krov", QX_STRING),
        Temp("Nazev sklep", QX_STRING),
        Temp("Nazev konstr", QX_STRING),
        Temp("Nazev strecha", QX_STRING),
        Temp("Nazev patrovy", QX_STRING),
        Temp("Kod SKP", QX_STRING),
        Temp("Text B", QX_STRING),
        Temp("Text T", QX_STRING),
        Temp("Celkem OP", QX_DOUBLE),
        Temp("Jed cena", QX_DOUBLE),
        Temp("Upravena cena", QX_DOUBLE),
        Temp("Zakladni cena", QX_DOUBLE),
        Temp("Summa ploch", QX_DOUBLE),
        Temp("Summa soucin", QX_DOUBLE),
        Temp("PP", QX_DOUBLE),
        Temp("PP B", QX_DOUBLE),
        Temp("PP T", QX_DOUBLE),
        Temp("PP G", QX_DOUBLE),
        Temp("PP BU", QX_DOUBLE),
        Temp("PP TU", QX_DOUBLE),
        Temp("PP GU", QX_DOUBLE),
        Temp("PP C", QX_DOUBLE),
        Temp("Podil bytu", QX_DOUBLE),
        Temp("Puvodni cena", QX_DOUBLE),
        Temp("Nova cena", QX_DOUBLE),
        Temp("Prisl obj", QX_DOUBLE),
        Temp("Prisl poz", QX_DOUBLE),
        Temp("Prisl por", QX_DOUBLE),
        Temp("Prisl brem", QX_DOUBLE),
        Temp("Prisl sum", QX_DOUBLE),
        Temp("SPodil V cena", QX_DOUBLE),
        Temp("SPodil U cena", QX_DOUBLE),
        Temp("Is vetsi K4", QX_BOOL),
        Temp("Is mensi K4", QX_BOOL),
        Temp("Is compute K4", QX_BOOL),
        Temp("Is vetsi VK4", QX_BOOL),
        Temp("Is mensi VK4", QX_BOOL),
        Temp("Is true expr", QX_BOOL),
        Temp("Is radovy", QX_BOOL),
        Temp("Is koeficient radovy", QX_BOOL),
        Temp("Is plocha G", QX_BOOL),
        Temp("Is plochy ex", QX_BOOL),
        Temp("Is table", QX_BOOL),
        Temp("Is krov", QX_BOOL),
        Temp("Is KKP", QX_BOOL),
        Temp("Is K5", QX_BOOL),
        Temp("Is KP", QX_BOOL),
        Temp("Is KI", QX_BOOL),
        Temp("Is prislusenstvi", QX_BOOL),
        Temp("Is amo table", QX_BOOL),
        Temp("Is byt plocha", QX_BOOL),
        Temp("Is vycet mistnosti", QX_BOOL),
        Temp("USED PAMATKA", QX_BOOL),
        Temp("USED NEDOSTAVBA", QX_BOOL),
        Temp("USED OPOTREBENI", QX_BOOL),
        Temp("USED RADON", QX_BOOL),
        Temp("USED VYNOS", QX_BOOL),
        Temp("USED VPODIL", QX_BOOL),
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
    static TQXDataClass cls("DC_DOMEK_V", 0, items);
    return cls;
}

// The items of the small buildings' input record read and written on every computation, each
// found by name once per class.
namespace inputs {
const TQXItemRef Cena("Cena"),
    DKonstrukce("D konstrukce"),
    GVybaveni("G vybaveni"),
    IsGVybaveni("Is G vybaveni"),
    KPKorekce("KP.Korekce"),
    Krov("Krov"),
    NCena("NCena"),
    OmezitK4("Omezit K4"),
    Patrovy("Patrovy"),
    PlochaCelkem("Plocha celkem"),
    Podkrovi("Podkrovi"),
    Podsklepena("Podsklepena"),
    Radovy("Radovy"),
    StavbaMovita("Stavba movita"),
    Strecha("Strecha"),
    VynosIsVynos("Vynos.Is vynos"),
    ZCena("ZCena");
} // namespace inputs

// A floor row's items.
namespace floors {
const TQXItemRef Idx("Idx"), Typ("Typ");
} // namespace floors

// The result record's items.
namespace results {
// These names must match the item table of DC_DOMEK_V; a result added to a computation needs an
// entry in both places.
const TQXItemRef CelkemOP("Celkem OP"),
    IsBytPlocha("Is byt plocha"),
    IsComputeK4("Is compute K4"),
    IsK5("Is K5"),
    IsKI("Is KI"),
    IsKKP("Is KKP"),
    IsKP("Is KP"),
    IsKoeficientRadovy("Is koeficient radovy"),
    IsKrov("Is krov"),
    IsMensiK4("Is mensi K4"),
    IsMensiVK4("Is mensi VK4"),
    IsPrislusenstvi("Is prislusenstvi"),
    IsRadovy("Is radovy"),
    IsTable("Is table"),
    IsTrueExpr("Is true expr"),
    IsVetsiK4("Is vetsi K4"),
    IsVetsiVK4("Is vetsi VK4"),
    IsVycetMistnosti("Is vycet mistnosti"),
    JedCena("Jed cena"),
    K4("K4"),
    K5("K5"),
    KI("KI"),
    KP("KP"),
    KPodkrovi("K podkrovi"),
    KRadovy("K radovy"),
    KodSKP("Kod SKP"),
    Korekce("Korekce"),
    NazevKonstr("Nazev konstr"),
    NazevKrov("Nazev krov"),
    NazevPatrovy("Nazev patrovy"),
    NazevPodkrovi("Nazev podkrovi"),
    NazevRadovy("Nazev radovy"),
    NazevSklep("Nazev sklep"),
    NazevStrecha("Nazev strecha"),
    NazevTyp("Nazev typ"),
    NovaCena("Nova cena"),
    OKP("OKP"),
    PKI("PKI"),
    PKP("PKP"),
    PP("PP"),
    ParKKP("Par KKP"),
    ParMovita("Par movita"),
    Paragraf("Paragraf"),
    PodilBytu("Podil bytu"),
    PrilohaK5("Priloha K5"),
    PrislBrem("Prisl brem"),
    PrislObj("Prisl obj"),
    PrislPor("Prisl por"),
    PrislPoz("Prisl poz"),
    PrislSum("Prisl sum"),
    PuvodniCena("Puvodni cena"),
    SK4("SK4"),
    SPodilUCena("SPodil U cena"),
    SPodilVCena("SPodil V cena"),
    UpravenaCena("Upravena cena"),
    ZakladniCena("Zakladni cena");
} // namespace results

// K5, Ki and KP with their annexes and paragraphs, alike for the small buildings and the units
// in a house.
struct TCoefficients {
    // The factors as used in the price: KP arrives here as 1 when it was not applied, even if a
    // value had been computed for it.
    double K5, Ki, KP, OKP;
    // Corrected is filled in by the KP functions; ApplyKP tells whether KP went into the unit
    // price.
    bool Corrected, ApplyKP;
};
// Writes the factors together with the annex and paragraph numbers of the edition. "Is KI" depends
// on the edition alone: from edition 3 it is set even if Ki came out as 1.
void WriteCoefficients(const TQXItemView &input, const TQXItemView &result, uint8_t v, const TCoefficients &c)
{
    result.SetDouble(results::K5, c.K5);
    result.SetByte(results::PrilohaK5, GetK5Annex(v));
    result.SetDouble(results::KI, c.Ki);
    result.SetDouble(results::KP, c.KP);
    result.SetDouble(results::OKP, c.OKP);
    result.SetDouble(results::Korekce, input.Double(inputs::KPKorekce));
    result.SetBool(results::IsKKP, c.Corrected);
    result.SetBool(results::IsKP, c.ApplyKP);
    result.SetBool(results::IsKI, IsVyhlaskaAtLeast(v, 3));
    result.SetByte(results::PKI, GetKiAnnex(v));
    result.SetByte(results::PKP, GetKpAnnex(v));
    result.SetString(results::ParKKP, TQXString(GetKpParagraph(v)));
}

// What tells the four kinds apart in the common computation.
enum TSmallKind { HOUSE, COTTAGE, GARAGE, MINOR };

// One row per small kind, picked by TSmallKind; it holds the differences that are plain data,
// while differences in the arithmetic stay as branches in ComputeSmall.
struct TKindRule {
    uint8_t SkpKind;      // kind code of the classification, Ki, KP and depreciation
    const char *JcTable;  // unit price table
    const char *WallList; // texts of "D konstrukce"
    uint8_t Paragraph[2]; // "Paragraf" from edition 3 / before
};

// Indexed directly by TSmallKind, so the rows must keep the order HOUSE, COTTAGE, GARAGE, MINOR.
const TKindRule Rules[] = {
    {SKP_KIND_HOUSE, "JC domek", "Konstrukce domek", {5, 6}},
    {SKP_KIND_COTTAGE, "JC chata", "Konstrukce chata", {6, 7}},
    {SKP_KIND_GARAGE, "JC garaz", "Konstrukce garaz", {8, 9}},
    {SKP_KIND_OUTBUILDING, "JC vedlejsi", "Konstrukce vedlejsi", {7, 8}},
};

// A coefficient of the annex in thousandths; 1.0 where the annex has none.
double Coefficient(uint8_t D, const char *table, int32_t index)
{
    // A table value of 1070 gives 1.07. Falling back to 1.0 makes a missing coefficient neutral in
    // the product, whereas a missing unit price is taken as 0.
    const double v = GetAnnexValue(D, table, index);
    return HasValue(v) ? v * 0.001 : 1.0;
}

// The texts are stored on every computation: they are handed over as the tables hold them, so
// that a text equal to the stored one costs a comparison and no copy.
const TQXString &ChoiceText(uint8_t D, const char *list, int32_t id)
{
    // Static because a reference to it is returned; a choice with no text in the edition's table
    // gets this one.
    static const TQXString none("neuvedeno");
    const TQXString *text = FindAnnexText(D, list, id);
    return text ? *text : none;
}

// Returns "typ X" by reference for the type names. Letters A to Z come from a shared array that
// never changes after it is built; any other character goes through a buffer of the calling
// thread.
const TQXString &Letter(char c)
{
    // The lambda runs once, on the first call, and the finished array is then read without further
    // writes.
    static const auto letters = [] {
        std::array<TQXString, 26> all;
        for (char l = 'A'; l <= 'Z'; ++l) {
            char text[8];
            std::snprintf(text, sizeof text, "typ %c", l);
            all[static_cast<size_t>(l - 'A')] = TQXString(text);
        }
        return all;
    }();
    if (c >= 'A' && c <= 'Z')
        return letters[static_cast<size_t>(c - 'A')];
    // The reference stays good only until the next call on the same thread with a character
    // outside A to Z, which overwrites the text. The caller should store it at once, as the result
    // setters here do.
    thread_local TQXString other;
    char text[8];
    std::snprintf(text, sizeof text, "typ %c", c);
    other = TQXString(text);
    return other;
}

// Turns the construction choices into the letter of the type. This numbering is separate from the
// index into the price table that ComputeSmall builds, so a change to one does not carry over to
// the other.
const TQXString &TypeName(TSmallKind kind, uint8_t D, TQXDataObject &in)
{
    const TQXItemView input(in);
    const uint8_t d = input.Byte(inputs::DKonstrukce), k = input.Byte(inputs::Krov), a = input.Byte(inputs::Podkrovi);
    switch (kind) {
    case HOUSE: {
        const uint8_t n = GetHouseTypeIndex(&in);
        static const TQXString ch("typ CH");
        return n < 8 ? Letter(static_cast<char>('A' + n)) : n == 8 ? ch : Letter(static_cast<char>('A' + n - 1));
    }
    case COTTAGE: {
        const uint8_t n = GetCottageTypeIndex(&in);
        static const TQXString i("typ I"), ch("typ CH");
        if (n == 8)
            return IsVyhlaskaAtLeast(D, 8) ? i : ch;
        return Letter(static_cast<char>('A' + n));
    }
    case GARAGE:
        // Two letters per construction, the second when "Krov" is 0: construction 0 gives A, or B
        // with "Krov" 0. Construction 1 ignores "Krov" and is C in either case.
        return Letter(static_cast<char>('A' + d * 2 + (d != 1 && k == 0 ? 1 : 0)));
    case MINOR:
        // The second letter needs both "Krov" and "Podkrovi" at 0, so construction 0 with an attic
        // stays A. Construction 3 has no second letter and is G.
        return Letter(static_cast<char>('A' + d * 2 + (d != 3 && k == 0 && a == 0 ? 1 : 0)));
    }
    // Reached only for a kind outside the four; static since a reference is returned.
    static const TQXString nothing;
    return nothing;
}

// What the computation measures of the building: the volume and floor rows and the bank's
// building data. It reads the method's data, the decree edition and tables alone, and nothing
// else in the computation writes what it reads or writes: so where the valuation pass vouches
// for the data since the computation before (TQXValuationPass::UnchangedSince) and that
// computation measured under the same edition and tables, measuring again would write what the
// data holds and find the same.
struct TMeasured {
    // The valuation pass's clock when the entry was last measured or confirmed; compared with the
    // time since which the data is unchanged.
    uint64_t At = 0;
    // Generation of the decree tables at the measurement; a different one makes the entry
    // unusable.
    uint64_t Tables = 0;
    uint8_t V = 0;
    // OP is the volume from the "OP" rows, ZP the sum of the rounded areas of the floor rows,
    // whatever their type.
    double OP = 0, ZP = 0;
    // Formula: at least one floor area was entered as an expression. RoomList: at least one floor
    // row has entries under "Jednotky".
    bool Formula = false, RoomList = false;
};
// One map per thread, so it needs no lock, but a method computed on another thread is measured
// there again. Keys are plain addresses that own nothing.
thread_local std::unordered_map<const TQXMethod *, TMeasured> Measured;

// Returns volume, floor area and the two flags, either from the entry of an earlier computation or
// by walking the rows. Walking also marks the floor rows and writes the bank's building data; a
// reused entry skips these writes because the data already holds them.
TMeasured Measure(TQXMethod *method, uint8_t v)
{
    TQXDataObject &in = method->Data;
    // Zero means the pass does not vouch for the data, and the rows are then always measured.
    const uint64_t since = TQXValuationPass::UnchangedSince(&in), tables = DecreeTablesGeneration();
    // The entry must be at least as recent as the last change: with data unchanged since 40, an
    // entry of 55 is reused, while one of 35 is measured again. Edition and table generation have
    // to match too, as the measured data alone does not reflect them.
    if (since != 0)
        if (const auto it = Measured.find(method); it != Measured.end() && it->second.At >= since &&
                                                   it->second.V == v && it->second.Tables == tables) {
            // The data has just been confirmed as unchanged, so the entry is as good as one
            // measured now.
            it->second.At = TQXValuationPass::Now();
            return it->second;
        }
    TMeasured m;
    m.V = v;
    m.Tables = tables;
    m.OP = SumVolumeRows(in);
    double builtUp = 0;
    uint16_t np = 0, pp = 0;
    // Below zero until the first row of type 0 is met; a floor index is a byte, so it can never be
    // mistaken for this mark.
    int firstFloor = -1;
    uint8_t last = 255;
    TQXList *rows = in.GetList("Podlazi");
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (row == nullptr)
            continue;
        if (RowCount(row->GetList("Jednotky")) > 0)
            m.RoomList = true;
        TQXExpression &area = row->GetExpression("Plocha");
        // Each row is rounded before it is added, so the sum agrees with the rounded rows: two
        // areas of 10.126 give 20.26 and not 20.25.
        const double y = RoundToHundredths(area.Evaluate());
        if (area.IsTrueExpression())
            m.Formula = true;
        m.ZP += y;
        const TQXItemView floor(*row);
        const uint8_t idx = floor.Byte(floors::Idx);
        MarkStructureRow(in, row, idx, last);
        const uint8_t typ = floor.Byte(floors::Typ);
        // Rows of type 2 count into pp and rows of type 0 into np; a row of another type counts in
        // neither, although its area is already in ZP.
        if (typ == 2)
            ++pp;
        if (typ == 0) {
            ++np;
            // The built-up area is that of the first type 0 row in list order and of later ones
            // with the same index. Type 0 rows with index 1 and areas 50 and 20, then index 2 with
            // 60, give a built-up area of 70 and np of 3, because np counts rows and not distinct
            // floors.
            if (firstFloor < 0)
                firstFloor = idx;
            if (idx == firstFloor)
                builtUp += y;
        }
    }
    WriteBankBuildingData(in, v, pp, np, m.OP, builtUp);
    // methods gone leave their entries behind; a bound keeps them from piling up
    if (Measured.size() > 65536)
        Measured.clear();
    // Stamped after the row marks and the bank's data have been written, so that the time covers
    // this function's own writes as well.
    m.At = TQXValuationPass::Now();
    Measured[method] = m;
    return m;
}

// Common computation of the four small kinds. The order matters: choices and measures first, then
// the unit price with its coefficients, the price for the whole volume, the reduction for a
// movable structure, the add-on chain, and last the records. ZCena carries KP and NC does not;
// both are kept side by side to the end, but the chain continues from ZCena alone.
double ComputeSmall(TSmallKind kind, TQXMethod *method, TQuickValues &q, TQXDataObject *out)
{
    const TKindRule &rule = Rules[kind];
    TQXDataObject &in = method->Data;
    // the items of the method's data and result by their simple names without a path walk
    const TQXItemView input(in), result(*out);
    input.Prefetch();
    result.Prefetch();
    const uint8_t v = GetVyhlaskaOfMethod(method);
    const bool plain = IsPlainVyhlaska(v);
    const uint8_t d = input.Byte(inputs::DKonstrukce), c = input.Byte(inputs::Podsklepena);
    // Roof, storeys and row position exist for a house only; for the other kinds they stay 0 and
    // the later branches rely on that.
    uint8_t s = 0, p = 0, r = 0;
    if (kind == HOUSE) {
        s = input.Byte(inputs::Strecha);
        // Roof choice 1 rules out an attic, and the input record itself is changed. This has to
        // come before "Podkrovi" is read below, or the attic coefficient and the type text would
        // still use the old choice.
        if (s == 1)
            input.SetByte(inputs::Podkrovi, 0);
        p = input.Byte(inputs::Patrovy);
        // From edition 13 the row position no longer counts, so the stored choice is ignored but
        // left in the record.
        r = IsVyhlaskaAtLeast(v, 13) ? 0 : input.Byte(inputs::Radovy);
    }
    const uint8_t a = input.Byte(inputs::Podkrovi), k = input.Byte(inputs::Krov);
    // Row of the unit price table, also handed to Ki, KP and the classification code. For a house
    // with roof 1, basement 1, one storey (0) and construction 2 it is 16 + 8 + 0 + 2 = 26; a
    // cottage with basement 1 and construction 3 gives 5 + 3 = 8. The construction has to stay
    // below the multiplier of the basement or storey next to it, otherwise two different choices
    // land on one row.
    const uint32_t t = kind == HOUSE     ? s * 16u + c * 8u + p * 4u + d
                       : kind == COTTAGE ? c * 5u + d
                       : kind == GARAGE  ? c * 2u + d
                                         : c * 4u + d;

    // Volume, floors and the bank's building data.
    const TMeasured m = Measure(method, v);
    const double OP = m.OP, ZP = m.ZP;
    const bool formula = m.Formula, roomList = m.RoomList;

    // Unit price and coefficients.
    double JC = GetAnnexValue(v, rule.JcTable, static_cast<int32_t>(t));
    // Without a price for this row the unit price is 0, and the prices built on it come out as 0
    // instead of having no value.
    if (!HasValue(JC))
        JC = 0;
    // Tells whether K4 is computed from the equipment rows or taken from the hand-entered "G
    // vybaveni". Houses and cottages always use the rows. For a minor structure flagged as
    // hand-entered, edition 7 takes the entered value, while edition 8 computes from the rows
    // despite the flag.
    bool fromRows = true;
    if (kind == GARAGE)
        fromRows = IsVyhlaskaAtLeast(v, 6) && !input.Bool(inputs::IsGVybaveni);
    else if (kind == MINOR)
        fromRows = IsVyhlaskaAtLeast(v, 6) && (IsVyhlaskaAtLeast(v, 8) || !input.Bool(inputs::IsGVybaveni));
    double K4 = fromRows ? ComputeK4(method) : input.Double(inputs::GVybaveni);
    // K4 before any limit, kept so that the result can show both values.
    const double SK4 = K4;
    const double Kr = kind == HOUSE ? Coefficient(v, "K radovy", r) : 1.0;
    // Without an attic no table is consulted. A house picks the table by its storeys, the other
    // kinds share one.
    const double Kpk = a == 0 ? 1.0
                              : Coefficient(v,
                                            kind != HOUSE ? "K podkrovi mala stavba"
                                            : p == 1      ? "K podkrovi domek 2NP"
                                                          : "K podkrovi domek 1NP",
                                            a);

    // Limits of K4.
    const bool wide = kind == HOUSE || kind == COTTAGE || IsVyhlaskaAtLeast(v, 8);
    // A K4 of 1.15 passes for a house but is cut to 1.1 for a garage in edition 7, with the cut
    // reported in above.
    const double lo = wide ? 0.8 : 0.9, hi = wide ? 1.2 : 1.1;
    // Chooses which pair of result flags reports the limit; it has to follow the kinds and
    // editions that get the narrow range.
    const bool vFlags = kind == GARAGE || (kind == MINOR && !IsVyhlaskaAtLeast(v, 8));
    bool above = false, below = false;
    if (input.Bool(inputs::OmezitK4)) {
        if (K4 > hi) {
            K4 = hi;
            above = true;
        } else if (!(K4 >= lo)) {
            // The negated comparison also catches a K4 that is not a number, which therefore ends
            // at the lower limit when limiting is on.
            K4 = lo;
            below = true;
        }
    }

    // Requested gathers bits for the quick values as they are filled in; K5, Ki and KP add theirs
    // further down, in the branches that compute them.
    q.Requested = QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K4;
    q.ZC = JC;
    q.K4 = K4;
    q.JM = OP;
    if (kind == HOUSE)
        q.ZP = ZP;
    // Neutral values first, so that a factor skipped in some edition reads as 1.
    q.K5 = q.Ki = q.Kp = 1;

    // K5, Ki, KP.
    double K5 = 1, Ki = 1, KP = 1, OKP = 1.0;
    bool applyKP = false, corrected = false;
    // the document's K5 read once (each read is noted for the valuation pass)
    double objectK5 = NAN;
    // NaN stands for "not read yet". K5 is needed in two places below, and the second call returns
    // the kept number.
    const auto ObjectK5 = [&] {
        if (std::isnan(objectK5))
            objectK5 = GetObjectK5(method);
        return objectK5;
    };
    // From edition 4 an edition that is not plain takes Ki from the object's bank data and never
    // applies KP. For the rest applyKP is only provisional here: the block after next drops it
    // again unless the edition is plain and at least 3.
    if (!plain && IsVyhlaskaAtLeast(v, 4)) {
        K5 = ObjectK5();
        Ki = GetObjectBankKi(method, rule.SkpKind, t, 0);
        q.Requested |= QV_K5 | QV_KI;
        q.K5 = K5;
        q.Ki = Ki;
    } else {
        // Costs valued for the income method, or under the income add-on, leave KP out.
        applyKP = !IsVynosAdminMethod(method, input.Bool(inputs::VynosIsVynos));
    }
    // Overrides the K5 set above for every kind. Only a minor structure before edition 2 has none.
    K5 = kind == MINOR && !IsVyhlaskaAtLeast(v, 2) ? 1.0 : ObjectK5();
    q.K5 = K5;
    // Plain editions from 3 have both Ki and KP. KP is computed and reported in the quick values
    // even if the income method keeps it out of the price.
    if (IsVyhlaskaAtLeast(v, 3) && plain) {
        Ki = ComputeKi(method, rule.SkpKind, t, 0);
        // Minor structures, and garages from edition 8, take the KP for accessories; the remaining
        // cases take it by building kind and type.
        if (kind == MINOR || (kind == GARAGE && IsVyhlaskaAtLeast(v, 8)))
            KP = ComputeAccessoryKP(method, OKP, corrected, nullptr);
        else
            KP = ComputeKP(method, rule.SkpKind, t, corrected, OKP);
        q.Requested |= QV_K5 | QV_KI;
        q.Ki = Ki;
        q.Kp = KP;
    } else {
        applyKP = false;
    }

    // The product is kept unrounded in extended precision, and the prices with and without KP are
    // each rounded from it once. With a base of 1234.567 and KP 2 the price is 2469.13; doubling
    // the rounded 1234.57 would give 2469.14.
    const long double base = static_cast<long double>(JC) * Kr * Kpk * K4 * K5 * Ki;
    const double N0 = RoundToCents(static_cast<double>(base));
    double ZCU;
    if (applyKP) {
        q.Requested |= QV_KP;
        ZCU = RoundToCents(static_cast<double>(base * KP));
    } else {
        // KP is passed on to the add-on chain and the result, so it has to be 1 there when the
        // price does not contain it.
        KP = 1;
        ZCU = N0;
    }
    q.ZCU = ZCU;
    // The volume multiplies the unit price already rounded to cents, so the result can be checked
    // by hand from the printed figures.
    const double ZC0 = RoundToCents(ZCU * OP);
    double NC = RoundToCents(N0 * OP);
    double ZCena = ZC0;

    // A structure not joined to the ground by a fixed foundation.
    if (input.Bool(inputs::StavbaMovita)) {
        // Before edition 9 the flag alone brings the reduction, in 9 and 10 there is none, and
        // from 11 the first equipment row decides.
        bool reduce = IsVyhlaskaBefore(v, 9);
        if (IsVyhlaskaAtLeast(v, 11)) {
            // Only a first construction row flagged missing excludes the reduction; a
            // structure without rows has none.
            TQXList *items = in.GetList("Vybaveni");
            TQXDataObject *first = RowCount(items) > 0 ? RowAt(items, 0) : nullptr;
            reduce = !(first && first->GetBool("S4"));
        }
        if (reduce) {
            // A tenth off both prices: 1,000,000 becomes 900,000. ZC0 itself stays unreduced and
            // is what the result shows as the basic price.
            ZCena = RoundToCents(ZC0 * 0.9);
            NC = RoundToCents(NC * 0.9);
        } else if (!IsVyhlaskaBefore(v, 9)) {
            // Where the edition grants no reduction the flag is cleared in the input record, so
            // the document does not claim one that was not made.
            input.SetBool(inputs::StavbaMovita, false);
        }
    }
    // Both prices are recorded before the add-on chain starts to change them.
    q.CenaBezUprav = ZCena;
    q.NakladovaBezUprav = NC;

    double P;
    // The add-on chain.
    const uint8_t mode = kind == GARAGE ? (IsVyhlaskaAtLeast(v, 6) ? NEDOSTAVBA_EQUIPMENT : NEDOSTAVBA_SIMPLE)
                         : kind == MINOR ? (fromRows ? NEDOSTAVBA_EQUIPMENT : NEDOSTAVBA_SIMPLE)
                                         : NEDOSTAVBA_EQUIPMENT;
    // The three steps fill one chain record, which WriteChainFlags later turns into the "USED ..."
    // flags. Their order is part of the result: the income step works on the price after the radon
    // step, and the ownership share comes last.
    TCostChain chain;
    P = ApplyChainToRadon(method, v, rule.SkpKind, mode, KP, ZCena, q, chain);
    P = ApplyIncomeStep(in, v, P, q, chain);
    P = ApplyShareStep(in, v, KP, P, q, chain);
    // Wear found by the chain, needed again for the bank's figures.
    const double w = chain.Wear;

    // Result record.
    result.SetByte(results::Paragraf, rule.Paragraph[IsVyhlaskaAtLeast(v, 3) ? 0 : 1]);
    result.SetByte(results::ParMovita, GetMovitaParagraph(v));
    result.SetString(results::NazevTyp, TypeName(kind, v, in));
    result.SetString(results::NazevPodkrovi, ChoiceText(v, "Podkrovi", a));
    result.SetString(results::NazevSklep, ChoiceText(v, "Podsklepeni", c));
    result.SetString(results::NazevKonstr, ChoiceText(v, rule.WallList, d));
    if (kind == HOUSE) {
        result.SetString(results::NazevRadovy, ChoiceText(v, "Radovy domek", r));
        result.SetString(results::NazevStrecha, ChoiceText(v, "Strecha domek", s));
        result.SetString(results::NazevPatrovy, ChoiceText(v, "Patrovy domek", p));
        result.SetDouble(results::KRadovy, Kr);
        result.SetBool(results::IsKoeficientRadovy, IsVyhlaskaAtMost(v, 12));
        result.SetBool(results::IsRadovy, IsVyhlaskaBefore(v, 13) && r != 0);
    } else {
        // A cottage of construction 4 has no roof distinction, so its text is that of choice 0
        // whatever the record holds.
        result.SetString(results::NazevKrov, ChoiceText(v, "Krov", kind == COTTAGE && d == 4 ? 0 : k));
    }
    result.SetDouble(results::K4, K4);
    result.SetDouble(results::SK4, SK4);
    result.SetDouble(results::KPodkrovi, Kpk);
    result.SetDouble(results::CelkemOP, OP);
    result.SetDouble(results::JedCena, JC);
    result.SetDouble(results::UpravenaCena, ZCU);
    result.SetDouble(results::ZakladniCena, ZC0);
    // Just one of the two flag pairs is written, according to vFlags; the other keeps the state it
    // had in the result record.
    result.SetBool(vFlags ? results::IsVetsiVK4 : results::IsVetsiK4, above);
    result.SetBool(vFlags ? results::IsMensiVK4 : results::IsMensiK4, below);
    const bool gHand = input.Bool(inputs::IsGVybaveni);
    result.SetBool(results::IsComputeK4, kind == HOUSE || kind == COTTAGE ? true
                                  : kind == GARAGE                 ? IsVyhlaskaAtLeast(v, 6) && !gHand
                                                                   : fromRows && !gHand);
    if (kind == GARAGE)
        result.SetBool(results::IsTable, IsVyhlaskaAtLeast(v, 6));
    if (kind == MINOR) {
        result.SetBool(results::IsTable, fromRows);
        // Construction 3 has no letter of its own for the roof, as in TypeName, so the roof is not
        // shown for it.
        result.SetBool(results::IsKrov, d != 3);
        // Matches the rule above that K5 is fixed at 1 for this kind before edition 2.
        result.SetBool(results::IsK5, IsVyhlaskaAtLeast(v, 2));
    }
    result.SetBool(results::IsTrueExpr, formula);
    WriteCoefficients(input, result, v, {K5, Ki, KP, OKP, corrected, applyKP});
    result.SetString(results::KodSKP, FormatSkpCode(method, rule.SkpKind, t, 0));

    // The bank's cost value; the structures of its own list are valued beside it.
    P = WriteBankFigures(method, out, JC, ZCena, OP, P, w, ZP);
    ValueOtherStructures(method);
    WriteChainFlags(out, chain);
    result.SetBool(results::IsVycetMistnosti, roomList);

    // The prices go back to the input record last, after WriteBankFigures has had its say on P;
    // "Cena" therefore equals the returned value, while "NCena" is the cost without KP and before
    // the add-ons.
    input.SetDouble(inputs::NCena, NC);
    input.SetDouble(inputs::ZCena, ZCena);
    input.SetDouble(inputs::Cena, P);
    return P;
}

// Sum of the row values that are numbers, unrounded (the size warnings).
double SumOfNumbers(TQXList *rows, const char *item)
{
    double sum = 0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i)) {
            const double x = row->GetExpression(item).Evaluate();
            // A row without a value is skipped, because one such row would leave the whole sum
            // without a value and the size limit would then never compare as exceeded.
            if (HasValue(x))
                sum += x;
        }
    return sum;
}

// Property type of the review the method belongs to, or 0 if there is no review or the item has
// none of the three integer types.
uint32_t PropertyType(TQXMethod *method)
{
    if (method->Review == nullptr)
        return 0;
    TQXDataObject &data = method->Review->Data;
    // The width of the item is not fixed, so its stored type is tested first and the matching
    // getter is used.
    switch (data.TestData("Typ nemovitosti")) {
    case QX_BYTE:
        return data.GetByte("Typ nemovitosti");
    case QX_WORD:
        return data.GetWord("Typ nemovitosti");
    case QX_DWORD:
        return data.GetDword("Typ nemovitosti");
    default:
        return 0;
    }
}

// The house check also serves the garages, which is why there is no fourth value.
enum TCheckKind { CHECK_HOUSE, CHECK_COTTAGE, CHECK_MINOR };

// Common check of the small buildings. Findings go into the list and the return value is always 0,
// so a caller has to look at the list. Accessories are linked first, which means that the check
// can also change the document.
int CheckSmall(TCheckKind kind, TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t v = GetVyhlaskaOfMethod(method);
    LinkAccessories(method, "Prislusenstvi objekty");
    TQXList *op = in.GetList("OP");
    if (RowCount(op) == 0)
        list.AddError("Musí být zadán alespoň jeden obestavěný prostor."_cz, "OP");
    for (uint16_t i = 0; i < RowCount(op); ++i)
        if (TQXDataObject *row = RowAt(op, i))
            CheckOP(row, list);
    // The limits are strict: a volume of exactly 360 passes. The area is the sum over the floor
    // rows of any type, not the built-up area.
    if (kind == CHECK_COTTAGE) {
        if (SumOfNumbers(op, "OP") > 360)
            list.AddWarning("Obestavěný prostor rekreační chaty nesmí přesáhnout 360 m3."_cz, "OP");
        if (SumOfNumbers(in.GetList("Podlazi"), "Plocha") > 80)
            list.AddWarning("Zastavěná plocha rekreační chaty nesmí přesáhnout 80 m2."_cz, "Podlazi");
    }
    // Minor structures on a commercial property have no size limit; a method without a review has
    // type 0 and goes through the same test.
    if (kind == CHECK_MINOR && !IsCommercialPropertyType(PropertyType(method)) &&
        SumOfNumbers(in.GetList("Podlazi"), "Plocha") > 100)
        list.AddWarning("Zastavěná plocha vedlejší stavby nesmí přesáhnout 100 m2."_cz, "Plocha");
    // Equipment rows are checked where K4 is built from them: from edition 6, and for houses and
    // cottages in any edition. Otherwise the record of an unfinished structure is checked, if
    // there is one.
    const uint16_t variantKind = method->Variant ? method->Variant->Kind : 0;
    if (IsVyhlaskaAtLeast(v, 6) || variantKind == DOMKY_KIND_DOMEK || variantKind == DOMKY_KIND_CHATA)
        CheckVybaveni(&in, list);
    else if (TQXDataObject *record = in.GetDataObject("Nedostavba"))
        CheckNedostavba(record, list);
    CheckBuildingAddOns(in, list, v);
    CheckVynosAddOn(in.GetDataObject("Vynos"), list, v);
    return 0;
}
} // namespace

// Values a unit in a house in one of two ways. Up to edition 10 the whole house is priced by
// volume and the unit gets its share by floor area; from 11 the unit price is applied to the
// unit's own area. Both ways then join the same add-on chain, after which accessories are added
// and the ownership share is taken.
double ComputeBytDomek(TQXMethod *method, TQuickValues &q, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const TQXItemView input(in), result(*out);
    const uint8_t v = GetVyhlaskaOfMethod(method);
    const bool plain = IsPlainVyhlaska(v);
    const uint8_t d = input.Byte(inputs::DKonstrukce), c = input.Byte(inputs::Podsklepena),
                  s = input.Byte(inputs::Strecha);
    // Same rule as in ComputeSmall, and here too it must run before the attic is read.
    if (s == 1)
        input.SetByte(inputs::Podkrovi, 0);
    const uint8_t a = input.Byte(inputs::Podkrovi), p = input.Byte(inputs::Patrovy);
    const uint8_t r = IsVyhlaskaAtLeast(v, 13) ? 0 : input.Byte(inputs::Radovy);
    const uint32_t t = s * 16u + c * 8u + p * 4u + d;
    // The switch between the two ways; CheckBytDomek splits on the same edition, and the two have
    // to move together.
    const bool ruleA = IsVyhlaskaAtMost(v, 10);
    bool formula = false;

    double JC = GetAnnexValue(v, "JC domek", static_cast<int32_t>(t));
    if (!HasValue(JC))
        JC = 0;
    double OP = 0, Kr = 1.0, Kpk = 1.0;
    // Volume, row position and attic matter only when the whole house is priced; the second way
    // leaves both coefficients at 1. The floor rows are marked here but their areas are not
    // summed.
    if (ruleA) {
        OP = SumVolumeRows(in);
        uint8_t last = 255;
        TQXList *floors = in.GetList("Podlazi");
        for (uint16_t i = 0; i < RowCount(floors); ++i)
            if (TQXDataObject *row = RowAt(floors, i)) {
                if (row->GetExpression("Plocha").IsTrueExpression())
                    formula = true;
                MarkStructureRow(in, row, floors::Idx.Byte(*row), last);
            }
        Kr = Coefficient(v, "K radovy", r);
        if (a != 0)
            Kpk = Coefficient(v, p == 1 ? "K podkrovi domek 2NP" : "K podkrovi domek 1NP", a);
    } else {
        // The multiplied value is used from here on, also as "Jed cena" in the result.
        JC = JC * 4.6;
    }
    double K4 = ComputeK4(method);
    const double SK4 = K4;
    bool above = false, below = false;
    // A unit has the wide range in every edition, and as in ComputeSmall a K4 that is not a number
    // ends at the lower limit.
    if (input.Bool(inputs::OmezitK4)) {
        if (K4 > 1.2) {
            K4 = 1.2;
            above = true;
        } else if (!(K4 >= 0.8)) {
            K4 = 0.8;
            below = true;
        }
    }
    // The first way reports a volume, the second K1 and K5 instead, and the fields set below
    // follow this choice.
    q.Requested =
        ruleA ? QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K4 : QV_ZC | QV_ZCU | QV_CC | QV_K1 | QV_K4 | QV_K5;
    q.ZC = JC;
    q.K4 = K4;
    if (ruleA)
        q.JM = OP;
    else
        q.K1 = 1.0;
    q.K5 = q.Ki = q.Kp = 1;

    double K5 = 1, Ki = 1, KP = 1, OKP = 1.0;
    bool applyKP = false, corrected = false;
    // Unlike the small buildings, a unit under a plain edition before 3 gets no K5 at all: it
    // stays 1 along with Ki and KP.
    if (!plain && (IsVyhlaskaAtLeast(v, 4) || !ruleA)) {
        K5 = GetObjectK5(method);
        Ki = GetObjectBankKi(method, SKP_KIND_HOUSE, t, 0);
        q.Requested |= QV_K5 | QV_KI;
    } else {
        // Costs valued for the income method leave KP out; so does the income add-on, which
        // the unit has only by volume in the editions before 4 (and the bank's).
        const bool addOn = ruleA && !(IsVyhlaskaAtLeast(v, 4) && plain) && input.Bool(inputs::VynosIsVynos);
        applyKP = !IsVynosAdminMethod(method, addOn);
    }
    if (plain && (IsVyhlaskaAtLeast(v, 3) || !ruleA)) {
        K5 = GetObjectK5(method);
        Ki = ComputeKi(method, SKP_KIND_HOUSE, t, 0);
        // In editions 5 and 6 the dwelling variant takes its KP under kind 103 with index 0,
        // independent of the house type. The "Nebyt domek" variant is not included and keeps the
        // KP of the house.
        const bool flatKp =
            method->Variant && method->Variant->Kind == DOMKY_KIND_BYT && IsVyhlaskaBetween(v, 5, 6);
        KP = flatKp ? ComputeKP(method, 103, 0, corrected, OKP)
                    : ComputeKP(method, SKP_KIND_HOUSE, t, corrected, OKP);
        q.Requested |= QV_K5 | QV_KI;
        q.K5 = K5;
        q.Ki = Ki;
        q.Kp = KP;
    } else {
        applyKP = false;
    }
    // As for the small buildings, both unit prices are rounded from this one unrounded product.
    const long double base = ruleA ? static_cast<long double>(JC) * Kr * Kpk * K4 * K5 * Ki
                                   : static_cast<long double>(JC) * K4 * K5 * Ki;
    const double N0 = RoundToCents(static_cast<double>(base));
    double ZCU = N0;
    if (applyKP) {
        q.Requested |= QV_KP;
        ZCU = RoundToCents(static_cast<double>(base * KP));
    } else {
        KP = 1;
    }
    q.ZCU = ZCU;

    double ZCena, NC, ZC0, S = 0, share = 1.0;
    TUnitAreas areas;
    if (ruleA) {
        // The whole house is priced and rounded first, then the unit's share is taken from it, so
        // "Zakladni cena" shows the house and ZCena the unit.
        ZC0 = RoundToCents(ZCU * OP);
        NC = RoundToCents(N0 * OP);
        S = SumAreaRows(in, "P plocha", formula);
        const double T = input.Double(inputs::PlochaCelkem);
        // The share is rounded to four decimals before use: 80 of 240 gives 0.3333, and a house of
        // 3,000,000 yields 999,900. With a zero or missing total the share stays 1 and the unit
        // carries the price of the whole house; CheckBytDomek reports that case as an error.
        if (HasValue(T) && T != 0)
            share = RoundToDecimals(S / RoundToHundredths(T), 4);
        ZCena = RoundToCents(ZC0 * share);
        NC = RoundToCents(NC * share);
    } else {
        // The area C is already the unit's own, so no share follows and ZCena equals the basic
        // price.
        areas = SumUnitAreas(in, true, IsVyhlaskaAtLeast(v, 13), true);
        formula |= areas.Formula;
        ZC0 = RoundToCents(ZCU * areas.C);
        NC = RoundToCents(N0 * areas.C);
        ZCena = ZC0;
    }
    q.CenaBezUprav = ZCena;
    q.NakladovaBezUprav = NC;

    TCostChain chain;
    double P = ApplyChainToRadon(method, v, SKP_KIND_HOUSE, NEDOSTAVBA_EQUIPMENT, KP, ZCena, q, chain);
    P = ApplyIncomeStep(in, v, P, q, chain);
    // Price of the unit alone, stored as "Puvodni cena" before the accessories are added.
    const double P0 = P;

    // The accessories, each valued by the first method of its object.
    const TAccessoryTotals acc = ValueAccessories(in);
    // Only the unit's part of the accessories' total is added. It enters after the add-on chain,
    // so wear and the other steps do not touch it, but before the ownership share, which therefore
    // applies to it as well.
    const double SU = AccessoryShare(in, acc.Total);
    P = RoundToHundredths(P + SU);
    const double newPrice = P;
    P = ApplyShareStep(in, v, KP, P, q, chain);

    // The same paragraph in every edition, unlike the small buildings with their pairs.
    result.SetByte(results::Paragraf, 13);
    result.SetByte(results::ParMovita, GetMovitaParagraph(v));
    result.SetString(results::NazevTyp, TypeName(HOUSE, v, in));
    result.SetString(results::NazevRadovy, ChoiceText(v, "Radovy domek", r));
    result.SetString(results::NazevPodkrovi, ChoiceText(v, "Podkrovi", a));
    result.SetString(results::NazevSklep, ChoiceText(v, "Podsklepeni", c));
    result.SetString(results::NazevKonstr, ChoiceText(v, "Konstrukce domek", d));
    result.SetString(results::NazevStrecha, ChoiceText(v, "Strecha domek", s));
    result.SetString(results::NazevPatrovy, ChoiceText(v, "Patrovy domek", p));
    result.SetDouble(results::K4, K4);
    result.SetDouble(results::SK4, SK4);
    WriteCoefficients(input, result, v, {K5, Ki, KP, OKP, corrected, applyKP});
    result.SetString(results::KodSKP, FormatSkpCode(method, SKP_KIND_HOUSE, t, 0));
    result.SetDouble(results::JedCena, JC);
    result.SetDouble(results::UpravenaCena, ZCU);
    result.SetDouble(results::ZakladniCena, ZC0);
    result.SetDouble(results::PrislObj, acc.List[0]);
    result.SetDouble(results::PrislPoz, acc.List[1]);
    result.SetDouble(results::PrislPor, acc.List[2]);
    result.SetDouble(results::PrislBrem, acc.List[3]);
    result.SetDouble(results::PrislSum, acc.List[0] + acc.List[1] + acc.List[2] + acc.List[3]);
    result.SetBool(results::IsPrislusenstvi, acc.Any);
    result.SetBool(results::IsVetsiK4, above);
    result.SetBool(results::IsMensiK4, below);
    result.SetBool(results::IsComputeK4, true);
    result.SetBool(results::IsTrueExpr, formula);
    WriteChainFlags(out, chain);
    result.SetDouble(results::PuvodniCena, P0);
    result.SetDouble(results::NovaCena, newPrice);
    result.SetDouble(results::SPodilVCena, acc.Total);
    result.SetDouble(results::SPodilUCena, SU);
    // The two ways leave different details behind, and "Is byt plocha" tells which set is the
    // valid one.
    if (ruleA) {
        result.SetDouble(results::KRadovy, Kr);
        result.SetDouble(results::KPodkrovi, Kpk);
        result.SetDouble(results::PP, S);
        result.SetDouble(results::PodilBytu, share);
        result.SetDouble(results::CelkemOP, OP);
        result.SetBool(results::IsKoeficientRadovy, IsVyhlaskaAtMost(v, 12));
        result.SetBool(results::IsRadovy, IsVyhlaskaBefore(v, 13) && r != 0);
        result.SetBool(results::IsBytPlocha, false);
    } else {
        WriteUnitAreas(out, areas, in, v);
        result.SetBool(results::IsBytPlocha, true);
    }
    // Same write-back as in ComputeSmall. "NCena" contains neither KP nor the accessories, while
    // "Cena" is the final price.
    input.SetDouble(inputs::NCena, NC);
    input.SetDouble(inputs::ZCena, ZCena);
    input.SetDouble(inputs::Cena, P);
    return P;
}

// Checks the inputs that the matching way of ComputeBytDomek uses: floor areas from edition 11,
// volume rows and both floor area figures before it. Problems go into the list and the return
// value is always 0.
int CheckBytDomek(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t v = GetVyhlaskaOfMethod(method);
    for (const char *name : AccessoryListNames)
        LinkAccessories(method, name);
    if (IsVyhlaskaAtLeast(v, 11)) {
        // One row in any of the three lists is enough; the lists are counted together.
        if (RowCount(in.GetList("Plocha")) + RowCount(in.GetList("Plocha B")) + RowCount(in.GetList("Plocha T")) == 0)
            list.AddError("Musí být vyplněno alespoň jedna podlahová plocha."_cz, "Plocha");
        TQXList *rows = in.GetList("Plocha");
        for (uint16_t i = 0; i < RowCount(rows); ++i)
            if (TQXDataObject *row = RowAt(rows, i)) {
                const double x = row->GetExpression("Plocha").Evaluate();
                // A row of "Plocha" that exists must also hold a nonzero number; this is tested
                // row by row, so several empty rows give several errors.
                if (!HasValue(x) || x == 0)
                    list.AddError("Musí být vyplněna podlahová plocha."_cz, "Plocha");
            }
    } else {
        TQXList *op = in.GetList("OP");
        if (RowCount(op) == 0)
            list.AddError("Musí být zadán alespoň jeden obestavěný prostor."_cz, "OP");
        for (uint16_t i = 0; i < RowCount(op); ++i)
            if (TQXDataObject *row = RowAt(op, i))
                CheckOP(row, list);
        TQXList *areas = in.GetList("P plocha");
        if (RowCount(areas) == 0)
            list.AddError("Musí být zadána alespoň jedna podlahová plocha bytu."_cz, "P plocha");
        for (uint16_t i = 0; i < RowCount(areas); ++i)
            if (TQXDataObject *row = RowAt(areas, i))
                CheckPlocha(row, list);
        const double total = in.GetDouble("Plocha celkem");
        // This total is the divisor of the unit's share.
        if (!HasValue(total) || total == 0)
            list.AddError("Musí být zadána Celková podlahová plocha."_cz, "Plocha celkem");
        CheckVybaveni(&in, list);
    }
    CheckBuildingAddOns(in, list, v);
    CheckVynosAddOn(in.GetDataObject("Vynos"), list, v);
    AddAccessoryWarnings(in, list);
    return 0;
}

namespace
{

// Guards against a second registration, which would create the ten variants again. It is not
// synchronised, so registration belongs on a single thread.
bool Registered = false;

} // namespace

TQXDataClass *GetDomkyClass()
{
    return &DCDomky();
}

TQXDataClass *GetDomekResultClass()
{
    return &DCDomekV();
}

// Default state of a new record: first choice everywhere, neutral factors and the nested records
// in place.
void InitDomkyData(TQXDataObject *o)
{
    for (const char *item :
         {"D konstrukce", "Krov", "Podsklepena", "Podkrovi", "Strecha", "Radovy", "Patrovy"})
        o->SetByte(item, 0);
    // Multiplies the price directly when K4 is taken from hand entry, so 1.0 leaves the price as
    // it is.
    o->SetDouble("G vybaveni", 1.0);
    // Starts as 1 of 1, the whole.
    o->SetDword("SPodil 1", 1);
    o->SetDword("SPodil 2", 1);
    o->SetDword("Typ", 1);
    // The computations read "KP.Korekce" and "Vynos.Is vynos" through these nested records, so a
    // new nested item used by a path has to be added here too.
    for (const char *item :
         {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "AdditionalBQ"})
        o->CreateDataObject(item);
}

// Index of the type letter: four per construction, two more for basement choice 1 and one more for
// storey choice 1. Construction 1 with a basement and storey choice 0 gives 4 + 2 = 6, letter G.
// Other basement choices count as none here, though they do move the row in the price table.
uint8_t GetHouseTypeIndex(TQXDataObject *data)
{
    const TQXItemView input(*data);
    return static_cast<uint8_t>(input.Byte(inputs::DKonstrukce) * 4 + (input.Byte(inputs::Podsklepena) == 1 ? 2 : 0) +
                                (input.Byte(inputs::Patrovy) == 1 ? 1 : 0));
}

// Two indexes per construction, the odd one for "Krov" 0: construction 1 with "Krov" 0 gives 3,
// letter D.
uint8_t GetCottageTypeIndex(TQXDataObject *data)
{
    const TQXItemView input(*data);
    const uint8_t d = static_cast<uint8_t>(input.Byte(inputs::DKonstrukce) * 2);
    // Construction 4 ends here whatever the roof is, so index 9 is never produced.
    if (d == 8)
        return 8;
    return static_cast<uint8_t>(d + (input.Byte(inputs::Krov) == 0 ? 1 : 0));
}

double ComputeDomek(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeSmall(HOUSE, method, values, result);
}

double ComputeChata(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeSmall(COTTAGE, method, values, result);
}

double ComputeGaraz(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeSmall(GARAGE, method, values, result);
}

double ComputeVedlejsiStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    return ComputeSmall(MINOR, method, values, result);
}

// Registered for the garage variants as well, so a rule added for houses alone needs a test of the
// variant's kind.
int CheckDomek(TQXMethod *method, TQXConsistList &list)
{
    return CheckSmall(CHECK_HOUSE, method, list);
}

int CheckChata(TQXMethod *method, TQXConsistList &list)
{
    return CheckSmall(CHECK_COTTAGE, method, list);
}

int CheckVedlejsiStavba(TQXMethod *method, TQXConsistList &list)
{
    return CheckSmall(CHECK_MINOR, method, list);
}

// Creates the record classes and the ten variants. The income add-on has to be registered before
// DCDomky is first called, because the item table looks up its class by name at that moment and
// keeps the pointer.
void RegisterDomkyKinds()
{
    if (Registered)
        return;
    Registered = true;
    // The houses nest the income add-on's record.
    RegisterVynosAdminKinds();
    TQXDataClass::RegisterDataClass(&DCDomky());
    TQXDataClass::RegisterDataClass(&DCDomekV());
    struct TDef {
        const char *Id;
        uint16_t Kind, Image;
        const char *Name, *Template;
        uint8_t Number;
        TValidateProc Check;
        TCalculateProc Compute;
    };
    // Static, since the variants are given bare pointers into these strings, which must outlive
    // this function.
    static const std::string names[] = {"Rodinný a rekreační dům, rekreační chalupa"_cz,
                                        "Rekreační a zahrádkářská chata"_cz, "Garáž"_cz,
                                        "Vedlejší stavba"_cz, "Byt v rodinném domě"_cz,
                                        "Nebytová jednotka v rodinném domě"_cz};
    static const std::string garage = "Garáž"_cz, garageBqk = "Garáž BQK"_cz, cost = "BQ Věcná hodnota KOM"_cz;
    // Serves both as the id of the dwelling variant and as the template of the two unit variants.
    const char *const unit = "Byt domek";
    // The small buildings come in pairs that differ in id and number but share check and
    // computation. The two unit variants share both functions too, so ComputeBytDomek tells them
    // apart by the variant's kind.
    const TDef defs[] = {
        {"Domek", DOMKY_KIND_DOMEK, 5, names[0].c_str(), cost.c_str(), 0, &CheckDomek, &ComputeDomek},
        {"Domek BQK", DOMKY_KIND_DOMEK, 5, names[0].c_str(), cost.c_str(), 1, &CheckDomek, &ComputeDomek},
        {"Chata", DOMKY_KIND_CHATA, 8, names[1].c_str(), cost.c_str(), 0, &CheckChata, &ComputeChata},
        {"Chata BQK", DOMKY_KIND_CHATA, 8, names[1].c_str(), cost.c_str(), 1, &CheckChata, &ComputeChata},
        {garage.c_str(), DOMKY_KIND_GARAZ, 9, names[2].c_str(), cost.c_str(), 0, &CheckDomek, &ComputeGaraz},
        {garageBqk.c_str(), DOMKY_KIND_GARAZ, 9, names[2].c_str(), cost.c_str(), 1, &CheckDomek, &ComputeGaraz},
        {"Vedlejsi stavba", DOMKY_KIND_VEDLEJSI, 14, names[3].c_str(), cost.c_str(), 0, &CheckVedlejsiStavba,
         &ComputeVedlejsiStavba},
        {"Vedlejsi stavba BQK", DOMKY_KIND_VEDLEJSI, 14, names[3].c_str(), cost.c_str(), 1, &CheckVedlejsiStavba,
         &ComputeVedlejsiStavba},
        {unit, DOMKY_KIND_BYT, 6, names[4].c_str(), unit, 0, &CheckBytDomek, &ComputeBytDomek},
        {"Nebyt domek", DOMKY_KIND_NEBYT, 7, names[5].c_str(), unit, 0, &CheckBytDomek, &ComputeBytDomek},
    };
    // The frames come with the cost editors, which install their creators in the variants.
    // Not owned by the registry, which may be emptied while this unit still points at them.
    static std::array<TQXMVariant *, 10> variants{};
    // The array size is written out by hand; a definition added above without enlarging it stops
    // the build here instead of writing past the end.
    static_assert(std::size(defs) == 10);
    for (std::size_t i = 0; i < std::size(defs); ++i) {
        const TDef &d = defs[i];
        variants[i] = new TQXMVariant(d.Id, d.Kind, d.Image, d.Name, nullptr, d.Template, d.Number, &DCDomky(),
                                      &DCDomekV(), d.Check, nullptr, d.Compute, false, nullptr);
    }
}
