/*
 * Keeps the "Koeficienty" definitions of the input and the "Koeficienty" list of each comparable
 * in "Seznam" in step, and derives "KC" and "UCena" of a comparable. Rows of the two lists are
 * matched by index and not by "Id", so an edit of the definitions has to be followed by its
 * Coefficient... call before the next edit. Prices run from "JCena" through "KC" to "UCena", on
 * one path for the sheet and another for the dialog, which rounds "KC" as well.
 */
#include "Comparative.h"

#include "Cp1250.h"
#include "MarketIncome.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "Round.h"
#include "RuleRows.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The pair with a null Id ends the loop in ApplyCoefficientSet, so each table needs it last. The
// Ids run from K1 without a gap, as Renumber would number them.
const TCoefficientPair kBuildings[] = {
    {"K1", "Redukce pramene ceny"},   {"K2", "Velikosti objektu"}, {"K3", "Poloha"},
    {"K4", "Provedení a vybavení"_cz}, {"K5", "Celkový stav"_cz},   {"K6", "Vliv pozemku"},
    {"K7", "Úvaha zpracovatele ocenění"_cz}, {nullptr, nullptr},
};
const TCoefficientPair kUnits[] = {
    {"K1", "Lokalita"}, {"K2", "Typ stavby"}, {"K3", "Stáří"_cz},        {"K4", "Garáž"_cz},
    {"K5", "Velikost"}, {"K6", "Vybavení"_cz}, {"K7", "Zdroj nabídky"_cz}, {nullptr, nullptr},
};
const TCoefficientPair kLand[] = {
    {"K1", "Lokalita"}, {"K2", "Velikost"}, {"K3", "Tvar pozemku"}, {"K4", "Inženýrské sítě"_cz},
    {"K5", "Zdroj nabídky"_cz}, {nullptr, nullptr},
};

TQXList *ListOf(TQXDataObject &owner, const char *item)
{
    return owner.TestData(item) == QX_LIST ? owner.GetList(item) : nullptr;
}

// The row's class comes from the owner's own list, so the same code serves the input and a
// comparable.
TQXDataObject *NewCoefficient(TQXDataObject &owner, const TQXString &id, const TQXString &name)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass("Koeficienty"));
    row->SetString("Id", id);
    row->SetString("Nazev", name);
    return row;
}

TQXString CoefficientId(uint32_t number)
{
    return TQXString(("K" + std::to_string(number)).c_str());
}

// The "Id" follows from the position alone: the row at index 2 becomes "K3". Rows before from keep
// theirs.
void Renumber(TQXList *rows, uint16_t from)
{
    for (uint16_t i = from; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            row->SetString("Id", CoefficientId(i + 1u));
}

template <class F> void ForEachComparable(TQXDataObject &input, F f)
{
    TQXList *list = ListOf(input, "Seznam");
    for (uint16_t i = 0; i < RowCount(list); ++i)
        if (TQXDataObject *c = RowAt(list, i))
            f(*c);
}

}  // namespace

// Any value without a case of its own gets the buildings table, so the result is never null.
const TCoefficientPair *PredefinedCoefficientSet(TCoefficientSet set)
{
    switch (set) {
    case TCoefficientSet::Units: return kUnits;
    case TCoefficientSet::Land: return kLand;
    default: return kBuildings;
    }
}

// On false, set is left as the caller passed it.
bool CoefficientSetForGroup(uint32_t group, TCoefficientSet &set)
{
    if (group == PTG_OTHER || group == PTG_COMMERCIAL)
        set = TCoefficientSet::Buildings;
    else if (group == PTG_UNITS)
        set = TCoefficientSet::Units;
    else if (group == PTG_LAND)
        set = TCoefficientSet::Land;
    else
        return false;
    return true;
}

bool ApplyCoefficientSet(TQXDataObject &input, TCoefficientSet set)
{
    TQXList *definitions = ListOf(input, "Koeficienty");
    // The check comes before the first change, so a refused call leaves the input untouched.
    if (!definitions || definitions->GetSize() > 1)
        return false;
    definitions->Clear();
    ForEachComparable(input, [](TQXDataObject &c) {
        c.GetList("Koeficienty")->Clear();
        c.SetDouble("KC", 1.0);
        // With "KC" at 1 the adjusted price equals the unit price. A comparable without "JCena"
        // keeps its old "UCena".
        if (const double j = c.GetDouble("JCena"); HasValue(j))
            c.SetDouble("UCena", j);
    });
    // Definitions and comparables are filled in the same order, which makes their indexes agree.
    // Each list receives a row object of its own.
    for (const TCoefficientPair *p = PredefinedCoefficientSet(set); p->Id; ++p) {
        definitions->Insert(NewCoefficient(input, p->Id, p->Name));
        ForEachComparable(input, [p](TQXDataObject &c) { c.GetList("Koeficienty")->Insert(NewCoefficient(c, p->Id, p->Name)); });
    }
    return true;
}

void InstallDefaultCoefficients()
{
    // The unary plus turns the captureless lambda into a plain function pointer.
    SetDefaultCoefficientsProc(+[](TQXDataObject &input) { ApplyCoefficientSet(input, TCoefficientSet::Buildings); });
}

void CoefficientInserted(TQXDataObject &input, uint16_t index)
{
    TQXList *definitions = ListOf(input, "Koeficienty");
    TQXDataObject *line = definitions && index < definitions->GetSize() ? RowAt(definitions, index) : nullptr;
    if (!line)
        return;
    // The number is the new count, not the position: a line inserted at index 1 of K1, K2, K3
    // gives K1, K4, K2, K3.
    const TQXString id = CoefficientId(definitions->GetSize());
    line->SetString("Id", id);
    ForEachComparable(input, [&](TQXDataObject &c) {
        c.GetList("Koeficienty")->Insert(NewCoefficient(c, id, line->GetString("Nazev")), index);
    });
}

