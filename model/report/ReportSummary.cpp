// Summary data of the reports: the title page, the running totals of the recapitulation,
// the property information with the base price of building land, the agricultural land of
// an object and the totals of the unit overview.
#include "ILexikon.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QuickValues.h"
#include "ReportFunctions.h"
#include "ReportInternal.h"
#include "Round.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace reportdata;

namespace {

// Computes the figures and texts that templates print outside the loops and hands them over as
// data objects. The title page and the recapitulation are single static objects that outlive a
// merge, so ResetSummary has to empty them. A recapitulation is built in steps: RekapitulaceInit
// hands out the object, a RekapitulaceSet function picks the kind of price and zeroes its sums,
// and RekapitulaceAddItem then adds the method found on the stack. The price and land functions
// fill a new object owned by the merge, while the unit overviews write their sums into the
// overview object they find.
DataItem TitulniStranaItems[] = {
    Temp("Znalec Jméno"_cz, QX_STRING), Temp("Znalec Adresa"_cz, QX_STRING), Temp("Objednatel Jméno"_cz, QX_STRING),
    Temp("Objednatel Adresa"_cz, QX_STRING), Temp("Zákon"_cz, QX_STRING), Temp("Město a Datum"_cz, QX_STRING), {},
};

// Typ selects which price goes into CenaItem, CenaSection and CenaCelkem. The four items from
// CenaBO to CenaCVO do not depend on it: they take the price without wear and the resulting price
// under every kind.
DataItem RekapitulaceItems[] = {
    Temp("IsRekapitulaceCM", QX_BOOL), Temp("IsRekapitulaceCMN", QX_BOOL), Temp("IsRekapitulaceCO", QX_BOOL),
    Temp("IsRekapitulaceCON", QX_BOOL), Temp("IsRekapitulaceCN", QX_BOOL), Temp("IsRekapitulaceCC", QX_BOOL),
    Described(Temp("Nadpis", QX_STRING), "Nadpis rekapitulace nastavený podle druhu rekapitulace"_cz),
    Described(Temp("Popisek", QX_STRING), "Jméno výstupní šablony"_cz),
    Described(Temp("Typ", QX_BYTE), "Jméno výstupní šablony"_cz),
    Described(Temp("CenaItem", QX_DOUBLE), "Cena jednotlivé položky"_cz),
    Described(Temp("CenaSection", QX_DOUBLE), "Cena skupiny objektů"_cz),
    Described(Temp("CenaCelkem", QX_DOUBLE), "Výsledná cena pro tuto rekapitulaci"_cz),
    Described(Temp("CenaBO", QX_DOUBLE), "Cena položky bez odpočtu opotřebení"_cz),
    Described(Temp("CenaVO", QX_DOUBLE), "Cena položky včetně odpočtu opotřebení"_cz),
    Described(Temp("CenaCBO", QX_DOUBLE), "Celková cena bez odpočtu opotřebení"_cz),
    Described(Temp("CenaCVO", QX_DOUBLE), "Celková cena včetně opotřebení"_cz), {},
};

// Cena banky has a meaning of its own only where Is cena banky is true; otherwise it repeats Cena
// objektu.
DataItem CenaObjektuItems[] = {
    Described(Temp("Cena objektu", QX_DOUBLE), "Výsledná cena objektu, kterou sčítá rekapitulace"_cz),
    Described(Temp("Is cena banky", QX_BOOL), "Cena podle metodiky banky se liší od výsledné ceny"_cz),
    Described(Temp("Cena banky", QX_DOUBLE), "Cena podle metodiky banky"_cz), {},
};

DataItem PudaItems[] = {
    Temp("PH Index", QX_DOUBLE), Temp("PH BPEJ", QX_DOUBLE), Temp("VH HRRE", QX_DOUBLE), Temp("OC", QX_DOUBLE), {},
};

DataItem NemovitostItems[] = {
    Temp("Nem ulice", QX_STRING), Temp("Nem mesto", QX_STRING), Temp("Region txt", QX_STRING),
    Temp("Okres txt", QX_STRING), Temp("Obec txt", QX_STRING), Temp("KU txt", QX_STRING),
    Temp("UCena SPoz", QX_DOUBLE), Temp("ZC text", QX_STRING), Temp("ZC cena", QX_DOUBLE),
    Temp("ZC koef", QX_DOUBLE), {},
};

// The class is built on the first call and keeps its address until the program ends. The static
// title page is constructed from that address and depends on it. The class functions that follow
// work the same way.
TQXDataClass &DCTitulniStrana()
{
    static TQXDataClass cls("DC_TITULNI_STRANA", 0, TitulniStranaItems);
    return cls;
}

TQXDataClass &DCRekapitulace()
{
    static TQXDataClass cls("DC_REKAPITULACE_V", 0, RekapitulaceItems);
    return cls;
}

TQXDataClass &DCCenaObjektu()
{
    static TQXDataClass cls("DC_CENA_OBJEKTU", 0, CenaObjektuItems);
    return cls;
}

TQXDataClass &DCRekapitulacePuda()
{
    static TQXDataClass cls("DC_REKAPITULACE_PUDA", 0, PudaItems);
    return cls;
}

TQXDataClass &DCNemovitostInf()
{
    static TQXDataClass cls("DC_NEMOVITOST_INF", 0, NemovitostItems);
    return cls;
}

TQXDataClassObject &TitlePage()
{
    static TQXDataClassObject page(&DCTitulniStrana());
    return page;
}

// One object serves every recapitulation of a report. The functions below change it in place, so
// whoever holds the pointer from RekapitulaceInit sees each new sum.
TQXDataClassObject &Recapitulation()
{
    static TQXDataClassObject recap(&DCRekapitulace());
    return recap;
}

// The texts of the law on the title page, by decree edition (14 to 16 have none).
const char *const LawTexts[] = {
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb."_cz,
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb., ve znění vyhlášky č. 295/1995 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. 279/1997 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. 279/1997 Sb., ve znění vyhlášky č. 127/1999 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. 279/1997 Sb., ve znění vyhlášek č. 127/1999 Sb. a č. 173/2000 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. 279/1997 Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb. a č. 338/2001 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. 279/1997 Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb., č. 338/2001 Sb. a č. 325/2002 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášky č. 452/2003 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. 257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. 452/2003 Sb. a č. 640/2004 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. 257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. 452/2003 Sb., č. 640/2004 Sb. a č. 617/2006 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. 257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. 452/2003 Sb., č. 640/2004 Sb., č. 617/2006 Sb. a č. 76/2007 Sb."_cz,
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. 257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb."_cz,
};


// ---- recapitulation --------------------------------------------------------------------------

struct TRecapKind {
    const char *Nadpis;
    // A pointer to a member: the kind chooses which quick value of a method is summed, without a
    // branch for each kind.
    double TQuickValues::*Price;
};

// The row number is the value stored in Typ and the number the RekapitulaceSet functions pass.
// Moving a row changes both the heading and the price of a recapitulation, so a new kind belongs
// at the end.
const TRecapKind RecapKinds[] = {
    {"Rekapitulace cen bez úprav"_cz, &TQuickValues::CenaBezUprav},
    {"Rekapitulace nákladových cen bez úprav"_cz, &TQuickValues::NakladovaBezUprav},
    {"Rekapitulace cen bez odpočtu opotřebení"_cz, &TQuickValues::CenaBezOpotrebeni},
    {"Rekapitulace nákladových cen bez odpočtu opotřebení"_cz, &TQuickValues::NakladovaBezOpotrebeni},
    {"Rekapitulace výsledných cen"_cz, &TQuickValues::CC},
    {"Rekapitulace nákladových cen (bez koeficientu Kp)"_cz, &TQuickValues::NakladovaCena},
};

// A method's price, the one the document, the status bar and the bank's recapitulation take, with
// its quick values. A decree's building in a document of the bank's methodology (type 256, as
// the property-type groups tell it) ends on the bank's figure, its unit price in whole crowns,
// which it stores as its price, while its quick CC keeps the decree's chain: the figure counts.
double MethodPrice(TQXMethod &m, TQuickValues &values, bool &bankFigure)
{
    // Calc fills the quick values first, because CC is both the price in the ordinary case and
    // what the bank's figure is compared with.
    m.Calc(values);
    const bool bank = m.Review && m.Review->Methodology && m.Review->Methodology->Type == 256;
    // NAN stands for a missing price here. It has to be ruled out explicitly below: NAN compares
    // unequal to everything, so a missing figure would otherwise look like a different one and be
    // returned as the price.
    const double figure = DoubleItem(&m.Data, "Cena", NAN);
    // The figure counts only when the methodology is the bank's, a unit price exists and the two
    // prices differ after rounding to cents. With a stored 2500000 and a CC of 2487312.40 the
    // result is 2500000 and the flag is true. With both at 2500000 the flag is false and CC is
    // returned.
    bankFigure = bank && !std::isnan(DoubleItem(&m.Result, "BQ_JCena", NAN)) && !std::isnan(figure) &&
                 RoundToCents(figure) != RoundToCents(values.CC);
    return bankFigure ? figure : values.CC;
}

TQXDataObject *SetRecap(uint8_t kind, bool keepWearTotals)
{
    // Starts a recapitulation of the given kind. The kind must be a valid row of RecapKinds, as it
    // is used unchecked as an index. The null result is deliberate for the callers: the object was
    // already handed out by RekapitulaceInit.
    TQXDataClassObject &r = Recapitulation();
    r.SetString("Nadpis", RecapKinds[kind].Nadpis);
    r.SetString("Popisek", "Cena celkem");
    r.SetByte("Typ", kind);
    // These three sums belong to one kind of price, so they start from zero with every new kind.
    for (const char *item : {"CenaItem", "CenaSection", "CenaCelkem"})
        r.SetDouble(item, 0);
    // With keepWearTotals set, the totals with and without wear go on from where the previous
    // recapitulation left them.
    if (!keepWearTotals)
        for (const char *item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
            r.SetDouble(item, 0);
    return nullptr;
}

// ---- building-land base price ---------------------------------------------------------------

struct TPriceCode {
    int Code;
    char Letter;
    // When true, the base price is computed from the population.
    bool Formula;
    // Zero means that the row has no coefficient, and none is then written.
    double Koef;
};

// Several codes share a letter, as 4, 5 and 6 share g, so the letter cannot be turned back into a
// code. In this table the rows that use the formula are exactly those with a coefficient.
const TPriceCode PriceCodes[] = {
    {1, 'a', false, 0},    {11, 'b', true, 4.0},  {2, 'c', false, 0},   {21, 'd', true, 3.5},
    {102, 'd', false, 0},  {3, 'e', false, 0},    {31, 'f', true, 3.0}, {103, 'f', false, 0},
    {4, 'g', false, 0},    {5, 'g', false, 0},    {6, 'g', false, 0},   {41, 'h', true, 2.5},
    {51, 'h', true, 2.5},  {61, 'h', true, 2.5},  {104, 'h', false, 0}, {7, 'i', false, 0},
    {71, 'j', true, 2.0},  {107, 'j', false, 0},
};

// The listed municipalities get a fixed price code whatever the lexicon says; for any other one
// the given code passes through. Municipality 585599 gets 103, for example, and so the letter f
// without a formula.
int OverrideOfMunicipality(uint32_t municipality, int code)
{
    struct TOverride {
        uint32_t Municipality;
        int Code;
    };
    static const TOverride overrides[] = {
        {599051, 102}, {507016, 102}, {585599, 103}, {575500, 103}, {567451, 104}, {567639, 104},
        {567256, 104}, {599069, 104}, {580031, 107}, {563099, 107}, {561860, 107},
    };
    for (const TOverride &o : overrides)
        if (o.Municipality == municipality)
            return o.Code;
    return code;
}

// Writes only what the code determines. For a row without formula and coefficient, just the text
// is set, and the price and coefficient keep what the caller put there, so the caller must set
// them beforehand.
void ApplyPriceCode(TQXDataObject *info, int code, uint32_t population)
{
    // Populations below 1000, zero included, count as 1000, which makes 35 the lowest result. For
    // 21000 inhabitants the formula gives 20000 * 0.007414 + 35 = 183.28. Nothing is rounded here.
    const long double p = population < 1000 ? 1000.0L : static_cast<long double>(population);
    const double formula = static_cast<double>((p - 1000) * 0.007414L + 35);
    const TPriceCode *row = nullptr;
    for (const TPriceCode &c : PriceCodes)
        if (c.Code == code)
            row = &c;
    // A code missing from the table is no error: it gets the letter k and the formula price, but
    // no coefficient.
    const char letter = row ? row->Letter : 'k';
    TQXString text = "Základní cena podle §28 odst. 1 písm. "_cz;
    text += letter;
    text += ")";
    info->SetString("ZC text", text);
    if (row == nullptr || row->Formula)
        info->SetDouble("ZC cena", formula);
    if (row && row->Koef != 0)
        info->SetDouble("ZC koef", row->Koef);
}

// ---- unit overview ----------------------------------------------------------------------------

TQXString FindNameById(TQXList *list, uint32_t code)
{
    // The first entry with the code wins. A null list or an unknown code gives an empty name.
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (TQXDataObject *e = ElementData(list, i); e && UnsignedItem(e, "Id", 0xFFFFFFFF) == code)
            return StringItem(e, "Nazev");
    return {};
}

struct TOverviewList {
    const char *List;
    // Name of the list that translates a unit's type code into its printed name.
    const char *Types;
    // Totals written: the six area sums (null where a list has none), then the eight money sums.
    const char *Areas[6];
    // Positions match MoneyItems, just as Areas matches AreaItems; the two must be kept in step.
    const char *Money[8];
};

// The position ties a unit's item to its total: Plocha sklep is at index 2, so for the list Byty
// it is summed into SBSklep.
const char *const AreaItems[] = {"Plocha", "Plocha balkon", "Plocha sklep", "Plocha zahrada", "Upravena plocha",
                                 "Zapocitatelna plocha"};
// SumOverview names positions 2 and 3, Najem and Naklady, by number. Reordering this table means
// changing that test too.
const char *const MoneyItems[] = {"OCB", "UC", "Najem", "Naklady", "CV", "RC", "VHS", "VHB"};

const TOverviewList OverviewLists[] = {
    {"Byty", "Typy bytu", {"SBPlocha", "SBBalkon", "SBSklep", "SBZahrada", "SBCelkem", "SBZapPlocha"},
     {"BOC", "BPC", "BVNajem", "BVNaklady", "BVC", "BRC", "BVHS", "BVHB"}},
    {"Nebyty", "Typy nebytu", {"SNPlocha", "SNBalkon", "SNSklep", "SNZahrada", "SNCelkem", "SNZapPlocha"},
     {"NOC", "NPC", "NVNajem", "NVNaklady", "NVC", "NRC", "NVHS", "NVHB"}},
    {"Garaze", "Typy garazi", {"SGPlocha", nullptr, nullptr, nullptr, nullptr, nullptr},
     {"GOC", "GPC", "GVNajem", "GVNaklady", "GVC", "GRC", "GVHS", "GVHB"}},
};

// Changes the overview itself and returns it, so the totals stay in that object after the report.
// Running it again gives the same totals, since the sums start from zero each time.
TQXDataObject *SumOverview(TDataStack *stack, const char *name, bool future)
{
    auto *p = static_cast<TQXDataObject **>(Find(stack, name, QX_DATAOBJECT));
    TQXDataObject *o = p ? *p : nullptr;
    // a method's reference to the overview, never bound by its page, stands above the document's
    if (o == nullptr)
        if (TQXReview *review = ReportReview(stack))
            o = DataObjectItem(&review->Data, name);
    if (o == nullptr)
        return nullptr;
    for (const TOverviewList &l : OverviewLists) {
        // Fresh sums for each of the three lists. A missing or empty list therefore writes zeros
        // over its earlier totals.
        double areas[6] = {}, money[8] = {};
        TQXList *units = ListItem(o, l.List);
        TQXList *types = ListItem(o, l.Types);
        for (uint16_t i = 0; units && i < units->GetSize(); ++i) {
            TQXDataObject *e = ElementData(units, i);
            if (e == nullptr)
                continue;
            // The type name is refreshed from the code for the current state only; units of the
            // future state keep the text they have.
            if (!future)
                e->SetString("Typ prostoru txt", FindNameById(types, UnsignedItem(e, "Typ prostoru", 0xFFFFFFFF)));
            for (int a = 0; a < 6; ++a)
                areas[a] += DoubleItem(e, AreaItems[a], 0);  // an area without value makes the sum none
            // Unlike an area, a money item without value is left out: 100, none and 50 add up to
            // 150.
            for (int m = 0; m < 8; ++m)
                if (double v = DoubleItem(e, MoneyItems[m], NAN); !std::isnan(v))
                    money[m] += v;
        }
        // A null name means the list has no such total. The sum was formed all the same and is
        // dropped here.
        for (int a = 0; a < 6; ++a)
            if (l.Areas[a])
                o->SetDouble(l.Areas[a], areas[a]);
        // For the future state the totals of Najem and Naklady are not written and keep their
        // former values.
        for (int m = 0; m < 8; ++m)
            if (!future || (m != 2 && m != 3))
                o->SetDouble(l.Money[m], money[m]);
    }
    return o;
}

}  // namespace

namespace reportdata {

void RegisterSummaryClasses()
{
    for (TQXDataClass *cls : {&DCTitulniStrana(), &DCRekapitulace(), &DCRekapitulacePuda(), &DCNemovitostInf()})
        TQXDataClass::RegisterDataClass(cls);
}

// The objects are emptied and not replaced, so pointers handed out earlier still lead to existing
// objects.
void ResetSummary()
{
    TitlePage().Initialize();
    Recapitulation().Initialize();
}

TQXDataObject *TitulniStranaFce(TDataStack *stack)
{
    TQXDataClassObject &page = TitlePage();
    // Without a document only the expert's name and address are written, and the other lines keep
    // what they held.
    if (TQXReview *review = ReportReview(stack)) {
        TQXDataObject *data = &review->Data;
        TQXDataObject *client = DataObjectItem(data, "Objednatel");
        page.SetString("Objednatel Jméno"_cz, FormatOwnerName(client));
        page.SetString("Objednatel Adresa"_cz, FormatAddress(client, true));
        // The stack gives a pointer to the value, null when the item is absent. The test of gender
        // below turns that into the masculine wording.
        auto *gender = static_cast<uint8_t *>(Find(stack, "Pohlaví"_cz, QX_BYTE));
        page.SetString("Zákon"_cz, ExpertStatementText(GetVyhlaskaOfReview(review), StringItem(data, "Datum započtení"_cz),
                                                       gender && IsFemaleExpert(*gender)));
        // A string is found as a pointer to a pointer, so both levels are tested before the text
        // is read. If either is null, the place is empty and the line holds the date alone.
        auto *town = static_cast<TQXString **>(Find(stack, "Město v 6 pádě"_cz, QX_STRING));
        page.SetString("Město a Datum"_cz,
                       PlaceAndDateText(town && *town ? **town : TQXString(), StringItem(data, "Datum vyhotovení"_cz)));
    }
    auto *expert = static_cast<TQXDataObject **>(Find(stack, "Znalec", QX_DATAOBJECT));
    page.SetString("Znalec Jméno"_cz, FormatOwnerName(expert ? *expert : nullptr));
    page.SetString("Znalec Adresa"_cz, FormatAddress(expert ? *expert : nullptr, true));
    return &page;
}

// Must come before the other recapitulation functions, as it is the one that returns the object.
// It turns on the kinds CN and CC and clears the wear totals, but leaves Typ and the sums of the
// chosen kind to the RekapitulaceSet functions.
TQXDataObject *RekapitulaceInit(TDataStack *)
{
    TQXDataClassObject &r = Recapitulation();
    for (const char *flag : {"IsRekapitulaceCM", "IsRekapitulaceCMN", "IsRekapitulaceCO", "IsRekapitulaceCON"})
        r.SetBool(flag, false);
    r.SetBool("IsRekapitulaceCN", true);
    r.SetBool("IsRekapitulaceCC", true);
    for (const char *item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
        r.SetDouble(item, 0);
    return &r;
}

// The number is the row in RecapKinds.
TQXDataObject *RekapitulaceSetCM(TDataStack *) { return SetRecap(0, false); }
// The only kind that keeps the wear totals of the recapitulation before it.
TQXDataObject *RekapitulaceSetCMN(TDataStack *) { return SetRecap(1, true); }
TQXDataObject *RekapitulaceSetCO(TDataStack *) { return SetRecap(2, false); }
TQXDataObject *RekapitulaceSetCON(TDataStack *) { return SetRecap(3, false); }
// The resulting price is row 4 and the cost price row 5, so the numbers do not follow the order in
// which the IsRekapitulace flags are declared.
TQXDataObject *RekapitulaceSetCC(TDataStack *) { return SetRecap(4, false); }
TQXDataObject *RekapitulaceSetCN(TDataStack *) { return SetRecap(5, false); }

TQXDataObject *RekapitulaceResetSection(TDataStack *)
{
    // Only the group's sum restarts. After items of 100 and 200, a reset and an item of 50,
    // CenaSection is 50 and CenaCelkem 350.
    Recapitulation().SetDouble("CenaSection", 0);
    return nullptr;
}

TQXDataObject *RekapitulaceAddItem(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    // Without a method nothing is added, and CenaItem still holds the price of the item before.
    if (m == nullptr)
        return nullptr;
    TQuickValues values;
    bool bankFigure = false;
    // Putting the chosen price back into CC lets the bank's figure reach both the recapitulation
    // of resulting prices and the totals with wear. The other quick values stay as Calc left them.
    values.CC = MethodPrice(*m, values, bankFigure);
    TQXDataClassObject &r = Recapitulation();
    const uint8_t kind = r.GetByte("Typ");
    // A Typ outside the table yields an item of zero instead of reading past its end.
    const double item = kind < std::size(RecapKinds) ? values.*RecapKinds[kind].Price : 0;
    r.SetDouble("CenaItem", item);
    r.SetDouble("CenaSection", r.GetDouble("CenaSection") + item);
    r.SetDouble("CenaCelkem", r.GetDouble("CenaCelkem") + item);
    // CenaBO and CenaVO describe this item alone; the two items after them carry the running
    // totals.
    r.SetDouble("CenaBO", values.CenaBezOpotrebeni);
    r.SetDouble("CenaVO", values.CC);
    r.SetDouble("CenaCBO", r.GetDouble("CenaCBO") + values.CenaBezOpotrebeni);
    r.SetDouble("CenaCVO", r.GetDouble("CenaCVO") + values.CC);
    return nullptr;
}

// The price an object's section ends with: the one the recapitulation of resulting prices sums.
// Where it is the bank's figure, the line that leads to it goes before it, labelled.
TQXDataObject *CenaObjektuFce(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    if (m == nullptr)
        return nullptr;
    TQuickValues values;
    bool bankFigure = false;
    const double price = MethodPrice(*m, values, bankFigure);
    // Each call makes a new object, so the prices of several objects can exist side by side within
    // one merge.
    TQXDataObject *out = NewForMerge(&DCCenaObjektu());
    out->SetDouble("Cena objektu", price);
    out->SetBool("Is cena banky", bankFigure);
    out->SetDouble("Cena banky", price);
    return out;
}

TQXDataObject *NemovitostInformace(TDataStack *)
{
    return nullptr;
}

TQXDataObject *NemovitostPartInformace(TDataStack *stack)
{
    TQXReview *review = ReportReview(stack);
    if (review == nullptr)
        return nullptr;
    TQXDataObject *data = &review->Data;
    TQXDataObject *info = NewForMerge(&DCNemovitostInf());
    TQXDataObject *property = DataObjectItem(data, "Nemovitost");
    info->SetString("Nem ulice", FormatStreetLine(property));
    // the register gives the property's postal code as five digits; a report prints "602 00"
    info->SetString("Nem mesto", FormatPostalCity(property, true));
    // Defaults for a document without a lexicon, and for price codes where ApplyPriceCode writes
    // no price or coefficient.
    info->SetString("ZC text", "Základní cena"_cz);
    info->SetDouble("ZC cena", 0);
    info->SetDouble("ZC koef", 0);
    if (ILexikon *lexicon = review->Lexicon.get()) {
        // Stand on the property's territory here: an earlier caller may have moved the lexicon.
        uint32_t territory = UnsignedItem(data, "KU", 0);
        // Both 0 and 0xFFFFFFFF count as no territory, and the second item is then tried.
        if (territory == 0 || territory == 0xFFFFFFFF)
            territory = UnsignedItem(data, "Kód KU"_cz, 0);
        // The names and codes read below depend on this position. The lexicon is not moved back
        // afterwards, so later users must set their own.
        lexicon->SetKodKU(territory);
        info->SetString("Region txt", lexicon->NazevKraje());
        info->SetString("Okres txt", lexicon->NazevOkresu());
        info->SetString("Obec txt", lexicon->NazevObce());
        info->SetString("KU txt", lexicon->NazevKU());
        // The municipality may replace the lexicon's price code, so the override has to come
        // before the code is turned into text and price.
        const int code = OverrideOfMunicipality(lexicon->KodObce(), lexicon->KodCenySP());
        ApplyPriceCode(info, code, lexicon->PocetObyvatel());
    }
    // For a satellite the unit price is 65 percent of Cena SPoz, so 1000 becomes 650. A missing
    // price goes in as NAN and not as zero.
    if (BoolItem(data, "Is satelit"))
        info->SetDouble("UCena SPoz", RoundToHundredths(DoubleItem(data, "Cena SPoz", NAN) * 0.65));
    return info;
}

TQXDataObject *RekapitulacePudaItem(TDataStack *stack)
{
    TQXDataObject *out = NewForMerge(&DCRekapitulacePuda());
    // Zero means not determined; the choice of formula for OC depends on that.
    double index = 0, bpej = 0, hrre = 0;
    TQXObject *o = ReportObject(stack);
    if (o && BoolItem(&o->Data, "Is used") && o->Section) {
        // The return value is not used. The call stands before the loop because the methods'
        // results are read there.
        o->GetPrice();
        const TQXString &group = o->Section->GroupCode;
        const bool arable = group == "SG_ORNA_PUDA", grass = group == "SG_TRAVNI_POROST";
        if (arable || grass) {
            for (uint16_t i = 0; i < o->GetMethodCount(); ++i) {
                TQXMethod *m = o->GetMethod(i);
                const double price = m ? DoubleItem(&m->Result, "Cena", NAN) : NAN;
                // A method without a variant or a price is skipped, and its item stays zero.
                if (m == nullptr || m->Variant == nullptr || std::isnan(price))
                    continue;
                const TQXString &id = m->Variant->Id;
                // The variant decides which item a price belongs to. Arable land and grassland
                // share the first two variants but have different ones for VH HRRE, and a variant
                // outside these is ignored.
                if (id == "AG bpejporov")
                    bpej = RoundToCents(price);
                else if (id == "AG jtcporov")
                    index = RoundToCents(price);
                else if (id == (arable ? "AG hrre" : "AG trava hrre"))
                    hrre = RoundToCents(price);
            }
        } else if (IsFarmlandGroup(group) && o->GetMethodCount() == 1) {
            // The other farmland groups have no such variants, so the price of an object's only
            // method counts as VH HRRE and passes unchanged into OC.
            const double price = DoubleItem(&o->GetMethod(0)->Result, "Cena", NAN);
            if (!std::isnan(price))
                hrre = RoundToCents(price);
        }
    }
    // When both sides are known, hrre weighs twice: bpej 90, index 0 and hrre 120 give (90 + 240)
    // / 3 = 110. When one side is zero the average would pull the price down, so the plain sum is
    // used, which is just the known side.
    const double oc = hrre > 0 && index + bpej > 0 ? RoundToCents((bpej + index + 2 * hrre) * (1.0 / 3))
                                                  : hrre + index + bpej;
    out->SetDouble("PH Index", index);
    out->SetDouble("PH BPEJ", bpej);
    out->SetDouble("VH HRRE", hrre);
    out->SetDouble("OC", oc);
    return out;
}

TQXDataObject *PrehledJednotek(TDataStack *stack)
{
    // Both settings are switched before the overview is looked up, so they hold even when there is
    // none and null is returned. They stay in force for later callbacks until changed or reset.
    SetObjectsBundle("Objects");
    SetUnitOverview("Přehled jednotek"_cz);
    return SumOverview(stack, "Přehled jednotek"_cz, false);
}

TQXDataObject *PrehledJednotekFuture(TDataStack *stack)
{
    SetObjectsBundle("ObjectsF");
    SetUnitOverview("Přehled jednotek BS"_cz);
    // The flag makes SumOverview leave out the type names and the totals of Najem and Naklady.
    return SumOverview(stack, "Přehled jednotek BS"_cz, true);
}

}  // namespace reportdata

const char *DecreeLawText(uint8_t decree)
{
    // The top bit of the byte is not part of the edition: 0x85 is read as edition 5 and takes
    // LawTexts[4]. Outside 1 to 13 the result is an empty text and never null, so callers can
    // build a string from it directly.
    const uint8_t edition = decree & 0x7F;
    return edition >= 1 && edition <= 13 ? LawTexts[edition - 1] : "";
}

TQXString ExpertStatementText(uint8_t decree, const TQXString &date, bool female)
{
    const TQXString law = DecreeLawText(decree);
    // a line of its own must not start with the comma that follows the law sentence
    TQXString text = law.IsEmpty() ? TQXString("Podle stavu ke dni "_cz) : law + ", podle stavu ke dni "_cz;
    text += date + " posudek vypracoval";
    // The ending turns "vypracoval" into "vypracovala".
    if (female)
        text += "a";
    return text + ":";
}

TQXString PlaceAndDateText(const TQXString &place, const TQXString &date)
{
    // Without this test a missing place would leave a line that begins with a comma.
    return place.IsEmpty() ? date : place + ", " + date;
}
