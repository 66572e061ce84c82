/*
 * Defines the data classes for the parts of a building, with their start values and input checks,
 * and computes two results from the equipment list. ComputeK4 weights each row's share by its
 * grade and returns the sum as a fraction; ComputeDokoncenost does the same weighting, scales the
 * shares to 100 and returns the percentage completed. Both write their intermediate values back
 * into the rows. Each keeps an image of the rows as it left them, so that a repeated call on
 * unchanged rows can return the stored result. A share derived from a price runs the whole
 * method's calculation again, guarded against re-entry.
 */
#include "Konstrukce.h"

#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "QXClassCast.h"
#include "QXFormat.h"
#include "QXItemRef.h"
#include "Round.h"
#include "Valuation.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{

DataItem JednotkaItems[] = {
    Stored("Nazev", QX_STRING),
    Stored("Typ_vymery", QX_BYTE),
    Stored("Typ_vymery_txt", QX_STRING),
    Stored("Plocha", QX_EXPRESSION),
    Stored("Plocha Nad", QX_DOUBLE),
    Stored("Plocha Pod", QX_DOUBLE),
    Stored("Koeficient", QX_DOUBLE),
    Stored("Prepoctena_plocha", QX_DOUBLE),
    {},
};

DataItem MultiItems[] = {
    Stored("Name", QX_STRING),
    Stored("Cena", QX_DOUBLE),
    Stored("Status", QX_INT8),
    Stored("Object", QX_BASIC),
    {},
};

TQXDataClass &DCJednotka();

DataItem OpItems[] = {
    Stored("Idx", QX_BYTE),
    Stored("Nazev", QX_STRING),
    Stored("OP", QX_EXPRESSION),
    Stored("Typ", QX_BYTE),
    Stored("Pristavba", QX_BYTE),
    Temp("Is first item", QX_BOOL),
    Temp("Typ str", QX_STRING),
    Temp("Pristavba str", QX_STRING),
    {},
};

DataItem PlochaItems[] = {
    Stored("Typ", QX_BYTE),
    Stored("Nazev", QX_STRING),
    Stored("Plocha", QX_EXPRESSION),
    {},
};

// ComputeK4 and ComputeDokoncenost read "ZP", "Podil" and the flags S1 to S5. Both write "S", "K"
// and "K4", so the rows show the values of whichever ran last; "Druh" comes from ComputeK4, and
// "K4 norm", "Dokončenost" and "D norm" from ComputeDokoncenost.
DataItem VybaveniItems[] = {
    Described(Stored("Konstrukce", QX_BYTE), "Identifikátor konstrukce"_cz),
    Described(Stored("Název konstrukce"_cz, QX_STRING), "Název konstrukce"_cz),
    Described(Stored("Cena konstrukce", QX_DOUBLE), "Cena konstrukce pro konstrukce navíc"_cz),
    Described(Stored("Přepočíst podíl"_cz, QX_BOOL), "Přepočítávat objemový podíl z ceny"_cz),
    Described(Stored("Index", QX_BYTE), "Pořadové číslo části v případě dělených konstrukcí"_cz),
    Described(Temp("Image idx", QX_INT8), "Index ikonky zobrazující způsob hodnocení konstr. u bytů"_cz),
    Described(Stored("ZP", QX_DOUBLE), "Základní objemový podíl"_cz),
    Described(Stored("Popis", QX_STRING), "Popis provedení konstrukce"_cz),
    Described(Stored("Select", QX_WORD), "Identifikátor vybrané hodnoty z nabídky"_cz),
    Described(Stored("Podil", QX_BYTE), "Procentuelní podíl části v případě dělené konstrukce"_cz),
    Described(Stored("K4 norm", QX_DOUBLE), "Objemový podíl konstrukce normovaný na 100%"_cz),
    Described(Stored("K4", QX_DOUBLE), "Upravený objemový podíl"_cz),
    Described(Stored("S1", QX_BOOL), "Podstandard"),
    Described(Stored("S2", QX_BOOL), "Standard"),
    Described(Stored("S3", QX_BOOL), "Nadstandard"),
    Described(Stored("S4", QX_BOOL), "Chybějící konstrukce"_cz),
    Described(Stored("S5", QX_BOOL), "Konstrukce přidané navíc"_cz),
    Described(Stored("Rozestavenost", QX_DOUBLE), "Hodnota rozestavěnosti konstrukce"_cz),
    Described(Stored("Dokončenost"_cz, QX_DOUBLE), "Hodnota dokončenosti konstrukce"_cz),
    Described(Stored("D norm", QX_DOUBLE), "Upr. obj. podíl konstrukce vč. rozest. norm. na 100%"_cz),
    Described(Temp("Druh", QX_STRING), "Text druhu vybavení (standard, podstandard ..)"_cz),
    Described(Temp("S", QX_STRING), "Zkratka druhu vybavení (PSNCAX)"_cz),
    Described(Temp("K", QX_DOUBLE), "Koeficient pro přepočet v tabulce podle druhu vybavení"_cz),
    {},
};

