/*
 * Values a property from the income it yields. The rent or profit rows and yearly costs in the
 * method's data are reduced to a yearly profit, and the variant's number picks the formula that
 * capitalises or discounts it. The records are described by static class tables, which must be
 * registered before the variants are made. A computation fills an optional result record and the
 * quick values, and it also writes derived amounts, percentages and texts back into its input. The
 * bank variants first take reproduction cost, building age and the valued state from the document,
 * and the last computation stores its value there.
 */
#include "VynosTrh.h"

#include "PorovTrh.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXHooks.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"
#include "UnitOverview.h"
#include "VecnaThu.h"
#include "Vynos.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace {

// Marks a number that is not entered, apart from an entered 0. NaN is unequal to everything,
// itself included, so it has to be tested with HasValue and not by comparison.
const double NoValue = std::numeric_limits<double>::quiet_NaN();

// A function-local static is made at the first call, so the seam can be set from another file's
// static initialisation without depending on the order of files.
TQXSeam<TUnitIncomeProc> &UnitIncomeProc()
{
    static TQXSeam<TUnitIncomeProc> proc;
    return proc;
}

TQXDataClass *RowClass()
{
    // The lookup is by name and its result goes into a table that is built once, so the row class
    // has to be registered before DCVynosovaTrh is first called.
    return TQXDataClass::FindDataClass("DC_VYNOS_ITEM");
}

