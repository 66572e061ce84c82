/*
 * Prices the land parcels of a valuation under the decree edition D and registers the data classes
 * that hold them. ComputePozemky fetches the correction coefficients, then runs one pricing step
 * per group of land. A step typically totals the group's deductions, sets up one price item per
 * kind of land and writes figures back into the rows, so rows carry both input and output. The
 * steps share a TSums, from which the total is made, cut to the ownership share and published in
 * the data, the result and the quick values. RegisterPozemkyKinds must run before a variant can be
 * used.
 */
#include "Pozemky.h"

#include "AddOns.h"
#include "Bpej.h"
#include "DecreeTables.h"
#include "ILexikon.h"
#include "KP.h"
#include "Ki.h"
#include "Posudek.h"
#include "PozemkyPravidla.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "StavebniPozemek.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

namespace
{

// Rows of five lists share this class: Stav1, Stav2, Stav3, Jine and Vodni. The number in Typ is
// read against the list the row stands in, so the same number means a different kind in another
// list, and moving a row between lists may need its kind changed as well.
DataItem StItems[] = {
    Stored("Typ", QX_BYTE), Temp("Typ str", QX_STRING), Stored("Jmeno", QX_STRING),
    Stored("Parcela", QX_STRING), Stored("Rozloha", QX_DOUBLE), Stored("Jedn cena", QX_DOUBLE),
    Stored("Jcena", QX_DOUBLE), Stored("Item cena", QX_DOUBLE), Stored("Min", QX_BOOL),
    Stored("Zastavenost", QX_DOUBLE), Stored("Srazka", QX_BYTE), Temp("Zbytek", QX_DOUBLE),
    Temp("Jcena2", QX_DOUBLE), Temp("Item cena1", QX_DOUBLE), Temp("Item cena2", QX_DOUBLE),
    Temp("Is mincena", QX_BOOL), Temp("Is double line", QX_BOOL), Temp("Mcena", QX_DOUBLE),
    Temp("Text min cena", QX_STRING), {},
};
DataItem LesItems[] = {
    Stored("Jmeno", QX_STRING), Stored("Parcela", QX_STRING), Stored("Rozloha", QX_DOUBLE),
    Stored("Jedn cena", QX_DOUBLE), Stored("Item cena", QX_DOUBLE), Stored("Kod SLT", QX_STRING),
    Stored("Is SLT", QX_BOOL), Temp("UC", QX_DOUBLE), Temp("M", QX_BOOL), {},
};
DataItem ZemItems[] = {
    Stored("Jmeno", QX_STRING), Stored("Parcela", QX_STRING), Stored("Rozloha", QX_DOUBLE),
    Stored("Jedn cena", QX_DOUBLE), Stored("Kod BPEJ", QX_DWORD), Temp("Is BPEJ", QX_BOOL), Temp("UC", QX_DOUBLE),
    Temp("Item cena", QX_DOUBLE), Temp("M", QX_BOOL), {},
};
DataItem SrazkyItems[] = {Temp("Srazky text", QX_STRING), Temp("Srazky value", QX_INT16), {}};
// One line of a price table in the result. Zcena is the starting price and Ucena the unit price
// after the coefficients; Mcena holds the limit that replaces it when Is mincena is set, which in
// the third group can be an upper limit too.
DataItem CenyItems[] = {
    Temp("Typ", QX_BYTE), Temp("Jmeno", QX_STRING), Temp("Zcena", QX_DOUBLE), Temp("Koef", QX_DOUBLE),
    Temp("Koef2", QX_DOUBLE), Temp("Uprava", QX_DOUBLE), Temp("Ucena", QX_DOUBLE), Temp("Is KiKp", QX_BOOL),
    Temp("Is mincena", QX_BOOL), Temp("Text min cena", QX_STRING), Temp("Mcena", QX_DOUBLE), {},
};

TQXDataClass &DCSt()
{
    static TQXDataClass cls("DC_ST", 0, StItems, 0, &InitDcSt);
    return cls;
}
TQXDataClass &DCLes()
{
    static TQXDataClass cls("DC_LES", 0, LesItems);
    return cls;
}
TQXDataClass &DCZem()
{
    static TQXDataClass cls("DC_ZEM", 0, ZemItems);
    return cls;
}
TQXDataClass &DCSrazky()
{
    static TQXDataClass cls("DC_SRAZKY_ITEM", 0, SrazkyItems);
    return cls;
}
TQXDataClass &DCCeny()
{
    static TQXDataClass cls("DC_CENY_ITEM", 0, CenyItems);
    return cls;
}

// The two FindDataClass lookups run once, on the first call, and their answers stay in the static
// array. The classes they name must therefore be registered earlier, which is why
// RegisterPozemkyKinds calls RegisterAddOnClasses and RegisterKpClass before it touches
// LandClasses. The array lengths given here are repeated as loop bounds in InitDcPozemky and must
// change together.
TQXDataClass &DCPozemky()
{
    // Made at registration, after the nested classes.
    static DataItem items[] = {
        Stored("Stav1", QX_LIST, &DCSt()),
        Stored("Stav2", QX_LIST, &DCSt()),
        Stored("Stav3", QX_LIST, &DCSt()),
        Stored("Les", QX_LIST, &DCLes()),
        Stored("Zem", QX_LIST, &DCZem()),
        Stored("Jine", QX_LIST, &DCSt()),
        Stored("Vodni", QX_LIST, &DCSt()),
        Stored("Stav1 srazky B", QX_WORD),
        Stored("Stav1 srazky", QX_ARRAY, QX_WORD, 45),
        Stored("Stav2 srazky", QX_ARRAY, QX_WORD, 15),
        Stored("Stav3 srazka 1", QX_WORD),
        Stored("Stav3 srazka 2", QX_WORD),
        Stored("Druh min cena", QX_BYTE),
        Stored("Stav3 srazky", QX_ARRAY, QX_BOOL, 12),
        Stored("Zem korekce", QX_BOOL),
        Stored("Zem srazky B2", QX_BYTE),
        Stored("Zem srazky", QX_ARRAY, QX_BYTE, 6),
        Stored("Les srazky", QX_ARRAY, QX_BYTE, 16),
        Stored("Near pozemek", QX_BYTE),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),
        Temp("Cena4Vynos", QX_DOUBLE),
        Temp("Vymera4Vynos", QX_DOUBLE),
        Temp("Cena4SimplePorost", QX_DOUBLE),
        Temp("Vymera4SimplePorost", QX_DOUBLE),
        Stored("Typ pozemku", QX_BYTE),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_POZEMKY", 0, items, 0, &InitDcPozemky);
    return cls;
}

// Every item is temporary: the pricing steps fill the object anew on each computation. They
// address the items by these strings, so a renamed item has to be renamed in the step that writes
// it too.
TQXDataClass &DCPozemkyOut()
{
    static DataItem items[] = {
        Temp("First srazky", QX_LIST, &DCSrazky()),
        Temp("Srazky", QX_LIST, &DCSrazky()),
        Temp("Srazky2", QX_LIST, &DCSrazky()),
        Temp("Srazky3", QX_LIST, &DCSrazky()),
        Temp("Zem srazky list", QX_LIST, &DCSrazky()),
        Temp("Les srazky list", QX_LIST, &DCSrazky()),
        Temp("Ceny1", QX_LIST, &DCCeny()),
        Temp("Ceny2", QX_LIST, &DCCeny()),
        Temp("Ceny3", QX_LIST, &DCCeny()),
        Temp("Ceny4", QX_LIST, &DCCeny()),
        Temp("Ceny5", QX_LIST, &DCCeny()),
        Temp("K cena 1", QX_DOUBLE), Temp("K cena 2", QX_DOUBLE), Temp("K cena 3", QX_DOUBLE),
        Temp("K cena 4", QX_DOUBLE), Temp("K cena 5", QX_DOUBLE),
        Temp("First value", QX_INT16), Temp("Second value", QX_INT16), Temp("Srazky2 value", QX_INT16),
        Temp("Srazky3 value", QX_INT16), Temp("C srazka", QX_DOUBLE), Temp("Is any srazka", QX_BOOL),
        Temp("Zem cena", QX_DOUBLE), Temp("Zem cena U", QX_DOUBLE), Temp("Zem srazka", QX_DOUBLE),
        Temp("Zem srazka full", QX_DOUBLE), Temp("Zem srazka P", QX_DOUBLE), Temp("Zem srazka U", QX_DOUBLE),
        Temp("Zem srazka prvni text", QX_STRING), Temp("Is zem srazky", QX_BOOL), Temp("Is zem max srazky", QX_BOOL),
        Temp("Korekce zem prirazky", QX_BOOL),
        Temp("Les cena", QX_DOUBLE), Temp("Les cena U", QX_DOUBLE), Temp("Les KP", QX_DOUBLE),
        Temp("Les srazka", QX_DOUBLE), Temp("Les srazka full", QX_DOUBLE), Temp("Is les srazky", QX_BOOL),
        Temp("Is les max srazky", QX_BOOL),
        Temp("Cena vykup", QX_DOUBLE), Temp("Is vykup statem", QX_BOOL),
        Temp("KI", QX_DOUBLE), Temp("KP", QX_DOUBLE), Temp("PKI", QX_BYTE), Temp("PKP", QX_BYTE),
        Temp("Is KP", QX_BOOL), Temp("USED VPODIL", QX_BOOL),
        Temp("PAR ST", QX_BYTE), Temp("PAR ZEM", QX_BYTE), Temp("PAR LES", QX_BYTE), Temp("Priloha ST", QX_BYTE),
        Temp("Priloha ZEM", QX_BYTE), Temp("Priloha LES", QX_BYTE), Temp("ODST1", QX_STRING), Temp("ODST2", QX_STRING),
        // Declared for the reports; nothing writes them.
        Temp("PAR L", QX_BYTE), Temp("PAR H", QX_BYTE), Temp("PAR OST", QX_BYTE), Temp("PAR RYB", QX_BYTE),
        Temp("Pozn zem", QX_STRING), Temp("ODST3", QX_STRING), Temp("ODST O1", QX_STRING), Temp("ODST RO", QX_STRING),
        Temp("ODST JP", QX_STRING), Temp("ODST RM", QX_STRING), Temp("ODST RV", QX_STRING), Temp("PPS", QX_DOUBLE),
        Temp("CMIN", QX_DOUBLE), Temp("MAXZ", QX_DOUBLE), Temp("JCENA1", QX_DOUBLE), Temp("JCENA2", QX_DOUBLE),
        Temp("JCENA3", QX_DOUBLE), Temp("JCENA4", QX_DOUBLE), Temp("KOEF8", QX_DOUBLE), Temp("JCENA8", QX_DOUBLE),
        Temp("JCENA9", QX_DOUBLE), Temp("SRM1", QX_DOUBLE), Temp("SRM2", QX_DOUBLE), Temp("SRV", QX_DOUBLE),
        Temp("JCENAR1", QX_DOUBLE), Temp("JCENAR2", QX_DOUBLE), Temp("JCENAR3", QX_DOUBLE), Temp("OKP", QX_DOUBLE),
        Temp("Is KKP", QX_BOOL), Temp("PAR KKP", QX_STRING), Temp("RYBNIK PROCENTEM", QX_BOOL),
        Temp("Vyhlaska", QX_BYTE), {},
    };
    static TQXDataClass cls("DC_POZEMKY_V", 0, items);
    return cls;
}

// The slots start as null and are filled by RegisterPozemkyKinds, which also takes a filled first
// slot as the sign that it has already run.
std::array<TQXMVariant *, 8> &Variants()
{
    static std::array<TQXMVariant *, 8> variants{};
    return variants;
}

// CheckPozemky singles out the lists at positions 3 and 4 for its price check, so inserting a name
// before them would move that check to other lists.
const char *const ListNames[] = {"Stav1", "Stav2", "Stav3", "Les", "Zem", "Jine", "Vodni"};

double R2(double x)
{
    return RoundToHundredths(x);
}
double R3(double x)
{
    return RoundToThousandths(x);
}
// Turns an unset number into 0, so that one empty field does not spread through the products and
// sums.
double Val(double v)
{
    return HasValue(v) ? v : 0;
}
// A quotient that is 0 where the divisor is.
double Quotient(double a, double b)
{
    return b != 0 && HasValue(b) ? a / b : 0;
}
// Percent sums are kept in 16 bits in the results: clamp before narrowing.
int16_t ToInt16(double v)
{
    // Tested before the clamp because an unset value has no meaningful place in the range and must
    // not reach the integer conversion.
    if (!HasValue(v))
        return 0;
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// Gives null when the item at i is not a data object; the loops over rows skip such an entry.
TQXDataObject *Row(TQXList *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(list->GetItem(i));
}

// Appends one line, text and signed per cent, to a deduction list of the result. It only adds, so
// the pricing step has to clear the list beforehand or a result used twice would show the lines of
// both runs.
void AddSrazka(TQXDataObject *result, const char *list, const TQXString &text, int value)
{
    auto *item = TQXDataClassObject::CreateDCO(&DCSrazky());
    item->SetString("Srazky text", text);
    item->SetInt16("Srazky value", ToInt16(value));
    result->GetList(list)->Insert(item);
}

void ClearList(TQXDataObject *result, const char *list)
{
    if (TQXList *l = result->GetList(list))
        l->Clear();
}

TQXString Text(const char *s)
{
    return TQXString(s ? s : "");
}

// The price items of the first and second groups: one per kind, with the copies for the
// kinds that have a second coefficient; the item a row uses is remembered per kind for the
// call.
struct TPriceItems {
    // List is the price table inside the result, and ByKind points at items standing in it. The
    // pointers hold only until the list is cleared, so the pricing steps clear it before the first
    // item is made.
    TQXList *List = nullptr;
    std::map<uint8_t, TQXDataObject *> ByKind;
};

// The new item belongs to no list yet; the caller fills in the prices and inserts it.
TQXDataClassObject *NewCenyItem(uint8_t kind, const TQXString &name)
{
    auto *item = TQXDataClassObject::CreateDCO(&DCCeny());
    item->SetByte("Typ", kind);
    item->SetString("Jmeno", name);
    return item;
}

// The item of the first or second group for the row's kind. factor is (1 + 0.01 x percent);
// the first group puts the copies before the item (coefficient 1, koef2, koef), the second
// after it (koef, koef2, coefficient 1).
TQXDataObject *StavPriceItem(TPriceItems &items, uint8_t kind, const TQXString &name, const TLandPrice &p,
                             double kp, double ki, double factor, bool copiesFirst)
{
    // The first row of a kind builds the item and later rows of that kind share it. Without this
    // the price table would show one line per parcel instead of one per kind.
    if (auto found = items.ByKind.find(kind); found != items.ByKind.end())
        return found->second;
    // Multiplies in long double and rounds once, at the end, to three decimals. With Z = 1000,
    // koef 0.4, kp 1.2, ki 1 and factor 0.9 the unit price is 432.
    auto unit = [&](double koef) { return R3(static_cast<double>(static_cast<long double>(p.Z) * koef * kp * ki * factor)); };
    auto *item = NewCenyItem(kind, name);
    const double U = unit(p.Koef);
    item->SetDouble("Zcena", p.Z);
    item->SetDouble("Koef", p.Koef);
    item->SetDouble("Ucena", U);
    item->SetDouble("Mcena", p.Min);
    item->SetString("Text min cena", Text(p.MinText));
    // Kind 1 does not get the flag here, because its minimum is judged row by row in Split,
    // against the average price of the built-up part and the rest together.
    item->SetBool("Is mincena", p.Min > U && kind != 1);
    items.List->Insert(item);
    TQXDataObject *used = item;
    // A second coefficient means the table shows three lines for the kind: with Koef, with Koef2
    // and with 1. The copies are taken from the finished item, so its fields must be set before
    // this point.
    if (HasValue(p.Koef2)) {
        auto copy = [&](double koef, const TQXBasic *anchor) {
            auto *c = new TQXDataClassObject(item);
            const double u = unit(koef);
            c->SetDouble("Koef", koef);
            c->SetDouble("Ucena", u);
            if (u < p.Min) {
                c->SetDouble("Mcena", p.Min);
                c->SetString("Text min cena", Text(p.MinText));
                c->SetBool("Is mincena", false);
            }
            if (copiesFirst)
                items.List->InsertBefore(c, anchor);
            else
                items.List->Insert(c);
            return c;
        };
        TQXDataClassObject *second = copy(p.Koef2, item);
        // Rows of the kind are priced from this last copy, with coefficient 1, that is at Z x kp x
        // ki x factor. The lines with Koef and Koef2 stay in the table but no row takes its price
        // from them.
        used = copy(1, second);
    }
    items.ByKind[kind] = used;
    return used;
}

// The split of a row into its built-up part and the rest, with the item's minimum.
double Split(TQXDataObject *row, TQXDataObject *item, double U, double A, double Zb, double c1, double c2)
{
    // The caller has already priced both parts: c1 for the built-up area Zb and c2 for the
    // remaining A - Zb. This records them on the row, with 0.4 of U as the unit price of the rest,
    // and decides whether the parts or the minimum make the row's price.
    row->SetBool("Is double line", true);
    row->SetDouble("Jcena2", R3(U * 0.4));
    row->SetDouble("Item cena1", c1);
    row->SetDouble("Item cena2", c2);
    row->SetDouble("Zbytek", A - Zb);
    // The minimum is compared with the average over the whole area. With A = 500, c1 = 30000 and
    // c2 = 20000 the average is 100; a minimum of 90 leaves the price at 50000, while a minimum of
    // 120 raises it to 500 x 120 = 60000. An area of 0 gives an average of 0 and no division.
    const double m = Val(item->GetDouble("Mcena"));
    if (m <= Quotient(c1 + c2, A)) {
        row->SetBool("Is mincena", false);
        return c1 + c2;
    }
    row->SetBool("Is mincena", true);
    row->SetDouble("Mcena", m);
    row->SetString("Text min cena", item->GetString("Text min cena"));
    return R2(A * m);
}

// The row minimum of other and water land.
void RowMinimum(TQXDataObject *row, TQXDataObject *item, double U)
{
    // U is the unit price after the row's own deduction, so a row can fall under the minimum
    // although its shared item does not. Only the row's flag, text and minimum are set here; the
    // price is made afterwards in RowPriceWithMinimum.
    const double m = Val(item->GetDouble("Mcena"));
    if (m <= U) {
        row->SetBool("Is mincena", false);
        return;
    }
    row->SetBool("Is mincena", true);
    row->SetString("Text min cena", item->GetString("Text min cena"));
    row->SetDouble("Mcena", m);
}

double RowPriceWithMinimum(TQXDataObject *row, TQXDataObject *item, double U, double A)
{
    // The item's minimum is tested first and also becomes the row's Jcena. When only the row is
    // flagged, Jcena keeps the reduced U while the price uses the minimum: U = 40, minimum 45 and
    // 100 m2 give Jcena 40 and a price of 4500.
    if (item->GetBool("Is mincena")) {
        const double m = Val(item->GetDouble("Mcena"));
        row->SetDouble("Jcena", m);
        return R2(A * m);
    }
    row->SetDouble("Jcena", U);
    if (row->GetBool("Is mincena"))
        return R2(Val(row->GetDouble("Mcena")) * A);
    return R2(U * A);
}

// The agricultural and forest floor: 1 Kč from edition 13, 0.70 Kč in 6-12.
double Floor(uint8_t D, double uc, bool &applied)
{
    // The comparisons are strict, so a price of exactly 1 or 0.70 passes without being marked as
    // raised. For example 0.85 becomes 1 in edition 13 but stays 0.85 in edition 10, where 0.55
    // becomes 0.70. Before edition 6 the price is returned as it came.
    applied = false;
    if (uc < 1 && IsVyhlaskaAtLeast(D, 13)) {
        applied = true;
        return 1;
    }
    if (uc < 0.7 && IsVyhlaskaBetween(D, 6, 12)) {
        applied = true;
        return 0.7;
    }
    return uc;
}

// One agricultural or forest parcel at its unit price changed by the deductions (or
// surcharges) in per cent, held to the floor; stores the row's figures and returns its price.
double PriceFloorParcel(TQXDataObject *row, uint8_t D, double percent, double unitPrice)
{
    const double area = RoundHalfUp(Val(row->GetDouble("Rozloha")));
    bool floorApplied = false;
    // Rounding to three decimals comes before the floor, and the floor before the area. With -35
    // per cent and a unit price of 1.40 the result is 0.91; edition 13 lifts it to 1, so 1000 m2
    // cost 1000 and M is set.
    const double uc = Floor(D, R3(0.01 * (100 + percent) * unitPrice), floorApplied);
    row->SetBool("M", floorApplied);
    row->SetDouble("UC", uc);
    const double itemPrice = RoundToCents(area * uc);
    row->SetDouble("Item cena", itemPrice);
    return itemPrice;
}

// Running sums of one computation. K holds the prices of Stav1, Stav2, Stav3, Jine and Vodni in
// that order, while Total collects the agricultural and forest land. The Vynos and Porost pairs
// gather price and area of selected kinds only, so they overlap K and must not be added to it.
struct TSums {
    double Total = 0;
    double Vynos = 0, VymeraVynos = 0;
    double Porost = 0, VymeraPorost = 0;
    double K[5] = {0, 0, 0, 0, 0};
};

// Prices the first group. Deductions are gathered in two sets that are multiplied together rather
// than added, and the combined per cent goes into the shared price item of each kind.
// ComputePozemky calls this only for a list with rows and otherwise writes the zero figures
// itself.
void PriceStav1(TQXMethod *method, uint8_t D, double kp, double ki, TQXDataObject *result, TSums &sums)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Stav1");
    double s1 = 0;
    int s2 = 0;
    ClearList(result, "First srazky");
    ClearList(result, "Srazky");
    for (const TLandDeductionRow *r : GetLandDeductionRows(D, "Stav1")) {
        const uint16_t v = data.GetWord("Stav1 srazky", static_cast<uint16_t>(r->Index));
        // Both 0 and 0xFFFF count as not entered, so the table row is neither listed nor summed.
        if (v == 0 || v == 0xFFFF)
            continue;
        // The stored word holds the size only; kinds 2 and 3 of the table row make it a deduction
        // and the others a surcharge.
        const int value = r->Kind == 2 || r->Kind == 3 ? -static_cast<int>(v) : v;
        if (r->Group == 1) {
            AddSrazka(result, "First srazky", r->Text, value);
            s1 += value;
        } else {
            AddSrazka(result, "Srazky", r->Text, value);
            s2 = std::clamp(s2 + value, -32768, 32767);
        }
    }
    // The two sums act one after the other. With s1 = -10 and s2 = 20 the factor is 0.9 x 1.2 =
    // 1.08, so P is 8 and not 10.
    const double P = R2((1 + 0.01 * s2) * (1 + 0.01 * s1) * 100 - 100);
    result->SetBool("Is any srazka", result->GetList("First srazky")->GetSize() + result->GetList("Srazky")->GetSize() > 0);
    result->SetInt16("First value", ToInt16(std::trunc(s1)));
    result->SetInt16("Second value", ToInt16(s2));
    result->SetDouble("C srazka", P);
    TPriceItems items{result->GetList("Ceny1"), {}};
    items.List->Clear();
    const TLandBase base = GetLandBase(method);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *row = Row(list, i);
        if (row == nullptr)
            continue;
        const uint8_t t = row->GetByte("Typ");
        // Up to edition 8 a row of kind 6 is passed over: it gets no price item and adds nothing
        // to the group's sum.
        if (t == 6 && IsVyhlaskaAtMost(D, 8))
            continue;
        const TQXString name = Text(GetStav1TypText(D, t));
        row->SetString("Typ str", name);
        // The flag may still be set from an earlier computation, since the row lives in the
        // method's data. It is cleared here because Split only ever sets it.
        row->SetBool("Is double line", false);
        TQXDataObject *item =
            StavPriceItem(items, t, name, LandPriceStav1(D, t, base), kp, ki, 1 + 0.01 * P, true);
        row->SetDouble("Jedn cena", item->GetDouble("Zcena"));
        const double U = R3(Val(item->GetDouble("Ucena")));
        const double A = Val(row->GetDouble("Rozloha"));
        double price = 0;
        // Kind 1 is priced by its built-up area Zb, where up to 0.1 counts as none. Outside
        // editions 8 and 9, U = 100, A = 500 and Zb = 200 give 200 x 100 + 300 x 40 = 32000,
        // subject to the minimum in Split. With no built-up area the whole 500 m2 is taken at 80,
        // which makes 40000.
        if (t == 1) {
            const double Zb = Val(row->GetDouble("Zastavenost"));
            const bool d89 = IsVyhlaskaBetween(D, 8, 9);
            if (!d89) {
                if (Zb <= 0.1) {
                    price = R2(U * A * 0.8);
                    row->SetDouble("Jcena", R3(U * 0.8));
                } else {
                    price = Split(row, item, U, A, Zb, R2(U * Zb), R2((A - Zb) * U * 0.4));
                    row->SetDouble("Jcena", U);
                }
            } else if (!row->GetBool("Min")) {
                // In editions 8 and 9 a row without the Min flag has its built-up part at 0.8 of U
                // as well: the same parcel gives 200 x 80 + 300 x 40 = 28000. The parts are
                // rounded to three decimals here, against two in the other editions.
                const double c1 = R3(U * Zb * 0.8);
                if (Zb <= 0.1)
                    price = R2(U * A * 0.8);
                else
                    price = Split(row, item, U, A, Zb, c1, R3((A - Zb) * U * 0.4));
                row->SetDouble("Jcena", R3(U * 0.8));
            } else {
                // With the Min flag the row is split even when Zb is 0; all of the area then falls
                // to the 0.4 part.
                price = Split(row, item, U, A, Zb, R3(U * Zb), R3((A - Zb) * U * 0.4));
                row->SetDouble("Jcena", U);
            }
        } else {
            if (!item->GetBool("Is mincena")) {
                price = R2(U * A);
                row->SetDouble("Jcena", U);
            } else {
                const double m = Val(item->GetDouble("Mcena"));
                price = R2(A * m);
                row->SetDouble("Jcena", m);
            }
            if (t == 0) {
                // The coefficient kp is divided out again, so a price of 12000 at kp 1.2 enters
                // the sum as 10000. ComputePozemky guarantees a positive kp.
                sums.Vynos += R2(Quotient(price, kp));
                sums.VymeraVynos += A;
                if (IsVyhlaskaAtLeast(D, 13)) {
                    sums.Porost += price;
                    sums.VymeraPorost += A;
                }
            } else if (t == 3 || t == 5) {
                sums.Porost += price;
                sums.VymeraPorost += A;
            }
        }
        row->SetDouble("Item cena", price);
        sums.K[0] += price;
    }
}