DataItem AdditionalItems[] = {
    Stored("Typ domku", QX_STRING),
    Stored("Typ domku2", QX_STRING),
    Stored("Typ domku3", QX_STRING),
    Stored("SelTyp domku", QX_BYTE),
    Stored("SelTyp domku2", QX_BYTE),
    Stored("SelTyp domku3", QX_BYTE),
    Stored("PP obytna", QX_DOUBLE),
    Stored("PP nebytova", QX_DOUBLE),
    Stored("Podil nebytova", QX_DOUBLE),
    Stored("Garaz", QX_DWORD),
    Stored("NP", QX_WORD),
    Stored("PP", QX_WORD),
    Stored("Zastavena plocha", QX_DOUBLE),
    Stored("Prepoctena plocha", QX_DOUBLE),
    Stored("Obestaveny prostor", QX_DOUBLE),
    Stored("Počet PP podlaží"_cz, QX_WORD),
    Stored("Počet NP podlaží"_cz, QX_WORD),
    Stored("Počet bytových jednotek"_cz, QX_DWORD),
    Stored("Počet nebytových jednotek"_cz, QX_DWORD),
    Stored("Plocha bytových jednotek"_cz, QX_DOUBLE),
    Stored("Plocha nebytových jednotek"_cz, QX_DOUBLE),
    Stored("Podíl bytových jednotek"_cz, QX_DOUBLE),
    Stored("Podíl nebytových jednotek"_cz, QX_DOUBLE),
    Stored("Garáže"_cz, QX_BOOL),
    Stored("Počet stání"_cz, QX_WORD),
    Stored("Typ bytu kód"_cz, QX_DWORD),
    Stored("Typ bytu1 kód"_cz, QX_DWORD),
    Stored("Typ bytu2 kód"_cz, QX_DWORD),
    Stored("Typ bytu3 kód"_cz, QX_DWORD),
    Stored("Typy bytových jednotek"_cz, QX_STRING),
    Stored("Počet místností bytu1"_cz, QX_WORD),
    Stored("Počet místností bytu2"_cz, QX_WORD),
    Stored("Počet místností bytu3"_cz, QX_WORD),
    Stored("Počet kuchyní bytu1"_cz, QX_WORD),
    Stored("Počet kuchyní bytu2"_cz, QX_WORD),
    Stored("Počet kuchyní bytu3"_cz, QX_WORD),
    Stored("Kuchyňský kout bytu1"_cz, QX_BOOL),
    Stored("Kuchyňský kout bytu2"_cz, QX_BOOL),
    Stored("Kuchyňský kout bytu3"_cz, QX_BOOL),
    Stored("Dispozice jednotek", QX_STRING),
    Stored("Dispozice jednotek txt", QX_STRING),
    Stored("Forma užívání"_cz, QX_DWORD),
    Temp("Forma užívání txt"_cz, QX_STRING),
    Stored("Vytápění"_cz, QX_STRING),
    Stored("Vytápění kód"_cz, QX_DWORD),
    Stored("Stav stavby", QX_DWORD),
    Temp("Stav stavby txt", QX_STRING),
    Stored("Typ konstrukce kód"_cz, QX_DWORD),
    Stored("Typ konstrukce txt", QX_STRING),
    Stored("Popis konstrukce", QX_STRING),
    Stored("Podlahová plocha nebytových prostor"_cz, QX_EXPRESSION),
    Stored("Podlaží"_cz, QX_BYTE),
    Stored("Podlaží txt"_cz, QX_STRING),
    Stored("Orientace", QX_STRING),
    Stored("Orientace kód"_cz, QX_DWORD),
    Stored("Druh rekonstrukce", QX_DWORD),
    Stored("Druh rekonstrukce J", QX_DWORD),
    Stored("Rekonstrukce stavby", QX_DWORD),
    Stored("Rekonstrukce stavby rok", QX_DWORD),
    Stored("Dílčí rekonstrukce rok"_cz, QX_DWORD),
    Temp("Dílčí rekonstrukce txt"_cz, QX_STRING),
    Stored("Rekolaudace", QX_STRING),
    Stored("Rekolaudace rok", QX_WORD),
    Stored("Užívání nemovitosti"_cz, QX_BYTE),
    Stored("Procento užívání nemovitosti"_cz, QX_DOUBLE),
    Temp("Is procento užívání"_cz, QX_BOOL),
    Stored("Vhodnost k trvalému bydlení"_cz, QX_BYTE),
    Stored("IsZávady"_cz, QX_BOOL),
    Stored("Závady"_cz, QX_STRING),
    Stored("Závady jednotky"_cz, QX_RICHTEXT),
    Stored("Závady stavby"_cz, QX_RICHTEXT),
    Stored("Stav jednotky", QX_DWORD),
    Temp("Stav jednotky txt", QX_STRING),
    Stored("Rekonstrukce jednotky", QX_DWORD),
    Stored("Rekonstrukce jednotky rok", QX_DWORD),
    Stored("Dílčí rekonstrukce jednotky rok"_cz, QX_DWORD),
    Stored("Dílčí rekonstrukce jednotky txt"_cz, QX_STRING),
    Stored("Popis dílčí rekonstrukce"_cz, QX_STRING),
    Stored("Typ budovy", QX_BYTE),
    Temp("Typ budovy txt", QX_STRING),
    Stored("Výtah"_cz, QX_BYTE),
    Stored("Popis budovy", QX_STRING),
    Stored("Opotřebení budovy"_cz, QX_DOUBLE),
    Stored("Rok kolaudace budovy", QX_WORD),
    Stored("IsRozpocet", QX_BOOL),
    Stored("Rozpocet", QX_DOUBLE),
    Stored("ZpusobProvedeni", QX_DWORD),
    Stored("RelevantnostRozpoctu", QX_DWORD),
    Stored("StavebniRad", QX_DWORD),
    Temp("ZpusobProvedeni txt", QX_STRING),
    Temp("RelevantnostRozpoctu txt", QX_STRING),
    Stored("StavebniRad txt", QX_STRING),
    Stored("Zduvodneni", QX_RICHTEXT),
    Stored("Stanovisko", QX_RICHTEXT),
    {},
};

