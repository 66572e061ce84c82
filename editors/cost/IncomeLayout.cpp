/*
 * Maps the decree edition and a few switches to what the income frame displays: visibility flags,
 * selection tables, grid texts and method descriptors. The functions keep no state and take all
 * input as arguments, so they can be called in any order. The edition is compared as an exact
 * number, and a value outside 6 to 13 yields the default layout, null tables and null descriptors.
 */
#include "IncomeLayout.h"

#include "Cp1250.h"
#include "OtherStructures.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "Vynos.h"

namespace {

const SelItem kValuationOld[] = {
    {0, "Ocenění podle §21 odst. 1) (stavba)"_cz, nullptr, -1},
    {1, "Ocenění podle §21 odst. 2) (část stavby)"_cz, nullptr, -1},
    {2, "Ocenění podle §23 (soubor staveb)"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
// Differs from kValuationOld in the third text alone. The ids 0 to 2 mean the same in both tables,
// so a stored kind of valuation stays valid when the edition changes between them.
const SelItem kValuation[] = {
    {0, "Ocenění podle §21 odst. 1) (stavba)"_cz, nullptr, -1},
    {1, "Ocenění podle §21 odst. 2) (část stavby)"_cz, nullptr, -1},
    {2, "Ocenění podle §31a (soubor staveb)"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

}  // namespace

TVynosEditionLayout VynosEditionLayout(uint8_t d)
{
    TVynosEditionLayout l;
    if (d == 6 || d == 7) {
        l.PriceBlock = l.Groups = l.SameOwner = false;
        l.ShortPurposes = true;
    } else if (d >= 8 && d <= 10) {
        l.LandRent = l.Groups = l.SameOwner = false;
    } else if (d == 11 || d == 12) {
        l.LandRent = l.Costs = l.SameOwner = false;
    } else if (d == 13) {
        l.LandRent = l.Costs = false;
    }
    return l;
}

const SelItem *VynosValuationSelItems(uint8_t d)
{
    if (d >= 6 && d <= 8)
        return kValuationOld;
    return d >= 9 && d <= 13 ? kValuation : nullptr;
}

const SelItem *VynosPurposeSelItems(uint8_t d)
{
    return d >= 6 && d <= 13 ? GetVynosPurposeSelItems(d) : nullptr;
}

// Kind 2 with the same owner shows neither land rent nor land price. With autoBuilding and edition
// 12 as well, both object lists appear and all cost prices are hidden.
TVynosPriceLayout VynosPriceLayout(uint8_t valuation, bool sameOwner, bool autoLand, bool autoBuilding, uint8_t d)
{
    TVynosPriceLayout l;
    l.LandRent = !sameOwner;
    l.LandPrice = sameOwner && valuation != 2;
    // A kind above 2 leaves UnletRents empty, which tells the caller to keep the panel as it is.
    if (valuation <= 2)
        l.UnletRents = valuation == 1;
    l.LandEditable = !autoLand;
    if (autoBuilding) {
        l.CostPrices = l.LandCostPrice = false;
        l.BuildingsList = true;
        l.LandList = valuation == 2 && d >= 11;
    } else {
        l.LandCostPrice = d >= 11;
    }
    return l;
}

TQXString VynosRentCell(int column, TQXDataObject *line)
{
    static const char *const labels[] = {"Název:"_cz, nullptr, "Výměra:"_cz, nullptr, "Nájem:"_cz,
                                         nullptr,     "Kč"_cz, "Výnos:"_cz,  nullptr, "Kč"_cz};
    // Must succeed for a null line, since the switch below reads through the pointer. The null
    // entries mark the value columns 1, 3, 5 and 8; column 8 is served by the default branch.
    if (TQXString text; GridLabelCell(labels, 10, column, line, text))
        return text;
    switch (column) {
    case 1: return line->GetString("Nazev");
    case 3: return FormatFloat(line->GetDouble("Vymera"), 3);
    case 5: return FormatFloat(line->GetDouble("JCena"), 0);
    default: return FormatFloat(line->GetDouble("Hodnota"), 0);
    }
}

bool VynosRentLabelColumn(int column)
{
    return column == 0 || column == 2 || column == 4 || column == 6 || column == 7 || column == 9;
}

TQXMethodDesc *VynosObjectMethod(uint8_t d, bool land)
{
    if (land) {
        switch (d) {
        case 11: return GetVyhl617VynosAdminPozemekMD();
        case 12: return GetVyhl76VynosAdminPozemekMD();
        case 13: return GetVyhl003VynosAdminPozemekMD();
        default: return nullptr;
        }
    }
    switch (d) {
    case 6: return GetVyhl338VynosAdminMD();
    case 7: return GetVyhl325VynosAdminMD();
    case 8: return GetVyhl540VynosAdminMD();
    case 9: return GetVyhl452VynosAdminMD();
    case 10: return GetVyhl640VynosAdminMD();
    case 11: return GetVyhl617VynosAdminMD();
    case 12: return GetVyhl76VynosAdminMD();
    case 13: return GetVyhl003VynosAdminMD();
    default: return nullptr;
    }
}