// Prices the second group. Unlike in the first, all deductions form a single sum S, and the price
// items are listed with the main coefficient first. It too is called only for a list with rows.
void PriceStav2(TQXMethod *method, uint8_t D, double kp, double ki, TQXDataObject *result, TSums &sums)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Stav2");
    int S = 0;
    ClearList(result, "Srazky2");
    for (const TLandDeductionRow *r : GetLandDeductionRows(D, "Stav2")) {
        const int v = data.GetWord("Stav2 srazky", static_cast<uint16_t>(r->Index));
        if (v == 0 || v == 0xFFFF)
            continue;
        const int max = r->Max;
        // Kinds 0 and 2 use the table's full amount whatever was entered; the others use the
        // entered amount, held to that maximum. With a maximum of 10 and 5 entered, kinds 0, 1, 2
        // and 3 give 10, 5, -10 and -5; with 15 entered the size is 10 in each case.
        const int value = r->Kind == 0 ? max : r->Kind == 1 ? std::min(max, v) : r->Kind == 2 ? -max : -std::min(max, v);
        AddSrazka(result, "Srazky2", r->Text, value);
        S += value;
    }
    // The cap keeps the factor 1 + 0.01 x S from going above 2.
    if (S > 100)
        S = 100;
    result->SetInt16("Srazky2 value", ToInt16(S));
    TPriceItems items{result->GetList("Ceny2"), {}};
    items.List->Clear();
    const TLandBase base = GetLandBase(method);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *row = Row(list, i);
        if (row == nullptr)
            continue;
        const uint8_t t = row->GetByte("Typ");
        const TQXString name = Text(GetStav2TypText(D, t));
        row->SetString("Typ str", name);
        row->SetBool("Is double line", false);
        TQXDataObject *item =
            StavPriceItem(items, t, name, LandPriceStav2(D, t, base), kp, ki, 1 + 0.01 * S, false);
        row->SetDouble("Jedn cena", item->GetDouble("Zcena"));
        const double U = R3(Val(item->GetDouble("Ucena")));
        const double A = Val(row->GetDouble("Rozloha"));
        double price = 0;
        if (t == 1) {
            const double Zb = Val(row->GetDouble("Zastavenost"));
            // From edition 8 the Min flag decides whether the built-up part is taken at U or at
            // 0.8 of it. U = 100, A = 500 and Zb = 200 give 28000 without the flag and 32000 with
            // it, before Split compares the average with the minimum.
            if (IsVyhlaskaAtLeast(D, 8) && !row->GetBool("Min")) {
                const double c1 = R2(U * Zb * 0.8);
                const double j = R3(U * 0.8);
                if (Zb <= 0.1)
                    price = R2(j * A);
                else
                    price = Split(row, item, U, A, Zb, c1, R2((A - Zb) * U * 0.4));
                // Set after both branches, so the row shows 0.8 of U whether or not it was split.
                row->SetDouble("Jcena", j);
            } else if (IsVyhlaskaAtLeast(D, 8) || Zb > 0.1) {
                price = Split(row, item, U, A, Zb, R2(U * Zb), R2((A - Zb) * U * 0.4));
                row->SetDouble("Jcena", U);
            } else {
                // Before edition 8 the kind's price already holds its 0.8: a row without
                // built-up area takes it for the whole area, as edition 8 prices such a row.
                price = R2(U * A);
                row->SetDouble("Jcena", U);
            }
        } else if (!item->GetBool("Is mincena")) {
            price = R2(U * A);
            row->SetDouble("Jcena", U);
        } else {
            const double m = Val(item->GetDouble("Mcena"));
            price = R2(A * m);
            row->SetDouble("Jcena", m);
        }
        row->SetDouble("Item cena", price);
        sums.K[1] += price;
    }
}