TQXDataClass &DCJednotka()
{
    // Built on the first call, so a class that refers to another through its accessor finds it
    // ready, whatever the order of static initialisation.
    static TQXDataClass cls("DC_JEDNOTKA", 0, JednotkaItems, 0, &InitDcJednotka);
    return cls;
}
TQXDataClass &DCMulti()
{
    static TQXDataClass cls("DC_MULTI_ITEM", 0, MultiItems);
    return cls;
}
TQXDataClass &DCPodlazi()
{
    // Local to the function because one item needs DCJednotka(): the array is filled at the first
    // call and not at program start.
    static DataItem PodlaziItems[] = {
        Stored("Idx", QX_BYTE),
        Stored("Nazev", QX_STRING),
        Stored("Plocha", QX_EXPRESSION),
        Stored("Vyska", QX_DOUBLE),
        Stored("Typ", QX_BYTE),
        Temp("Soucin", QX_DOUBLE),
        Stored("JCena", QX_DOUBLE),
        Stored("Cena", QX_DOUBLE),
        Stored("Pristavba", QX_BYTE),
        Temp("Is first item", QX_BOOL),
        Temp("Pristavba str", QX_STRING),
        Stored("PPlocha", QX_DOUBLE),
        Stored("UPlocha", QX_DOUBLE),
        Stored("Jednotky", QX_LIST, &DCJednotka()),
        {},
    };
    static TQXDataClass cls("DC_PODLAZI", 0, PodlaziItems, 0, &InitDcPodlazi);
    return cls;
}
TQXDataClass &DCOp()
{
    static TQXDataClass cls("DC_OP", 0, OpItems, 0, &InitDcOp);
    return cls;
}
TQXDataClass &DCPlocha()
{
    static TQXDataClass cls("DC_PLOCHA", 0, PlochaItems, 0, &InitDcPlocha);
    return cls;
}
TQXDataClass &DCPristavba()
{
    // Local for the same reason as in DCPodlazi: the nested class is fetched when the array is
    // first built.
    static DataItem PristavbaItems[] = {
        Stored("Nazev", QX_STRING),
        Stored("Popis", QX_RICHTEXT),
        Stored("Opotrebeni", QX_DATAOBJECT, GetOpotrebeniAnalytClass()),
        {},
    };
    static TQXDataClass cls("DC_PRISTAVBA", 0, PristavbaItems, 0, &InitDcPristavba);
    return cls;
}
TQXDataClass &DCVybaveni()
{
    static TQXDataClass cls("DC_VYBAVENI_ITEM", 0, VybaveniItems, 0, &InitDcVybaveniItem);
    return cls;
}
TQXDataClass &DCAdditional()
{
    static TQXDataClass cls("DC_ADDITIONAL", 0, AdditionalItems, 0, &InitDcAdditional);
    return cls;
}

// Re-entry guard of ComputeK4: the share recomputation computes the method again.
bool RecomputingShares = false;

TQXDataObject *Element(TQXList *list, uint16_t i)
{
    // Callers must expect null for an element and skip it.
    return ClassCast<TQXDataObject, TQXDataClassObject>(list->GetItem(i));
}

bool Missing(double v)
{
    // An exact zero counts as missing too, while a tiny value such as 0.001 counts as given.
    return !HasValue(v) || v == 0;
}

double R2(double x)
{
    return RoundToDecimals(x, 2);
}

double R4(double x)
{
    return RoundToDecimals(x, 4);
}

// Display name, one-letter mark and weight of one equipment grade.
struct TKind {
    const char *Druh;
    const char *S;
    double K;
};
// Indexed by the position of the set flag, S1 to S5, so the order must follow
// TEquipmentRow::Flags. ComputeDokoncenost carries its own copy of the marks and of the weights
// 0.46 and 1.54; a change here has to be made there as well.
const TKind Kinds[] = {
    {"Podstandardní"_cz, "P", 0.46}, {"Standardní"_cz, "S", 1.0}, {"Nadstandardní"_cz, "N", 1.54},
    {"Nevyskytuje se", "C", 0.0},    {"Neuvedeno", "A", 1.0},
};

