/*
 * Derives the dependent value of an area, unit price and total triple, and supplies the texts and
 * panel flags of the easement and correction sheets. RecalcLine works in place on three doubles
 * where NaN means empty and leaves its quotients to Divide, which refuses a zero divisor. The
 * other functions are lookups by variant, column or operation; they keep no state between calls,
 * so their order does not matter.
 */
#include "EasementLayout.h"

#include "Cp1250.h"
#include "OtherStructures.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "Round.h"
#include "RulesSupport.h"

#include <iterator>

namespace {

const SelItem kTypes[] = {
    {0, "Věcné břemeno ocenit samostatně"_cz, nullptr, -1},
    {1, "Věcné břemeno přičíst k ocenění"_cz, nullptr, -1},
    {2, "Věcné břemeno odečíst od ocenění"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

const char *const kLegend[] = {
    "Legenda:",
    "  Sazba ...... Obvyklá hodnota nájemného z ceny věci."_cz,
    "Doporučené hodnoty:"_cz,
    "  stavby ........................... 3,4 %",
    "  stavební pozemky ......... 4,0 až 5,0 %"_cz,
    "  Agrovia .... 1,0 %",
};

// x / y rounded, or nothing when y is 0.
bool Divide(double x, double y, double &out)
{
    // out stays untouched here, so the caller's field keeps its old value, NaN included.
    if (y == 0)
        return false;
    out = RoundToHundredths(x / y);
    return true;
}

}  // namespace

bool RecalcLine(double &A, double &U, double &T, TLineField changed, TTotalRule rule)
{
    const bool a = HasValue(A), u = HasValue(U), t = HasValue(T);
    switch (changed) {
    case TLineField::Area:
        if (!a || (!u && !t))
            return false;
        // A filled unit price wins over the old total: area 10, unit price 5 and total 80 give
        // total 50. Without the unit price, 80 / 10 = 8 is derived.
        if (!u)
            return Divide(T, A, U);
        T = RoundToHundredths(A * U);
        return true;
    case TLineField::UnitPrice:
        if (!u || (!a && !t))
            return false;
        if (!a)
            return Divide(T, U, A);
        T = RoundToHundredths(U * A);
        return true;
    case TLineField::Total:
        if (!t || (!u && !a))
            return false;
        // With total 100, area 20 and unit price 4, DeriveUnitPrice sets the unit price to 5 and
        // DeriveArea sets the area to 25.
        if (rule == TTotalRule::DeriveUnitPrice) {
            if (!a || A == 0)
                return u && Divide(T, U, A);
            return Divide(T, A, U);
        }
        if (!u || U == 0)
            return a && Divide(T, A, U);
        return Divide(T, U, A);
    }
    return false;
}

TBremenaLayout BremenaVariantLayout(uint8_t variant)
{
    TBremenaLayout l;
    // Variant 4 and above still return a layout with InnerPanel on; Known is what marks it as
    // unrecognised.
    l.Known = variant <= 3;
    switch (variant) {
    case 0: l.UsualRent = l.AgreedRent = l.Valuation = true; break;
    case 1: l.UsualPrice = l.Legend = l.AgreedRent = l.Valuation = true; break;
    case 2: l.Valuation = l.BenefitEnabled = true; break;
    case 3: l.InnerPanel = false; break;
    default: break;
    }
    return l;
}

bool BremenaYearsShown(uint8_t duration)
{
    return duration == 1;
}

TQXString BremenaCell(int column, TQXDataObject *line, bool wide)
{
    const char *labels[] = {"Název:"_cz,
                            nullptr,
                            "Výměra:"_cz,
                            nullptr,
                            wide ? "m2 * jedn. cena:" : "m2 * roční nájemné:"_cz,
                            nullptr,
                            wide ? "Kč/m2 = cena:"_cz : "Kč/m2/rok = nájem:"_cz,
                            nullptr,
                            wide ? "Kč  sazba:"_cz : "Kč/rok"_cz,
                            nullptr,
                            "%"};
    // The narrow grid passes 9 of the 11 entries, so column 9 with the rate and its % label belong
    // to the wide grid alone.
    if (TQXString text; GridLabelCell(labels, wide ? 11 : 9, column, line, text))
        return text;
    if (column == 1)
        return line->GetString("Jmeno");
    static const char *const items[] = {nullptr, nullptr, nullptr, "Vymera", nullptr,
                                        "JCena", nullptr, "KCena", nullptr,  "Procento"};
    return FormatFloat(line->GetDouble(items[column]), 2);
}

bool BremenaLabelColumn(int column)
{
    return column % 2 == 0;
}

const SelItem *BremenaTypeSelItems()
{
    return kTypes;
}

const char *const *BremenaLegendLines(int &count)
{
    count = static_cast<int>(std::size(kLegend));
    return kLegend;
}

TKorekceLabels KorekceLabels(uint8_t op)
{
    // Operations 2 and 3 take a bare factor, hence the empty unit.
    if (op == 2 || op == 3)
        return {"Koeficient:", ""};
    return {"Částka:"_cz, "Kč"_cz};
}