// Prices the third group. It is called even for an empty list, because the deduction sum and the
// Cena vykup fields must be set in any case; the price table is built only when there are rows.
void PriceStav3(TQXMethod *method, uint8_t D, double kp, double ki, TQXDataObject *result, TSums &sums)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Stav3");
    int S3 = 0;
    // The source of the deductions depends on the edition: from 13 a set of flags against the
    // table, in 11 and 12 two entered words, and before 11 none, so that S3 stays 0.
    if (IsVyhlaskaAtLeast(D, 13)) {
        ClearList(result, "Srazky3");
        for (const TLandDeductionRow *r : GetLandDeductionRows(D, "Stav3")) {
            if (!data.GetBool("Stav3 srazky", static_cast<uint16_t>(r->Index)))
                continue;
            const int value = r->Kind == 2 ? -static_cast<int>(r->Max) : r->Max;
            AddSrazka(result, "Srazky3", r->Text, value);
            S3 += value;
        }
    } else if (IsVyhlaskaAtLeast(D, 11)) {
        auto word = [&](const char *name) {
            const uint16_t w = data.GetWord(name);
            // An unset word counts as 0, as otherwise it would be deducted as 65535 per cent.
            // Entries of 10 and 5 give S3 = -15.
            return w == 0xFFFF ? 0 : static_cast<int>(w);
        };
        S3 = -word("Stav3 srazka 1") - word("Stav3 srazka 2");
    }
    result->SetInt16("Srazky3 value", ToInt16(S3));
    result->SetBool("Is vykup statem", false);
    result->SetDouble("Cena vykup", 0);
    if (list->IsEmpty())
        return;
    TQXList *ceny = result->GetList("Ceny3");
    ceny->Clear();
    std::map<uint8_t, TQXDataObject *> byKind;
    const TLandBase base = GetLandBase(method);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *row = Row(list, i);
        if (row == nullptr)
            continue;
        const uint8_t t = row->GetByte("Typ");
        const TQXString name = Text(GetStav3TypText(D, t));
        row->SetString("Typ str", name);
        row->SetBool("Is double line", false);
        TQXDataObject *item = nullptr;
        // Kind 3 has no price item: its unit price is the one entered in the row. For this reason
        // item stays null for it and the code below tests the kind before using item.
        if (t != 3) {
            if (auto found = byKind.find(t); found != byKind.end()) {
                item = found->second;
            } else {
                const TLandPrice p = LandPriceStav3(D, t, base);
                const bool kiKp = t == 0 || t == 2 || t == 4 || t == 5;
                auto *made = NewCenyItem(t, name);
                made->SetBool("Is KiKp", kiKp);
                made->SetDouble("Zcena", p.Z);
                made->SetDouble("Koef", p.Koef);
                if (HasValue(p.Koef2))
                    made->SetDouble("Koef2", p.Koef2);
                // A missing or nearly zero second coefficient counts as 1, as it would otherwise
                // bring the whole product to 0.
                const double k2 = !HasValue(p.Koef2) || std::fabs(p.Koef2) < 0.001 ? 1 : p.Koef2;
                const long double f = 1 + 0.01L * S3;
                double U = 0;
                // Before edition 11 the coefficients ki and kp are left out for every kind. S3 is
                // 0 there, so the factor f is 1.
                if (IsVyhlaskaBefore(D, 11)) {
                    if (t == 0) {
                        U = R3(static_cast<double>(p.Z * static_cast<long double>(p.Koef) * k2 * f));
                        made->SetDouble("Uprava", S3);
                    } else {
                        U = R3(static_cast<double>(p.Z * static_cast<long double>(p.Koef) * k2));
                    }
                } else if (kiKp) {
                    // From edition 11 the kinds marked Is KiKp take both coefficients and the
                    // deductions; the rest stay at Z x Koef. With Z = 1000, Koef 0.3, k2 1, ki
                    // 1.1, kp 1.2 and S3 = -15 the unit price is 336.6.
                    U = R3(static_cast<double>(p.Z * static_cast<long double>(p.Koef) * k2 * ki * kp * f));
                    made->SetDouble("Uprava", S3);
                } else {
                    U = R3(p.Z * p.Koef);
                }
                made->SetDouble("Ucena", U);
                // Both limits use the same fields, so Mcena with Is mincena set means the price to
                // use instead of U, whether it raises or lowers it. The upper limit applies to
                // kinds 0 and 2 alone, and a null MaxText means that there is none.
                if (U < p.Min) {
                    made->SetBool("Is mincena", true);
                    made->SetDouble("Mcena", p.Min);
                    made->SetString("Text min cena", Text(p.MinText));
                } else if ((t == 0 || t == 2) && p.MaxText != nullptr && U > p.Max) {
                    made->SetBool("Is mincena", true);
                    made->SetDouble("Mcena", p.Max);
                    made->SetString("Text min cena", Text(p.MaxText));
                } else {
                    made->SetBool("Is mincena", false);
                }
                ceny->Insert(made);
                byKind[t] = item = made;
            }
        }
        double U = t == 3 ? Val(row->GetDouble("Jedn cena")) : R3(Val(item->GetDouble("Ucena")));
        if (t == 0) {
            bool vykup = false;
            double cena = 0;
            if (row->GetBool("Min")) {
                if (IsVyhlaskaEqual(D, 10)) {
                    vykup = true;
                    cena = 50;
                } else if (IsVyhlaskaAtLeast(D, 11)) {
                    vykup = true;
                    cena = GetVykupniCena(D, data.GetByte("Druh min cena"));
                }
            }
            // cena stays 0 unless the row has its Min flag and the edition is at least 10, and
            // then the maximum leaves U as it was. In edition 10 a flagged row at 35 is raised to
            // 50, so 200 m2 cost 10000 when the item has no limit of its own.
            U = std::max(U, cena);
            result->SetBool("Is vykup statem", vykup);
            result->SetDouble("Cena vykup", cena);
        }
        // Kind 3 is left out because Jedn cena is its input and would be lost.
        if (t != 3)
            row->SetDouble("Jedn cena", item->GetDouble("Zcena"));
        const double A = Val(row->GetDouble("Rozloha"));
        double price = 0;
        // The kind must be tested first, since item is null for kind 3. Only rows priced here at U
        // enter the Vynos sums; those priced at a limit stay out.
        if (t == 3 || !item->GetBool("Is mincena")) {
            price = R2(U * A);
            row->SetDouble("Jcena", U);
            sums.Vynos += price;
            sums.VymeraVynos += A;
        } else {
            const double m = Val(item->GetDouble("Mcena"));
            price = R2(A * m);
            row->SetDouble("Jcena", m);
        }
        if (t == 3 && IsVyhlaskaAtLeast(D, 13)) {
            sums.Porost += price;
            sums.VymeraPorost += A;
        }
        row->SetDouble("Item cena", price);
        sums.K[2] += price;
    }
}