// An expression item's value; no formula is a missing value.
double ExpressionValue(TQXDataObject *row, const char *item)
{
    return row->GetExpression(item).Evaluate();
}

} // namespace

void InitDcJednotka(TQXDataObject *o)
{
    o->SetString("Nazev", "");
    o->SetByte("Typ_vymery", 0);
    o->SetString("Typ_vymery_txt", "byt");
    // NaNValue marks the two areas as not entered, which a zero could not express. The coefficient
    // starts at 1 so that it leaves a product unchanged.
    o->SetDouble("Plocha Nad", NaNValue);
    o->SetDouble("Plocha Pod", NaNValue);
    o->SetDouble("Koeficient", 1.0);
}

void InitDcPodlazi(TQXDataObject *o)
{
    o->SetByte("Typ", 0);
}

void InitDcOp(TQXDataObject *o)
{
    o->SetByte("Typ", 0);
}

void InitDcPlocha(TQXDataObject *o)
{
    o->SetByte("Typ", 0);
}

void InitDcPristavba(TQXDataObject *o)
{
    // The nested object exists from the start, so code using the row need not create it first.
    o->CreateDataObject("Opotrebeni");
}

void InitDcAdditional(TQXDataObject *o)
{
    // "SelTyp domku" is declared as a byte, "NP" and "PP" as words; the test picks the setter that
    // fits the declared type.
    for (const char *item : {"SelTyp domku", "NP", "PP"})
        if (o->TestData(item) == QX_BYTE)
            o->SetByte(item, 0);
        else
            o->SetWord(item, 0);
    o->SetDword("Druh rekonstrukce", 0);
    o->SetDword("Druh rekonstrukce J", 0);
    o->SetDouble("PP obytna", NaNValue);
    o->SetDouble("PP nebytova", NaNValue);
    o->SetDouble("Podil nebytova", 0.0);
}

// A new row is a standard construction in one undivided part, fully built. Its 100 % alone
// satisfies the group sum that CheckVybaveni asks for.
void InitDcVybaveniItem(TQXDataObject *o)
{
    o->SetInt8("Image idx", -1);
    o->SetBool("S2", true);
    o->SetByte("Index", 0);
    o->SetByte("Podil", 100);
    o->SetDouble("Rozestavenost", 100.0);
    o->SetDouble("Dokončenost"_cz, 100.0);
}