// The definition row is already gone while the comparables still hold theirs, so only the
// comparables need a removal. Deleting index 2 of K1 to K5 leaves K1, K2, K4, K5, and the last two
// become K3 and K4.
void CoefficientDeleted(TQXDataObject &input, uint16_t index)
{
    Renumber(ListOf(input, "Koeficienty"), index);
    ForEachComparable(input, [index](TQXDataObject &c) {
        TQXList *own = c.GetList("Koeficienty");
        if (index < RowCount(own))
            own->Remove(index);
        Renumber(own, index);
    });
}

void CoefficientChanged(TQXDataObject &input, uint16_t row)
{
    TQXList *definitions = ListOf(input, "Koeficienty");
    TQXDataObject *line = row < RowCount(definitions) ? RowAt(definitions, row) : nullptr;
    if (!line)
        return;
    ForEachComparable(input, [&](TQXDataObject &c) {
        TQXList *own = c.GetList("Koeficienty");
        // A comparable with a shorter list is passed over. "Hodnota" and "Popis" of the row stay
        // as they are, since they belong to the comparable.
        if (TQXDataObject *k = row < RowCount(own) ? RowAt(own, row) : nullptr) {
            k->SetString("Nazev", line->GetString("Nazev"));
            k->SetString("Id", line->GetString("Id"));
        }
    });
}

TQXDataObject *AppendComparable(TQXDataObject &input)
{
    auto *c = TQXDataClassObject::CreateDCO(input.GetListClass("Seznam"));
    TQXList *definitions = ListOf(input, "Koeficienty");
    for (uint16_t i = 0; i < RowCount(definitions); ++i)
        if (TQXDataObject *d = RowAt(definitions, i)) {
            auto *copy = TQXDataClassObject::CreateDCO(c->GetListClass("Koeficienty"));
            copy->Assign(d);
            // Assign brings over the definition's content, so the value is set afterwards; 1 is
            // neutral in the quotient.
            copy->SetDouble("Hodnota", 1.0);
            c->GetList("Koeficienty")->Insert(copy);
        }
    input.GetList("Seznam")->Insert(c);
    return c;
}

void ComparableChanged(TQXDataObject &comparable, bool kcTyped)
{
    double kc = comparable.GetDouble("KC");
    if (!kcTyped) {
        // The quotient is stored as CoefficientQuotient returns it, while DialogCoefficientChanged
        // rounds it to hundredths first.
        kc = CoefficientQuotient(comparable);
        comparable.SetDouble("KC", kc);
    }
    // "JCena" 1200 and "KC" 0.95 give "UCena" 1140. If either has no value, the old "UCena" stays.
    if (const double j = comparable.GetDouble("JCena"); HasValue(j) && HasValue(kc))
        comparable.SetDouble("UCena", RoundToHundredths(kc * j));
}

// "UCena" is not touched here; DialogKcTyped can derive it from the returned value.
double DialogCoefficientChanged(TQXDataObject &comparable)
{
    const double kc = RoundToHundredths(CoefficientQuotient(comparable));
    comparable.SetDouble("KC", kc);
    return kc;
}

const char *PriceBasisItem(uint8_t basis)
{
    return basis != 0 ? "OP" : "Plocha";
}

// A price of 2,500,000 over an area of 80 gives "JCena" 31,250, and "KC" 0.9 then gives "UCena"
// 28,125. Without a "KC" the result is still true, but only "JCena" is written.
bool DialogUnitPrice(TQXDataObject &comparable, double price, double area)
{
    if (!HasValue(area) || std::fabs(area) < 1 || !HasValue(price))
        return false;
    // The rounded price is the one multiplied below, so "UCena" agrees with the stored "JCena".
    const double j = RoundToHundredths(price / area);
    comparable.SetDouble("JCena", j);
    if (const double kc = comparable.GetDouble("KC"); HasValue(kc))
        comparable.SetDouble("UCena", RoundToHundredths(kc * j));
    return true;
}

// The typed "KC" is used but not stored here.
void DialogKcTyped(TQXDataObject &comparable, double kc)
{
    if (const double j = comparable.GetDouble("JCena"); HasValue(j) && HasValue(kc))
        comparable.SetDouble("UCena", RoundToHundredths(j * kc));
}

// Each entry ends with "; ", the last one too, and without any reason the text is empty.
std::string CoefficientJustification(TQXDataObject &comparable)
{
    std::string text;
    TQXList *own = ListOf(comparable, "Koeficienty");
    for (uint16_t i = 0; i < RowCount(own); ++i)
        if (TQXDataObject *k = RowAt(own, i); k && !k->GetString("Popis").IsEmpty()) {
            text += k->GetString("Nazev").ToCharPtr();
            text += " - ";
            text += k->GetString("Popis").ToCharPtr();
            text += "; ";
        }
    return text;
}

bool DispositionFits(const char *cp1250)
{
    // In Windows-1250 a character is one byte, so strlen counts characters, accented ones
    // included. Exactly kMaxDispositionChars still fits.
    return std::strlen(cp1250) <= kMaxDispositionChars;
}

TQXSeam<bool (*)(TQXReview *)> &InternalReviewHook()
{
    // The local static is built on the first call, so the hook can be registered during static
    // initialisation of another source file.
    static TQXSeam<bool (*)(TQXReview *)> hook;
    return hook;
}

bool IsInternalComparativeReview(TQXReview *review)
{
    const auto answer = *InternalReviewHook();
    // The registered function is never called with a null review.
    return answer && review && answer(review);
}