// Prices the agricultural land: surcharges and deductions are added to one per cent sum Sz, which
// then applies to the base price of every parcel. The result fields are written for an empty list
// as well, with zeros and cleared flags.
void PriceZem(TQXMethod *method, uint8_t D, TQXDataObject *result, TSums &sums)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Zem");
    ClearList(result, "Zem srazky list");
    double Sz = 0, sum = 0, surchargeP = 0, surchargeU = 0;
    bool any = false, capped = false;
    TQXString firstText;
    const bool sat = !list->IsEmpty() && IsPartSatelit(method);
    if (!list->IsEmpty()) {
        const uint8_t idx = GetPartPrirazkaZP(method);
        if (idx != 0) {
            if (const TLandDeductionRow *r = FindLandDeductionRow(D, "Zem prirazky", idx)) {
                // From edition 4 a satellite part counts only 0.65 of the surcharge: a table value
                // of 80 is kept as 80 in Zem srazka P, while 52 goes into Zem srazka U and into
                // Sz.
                const bool satelliteRule = sat && IsVyhlaskaAtLeast(D, 4);
                if (!satelliteRule) {
                    AddSrazka(result, "Zem srazky list", r->Text, r->Max);
                    Sz += r->Max;
                } else {
                    surchargeP = r->Max;
                    surchargeU = r->Max * 0.65;
                    firstText = r->Text;
                    // This surcharge has its own text and value fields and is not put in the list,
                    // so the test of the list further down would miss it.
                    any = true;
                    Sz += surchargeU;
                }
            }
        }
        const uint8_t band = data.GetByte("Zem srazky B2");
        if (band != 0)
            if (const TLandDeductionRow *r = FindLandDeductionRow(D, "Zem vzdalenost", band)) {
                // The stored byte only selects the table row here; the per cent comes from that
                // row's Max.
                AddSrazka(result, "Zem srazky list", r->Text, -static_cast<int>(r->Max));
                Sz -= r->Max;
            }
        for (uint16_t i = 0; i < 6; ++i) {
            const uint8_t v = data.GetByte("Zem srazky", i);
            if (v == 0)
                continue;
            if (const TLandDeductionRow *r = FindLandDeductionRow(D, "Zem srazky", i))
                AddSrazka(result, "Zem srazky list", r->Text, -static_cast<int>(v));
            Sz -= v;
        }
        if (!result->GetList("Zem srazky list")->IsEmpty())
            any = true;
        // Held so that the unit price cannot turn negative. At -100 it comes to 0, which the floor
        // then lifts to 0.70 in editions 6 to 12 and to 1 from edition 13.
        if (Sz < -100) {
            capped = true;
            Sz = -100;
        }
        TQXDataObject *source = GetLandSourceRecord(method);
        for (uint16_t i = 0; i < list->GetSize(); ++i) {
            TQXDataObject *row = Row(list, i);
            if (row == nullptr)
                continue;
            double price = 0;
            // A null return means that the price was found for the parcel's code. Otherwise the
            // parcel falls back to Cena ZPoz of the source record, or to 0 when there is no record
            // or no value. Jedn cena is overwritten either way, so the price shown belongs to the
            // present edition.
            const char *missing = GetBpejBasePrice(D, static_cast<int32_t>(row->GetDword("Kod BPEJ")), price);
            row->SetBool("Is BPEJ", missing == nullptr);
            if (missing)
                price = source ? Val(source->GetDouble("Cena ZPoz")) : 0;
            row->SetDouble("Jedn cena", price);
            sum += PriceFloorParcel(row, D, Sz, price);
        }
    }
    result->SetBool("Is zem srazky", any);
    result->SetBool("Is zem max srazky", capped);
    result->SetString("Zem srazka prvni text", firstText);
    result->SetDouble("Zem cena", sum);
    result->SetDouble("Zem cena U", RoundToCents(sum));
    result->SetDouble("Zem srazka full", Sz);
    result->SetDouble("Zem srazka", capped ? 100 : Sz);
    result->SetDouble("Zem srazka P", surchargeP);
    result->SetDouble("Zem srazka U", surchargeU);
    result->SetBool("Korekce zem prirazky", sat);
    // The total takes the sum rounded to cents, the same figure that is reported as Zem cena U.
    sums.Total += RoundToCents(sum);
}