void RegisterStructureClasses()
{
    // Going through the accessors also builds those classes that nothing has used yet.
    for (TQXDataClass *cls : {&DCJednotka(), &DCMulti(), &DCPodlazi(), &DCOp(), &DCPlocha(), &DCPristavba(),
                              &DCVybaveni(), &DCAdditional()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetVybaveniItemClass()
{
    return &DCVybaveni();
}

uint8_t GetMovitaParagraph(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 3) && IsVyhlaskaBefore(D, 13) ? 17 : 18;
}

namespace {

// The data objects of a list's elements, each cast once.
std::vector<TQXDataObject *> Rows(TQXList *list)
{
    std::vector<TQXDataObject *> rows;
    // A missing list gives no rows, so the computations run through with zero sums.
    if (list == nullptr)
        return rows;
    rows.reserve(list->GetSize());
    // the rows asked for all at once, not each when its turn comes
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        __builtin_prefetch(list->GetItem(i));
    // Elements that do not cast are left out, so a position in the result may differ from the
    // position in the list.
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        if (TQXDataObject *row = Element(list, i))
            rows.push_back(row);
    return rows;
}

// One view of each row, for the walks over the same rows.
std::vector<TQXItemView> Views(const std::vector<TQXDataObject *> &rows)
{
    std::vector<TQXItemView> views;
    views.reserve(rows.size());
    for (TQXDataObject *row : rows)
        views.emplace_back(*row);
    for (const TQXItemView &view : views)
        view.Prefetch();
    return views;
}

// Scales one item of the rows so that the rounded values add up to 100, in place. Three rows of 1
// have the sum 3 and the factor 0.03; each becomes 33.33 at two decimals, the total is 99.99, and
// the missing 0.01 goes to the first row, which ends at 33.34.
void NormalizeShares(const std::vector<TQXItemView> &rows, const TQXItemRef &item, int32_t decimals)
{
    if (rows.empty())
        return;
    double sum = 0;
    for (const TQXItemView &row : rows)
        sum += row.Double(item);
    const double factor = 0.01 * sum;
    // A sum within 0.01 of zero has no usable scale. The values stay as they are, which also
    // avoids a division by zero.
    if (std::fabs(factor) < 0.0001)
        return;
    std::vector<int> noted(rows.size(), 0); // -1 lowered, +1 raised
    double total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TQXItemView &row = rows[i];
        const double raw = row.Double(item) / factor;
        const double r = RoundToDecimals(raw, decimals);
        row.SetDouble(item, r);
        // Remembers which way each value was rounded, so that the remainder goes back to values
        // whose rounding contributed to it.
        noted[i] = r < raw ? -1 : r > raw ? 1 : 0;
        total += r;
    }
    double step = 1;
    for (int32_t k = 0; k < decimals; ++k)
        step /= 10;
    // A difference below half a step is floating-point noise and not a missing step, so it
    // triggers no correction.
    const double half = 0.5 * step;
    double d = total - 100;
    if (std::fabs(d) < half)
        return;
    // A total above 100 is taken back from values that were rounded up, a total below 100 is added
    // to values that were rounded down.
    const int kind = d >= 0 ? 1 : -1;
    const double correction = d >= 0 ? -step : step;
    if (d < 0)
        d = -d;
    // Some element was rounded the way of the remainder, so every pass takes at least one
    // step; a pass without any (values that are no numbers) ends the rescaling.
    for (bool stepped = true; d > half && stepped;) {
        stepped = false;
        // Corrections start at the first row, so earlier rows receive them when there are fewer
        // steps than candidates.
        for (size_t i = 0; i < rows.size() && d > half; ++i) {
            if (noted[i] != kind)
                continue;
            rows[i].SetDouble(item, rows[i].Double(item) + correction);
            d -= step;
            stepped = true;
        }
    }
}

} // namespace

void NormalizeShares(TQXList *list, const char *item, int32_t decimals)
{
    // Rescales the item across the whole list; a null list has no rows and nothing happens.
    NormalizeShares(Views(Rows(list)), TQXItemRef(item), decimals);
}

// Checks each row by itself and the parts of a divided construction together. Neighbouring rows
// with the same "Konstrukce" form a group whose "Podil" must add up to 100: parts of 60 and 40
// pass, 60 and 30 report 90 %. Rows of one construction must therefore stand next to each other,
// since another weighted construction between them starts a new group. Findings go to the list;
// the return value is 0 in any case.
int CheckVybaveni(TQXDataObject *object, TQXConsistList &list)
{
    TQXList *rows = object->GetList("Vybaveni");
    bool open = false;
    uint8_t construction = 0;
    int sum = 0;
    const auto closeGroup = [&] {
        if (sum != 100) {
            const std::string text = "Součet objemových podílů konstrukce č. " +
                                     std::to_string(construction + 1) + " ve vybavení stavby je " +
                                     std::to_string(sum) + "% a má být 100%";
            list.AddError(Utf8ToQX(text), "Vybaveni");
        }
    };
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i) {
        TQXDataObject *row = Element(rows, i);
        if (row == nullptr)
            continue;
        const uint8_t podil = row->GetByte("Podil");
        if (podil > 100)
            list.AddError("Podíl konstrukce může činit maximálně 100 %"_cz, "Podil");
        // A value that is not a number fails both comparisons and raises neither message.
        const double built = row->GetDouble("Rozestavenost");
        if (built > 100)
            list.AddError("Rozestavěnost konstrukce může činit maximálně 100 %"_cz, "Rozestavenost");
        else if (built < 0)
            list.AddError("Rozestavěnost konstrukce nesmi být záporná"_cz, "Rozestavenost");
        int flags = 0;
        // Each set flag adds 1, so exactly one flag gives the accepted count of 1.
        for (const char *f : {"S1", "S2", "S3", "S4", "S5"})
            flags += row->GetBool(f);
        if (flags == 0)
            list.AddError("Musí být uveden typ vybavení konstrukce"_cz, "S1");
        else if (flags > 1)
            list.AddError("Nesmí být zároveň uvedeno více typů vybavení konstrukce"_cz, "S1");
        // Written as a negation so that a "ZP" that is not a number is skipped like one near zero.
        // Such rows are left out of the group sums, though their own checks above have already
        // run.
        if (!(std::fabs(row->GetDouble("ZP")) > 0.005))
            continue;
        const uint8_t k = row->GetByte("Konstrukce");
        if (open && k == construction) {
            sum += podil;
            continue;
        }
        if (open)
            closeGroup();
        open = true;
        construction = k;
        sum = podil;
    }
    closeGroup();
    return 0;
}

int CheckPodlazi(TQXDataObject *row, TQXConsistList &list)
{
    // An area of exactly 0 is reported just like an empty formula.
    if (Missing(ExpressionValue(row, "Plocha")))
        list.AddError("Musí být vyplněna zastavěná plocha podlaží"_cz, "Plocha");
    if (Missing(row->GetDouble("Vyska")))
        list.AddError("Musí být vyplněna výška podlaží."_cz, "Vyska");
    return 0;
}

int CheckOP(TQXDataObject *row, TQXConsistList &list)
{
    if (Missing(ExpressionValue(row, "OP")))
        list.AddError("Musí být zadán obestavěný prostor."_cz, "OP");
    return 0;
}

int CheckPlocha(TQXDataObject *row, TQXConsistList &list)
{
    if (Missing(ExpressionValue(row, "Plocha")))
        list.AddError("Musí být zadána podlahová plocha."_cz, "Plocha");
    return 0;
}