// One input record serves each variant of the method, so a given variant leaves many items unused.
// The item names are the keys by which the computations, the check and BankCost reach the values.
TQXDataClass &DCVynosovaTrh()
{
    // Filled at the first call and kept for the process. The empty entry ends the table. The
    // valued state and the link to the unit overview are temporary items, which is why they are
    // set anew at computation.
    static DataItem items[] = {
        Stored("Druh", QX_BYTE),
        Stored("Popis", QX_RICHTEXT),
        Stored("Vynosy", QX_LIST, RowClass()),
        Stored("Zisky", QX_LIST, RowClass()),
        Stored("Konst zisk", QX_EXPRESSION),
        Stored("Zbytek", QX_DOUBLE),
        Stored("Prijmy celkem", QX_DOUBLE),
        Stored("Vynosy celkem", QX_DOUBLE),
        Stored("Naklady celkem", QX_DOUBLE),
        Stored("Zisk", QX_DOUBLE),
        Stored("Procento pronajmuti", QX_DOUBLE),
        Stored("Uvedeni do stavu H", QX_DOUBLE),
        Stored("Doba uroceni", QX_WORD),
        Stored("Druh kap", QX_WORD),
        Stored("Urok am", QX_DOUBLE),
        Stored("Urok", QX_DOUBLE),
        Stored("Faktor R1", QX_DOUBLE),
        Stored("Faktor R2", QX_DOUBLE),
        Stored("Faktor R3", QX_DOUBLE),
        Stored("Faktor R4", QX_DOUBLE),
        Stored("Reprodukci cena", QX_DOUBLE),
        Stored("Popis nakladu", QX_RICHTEXT),
        Stored("Provoz", QX_EXPRESSION),
        Stored("Udrzba", QX_EXPRESSION),
        Stored("Pojisteni", QX_EXPRESSION),
        Stored("Provoz P", QX_DOUBLE),
        Stored("Udrzba P", QX_DOUBLE),
        Stored("Pojisteni P", QX_DOUBLE),
        Stored("Provoz D", QX_BYTE),
        Stored("Is provoz P", QX_BOOL),
        Stored("Is udrzba P", QX_BOOL),
        Stored("Is udrzba manual", QX_BOOL),
        Stored("Is pojisteni P", QX_BOOL),
        Stored("Provoz H", QX_DOUBLE),
        Stored("Udrzba H", QX_DOUBLE),
        Stored("Pojisteni H", QX_DOUBLE),
        Stored("Ostatni H", QX_DOUBLE),
        Stored("Dan H", QX_DOUBLE),
        Stored("Amortizace", QX_DOUBLE),
        Stored("Amortizace E", QX_EXPRESSION),
        Stored("Amortizace P", QX_DOUBLE),
        Stored("Is amortizace P", QX_BOOL),
        Stored("Amortizace let", QX_WORD),
        Stored("Dan", QX_EXPRESSION),
        Stored("Ostatni naklady", QX_EXPRESSION),
        Stored("Uvedeni do stavu", QX_EXPRESSION),
        Stored("Doba pronajmuti", QX_WORD),
        Stored("Proc pronajmuti", QX_DOUBLE),
        Stored("Proc vynos", QX_DOUBLE),
        Stored("Obvykle najemne", QX_DOUBLE),
        Stored("ZCena", QX_DOUBLE),
        Stored("Cena", QX_DOUBLE),
        Temp("IsFuture", QX_BOOL),
        Temp("Přehled jednotek"_cz, QX_DATAOBJECTREF),
        Stored("Koef byty velikost", QX_LIST, TQXDataClass::FindDataClass("DC_PORBQ_KOEF_ITEM")),
        Stored("Koef nebyty velikost", QX_LIST, TQXDataClass::FindDataClass("DC_PORBQ_KOEF_ITEM")),
        Stored("CVB", QX_DOUBLE),
        Stored("CVN", QX_DOUBLE),
        Stored("CVG", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_TRH", 0, items, 0, &InitVynosovaTrh);
    return cls;
}

// Result of ComputeVynosTrh. The six area and six rent items end in a letter that the computation
// appends to "Plocha " and "Vynosy ", so a renamed item must be changed there too.
TQXDataClass &DCVynosovaTrhV()
{
    static DataItem items[] = {
        Temp("Is BQ1", QX_BOOL), Temp("Is BQ2", QX_BOOL), Temp("Is BQ3", QX_BOOL),
        Temp("Is BQ4", QX_BOOL), Temp("Is BQ5", QX_BOOL), Temp("Is BQ6", QX_BOOL),
        Temp("Is OT", QX_BOOL), Temp("Is OT1", QX_BOOL), Temp("Is OT2", QX_BOOL),
        Temp("Is DRVX", QX_BOOL), Temp("Is PV03", QX_BOOL), Temp("Is konst zisk", QX_BOOL),
        Temp("Is proc vynos", QX_BOOL), Temp("Plocha B", QX_DOUBLE), Temp("Plocha K", QX_DOUBLE),
        Temp("Plocha S", QX_DOUBLE), Temp("Plocha P", QX_DOUBLE), Temp("Plocha V", QX_DOUBLE),
        Temp("Plocha J", QX_DOUBLE), Temp("Plocha N", QX_DOUBLE), Temp("Plocha C", QX_DOUBLE),
        Temp("Vynosy B", QX_DOUBLE), Temp("Vynosy K", QX_DOUBLE), Temp("Vynosy S", QX_DOUBLE),
        Temp("Vynosy P", QX_DOUBLE), Temp("Vynosy V", QX_DOUBLE), Temp("Vynosy J", QX_DOUBLE),
        Temp("Vynosy N", QX_DOUBLE), Temp("Vynosy C", QX_DOUBLE), Temp("Ousn", QX_DOUBLE),
        Temp("Pojistenir", QX_DOUBLE), Temp("Naklady C", QX_DOUBLE), Temp("Zisk", QX_DOUBLE),
        Temp("UM set", QX_DOUBLE), Temp("Urocitel", QX_DOUBLE), Temp("UM set A", QX_DOUBLE),
        Temp("Urocitel A", QX_DOUBLE), Temp("Repr cena", QX_DOUBLE), Temp("Vecna cena", QX_DOUBLE),
        Temp("A let", QX_WORD), Temp("A let o", QX_BOOL), {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_TRH_V", 0, items);
    return cls;
}

// Result of ComputeVynosTrhBQ06. "Hruba VH" is filled only when a cost of reaching the valued
// state is deducted; "IsUDS" tells the two cases apart.
TQXDataClass &DCVynosovaTrhBQ06V()
{
    static DataItem items[] = {
        Temp("IsUDS", QX_BOOL), Temp("Urocitel", QX_DOUBLE), Temp("Hruba VH", QX_DOUBLE), Temp("PP", QX_DOUBLE),
        Temp("RC", QX_DOUBLE), Temp("CC", QX_DOUBLE), Temp("Prumer JC", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_TRH_BQ06_V", 0, items);
    return cls;
}

// Result of ComputeBQVynosTrh: the items of the BQ06 result plus the variant's text and the flags
// that tell the kinds of profit and a sale at the end apart.
TQXDataClass &DCVynosovaTrhBQV()
{
    static DataItem items[] = {
        Temp("IsUDS", QX_BOOL),
        Temp("IsDobaPronajmuti", QX_BOOL),
        Temp("Urocitel", QX_DOUBLE),
        Temp("Hruba VH", QX_DOUBLE),
        Temp("PP", QX_DOUBLE),
        Temp("RC", QX_DOUBLE),
        Temp("CC", QX_DOUBLE),
        Temp("Prumer JC", QX_DOUBLE),
        Temp("Varianta", QX_STRING),
        Temp("IsKonstatniZiskRez", QX_BOOL),
        Temp("IsKonstatniZiskKom", QX_BOOL),
        Temp("IsPromenlivyZisk", QX_BOOL),
        Temp("IsProdejNaKonci", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_TRH_BQ_V", 0, items);
    return cls;
}

// A row's position equals its code, because ShortKindText indexes the table by the code. A new
// kind must go before the end mark, and the limit of 6 there must grow with it.
const SelItem UseKinds[] = {
    {0, "Výnosy z obytných prostor"_cz, "Obytné prostory"_cz, -1},
    {1, "Výnosy z kancelářských prostor"_cz, "Kancelářské prostory"_cz, -1},
    {2, "Výnosy z skladovacích prostor"_cz, "Skladovací prostory"_cz, -1},
    {3, "Výnosy z provozních prostor"_cz, "Provozní prostory"_cz, -1},
    {4, "Výnosy z výrobních prostor"_cz, "Výrobní prostory"_cz, -1},
    {5, "Výnosy z ostatních prostor"_cz, "Ostatní prostory"_cz, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// A row whose kind nobody chose prints what its page shows for it.
const char *ShortKindText(uint32_t kind)
{
    // Codes 0 to 5 index the table directly. The bound also keeps the end mark, whose text is
    // null, from being reached.
    return kind < 6 ? static_cast<const char *>(UseKinds[kind].data) : "Neuvedeno";
}

// The value of an expression item; 0 when it is empty.
double ExprOr0(TQXDataObject &in, const char *item)
{
    TQXExpression &e = in.GetExpression(item);
    return e.IsEmpty() ? 0 : e.Evaluate();
}

// A whole number of years as a real power.
double Pow(double q, double n)
{
    return std::pow(q, n);
}

// The variants' numbers that divide by the interest rate.
bool DividesByInterest(uint8_t n)
{
    // Numbers 30 to 32 are left out because they take their rate from the rent rows, and 33 and 34
    // because they replace a rate of 0 by 100 %. Number 12 divides by the sum of its risk factors,
    // which has its own check.
    return n == 5 || n == 8 || n == 10 || n == 13 || n == 17 || n == 20 || n == 29;
}

// Kind picks both the compute function and the result class in GetVynosTrhMethod. The two must
// match, since each function writes its items by name into that class.
struct TVariantRow {
    const char *Id;
    uint8_t Number;
    const char *Name;
    int Kind;  // 0 ComputeVynosTrh, 1 BQ06, 2 the bank's
};

// The position of a row matters as well as its content: GetVynosTrhMethod exchanges positions 12
// and 13, so a row inserted before them requires those two indexes to move.
const TVariantRow VariantRows[] = {
    {"VYNOSOVA_HODNOTA_VAR5", 5, "Konstantní zisk po neomezenou dobu."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR6", 6, "Proměnlivý zisk v prvních n letech."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR7", 7, "Proměnlivý zisk po n letech prodej."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR8", 8, "Konstantní zisk po n letech prodej."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR9", 9, "Konstantní zisk po určitou dobu bez prodeje na konci."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR10", 10, "Konstantní zisk po určitou dobu po n letech prodej."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR1_OT", 11, "Diskontování budoucích příjmů."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR2_OT", 12, "Jednoduchá kapitalizace."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR3_OT", 13, "Konstantní zisk po neomezenou dobu."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR4_OT", 14, "Proměnlivý zisk v prvních n letech."_cz, 0},
    // Shares number 14 with the variant above and computes like it.
    {"VYNOSOVA_HODNOTA_VAR1_DRVX", 14, "Proměnlivý zisk v prvních n letech."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR1_BQ02", 16, "Konstantní zisk po neomezenou dobu."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR_PV03", 17, "Konstantní zisk po neomezenou dobu."_cz, 0},
    {"VYNOSOVA_HODNOTA_VAR_BQ06", 20, "Konstantní zisk po neomezenou dobu BQ06"_cz, 1},
    {"VYNOSOVA_HODNOTA_BQ_VAR0", 29, "Konstantní zisk po neomezenou dobu"_cz, 2},
    {"VYNOSOVA_HODNOTA_BQ_VAR1", 30, "Konstantní zisk po neomezenou dobu"_cz, 2},
    {"VYNOSOVA_HODNOTA_BQ_VAR2", 31, "Konstantní zisk po určitou dobu, bez prodeje na konci"_cz, 2},
    {"VYNOSOVA_HODNOTA_BQ_VAR3", 32, "Konstantní zisk po určitou dobu, s prodejem na konci"_cz, 2},
    {"VYNOSOVA_HODNOTA_BQ_VAR4", 33, "Proměnlivý v prvních letech, potom konstantní, bez prodeje na konci"_cz, 2},
    {"VYNOSOVA_HODNOTA_BQ_VAR5", 34, "Proměnlivý zisk v prvních letech, potom konstantní, s prodejem na konci"_cz, 2},
};

// A method without a variant gets 0, which no row uses; ComputeVynosTrh then falls to its default
// case and values 0.
uint8_t Number(TQXMethod *method)
{
    return method->Variant ? method->Variant->Number : 0;
}

// The three costs of the plain variants: an expression, its percentage of the reproduction
// cost and the flag that the percentage rules.
struct TCost {
    // These are item names, not values, because PlainCost both reads and rewrites the items.
    const char *Expr, *Percent, *Flag;
};

// Keeps the amount and its percentage in step, in the direction the flag gives. With RC 1 000 000
// and 0.5 %, a set flag makes the cost 5 000 and stores it as the expression; with the flag clear,
// an entered 5 000 stores 0.5 as the percentage.
double PlainCost(TQXDataObject &in, const TCost &c, double RC)
{
    const double pRaw = in.GetDouble(c.Percent);
    const double p = HasValue(pRaw) ? RoundToHundredths(pRaw) : 0;
    double E = ExprOr0(in, c.Expr);
    if (in.GetBool(c.Flag)) {
        const double cost = RoundToHundredths(RC * p * 0.01);
        // The expression is replaced only when its value differs from the computed cost, so a
        // formula that already gives the right amount keeps its text instead of turning into a
        // plain number.
        if (RoundToHundredths(E) != cost) {
            in.SetExpression(c.Expr, TQXExpression(FormatFixed(RoundToCents(cost), 2)));
            E = cost;
        }
    } else if (RC != 0) {
        // Reached only with a cost base other than 0; otherwise the division is skipped and the
        // stored percentage stays as it was.
        in.SetDouble(c.Percent, RoundToHundredths(E * 100) / RC);
    }
    return E;
}

// A cost amount of the bank variants from its percentage of base when the flag is set, else
// the percentage from the amount; round is the variant's rounding of amounts.
double BankCost(TQXDataObject &in, const char *amountItem, const char *percentItem, bool byPercent, double base,
                double (*round)(double))
{
    // Counterpart of PlainCost for plain number items. With base 2 000 000 and 1.5 %, a set flag
    // gives and stores 30 000; with the flag clear, an amount of 30 000 stores 1.5 and is returned
    // unrounded.
    double amount = NumberOr0(in.GetDouble(amountItem));
    const double percent = NumberOr0(in.GetDouble(percentItem));
    if (byPercent) {
        const double c = round(base * percent * 0.01);
        // Both sides are rounded the same way before comparing, so the item is written only on a
        // real change of the amount.
        if (round(amount) != c)
            in.SetDouble(amountItem, c);
        amount = c;
    } else if (base != 0) {
        // A base of 0 skips this, which keeps the last percentage and avoids a division by 0.
        in.SetDouble(percentItem, RoundToHundredths(amount * 100 / base));
    }
    return amount;
}

double SumOtherCosts(TQXDataObject &in)
{
    // These two are entered as amounts and have no percentage to keep in step; an empty one counts
    // as 0.
    return NumberOr0(in.GetDouble("Dan H")) + NumberOr0(in.GetDouble("Ostatni H"));
}

// The document data of the method, or null.
TQXDataObject *DocumentData(TQXMethod *method)
{
    return method->Review ? &method->Review->Data : nullptr;
}

// Whether the method values the future state. In a document its object's list decides, and the
// flag the pages read follows it; a method outside a document keeps its flag.
bool ValuesFutureState(TQXMethod *method)
{
    TQXDataObject &in = method->Data;
    // Without a document or an object there is no list to ask, so the flag must stand as it was
    // set.
    if (method->Review && method->Object && in.TestData("IsFuture") == QX_BOOL)
        in.SetBool("IsFuture", IsFutureStateMethod(method));
    return in.GetBool("IsFuture");
}

// What the bank variants take from the rest of the document at every computation, whichever
// page was shown: the state they value, the valued buildings' reproduction cost and, unless set
// by hand, the maintenance rate by the building's age. Returns whether the future is valued.
bool TakeBankInputs(TQXMethod *method)
{
    TQXDataObject &in = method->Data;
    // The state comes first, because the sum of reproduction costs below walks the object list of
    // that state.
    const bool future = ValuesFutureState(method);
    TQXReview *review = method->Review;
    // Outside a document the entered reproduction cost and maintenance rate are left untouched.
    if (!review || !method->Object)
        return future;
    TQXDataObject &object = method->Object->Data;
    // An object whose data has no part index counts as part 0.
    const uint32_t part = object.TestData("Part index") ? object.GetDword("Part index") : 0;
    // Overwrites whatever was entered. The method's own object is passed along so that the sum
    // skips it; pricing it from here would start this computation again.
    in.SetDouble("Reprodukci cena", SumReproductionCost(review, part, future, method->Object));
    if (!in.GetBool("Is udrzba manual")) {
        // The flag set with the rate makes BankCost derive the amount from it afterwards, so an
        // age of 20 gives 2.5 % of the reproduction cost. This must therefore run before the costs
        // are computed.
        in.SetDouble("Udrzba P", MaintenanceByAge(ValuedBuildingAge(review)));
        in.SetBool("Is udrzba P", true);
    }
    return future;
}

// An apartment building's units valued on the document's overview of the state the method
// values, at every computation: their income values follow their areas and rents whichever page
// changed them.
void ValueUnits(TQXMethod *method, bool future)
{
    // With no procedure in the seam there is nothing to value the units with, and neither the
    // overview nor the unit costs are touched.
    if (!*UnitIncomeProc())
        return;
    TQXDataObject &in = method->Data;
    const char *link = "Přehled jednotek"_cz;
    TQXDataObject *overview = nullptr;
    if (TQXReview *review = method->Review) {
        // Any other type of property has no units valued by income, so no overview is attached to
        // the method.
        if (!IsUnitIncomeType(review->Data.GetWord("Typ nemovitosti")))
            return;
        // the frame edits the overview through the method's link, which the file does not keep
        AttachUnitOverview(method);
        // their costs take the units' reproduction cost
        ValueUnitCosts(*review, future);
        // read from the document, not through the link: the valuation pass then knows the
        // method depends on it and values it again after an edit of the overview
        overview = review->Data.GetDataObject(future ? "Přehled jednotek BS"_cz : link);
    } else if (in.TestData(link) == QX_DATAOBJECTREF) {
        // a method outside a document values the overview it was linked to
        overview = in.GetDataObject(link);
    }
    // Either path may end without an overview, and then the units stay unvalued. In a document
    // this runs after the unit costs, which supply figures the incomes may be set beside.
    if (overview)
        UnitIncomeProc()(in, *overview);
}

// "Uvedeni do stavu H": the cost of bringing the property into the valued state.
double BringIntoState(TQXDataObject &in, TQXDataObject *out, double V)
{
    const double uds = in.GetDouble("Uvedeni do stavu H");
    // An empty or zero cost leaves the value as it is and clears the flag, so the result does not
    // show a gross value equal to the net one.
    if (!HasValue(uds) || uds == 0) {
        if (out)
            out->SetBool("IsUDS", false);
        return V;
    }
    if (out) {
        // The gross value is recorded before the deduction: a V of 1 000 000 with a cost of 150
        // 000 shows 1 000 000 here and returns 850 000.
        out->SetDouble("Hruba VH", V);
        out->SetBool("IsUDS", true);
    }
    return V - uds;
}

void BankQuickValues(TQuickValues &q, double V, double P, double N, double zisk, double kap)
{
    // The bits name the figures filled below; a figure added to this function needs its bit here
    // as well.
    q.Requested = QV_CC | QV_PRIJMY | QV_NAKLADY | QV_ZISK | QV_KAPITALIZACE;
    q.CC = q.CenaBezOpotrebeni = V;
    q.Prijmy = P;
    q.Naklady = N;
    q.Zisk = zisk;
    q.Kapitalizace = kap;
}

}  // namespace

void InitVynosovaTrh(TQXDataObject *data)
{
    // These numbers start empty and not at 0, so that a missing entry can be told from a zero one.
    // Numbers with a real default are set one by one below.
    static const char *const doubles[] = {
        "Zbytek",
        "Prijmy celkem",
        "Vynosy celkem",
        "Naklady celkem",
        "Zisk",
        "Uvedeni do stavu H",
        "Faktor R1",
        "Faktor R2",
        "Faktor R3",
        "Faktor R4",
        "Reprodukci cena",
        "Provoz P",
        "Udrzba P",
        "Pojisteni P",
        "Provoz H",
        "Udrzba H",
        "Pojisteni H",
        "Ostatni H",
        "Dan H",
        "Amortizace",
        "Amortizace P",
        "Obvykle najemne",
        "ZCena",
        "Cena",
        "CVB",
        "CVN",
        "CVG",
    };
    for (const char *item : doubles)
        data->SetDouble(item, NoValue);
    data->SetByte("Druh", 0);
    // Two letting percentages exist side by side: this one, 95, is read by the BQ06 and bank
    // computations, while "Proc pronajmuti", 100, is read by ComputeVynosTrh.
    data->SetDouble("Procento pronajmuti", 95);
    data->SetWord("Doba uroceni", 20);
    data->SetWord("Druh kap", 3);
    data->SetDouble("Urok am", 3);
    data->SetDouble("Urok", 6);
    data->SetByte("Provoz D", 0);
    // 45 years is also the longest period ComputeVynosTrh accepts for the sinking fund, so the
    // default stays just within the cap.
    data->SetWord("Amortizace let", 45);
    data->SetDouble("Proc pronajmuti", 100);
    data->SetDouble("Proc vynos", 100);
}

void SetUnitIncomeProc(TUnitIncomeProc proc)
{
    // ValueUnits fetches the procedure at each computation, so a change takes effect at the next
    // valuation.
    UnitIncomeProc().Set(proc);
}

void RegisterVynosTrhClasses()
{
    // The rent rows are the income method's; the size coefficients the unit overview's.
    RegisterVynosAdminKinds();
    RegisterUnitOverview();
    // Building this list calls DCVynosovaTrh, whose item table looks up the row classes by name.
    // It must stay after the two registrations above.
    for (TQXDataClass *cls : {&DCVynosovaTrh(), &DCVynosovaTrhV(), &DCVynosovaTrhBQ06V(), &DCVynosovaTrhBQV()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXMMethod *GetVynosTrhMethod()
{
    static TQXMMethod *method = nullptr;
    // Built once and then shared: later calls return the same object, which the caller must not
    // delete.
    if (method)
        return method;
    RegisterVynosTrhClasses();
    // Not owned by the registry: kept here for the process.
    static TQXMVariant *made[std::size(VariantRows)] = {};
    size_t i = 0;
    for (const TVariantRow &row : VariantRows) {
        // Kind 2 marks the bank's variants, which carry a different text from the others in the
        // constructor call below.
        const bool bank = row.Kind == 2;
        TQXDataClass *result = row.Kind == 0   ? &DCVynosovaTrhV()
                               : row.Kind == 1 ? &DCVynosovaTrhBQ06V()
                                               : &DCVynosovaTrhBQV();
        TCalculateProc compute = row.Kind == 0   ? &ComputeVynosTrh
                                 : row.Kind == 1 ? &ComputeVynosTrhBQ06
                                                 : &ComputeBQVynosTrh;
        // Every variant shares the input class and CheckVynosTrh; the check tells the variants
        // apart by their number.
        made[i++] = new TQXMVariant(row.Id, 211, 204, row.Name, "Výnosová metoda tržního oceňování"_cz,
                                    bank ? "BQ Výnosová hodnota"_cz : "VynosTrh", row.Number, &DCVynosovaTrh(), result,
                                    &CheckVynosTrh, nullptr, compute, false, nullptr);
    }
    method = new TQXMMethod("Výnosová hodnota"_cz, 1,
                            "Výnosová hodnota je hodnota, kterou by bylo nutné při dané úrokové mířemít uloženu v "
                            "bance, aby její výnos byl stejný jako výnos z nemovitosti."_cz);
    // The method lists "BQ06" before "PV03".
    for (size_t k = 0; k < std::size(VariantRows); ++k) {
        // Positions 12 and 13 of VariantRows are "PV03" and "BQ06", listed here in exchanged
        // order; the others keep their place.
        if (k == 12)
            method->Variants.push_back(made[13]);
        else if (k == 13)
            method->Variants.push_back(made[12]);
        else
            method->Variants.push_back(made[k]);
    }
    return method;
}

double MaintenanceByAge(uint32_t age)
{
    // The upper bounds are inclusive: 5 years give 1.5 % and 6 give 2.0 %, 30 give 2.5 % and 31
    // give 3.0 %. An age of 0, which also stands for no cost method found, gives the lowest rate.
    return age <= 5 ? 1.5 : age <= 15 ? 2.0 : age <= 30 ? 2.5 : 3.0;
}

// Returns the first match in list order, so with several buildings the earlier one decides the age
// used for the maintenance rate.
TQXMethod *FindBQCostMethod(TQXReview *review, bool future)
{
    constexpr uint16_t bankCostKind = 210;
    // A null review ends the loop at once and gives null.
    for (uint16_t i = 0; review && i < review->GetObjectCount(future); ++i) {
        TQXObject *object = review->GetObject(i, future);
        if (!object || !object->Section || !(object->Section->GroupCode == "SG_OBJEKTY"))
            continue;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
            if (TQXMethod *method = object->GetMethod(m);
                method && method->Variant && method->Variant->Kind == bankCostKind)
                return method;
    }
    return nullptr;
}

uint32_t ValuedBuildingAge(TQXReview *review)
{
    if (!review)
        return 0;
    // The list searched follows the document's own "Typ stavby", where 2 means the future state,
    // and not the state the asking method values.
    TQXMethod *cost = FindBQCostMethod(review, review->Data.GetDword("Typ stavby") == 2);
    if (cost && cost->Object)
        cost->Object->GetPrice();  // its age follows the year of construction it was given
    // No cost method gives age 0, which MaintenanceByAge turns into 1.5 %.
    return cost ? cost->Data.GetWord("Opotrebeni.Stari") : 0;
}

double SumReproductionCost(TQXReview *review, uint32_t partIndex, bool future, const TQXObject *own)
{
    if (!review)
        return 0;
    // The part index filters objects only in a document divided into parts. Even there
    // PART_INDEX_ALL takes the objects of every part.
    const bool divided = review->Data.GetByte("Druh casti") != 0;
    const auto inSection = [](const TQXObject &object, const char *group) {
        return object.Section && object.Section->GroupCode == group;
    };
    double sum = 0;
    for (uint16_t i = 0; i < review->GetObjectCount(future); ++i) {
        TQXObject *object = review->GetObject(i, future);
        // the asking method's own object: pricing it would compute the asker again, without end
        if (!object || object == own ||
            (divided && partIndex != PART_INDEX_ALL && object->Data.GetDword("Part index") != partIndex) ||
            object->GetMethodCount() != 1 || !(inSection(*object, "SG_OBJEKTY") || inSection(*object, "SG_OSTATNI")))
            continue;
        // a method out of the valuation is not computed: its result is what it was left with
        TQXMethod *method = object->GetMethod(0);
        if (!method || !method->Used)
            continue;
        // Pricing comes before the result is read, since it brings the method's result up to date.
        object->GetPrice();
        uint8_t type = 0;
        // The item is asked for by name with its type, because a method of another kind need not
        // have it in its result. Only a double is read through the pointer; anything else adds
        // nothing.
        const void *value = method->Result.GetData("BQ_RCB", type);
        if (value && type == QX_DOUBLE)
            sum += NumberOr0(*static_cast<const double *>(value));
    }
    return sum;
}

const SelItem *GetIncomeUseKinds()
{
    return UseKinds;
}

int CheckVynosTrh(TQXMethod *method, TQXConsistList &list)
{
    // Problems go into the list and the return value stays 0, so the caller has to look at the
    // list.
    TQXDataObject &in = method->Data;
    const uint8_t n = Number(method);
    if (DividesByInterest(n)) {
        const double urok = in.GetDouble("Urok");
        // Written as a negated comparison so that an empty rate, which is NaN, is reported
        // together with 0 and negative rates.
        if (!(urok > 0))
            list.AddError("Úroková míra musí být větší než 0 %."_cz, "Urok");
    }
    if (n == 12) {
        double R = 0;
        // The factors are rounded and summed just as in case 12 of ComputeVynosTrh, so the check
        // reports a zero sum exactly when that division would have a zero divisor.
        for (const char *item : {"Faktor R1", "Faktor R2", "Faktor R3", "Faktor R4"})
            R += RoundToHundredths(NumberOr0(in.GetDouble(item)));
        if (R == 0)
            list.AddError("Součet rizikových faktorů musí být větší než 0 %."_cz, "Faktor R1");
    }
    return 0;
}

// Variants with a constant profit get it in step 2 as rents less costs; numbers 6, 7 and 14 skip
// that step and read yearly profits from their rows in step 3. The result record may be null, but
// the input is written either way.
double ComputeVynosTrh(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const uint8_t N = Number(method);
    TQXList *rents = in.GetList("Vynosy");
    TQXList *profits = in.GetList("Zisky");

    // 1. Nothing entered: 0 and nothing written.
    bool empty = RowCount(rents) == 0 && RowCount(profits) == 0 && in.GetWord("Amortizace let") == 0xFFFF;
    // One filled item is enough to go on. The default of 45 amortisation years already counts as
    // filled; 0xFFFF is the empty mark of a year item.
    for (const char *item : {"Provoz", "Udrzba", "Pojisteni", "Dan", "Ostatni naklady"})
        empty = empty && in.GetExpression(item).IsEmpty();
    for (const char *item : {"Provoz P", "Udrzba P", "Pojisteni P", "Amortizace P"})
        empty = empty && !HasValue(in.GetDouble(item));
    if (empty)
        return 0;

    // 2. The profit.
    const bool constant = !(N == 6 || N == 7 || N == 14);
    // J is the rent income, K the yearly costs, L the profit, RC the reproduction cost and A the
    // amortisation. They stay 0 for the variants that skip step 2, and the quick values then show
    // 0 for income, costs and profit.
    double J = 0, K = 0, L = 0, RC = 0, A = 0, B = 0, qa = 1, ousn = 0, pojistenir = 0;
    double area[6] = {}, rent[6] = {}, areaN = 0;
    bool procVynos = false, capped = false;
    uint16_t aLet = in.GetWord("Amortizace let");
    if (constant) {
        static const char *const typeTexts[] = {"Obytné"_cz,   "Kancelářské"_cz, "Skladovací"_cz,
                                                "Provozní"_cz, "Výrobní"_cz,     "Ostatní"_cz};
        for (uint16_t i = 0; i < RowCount(rents); ++i) {
            TQXDataObject *row = RowAt(rents, i);
            if (row == nullptr)
                continue;
            const double h = NumberOr0(row->GetDouble("Hodnota")), v = NumberOr0(row->GetDouble("Vymera"));
            J += h;
            const uint32_t t = row->GetDword("Typ");
            // A row of another type still counts in the total income J but has no area or rent
            // column of its own.
            if (t < 6) {
                row->SetString("Typ str", TQXString(typeTexts[t]));
                rent[t] += h;
                area[t] += v;
                // Type 0 is residential; types 1 to 5 make up the non-residential area, to which
                // the total area later adds type 0.
                if (t >= 1)
                    areaN += v;
            }
        }
        // Written before the letting percentage is applied, while "Vynosy C" below is written
        // after it. Rents of 200 000 at 90 % show 200 000 here and 180 000 there.
        if (out)
            out->SetDouble("Vynosy N", J);
        const double proc = in.GetDouble("Proc pronajmuti");
        if (proc != 100) {
            J = proc * J * 0.01;
            procVynos = true;
        }
        if (out)
            out->SetDouble("Vynosy C", J);
        RC = NumberOr0(in.GetDouble("Reprodukci cena"));
        const double provoz = PlainCost(in, {"Provoz", "Provoz P", "Is provoz P"}, RC);
        const double udrzba = PlainCost(in, {"Udrzba", "Udrzba P", "Is udrzba P"}, RC);
        const double pojisteni = PlainCost(in, {"Pojisteni", "Pojisteni P", "Is pojisteni P"}, RC);
        // Each cost is rounded on its own before being added, so the total agrees with the sum of
        // the printed items. Insurance is kept apart because the result shows it separately.
        for (double c : {provoz, udrzba})
            if (HasValue(c))
                ousn += RoundHalfUp(c);
        if (HasValue(pojisteni))
            pojistenir = RoundHalfUp(pojisteni);
        K = ousn + pojistenir;
        // Amortisation.
        if (N <= 10 || N == 17) {
            qa = 1 + NumberOr0(in.GetDouble("Urok am")) * 0.01;
            // The empty mark 0xFFFF also exceeds 45, so an empty period is taken as 45 years with
            // the flag set. Only the local copy is cut; the input item keeps its value.
            if (aLet > 45) {
                aLet = 45;
                capped = true;
            }
            // A rate of 0 or a period of 0 years makes the power 1; the division below is then
            // skipped and the amortisation stays 0.
            const double power = Pow(qa, aLet);
            // The cost base B of the sinking fund is not held by the input, so it is 0.
            if (power != 1)
                A = (qa - 1) * B / (power - 1);
        } else {
            // The remaining variants take amortisation as an amount or a percentage of the
            // reproduction cost, like the other costs.
            A = PlainCost(in, {"Amortizace E", "Amortizace P", "Is amortizace P"}, RC);
        }
        const double amortizace = HasValue(A) ? RoundHalfUp(A) : 0;
        // Stored in the input even without a result record, as the rounded figure that enters the
        // costs.
        in.SetDouble("Amortizace", amortizace);
        K += amortizace;
        for (const char *item : {"Dan", "Ostatni naklady"})
            if (const double x = ExprOr0(in, item); HasValue(x))
                K += RoundHalfUp(x);
        if (N == 17)
            if (const double x = ExprOr0(in, "Uvedeni do stavu"); HasValue(x))
                K += RoundHalfUp(x);
        // The profit may be negative. The quick values show it so, while step 4 turns the value
        // that follows from it into 0.
        L = J - K;
    }

    // 3. The value.
    const double urok = NumberOr0(in.GetDouble("Urok"));
    // A rate of 6 % gives i = 0.06 and q = 1.06, the factor by which one year's money is
    // discounted.
    const double i = urok * 0.01, q = 1 + i;
    const double zbytek = NumberOr0(in.GetDouble("Zbytek"));
    const double konst = ExprOr0(in, "Konst zisk");
    const uint16_t uroceni = in.GetWord("Doba uroceni"), pronajmuti = in.GetWord("Doba pronajmuti");
    double V = 0, R = 0;
    // Adds the profit of years 1 to n, each discounted to today, and rounds only the sum. A profit
    // of 1 000 at 10 % over 2 years gives 909.09 + 826.45, that is 1 735.54.
    auto discounted = [&](uint32_t n) {
        double sum = 0;
        for (uint32_t y = 1; y <= n; ++y)
            sum += L / Pow(q, y);
        return RoundToCents(sum);
    };
    switch (N) {
    case 5:
    case 13:
    case 15:
    // An unlimited constant profit is worth profit over rate: 60 000 at 6 % gives 1 000 000.
    case 17: V = RoundToCents(L / i); break;
    case 6:
    case 14: {
        double d = q;
        for (uint16_t k = 0; k < RowCount(profits); ++k) {
            if (TQXDataObject *row = RowAt(profits, k)) {
                const double z = row->GetExpression("Zisk").IsEmpty() ? 0 : row->GetExpression("Zisk").Evaluate();
                V += z / d;
            }
            // Advanced even when a row is missing, so that each position in the list stands for
            // its own year.
            d *= q;
        }
        // After the loop d is one year ahead, so d / q is q to the number of rows. With two rows
        // at 10 %, D is 0.1 * 1.21 = 0.121, and a constant profit of 12 100 from year 3 on adds
        // 100 000.
        const double D = i * d / q;
        // A divisor this small, as with a rate of 0, leaves the unlimited part out and keeps the
        // value of the rows.
        if (std::fabs(D) > 0.005)
            V += konst / D;
        break;
    }
    case 7: {
        // Periods beyond 255 years are not defined for this variant.
        const uint32_t n = std::min<uint32_t>(uroceni, 255);
        double d = q;
        uint32_t k = 0;
        for (uint16_t r = 0; r < RowCount(profits); ++r) {
            if (TQXDataObject *row = RowAt(profits, r)) {
                const double z = row->GetExpression("Zisk").IsEmpty() ? 0 : row->GetExpression("Zisk").Evaluate();
                V += z / d;
            }
            ++k;
            // Rows beyond the period are ignored.
            if (k == n)
                break;
            d *= q;
        }
        // Years the rows do not cover earn the constant profit. With 3 rows and a period of 5, it
        // is added for years 4 and 5, and the sale price is then discounted by q to the 5th.
        for (uint32_t y = k + 1; y <= n; ++y)
            V += konst / Pow(q, y);
        V += zbytek / Pow(q, n);
        break;
    }
    case 8: {
        // An empty period counts as one year. The next line is the closed form of the sum in
        // discounted: at 10 % over 2 years b is 1.21, the factor 0.21 / 0.121 and a profit of 1
        // 000 gives 1 735.54; the discounted remaining value is added.
        const double b = uroceni == 0xFFFF ? q : Pow(q, uroceni);
        V = (b - 1) / (b * i) * L + zbytek / b;
        break;
    }
    case 9: V = pronajmuti == 0xFFFF ? 0 : discounted(pronajmuti); break;
    case 10: {
        // Two periods work here: the profit runs over "Doba uroceni", while the remaining value is
        // discounted over "Doba pronajmuti". Either one counts as one year when empty.
        const double b1 = uroceni == 0xFFFF ? q : Pow(q, uroceni);
        const double b2 = pronajmuti == 0xFFFF ? q : Pow(q, pronajmuti);
        V = (b1 - 1) / (b1 * i) * L + zbytek / b2;
        break;
    }
    case 11: V = uroceni == 0xFFFF ? 0 : discounted(uroceni); break;
    case 12:
        for (const char *item : {"Faktor R1", "Faktor R2", "Faktor R3", "Faktor R4"})
            R += RoundToHundredths(NumberOr0(in.GetDouble(item)));
        // The sum of the risk factors takes the place of the interest rate: a profit of 90 000
        // with factors adding up to 9 % gives 1 000 000.
        V = RoundToCents(L * 100 / R);
        break;
    default: V = 0; break;
    }
    // 4. A negative value, or one a zero rate left undefined or infinite, is 0 (the check
    // reports the rate).
    if (!std::isfinite(V) || V < 0)
        V = 0;

    // 5. Quick values.
    values.Requested = QV_CC | QV_PRIJMY | QV_NAKLADY | QV_ZISK | QV_KAPITALIZACE;
    values.CC = values.CenaBezOpotrebeni = V;
    values.Prijmy = J;
    values.Naklady = K;
    values.Zisk = L;
    values.Kapitalizace = in.GetDouble("Urok");

    // 6. Result.
    if (out) {
        out->SetBool("Is BQ1", N == 5 || N == 13 || N == 17);
        out->SetBool("Is BQ2", N == 6 || N == 14);
        out->SetBool("Is BQ3", N == 7);
        out->SetBool("Is BQ4", N == 8);
        out->SetBool("Is BQ5", N == 9);
        out->SetBool("Is BQ6", N == 10);
        out->SetBool("Is OT", N >= 11 && N != 17);
        out->SetBool("Is OT1", N == 11);
        out->SetBool("Is OT2", N == 12);
        out->SetBool("Is DRVX", N == 15);
        out->SetBool("Is PV03", N == 17);
        out->SetBool("Is konst zisk", constant);
        out->SetBool("Is proc vynos", procVynos);
        out->SetBool("A let o", capped);
        out->SetWord("A let", aLet);
        // The letters follow the type codes 0 to 5, so their order must match typeTexts and the
        // item names of the result class.
        static const char *const letters[] = {"B", "K", "S", "P", "V", "J"};
        for (int t = 0; t < 6; ++t) {
            out->SetDouble((std::string("Plocha ") + letters[t]).c_str(), area[t]);
            out->SetDouble((std::string("Vynosy ") + letters[t]).c_str(), rent[t]);
        }
        out->SetDouble("Plocha N", areaN);
        out->SetDouble("Plocha C", areaN + area[0]);
        out->SetDouble("Ousn", ousn);
        out->SetDouble("Pojistenir", pojistenir);
        out->SetDouble("Naklady C", K);
        out->SetDouble("Zisk", L);
        out->SetDouble("UM set", i);
        // The simple capitalisation of variant 12 has no discount factor; its result shows the sum
        // of the risk factors in this item instead.
        out->SetDouble("Urocitel", N == 12 ? R : q);
        out->SetDouble("UM set A", qa - 1);
        out->SetDouble("Urocitel A", qa);
        out->SetDouble("Repr cena", RC);
        out->SetDouble("Vecna cena", B);
    }
    // The value is kept as computed here and rounded in "Cena"; the caller gets the unrounded one.
    in.SetDouble("ZCena", V);
    in.SetDouble("Cena", RoundToUnits(V));
    return V;
}

double ComputeVynosTrhBQ06(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    // 1. Rents.
    double P = 0, area = 0;
    TQXList *rents = in.GetList("Vynosy");
    for (uint16_t k = 0; k < RowCount(rents); ++k)
        if (TQXDataObject *row = RowAt(rents, k)) {
            // Empty amounts and areas count as 0, and the row's text is refreshed from its type
            // for printing.
            P += NumberOr0(row->GetDouble("Hodnota"));
            area += NumberOr0(row->GetDouble("Vymera"));
            row->SetString("Typ str", TQXString(ShortKindText(row->GetDword("Typ"))));
        }
    if (out) {
        // Without an area there is no average to show, so the item is left empty instead of
        // dividing by 0.
        out->SetDouble("Prumer JC", area > 0 ? RoundHalfUp(P / area) : NoValue);
        out->SetDouble("PP", area);
    }
    // "Prijmy celkem" holds the full rents and "Vynosy celkem" the let share: 100 000 at 95 % is
    // stored as 100 000 and 95 000.
    in.SetDouble("Prijmy celkem", P);
    P = NumberOr0(in.GetDouble("Procento pronajmuti")) * 0.01 * P;
    in.SetDouble("Vynosy celkem", P);

    // 2. Reproduction cost of the valued state.
    TQXDataObject *doc = DocumentData(method);
    // Must come before the costs, as it settles the valued state and may set the maintenance rate
    // with its flag.
    const bool future = TakeBankInputs(method);
    // The base is the document's total for the valued state and not the "Reprodukci cena" of the
    // input. Without a document it is 0, and costs kept as a percentage come to 0 too.
    const double RC = doc ? NumberOr0(doc->GetDouble(future ? "Reprodukcni stavby BS" : "Reprodukcni stavby SS")) : 0;
    if (out)
        out->SetDouble("RC", RC);

    // 3. Costs.
    double N = BankCost(in, "Udrzba H", "Udrzba P", in.GetBool("Is udrzba P"), RC, &RoundToHundredths);
    N += BankCost(in, "Provoz H", "Provoz P", in.GetBool("Is provoz P"), RC, &RoundToHundredths);
    N += BankCost(in, "Pojisteni H", "Pojisteni P", in.GetBool("Is pojisteni P"), RC, &RoundToHundredths);
    N += SumOtherCosts(in);
    in.SetDouble("Naklady celkem", N);

    // 4, 5. Profit and its value over the letting period.
    const double zisk = std::max(RoundToCents(P - N), 0.0);
    in.SetDouble("Zisk", zisk);
    const double i = NumberOr0(in.GetDouble("Urok")) * 0.01, q = 1 + i;
    double V = 0;
    if (i > 0) {
        // Periods above 100 years, the empty mark 0xFFFF among them, count as 100.
        const double n = std::min<uint16_t>(in.GetWord("Doba pronajmuti"), 100);
        const double qn = Pow(q, n);
        // Present value of a constant profit over n years, the same closed form as case 8 of
        // ComputeVynosTrh. A rate of 0 skips it and leaves the value at 0.
        V = RoundToCents((qn - 1) * zisk / (qn * i));
    }
    if (out)
        out->SetDouble("Urocitel", q);

    // 6, 7.
    V = BringIntoState(in, out, V);
    if (out)
        out->SetDouble("CC", V);
    in.SetDouble("Cena", V);
    BankQuickValues(values, V, P, N, zisk, in.GetDouble("Urok"));
    return V;
}

double ComputeBQVynosTrh(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const uint8_t n = Number(method);

    // 1. The variant's text and flags.
    static const char *const texts[] = {
        "Konstantní zisk po neomezenou dobu"_cz,
        "Konstantní zisk po neomezenou dobu"_cz,
        "Konstantní zisk po určitou dobu bez prodeje na konci"_cz,
        "Konstantní zisk po určitou dobu s prodejem na konci"_cz,
        "Proměnlivý zisk v prvních letech, potom konstantní, bez prodeje na konci"_cz,
        "Proměnlivý zisk v prvních letech, potom konstantní, s prodejem na konci"_cz,
    };
    if (out && n >= 29 && n <= 34) {
        // Number 29 takes the first text, so number 32 takes index 3, the limited period with a
        // sale. The bounds above keep the index within the six texts.
        out->SetString("Varianta", TQXString(texts[n - 29]));
        out->SetBool("IsKonstatniZiskRez", n == 29);
        out->SetBool("IsKonstatniZiskKom", n >= 30 && n <= 32);
        out->SetBool("IsPromenlivyZisk", n == 33 || n == 34);
        out->SetBool("IsProdejNaKonci", n == 32 || n == 34);
    }

    // The argument is evaluated before the call, so the reproduction cost and the state are
    // settled when the units are valued.
    ValueUnits(method, TakeBankInputs(method));
    double V = 0, P = 0, N = 0, zisk = 0, kapitalizace = in.GetDouble("Urok");
    const double zbytek = NumberOr0(in.GetDouble("Zbytek"));
    // Up to number 32 the profit is constant and comes from the rents; 33 and 34 read yearly
    // profits from their rows.
    if (n <= 32) {
        // 2.1 Rents and their weighted interest.
        double e = 0, area = 0, lastRate = NoValue;
        TQXList *rents = in.GetList("Vynosy");
        for (uint16_t k = 0; k < RowCount(rents); ++k) {
            TQXDataObject *row = RowAt(rents, k);
            // A row without an amount is passed over entirely, so its area does not lower the
            // average price either.
            if (row == nullptr || !HasValue(row->GetDouble("Hodnota")))
                continue;
            const double h = row->GetDouble("Hodnota");
            P += h;
            if (HasValue(row->GetDouble("Urok")))
                e += h * row->GetDouble("Urok");
            lastRate = row->GetDouble("Urok");
            area += NumberOr0(row->GetDouble("Vymera"));
            row->SetString("Typ str", TQXString(ShortKindText(row->GetDword("Typ"))));
        }
        // 2.2 The rate.
        double rate = NumberOr0(in.GetDouble("Urok"));
        // Variants 30 to 32 use the rents' average rate weighted by amount: 60 000 at 6 % and 40
        // 000 at 8 % give 680 000 / 100 000 = 6.8 %. Without rents the division is skipped and the
        // rate stays 0.
        if (n >= 30) {
            if (P > 0)
                e = RoundToHundredths(e / P);
            rate = e;
            kapitalizace = lastRate;
        }
        // 2.3
        if (out) {
            out->SetDouble("PP", area);
            out->SetDouble("Prumer JC", area > 0 ? RoundHalfUp(P / area) : NoValue);
        }
        in.SetDouble("Prijmy celkem", P);
        // From here on P is the rounded let share of the rents, and it is this reduced figure that
        // the operating cost may be based on.
        P = RoundHalfUp(NumberOr0(in.GetDouble("Procento pronajmuti")) * P * 0.01);
        in.SetDouble("Vynosy celkem", P);
        // 2.4 Costs.
        const double RC = NumberOr0(in.GetDouble("Reprodukci cena"));
        if (out)
            out->SetDouble("RC", RC);
        N = BankCost(in, "Udrzba H", "Udrzba P", in.GetBool("Is udrzba P"), RC, &RoundHalfUp);
        N += BankCost(in, "Pojisteni H", "Pojisteni P", in.GetBool("Is pojisteni P"), RC, &RoundHalfUp);
        if (n == 29) {
            N += BankCost(in, "Provoz H", "Provoz P", in.GetBool("Is provoz P"), RC, &RoundHalfUp);
        } else {
            // Selects the base of the operating cost: 0 the reproduction cost, 1 the let income,
            // any other value leaves the entered amount in force. With base 1, an income of 95 000
            // and 2 % give 1 900.
            const uint8_t base = in.GetByte("Provoz D");
            double amount = NumberOr0(in.GetDouble("Provoz H"));
            if (base == 0 || base == 1) {
                const double c = RoundHalfUp((base == 0 ? RC : P) * NumberOr0(in.GetDouble("Provoz P")) * 0.01);
                if (c != RoundHalfUp(amount))
                    in.SetDouble("Provoz H", c);
                amount = c;
            }
            N += amount;
        }
        // 2.5
        N += SumOtherCosts(in);
        in.SetDouble("Naklady celkem", N);
        zisk = std::max(RoundHalfUp(P - N), 0.0);
        in.SetDouble("Zisk", zisk);
        // For variants 30 to 32 this replaces the entered rate by the weighted one; variant 29
        // gets its own rate back, an empty one as 0.
        in.SetDouble("Urok", rate);
        // 2.6
        const double i = rate * 0.01, q = 1 + i;
        if (out)
            out->SetDouble("Urocitel", q);
        if (i > 0) {
            const double qn = Pow(q, in.GetWord("Doba uroceni"));
            // 29 and 30 run for an unlimited time; 31 and 32 are valued over "Doba uroceni", and
            // 32 adds the sale price discounted to today.
            if (n <= 30)
                V = RoundToCents(zisk / i);
            else
                V = RoundToCents((qn - 1) * zisk / (qn * i));
            if (n == 32)
                V += RoundToCents(zbytek / qn);
            if (out)
                out->SetBool("IsDobaPronajmuti", n >= 31);
        }
    } else {
        // 3. Variable profits; an interest of 0 or none counts as 100 %.
        double i = NumberOr0(in.GetDouble("Urok")) * 0.01;
        if (i == 0)
            i = 1.0;
        const double q = 1 + i;
        if (out)
            out->SetDouble("Urocitel", q);
        // d is q to the number of years passed, DZ the profit of the last row and k the number of
        // rows used. A missing row takes up no year here, unlike in ComputeVynosTrh.
        double d = 1, DZ = 0;
        uint32_t k = 0;
        TQXList *rows = in.GetList("Zisky");
        for (uint16_t r = 0; r < RowCount(rows); ++r) {
            TQXDataObject *row = RowAt(rows, r);
            if (row == nullptr)
                continue;
            d *= q;
            const double dz = row->GetDouble("DZisk");
            // An empty profit adds nothing, yet its year still passes. As the last row it also
            // makes the constant profit that follows 0.
            if (HasValue(dz)) {
                zisk += dz;
                V += RoundToCents(dz / d);
            }
            DZ = NumberOr0(dz);
            ++k;
        }
        if (n == 33) {
            // The last profit continues without limit after the rows. One row of 11 000 at 10 %
            // gives 10 000 for its year and 11 000 / (1.1 * 0.1) = 100 000 for the rest.
            V += RoundToCents(DZ / (d * i));
        } else {
            const uint32_t years = std::min<uint16_t>(in.GetWord("Doba uroceni"), 100);
            // The last profit continues for the years the rows leave over: 5 years and 3 rows give
            // q squared. With none left f is 1 and the next line adds 0; the comparison also keeps
            // the unsigned difference from wrapping.
            const double f = Pow(q, years > k ? years - k : 0);
            V += RoundToCents(DZ / d * (f - 1) / (f * i));
            V += RoundToCents(zbytek / Pow(q, years));
        }
        if (out)
            out->SetBool("IsDobaPronajmuti", false);
        // The plain sum of the yearly profits, not discounted.
        in.SetDouble("Zisk", zisk);
    }

    // 4, 5.
    V = BringIntoState(in, out, V);
    if (out)
        out->SetDouble("CC", V);
    in.SetDouble("Cena", V);
    if (TQXDataObject *doc = DocumentData(method)) {
        // The flag was brought up to date by TakeBankInputs at the start of this computation.
        const bool future = in.GetBool("IsFuture");
        // in whole thousands as the recapitulation sums it: the status bar, the pages, the report
        // and the bank's SPZ file show one figure whichever of the two wrote it last
        doc->SetDouble("Vynosova SS", future ? NoValue : RoundToThousands(V));
        // The item of the state not valued is emptied, so a figure from before a change of state
        // does not remain in the document.
        doc->SetDouble("Vynosova BS", future ? RoundToThousands(V) : NoValue);
    }
    // 6.
    BankQuickValues(values, V, P, N, zisk, kapitalizace);
    return V;
}