// Prices the forest land. It follows the agricultural step, but the unit price is the one entered
// in each row and there are no surcharges. The deductions are listed and summed even when there
// are no parcels.
void PriceLes(TQXMethod *method, uint8_t D, TQXDataObject *result, TSums &sums)
{
    TQXDataObject &data = method->Data;
    TQXList *list = data.GetList("Les");
    ClearList(result, "Les srazky list");
    int S = 0;
    bool any = false, capped = false;
    for (const TLandDeductionRow *r : GetLandDeductionRows(D, "Les")) {
        // Les srazky has 16 places, so a table row with a higher index has no stored value to
        // read.
        if (r->Kind == 1 || r->Index >= 16)
            continue;
        const uint8_t v = data.GetByte("Les srazky", static_cast<uint16_t>(r->Index));
        // Both 0 and 255 mean that nothing was entered.
        if (v == 0 || v == 255)
            continue;
        AddSrazka(result, "Les srazky list", r->Text, -static_cast<int>(v));
        S -= v;
        any = true;
    }
    // The cap comes after all the deductions: 70 and 50 make -120, which is held to -100 and
    // marked.
    if (S < -100) {
        S = -100;
        capped = true;
    }
    double sum = 0;
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *row = Row(list, i);
        if (row == nullptr)
            continue;
        sum += PriceFloorParcel(row, D, S, R3(Val(row->GetDouble("Jedn cena"))));
    }
    result->SetBool("Is les srazky", any);
    result->SetBool("Is les max srazky", capped);
    result->SetDouble("Les cena", sum);
    result->SetDouble("Les KP", 1);
    result->SetDouble("Les cena U", RoundToCents(sum * 1));
    result->SetDouble("Les srazka full", S);
    result->SetDouble("Les srazka", capped ? 100 : S);
    sums.Total += RoundToCents(sum);
}