// Expresses a price as a percentage of the object's price before the equipment coefficient. The
// variant's calculation fills the values, and their product is the base: with ZC 2000, JM 100 and
// all coefficients 1 the base is 200000, so a price of 10000 gives 5. The result is 0 for a price
// near zero, a variant without a calculation, or a base that is missing or near zero.
double GetPriceShareOfUnitPrice(TQXMethod *method, double price)
{
    if (std::fabs(price) < 0.005 || method == nullptr || method->Variant == nullptr ||
        method->Variant->Calculate == nullptr)
        return 0;
    // Neutral start: a computation that leaves a coefficient alone multiplies by 1.
    TQuickValues values;
    values.K1 = values.K2 = values.K3 = values.K5 = values.Ki = 1;
    // This runs the method's own calculation and may lead back into ComputeK4, so ComputeK4 sets
    // RecomputingShares before it comes here.
    method->Variant->Calculate(method, values, &QXEmptyDataObject());
    const double base = values.ZC * values.JM * values.K1 * values.K2 * values.K3 * values.K5 * values.Ki;
    return HasValue(base) && std::fabs(base) > 0.005 ? price / base * 100 : 0;
}

namespace {

// The equipment row's items, each found by name once and then where it was.
struct TEquipmentRow {
    const TQXItemRef Podil{"Podil"}, ZP{"ZP"}, Popis{"Popis"}, Druh{"Druh"}, S{"S"}, K{"K"}, K4{"K4"},
        K4Norm{"K4 norm"}, Rozestavenost{"Rozestavenost"}, Dokoncenost{"Dokončenost"_cz}, DNorm{"D norm"},
        Recompute{"Přepočíst podíl"_cz}, Price{"Cena konstrukce"};
    // Position i belongs to entry i of Kinds; ComputeDokoncenost addresses the positions 0, 2, 3
    // and 4 directly.
    const TQXItemRef Flags[5] = {TQXItemRef("S1"), TQXItemRef("S2"), TQXItemRef("S3"), TQXItemRef("S4"),
                                 TQXItemRef("S5")};
};
const TEquipmentRow Row;

// K4 and the completion are kept per equipment list with an image of the rows as the step
// left them: while the rows hold it, byte for byte and text for text, computing again would
// write what they hold and return the same. Any edit, row added or removed, file read or undo
// changes some byte and computes again; a list at the address of one gone is compared the same
// way. Within a computation nothing else writes what these two steps read or write, so where
// the valuation pass vouches for the method's data since its computation before, an image found
// holding in that computation, with no write of either step after, holds without a look.
struct TKeptStep {
    uint64_t Held = 0;  // when the rows last held the image
    // The unit depends on the step. For kK4 Sum is a fraction such as 0.95 and Total stays unused;
    // for kCompletion Sum is in percent, such as 95, and Total is the completion.
    double Sum = 0, Total = 0;
    // False until an image has been taken successfully; FindKept ignores the other fields until
    // then.
    bool Taken = false;
    bool Described = false;
};
// Both steps of a list in one place: the second finds it where the first just looked. What a
// vouched computation reads lies together ahead of the images, which it does not read.
struct TKeptRows {
    uint64_t Written = 0;  // when a step last wrote the rows
    TKeptStep Steps[2];
    TQXRowsImage Rows[2];  // per step
};
enum TStep { kK4, kCompletion };
// Each thread has its own map, so no lock is needed and no result passes between threads.
thread_local std::unordered_map<const TQXList *, TKeptRows> Kept;

// Gives the kept result if the rows still match it, or null when the step has to compute. The
// pointer leads into Kept, so it must be used before an entry is dropped or the map is cleared.
TKeptStep *FindKept(TStep which, const TQXList *list, const TQXDataObject &data)
{
    const auto it = list ? Kept.find(list) : Kept.end();
    if (it == Kept.end() || !it->second.Steps[which].Taken)
        return nullptr;
    TKeptStep &step = it->second.Steps[which];
    const uint64_t since = TQXValuationPass::UnchangedSince(&data);
    // Three conditions allow the comparison to be skipped: the pass vouches for the data, the
    // image was seen to hold since then, and no step wrote afterwards. With since 10 and Held 12,
    // a write at 11 is accepted, but a write at 12 forces the comparison because the order within
    // one tick is unknown.
    const bool vouched = since != 0 && step.Held >= since && it->second.Written < step.Held;
    if (!vouched && !it->second.Rows[which].Holds(list))
        return nullptr;
    // Renewing the time lets the next call in the same pass take the short way.
    step.Held = TQXValuationPass::Now();
    return &step;
}

// The rows are about to be written by a step.
void NoteWritten(const TQXList *list)
{
    // One time serves both steps, because they write the same rows and either can spoil the
    // other's image. A list without an entry has no image to spoil.
    if (const auto it = list ? Kept.find(list) : Kept.end(); it != Kept.end())
        it->second.Written = TQXValuationPass::Now();
}

// Drops the image of one step so that its next call computes again; the other step keeps its own.
void Forget(TStep which, const TQXList *list)
{
    if (const auto it = list ? Kept.find(list) : Kept.end(); it != Kept.end()) {
        TKeptStep &step = it->second.Steps[which];
        it->second.Rows[which].Clear();
        step.Taken = false;
    }
}

// The step's image of the rows as it left them, every item it reads or writes named; null
// when the rows cannot be imaged.
TKeptStep *Keep(TStep which, const TQXList *list, std::initializer_list<const char *> items,
                std::initializer_list<const char *> lengths)
{
    if (list == nullptr)
        return nullptr;
    // lists gone leave their entries behind; a bound keeps them from piling up
    if (Kept.size() > 65536)
        Kept.clear();
    // Looked up after the possible clearing above, which would otherwise leave this reference
    // dangling.
    TKeptRows &rows = Kept[list];
    TKeptStep &step = rows.Steps[which];
    // the other step's image of the same rows, mostly alike, shares its copy
    const TStep otherStep = which == kK4 ? kCompletion : kK4;
    const TQXRowsImage *other = rows.Steps[otherStep].Taken ? &rows.Rows[otherStep] : nullptr;
    // When no image can be taken, Taken becomes false and a result from an earlier image can no
    // longer be returned.
    step.Taken = rows.Rows[which].Take(list, items, lengths, other);
    if (!step.Taken)
        return nullptr;
    step.Held = TQXValuationPass::Now();
    return &step;
}

} // namespace