// Other land (water = false) and water land (water = true).
void PriceJineVodni(TQXMethod *method, uint8_t D, bool water, TQXDataObject *result, TSums &sums)
{
    // Both kinds of land go through the same steps and differ in their list, price table, table
    // lookups and place in K. The coefficients kp and ki take no part here, and deductions are
    // kept in each row instead of being shared by the group.
    TQXList *list = method->Data.GetList(water ? "Vodni" : "Jine");
    if (list->IsEmpty())
        return;
    TQXList *ceny = result->GetList(water ? "Ceny5" : "Ceny4");
    ceny->Clear();
    std::map<uint8_t, TQXDataObject *> byKind;
    const TLandBase base = GetLandBase(method);
    const bool d13 = IsVyhlaskaAtLeast(D, 13);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *row = Row(list, i);
        if (row == nullptr)
            continue;
        const uint8_t t = row->GetByte("Typ");
        const TQXString name = Text(water ? GetVodniTypText(D, t) : GetJineTypText(D, t));
        row->SetString("Typ str", name);
        TQXDataObject *item = nullptr;
        if (auto found = byKind.find(t); found != byKind.end()) {
            item = found->second;
        } else {
            const TLandPrice p = water ? LandPriceVodni(D, t, base) : LandPriceJine(D, t, base);
            auto *made = NewCenyItem(t, name);
            made->SetDouble("Zcena", p.Z);
            made->SetDouble("Uprava", p.Adjust);
            made->SetDouble("Koef", p.Koef);
            made->SetDouble("Mcena", p.Min);
            made->SetString("Text min cena", Text(p.MinText));
            double U = 0;
            // For water land before edition 13 the adjustment is recorded in the item but left out
            // of U. Kind 3 is then flagged without a comparison, so its rows are priced at Mcena.
            if (water && !d13) {
                U = R3(p.Z * p.Koef);
                made->SetBool("Is mincena", t == 3);
            } else {
                U = R3(static_cast<double>(p.Z * static_cast<long double>(p.Koef) * (1 + 0.01L * p.Adjust)));
                made->SetBool("Is mincena", U < p.Min);
            }
            made->SetDouble("Ucena", U);
            ceny->Insert(made);
            byKind[t] = item = made;
        }
        // Cleared for each row because some of the paths below never reach RowMinimum, and a flag
        // from an earlier computation would then decide the price.
        row->SetBool("Is mincena", false);
        double U = R3(Val(item->GetDouble("Ucena")));
        row->SetDouble("Jedn cena", item->GetDouble("Zcena"));
        const uint8_t s = row->GetByte("Srazka");
        if (!water) {
            // Kind 0 takes a row deduction only from edition 9, and is held to the minimum only if
            // it has one; the other kinds are compared in any case. The value 255 means no
            // deduction. With s = 20 a unit price of 50 becomes 40, which a minimum of 45 then
            // overrides.
            if (t != 0 || IsVyhlaskaAtLeast(D, 9)) {
                const bool reduce = s != 255;
                if (reduce)
                    U = R3((1 - 0.01 * s) * U);
                if (t != 0 || reduce)
                    RowMinimum(row, item, U);
            }
        } else if (d13) {
            // Of the water kinds only kind 3 is reduced by the row's deduction, but all of them
            // are compared with the minimum.
            if (t == 3)
                U = R3((1 - 0.01 * (s == 255 ? 0 : s)) * U);
            RowMinimum(row, item, U);
        }
        const double price = RowPriceWithMinimum(row, item, U, Val(row->GetDouble("Rozloha")));
        row->SetDouble("Item cena", price);
        sums.K[water ? 4 : 3] += price;
    }
}

// Fills in the paragraph, subsection and annex numbers that go with the prices. They change at
// editions 3 and 8, and the annexes once more at 13, so a new edition needs a look at each of
// these limits.
void SetParagraphs(uint8_t D, TQXDataObject *result)
{
    result->SetByte("PAR ST", IsVyhlaskaAtLeast(D, 8) ? 28 : 23);
    if (IsVyhlaskaAtLeast(D, 8)) {
        const bool d13 = IsVyhlaskaAtLeast(D, 13);
        result->SetString("ODST1", TQXString("1 a 2"));
        result->SetString("ODST2", TQXString("3"));
        result->SetByte("PAR ZEM", 29);
        result->SetByte("PAR LES", 30);
        result->SetByte("Priloha ST", d13 ? 21 : 18);
        result->SetByte("Priloha ZEM", d13 ? 23 : 20);
        result->SetByte("Priloha LES", d13 ? 25 : 22);
        return;
    }
    result->SetString("ODST1", TQXString("1"));
    result->SetByte("Priloha ST", 15);
    result->SetByte("Priloha ZEM", 17);
    result->SetByte("Priloha LES", 19);
    const bool d3 = IsVyhlaskaAtLeast(D, 3);
    result->SetString("ODST2", TQXString(d3 ? "4" : "2"));
    result->SetByte("PAR ZEM", d3 ? 24 : 25);
    result->SetByte("PAR LES", d3 ? 25 : 26);
}

// Moves every row of one list to the end of another.
void MoveRows(TQXDataObject &data, const char *from, const char *to, bool raiseKinds)
{
    // Takes the first row each time and appends it, which keeps the order of the rows. The two
    // names must differ: with one list the row would come straight back and the loop would not
    // end. With raiseKinds, kinds 0 and 1 stay and 2 becomes 3, 3 becomes 4 and so on.
    TQXList *source = data.GetList(from);
    TQXList *target = data.GetList(to);
    while (!source->IsEmpty()) {
        TQXBasic *row = source->Extract(static_cast<uint16_t>(0));
        if (auto *o = dynamic_cast<TQXDataObject *>(row); o && raiseKinds) {
            const uint8_t t = o->GetByte("Typ");
            if (t > 1)
                o->SetByte("Typ", static_cast<uint8_t>(t + 1));
        }
        target->Insert(row);
    }
}

// Each row is changed by the first pair that matches and then left, so the result of one pair is
// not mapped again by a later one in the same call.
void MapKinds(TQXDataObject &data, const char *list, std::initializer_list<std::pair<uint8_t, uint8_t>> map)
{
    TQXList *rows = data.GetList(list);
    for (uint16_t i = 0; i < rows->GetSize(); ++i)
        if (TQXDataObject *row = Row(rows, i))
            for (auto [from, to] : map)
                if (row->GetByte("Typ") == from) {
                    row->SetByte("Typ", to);
                    break;
                }
}

} // namespace

// Gives new land data its starting state: no deductions entered, Near pozemek at 1, and the nested
// KP and VPodil objects created. The loop bounds repeat the array lengths declared in DCPozemky.
void InitDcPozemky(TQXDataObject *data)
{
    for (uint16_t i = 0; i < 45; ++i)
        data->SetWord("Stav1 srazky", 0, i);
    for (uint16_t i = 0; i < 15; ++i)
        data->SetWord("Stav2 srazky", 0, i);
    for (uint16_t i = 0; i < 6; ++i)
        data->SetByte("Zem srazky", 0, i);
    for (uint16_t i = 0; i < 16; ++i)
        data->SetByte("Les srazky", 0, i);
    for (uint16_t i = 0; i < 12; ++i)
        data->SetBool("Stav3 srazky", false, i);
    for (const char *item : {"Stav3 srazka 1", "Stav3 srazka 2", "Stav1 srazky B"})
        data->SetWord(item, 0);
    data->SetByte("Druh min cena", 0);
    data->SetByte("Zem srazky B2", 0);
    data->SetByte("Near pozemek", 1);
    data->CreateDataObject("KP");
    data->CreateDataObject("VPodil");
}

void InitDcSt(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
}

// Copies the document's base price into a row, choosing the field by the row's class. A building
// row keeps its own price when the document has none, while an agricultural row takes the value
// over even if unset. Rows of other classes, such as forest, are left alone.
void InitLandRowPrice(TQXDataObject &row, TQXReview &review)
{
    auto *object = dynamic_cast<TQXDataClassObject *>(&row);
    const TQXDataClass *cls = object ? object->GetDataClass() : nullptr;
    TQXDataObject &data = review.Data;
    if (cls == &DCSt()) {
        const double price = data.GetDouble("Cena SPoz");
        if (HasValue(price))
            row.SetDouble("Jedn cena", price);
    } else if (cls == &DCZem()) {
        row.SetDouble("Jedn cena", data.GetDouble("Cena ZPoz"));
    }
}

namespace
{

// The row classes stand before the classes whose lists refer to them. RegisterPozemkyKinds goes
// through the array forwards and FreePozemkyClasses backwards, so a new class has to be placed
// with both directions in mind.
std::array<TQXDataClass *, 7> LandClasses()
{
    return {&DCSt(), &DCLes(), &DCZem(), &DCPozemky(), &DCSrazky(), &DCCeny(), &DCPozemkyOut()};
}

} // namespace

// Registers the classes and then creates the eight variants, all sharing the same data, check and
// compute functions. The add-on and KP classes come first because DCPozemky looks its nested
// classes up by name when it is first built.
void RegisterPozemkyKinds()
{
    RegisterAddOnClasses();
    RegisterKpClass();
    for (TQXDataClass *cls : LandClasses())
        TQXDataClass::RegisterDataClass(cls);
    // On a repeated call the variants are already there; stopping here avoids creating them again
    // and registering the exit handler twice.
    if (Variants()[0])
        return;
    // before the classes' own destructors, which would leave the registry in any order
    std::atexit(&FreePozemkyClasses);
    for (uint8_t n = 0; n < 8; ++n) {
        // The name counts from 1 and the number from 0, so "Pozemky 8" is variant 7, the one that
        // OnPozemkyVariantChange treats specially.
        const std::string id = "Pozemky " + std::to_string(n + 1);
        Variants()[n] = new TQXMVariant(id.c_str(), 19, 17, "Pozemky", nullptr, "Pozemek", n, &DCPozemky(),
                                        &DCPozemkyOut(), &CheckPozemky, nullptr, &ComputePozemky, false,
                                        &OnPozemkyVariantChange);
    }
}

// Withdraws the classes in reverse, so a class goes before those its own lists refer to.
void FreePozemkyClasses()
{
    const auto classes = LandClasses();
    for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls)
        TQXDataClass::UnRegisterDataClass(*cls);
}

// Gives null for a number above 7, and also before RegisterPozemkyKinds has run.
TQXMVariant *GetPozemkyVariant(uint8_t number)
{
    return number < 8 ? Variants()[number] : nullptr;
}