void ForgetKeptCompletion()
{
    // Empties the entries of all lists for both steps, K4 included, but just for the calling
    // thread.
    Kept.clear();
}

// Returns the sum of the weighted shares as a fraction and fills the grade and "K4" of the rows. A
// row with "ZP" 10, "Podil" 50 and S3 has the weight 1.54: its "K4" is 7.7 percent and it adds
// 0.077 to the sum. Rows that take their share from a price get a new "ZP" first, because the
// weighting below reads it.
double ComputeK4(TQXMethod *method)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Vybaveni");
    if (const TKeptStep *kept = FindKept(kK4, list, data)) {
        // These two items belong to the method and not to the rows the image covers, so they are
        // written even when the result is reused.
        data.SetBool("Some description", kept->Described);
        data.SetDouble("Součet podílů"_cz, kept->Sum * 100);
        return kept->Sum;
    }
    NoteWritten(list);
    std::vector<TQXItemView> rows = Views(Rows(list));
    // a share taken from the price depends on the whole method, not on the rows alone
    bool keepable = true;
    for (const TQXItemView &row : rows)
        if (row.Bool(Row.Recompute) && row.Bool(Row.Flags[4]))
            keepable = false;
    // In a nested call the flag is already set, so that call works with the "ZP" values as they
    // stand instead of recursing without end.
    if (!RecomputingShares && !rows.empty()) {
        RecomputingShares = true;
        bool computed = false;
        for (const TQXItemView &row : rows)
            if (row.Bool(Row.Recompute) && row.Bool(Row.Flags[4])) {
                // written by name: the computation may have changed the row
                const double share = GetPriceShareOfUnitPrice(method, row.Double(Row.Price));
                Row.ZP.SetDouble(row.Object(), share);
                computed = true;
            }
        RecomputingShares = false;
        // the method computed again may have given the list new rows
        if (computed) {
            list = data.GetList("Vybaveni");
            // Noted again because the nested calculation may have kept an image after the first
            // note, and the shares written since then must count as newer.
            NoteWritten(list);
            rows = Views(Rows(list));
        }
    }
    static const TQXString notConsidered("Neuvažuje se"_cz), none("X");
    static const TQXString kindNames[] = {TQXString(Kinds[0].Druh), TQXString(Kinds[1].Druh), TQXString(Kinds[2].Druh),
                                          TQXString(Kinds[3].Druh), TQXString(Kinds[4].Druh)};
    static const TQXString kindMarks[] = {TQXString(Kinds[0].S), TQXString(Kinds[1].S), TQXString(Kinds[2].S),
                                          TQXString(Kinds[3].S), TQXString(Kinds[4].S)};
    double sum = 0;
    bool described = false;
    for (const TQXItemView &row : rows) {
        const double p = row.Byte(Row.Podil), z = row.Double(Row.ZP);
        // Tested before a missing "ZP" ends the row's turn, so a description counts even on a row
        // without a share.
        if (row.String(Row.Popis).Length() > 0)
            described = true;
        if (Missing(z)) {
            // A row without a share gets the mark "X" and the neutral weight 1, and it adds
            // nothing to the sum.
            row.SetString(Row.Druh, notConsidered);
            row.SetString(Row.S, none);
            row.SetDouble(Row.K, 1);
            row.SetDouble(Row.K4, 0);
            continue;
        }
        // Should several flags be set, the first in the order S1 to S5 decides.
        int flag = -1;
        for (int i = 0; i < 5 && flag < 0; ++i)
            if (row.Bool(Row.Flags[i]))
                flag = i;
        // A row without a flag keeps its previous grade and "K4" and adds nothing here, whereas
        // ComputeDokoncenost treats it as standard.
        if (flag < 0)
            continue;
        const TKind &kind = Kinds[flag];
        row.SetString(Row.Druh, kindNames[flag]);
        row.SetString(Row.S, kindMarks[flag]);
        row.SetDouble(Row.K, kind.K);
        if (flag == 3) {
            row.SetDouble(Row.K4, 0);
            continue;
        }
        // "K4" is a percentage with two decimals; the sum below takes the same product as a
        // fraction with four, so both are rounded at the same digit.
        row.SetDouble(Row.K4, R2(0.01 * kind.K * z * p));
        sum += R4(0.0001 * p * kind.K * z);
    }
    // The result is kept after the last write to the rows. "Popis" is named for its length alone,
    // since all that matters here is whether it is empty.
    if (!keepable)
        Forget(kK4, list);
    else if (TKeptStep *kept = Keep(kK4, list,
                                    {"Podil", "ZP", "Druh", "S", "K", "K4", "Přepočíst podíl"_cz,
                                     "Cena konstrukce", "S1", "S2", "S3", "S4", "S5"},
                                    {"Popis"})) {
        kept->Sum = sum;
        kept->Described = described;
    }
    data.SetBool("Some description", described);
    data.SetDouble("Součet podílů"_cz, sum * 100);
    return sum;
}

// Weights the shares as ComputeK4 does, scales them to 100 and multiplies each by its row's
// "Rozestavenost". Shares of 30 and 50 become 37.5 and 62.5; built to 100 % and 40 % they give
// 37.5 and 25, a completion of 62.5. Unlike ComputeK4 it takes "ZP" as stored and does not
// recompute shares from prices.
double ComputeDokoncenost(TQXDataObject *object)
{
    TQXList *list = object->GetList("Vybaveni");
    if (const TKeptStep *kept = FindKept(kCompletion, list, *object)) {
        object->SetDouble("Součet podílů"_cz, kept->Sum);
        object->SetDouble("Rozestavenost", kept->Total);
        return kept->Total;
    }
    NoteWritten(list);
    const std::vector<TQXItemView> rows = Views(Rows(list));
    static const TQXString none("X"), absent("C"), poor("P"), rich("N"), other("A"), standard("S");
    double sum = 0, total = 0;
    for (const TQXItemView &row : rows) {
        const double p = row.Byte(Row.Podil), z = row.Double(Row.ZP);
        const bool s1 = row.Bool(Row.Flags[0]), s3 = row.Bool(Row.Flags[2]);
        if (Missing(z)) {
            row.SetString(Row.S, none);
            row.SetDouble(Row.K, 1);
            row.SetDouble(Row.K4, 0);
            row.SetDouble(Row.K4Norm, 0);
        } else if (!s1 && !s3 && row.Bool(Row.Flags[3])) {
            row.SetString(Row.S, absent);
            row.SetDouble(Row.K, 0);
            row.SetDouble(Row.K4, 0);
            row.SetDouble(Row.K4Norm, 0);
        } else {
            // S1, S3, S4, S5 in this order; S2 is not tested, a row without flag counts as standard.
            const bool s5 = row.Bool(Row.Flags[4]);
            // S5 and standard rows both weigh 1.0 and differ in their mark alone.
            const double c = s1 ? 0.46 : s3 ? 1.54 : 1.0;
            row.SetString(Row.S, s1 ? poor : s3 ? rich : s5 ? other : standard);
            row.SetDouble(Row.K, c);
            const double share = R2(0.01 * c * z * p);
            row.SetDouble(Row.K4, share);
            row.SetDouble(Row.K4Norm, share);
        }
        // Every branch above has set "K4", so this adds the value of this run. The sum is taken
        // before scaling and may differ from 100.
        sum += row.Double(Row.K4);
    }
    // Needs "K4 norm" in all rows, which is why the branches without a share write 0. If all
    // shares are 0 they stay 0 and the completion is 0.
    NormalizeShares(rows, Row.K4Norm, 2);
    for (const TQXItemView &row : rows) {
        // Both factors are percentages, hence the 0.01: a share of 62.5 built to 40 gives 25.
        const double v = R4(0.01 * row.Double(Row.Rozestavenost) * row.Double(Row.K4Norm));
        row.SetDouble(Row.Dokoncenost, v);
        row.SetDouble(Row.DNorm, v);
        total += v;
    }
    // Scales "D norm" alone, after the total is taken: 37.5 and 25 become 60 and 40, while
    // "Dokončenost" keeps the unscaled values.
    NormalizeShares(rows, Row.DNorm, 2);
    // Must follow the last write, or the image would not match the rows at the next call. An item
    // newly read or written by this step has to be added to the names, otherwise a change to it
    // could go unnoticed.
    if (TKeptStep *kept = Keep(kCompletion, list,
                               {"Podil", "ZP", "S", "K", "K4", "K4 norm", "Rozestavenost", "Dokončenost"_cz,
                                "D norm", "S1", "S2", "S3", "S4", "S5"},
                               {})) {
        kept->Sum = sum;
        kept->Total = total;
    }
    object->SetDouble("Součet podílů"_cz, sum);
    // On the object this item holds the result, whereas the item of the same name in a row is the
    // input.
    object->SetDouble("Rozestavenost", total);
    return total;
}