// Collects the input errors in the list instead of stopping at the first one; the return value is
// 0 even when errors were added.
int CheckPozemky(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    bool any = false;
    for (const char *name : ListNames)
        if (TQXList *l = data.GetList(name); l && !l->IsEmpty())
            any = true;
    if (!any)
        list.AddError("Musí být zadán alespoň jeden pozemek"_cz, "Stav1");
    // Without its part the land has no base prices: say so rather than price it at 0.
    if (IsDividedReview(method) && ObjectPartData(method) == nullptr)
        list.AddError("Pozemek nemá určenou část posudku, jeho cenu nelze zjistit"_cz, "Part index");
    auto areaMissing = [](TQXDataObject *row) {
        const double a = row->GetDouble("Rozloha");
        return !HasValue(a) || a < 0.1;
    };
    for (const char *name : ListNames) {
        TQXList *rows = data.GetList(name);
        // The pointers can be compared directly because name is taken from the same array. Only
        // forest and agricultural rows need a unit price of at least 0.1; the area is checked in
        // every list.
        const bool priced = name == ListNames[3] || name == ListNames[4];
        for (uint16_t i = 0; rows && i < rows->GetSize(); ++i) {
            TQXDataObject *row = Row(rows, i);
            if (row == nullptr)
                continue;
            if (areaMissing(row))
                list.AddError("Chybí zadat výměru pozemku"_cz, "Rozloha");
            if (priced) {
                const double price = row->GetDouble("Jedn cena");
                if (!HasValue(price) || price < 0.1)
                    list.AddError("Chybí zadat jedn. cenu pozemku"_cz, "Jedn cena");
            }
        }
    }
    return 0;
}

// Runs the whole computation: coefficients, the groups in turn, the ownership share and then the
// published figures. The pricing steps also write into the rows of the method's data, so a call
// changes more than the result object.
double ComputePozemky(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    std::unique_ptr<TQXDataClassObject> scratch;
    // The pricing steps write into the result without testing it, so a caller that wants only the
    // price gets a temporary object, released on return.
    if (result == nullptr) {
        scratch = std::make_unique<TQXDataClassObject>(&DCPozemkyOut());
        result = scratch.get();
    }
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    TQXDataObject *source = GetLandSourceRecord(method);
    // A divided review whose part cannot be found has no base prices. The function leaves before
    // anything is written, so earlier figures in the data remain as they were.
    if (source == nullptr && IsDividedReview(method))
        return 0;

    if (source && source->GetBool("Is auto STP") && method->Review && method->Review->Lexicon) {
        // A session of its own on the document's territory: the document's lexicon stands wherever
        // a page or an output last moved it, and a price read from there would follow them. A
        // document without a territory stands nowhere.
        TQXReview *review = method->Review;
        if (const std::unique_ptr<ILexikon> lexicon = review->Lexicon->NewSession()) {
            const uint32_t ku = review->Data.GetDword("KU");
            // 0xFFFFFFFF stands for a document without a territory; the new session is then left
            // where it starts.
            if (ku != 0xFFFFFFFFu)
                lexicon->SetKodKU(ku);
            // Stored in the source record before any group is priced, so that a later reading of
            // Cena SPoz in this run gets the fresh price.
            source->SetDouble("Cena SPoz", GetBuildingLandBasePrice(D, *lexicon, source->GetDword("Počet obyvatel"_cz)));
        }
    }

    double kpBefore = 0, kiOut = NAN;
    bool corrected = false;
    double kp = ComputeAccessoryKP(method, kpBefore, corrected, &kiOut);
    // kiOut starts as NaN, so ki becomes 1 both when the call leaves it unwritten and when it
    // delivers zero or a negative value.
    double ki = HasValue(kiOut) && kiOut > 0 ? kiOut : 1;
    bool isKp = true;
    // For these methods the land is priced with kp = 1 and Is KP is cleared in the result; ki
    // still applies.
    if (IsVynosAdminMethod(method, false)) {
        kp = 1;
        isKp = false;
    }
    // kp is a divisor further down and in PriceStav1, so an unset, zero or negative value is
    // replaced by the neutral 1.
    if (!HasValue(kp) || kp <= 0)
        kp = 1;

    TSums sums;
    if (!data.GetList("Stav1")->IsEmpty())
        PriceStav1(method, D, kp, ki, result, sums);
    else {
        result->SetBool("Is any srazka", false);
        result->SetInt16("First value", 0);
        result->SetInt16("Second value", 0);
        result->SetDouble("C srazka", 0);
    }
    if (!data.GetList("Stav2")->IsEmpty())
        PriceStav2(method, D, kp, ki, result, sums);
    else
        result->SetInt16("Srazky2 value", 0);
    PriceStav3(method, D, kp, ki, result, sums);
    PriceZem(method, D, result, sums);
    PriceLes(method, D, result, sums);
    PriceJineVodni(method, D, false, result, sums);
    PriceJineVodni(method, D, true, result, sums);

    double T = sums.K[0] + sums.K[1] + sums.K[2] + sums.Total + sums.K[3] + sums.K[4];
    bool used = false;
    double share = 1;
    // The call also delivers the share it used. The values already gathered without wear are
    // multiplied by that same share below, so that they stay in proportion to T.
    T = ApplyVPodil(&data, D, T, used, share);
    if (!HasValue(T) || std::isinf(T))
        T = 0;
    result->SetBool("USED VPODIL", used);
    values.CenaBezOpotrebeni = RoundToHundredths(values.CenaBezOpotrebeni * share);
    values.NakladovaBezOpotrebeni = RoundToHundredths(values.NakladovaBezOpotrebeni * share);
    // The price before the coefficient is found by dividing kp out of the total: T = 1200000 at kp
    // 1.2 gives 1000000. The whole total is divided, including groups whose prices did not use kp.
    values.NakladovaCena = T / kp;
    values.CC = T;

    SetParagraphs(D, result);
    result->SetDouble("KI", ki);
    result->SetDouble("KP", kp);
    result->SetBool("Is KP", isKp);
    result->SetByte("PKI", GetKiAnnex(D));
    result->SetByte("PKP", GetKpAnnex(D));
    for (int k = 0; k < 5; ++k)
        result->SetDouble(("K cena " + std::to_string(k + 1)).c_str(), sums.K[k]);

    // These four sums go into the method's data rather than the result, and they are stored before
    // the ownership share, whereas Cena holds the price after it.
    data.SetDouble("Cena4Vynos", sums.Vynos);
    data.SetDouble("Vymera4Vynos", sums.VymeraVynos);
    data.SetDouble("Cena4SimplePorost", sums.Porost);
    data.SetDouble("Vymera4SimplePorost", sums.VymeraPorost);
    data.SetDouble("Cena", T);
    return T;
}

// Adapts the kinds stored in the rows when the method goes over to another variant, because the
// numbering of kinds depends on the variant. Without a method, a former variant or a new one there
// is nothing to compare, and the data stay as they are.
void OnPozemkyVariantChange(TQXMethod *method, TQXMVariant *previous)
{
    if (method == nullptr || previous == nullptr || method->Variant == nullptr)
        return;
    const uint8_t before = previous->Number, now = method->Variant->Number;
    TQXDataObject &data = method->Data;
    if (before < 7 && now == 7) {
        // The kinds already in Stav1 are mapped before the rows of Stav2 arrive. In the other
        // order a moved row of kind 5, raised to 6, would be caught by the first pair and turned
        // into kind 1.
        MapKinds(data, "Stav1", {{6, 1}, {7, 4}});
        MoveRows(data, "Stav2", "Stav1", true);
    }
    // The two mappings of Jine can both apply, and their order matters. Going from variant 7 to 3
    // takes kind 3 to 2 and then to 1; going from 7 to 5 stops at 2.
    if (before == 7 && now < 7)
        MapKinds(data, "Jine", {{3, 2}});
    if (before > 4 && now < 5)
        MapKinds(data, "Jine", {{2, 1}});
}
