/*
 * Turns the decree index, the kind, the age or a grid cell into a layout, list or text for the
 * pond frame, which the caller then applies. The functions share no changing state and need no
 * order of calls. Decree and kind govern different panels, so both layouts have to be applied. An
 * input outside the known values gives a defined answer: default panels, "no change", an empty
 * list or an empty text.
 */
#include "PondLayout.h"

#include "AnnexValues.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cstring>

TRybnikDecreeLayout RybnikDecreeLayout(uint8_t D)
{
    TRybnikDecreeLayout l;
    // Bit 7 is dropped for the range tests, so 0x86 is laid out as index 6; the submethodology
    // test below still gets the whole D.
    const int d = D & 0x7F;
    l.Known = d >= 1 && d <= 13;
    if (d >= 1 && d <= 5) {
        l.NewerDam = false;
        l.LandPosition = false;
        l.Kp = TKPCall{true, 0, 0, true};
    } else if (l.Known) {
        l.OlderDam = false;
        l.Kp = TKPCall{true, 0, d <= 7 ? 1 : 0, true};
    }
    // Has to come last: it replaces the 1 that indexes 6 and 7 put into Kp, while the panels
    // chosen above stay.
    if (IsSubmethodologyVyhlaska(D))
        l.Kp = TKPCall{true, 0, 0, true};
    return l;
}

TRybnikKindLayout RybnikKindLayout(uint8_t kind)
{
    TRybnikKindLayout l;
    if (kind > 2)
        return l;
    l.Changes = true;
    if (kind == 2) {
        // Panel6AndWater stays without a value here, so the caller leaves that panel as it was.
        l.Dam = l.SurchargesDeductions = l.Classification = false;
        return l;
    }
    l.RerunAge = true;
    l.Panel6AndWater = kind == 0;
    return l;
}

bool RybnikSurchargesShown(uint16_t age)
{
    // 0xFFFF stands for an empty age and would pass the >= 26 test by itself.
    return age != 0xFFFF && age >= 26;
}

TSelItems RybnikSelItems(const char *item, uint8_t D)
{
    struct Entry {
        const char *Item, *List, *ShortList;
    };
    static const Entry entries[] = {
        {"Druh", "Rybnik druh", nullptr},
        {"Typ", "Rybnik stoka", nullptr},
        {"Typ hraze", "Rybnik typ hraze", nullptr},
        {"Vyznam rybnika", "Rybnik vyznam", "Rybnik vyznam kratky"},
        {"Prutok", "Rybnik prutok", nullptr},
        {"Zazemneni", "Rybnik zazemneni", nullptr},
        {"Zacleneni", "Rybnik zacleneni", "Rybnik zacleneni kratky"},
        {"Pristupnost", "Rybnik pristupnost", nullptr},
        {"Zabahneni", "Rybnik zabahneni", nullptr},
        {"Kontaminace", "Rybnik kontaminace", nullptr},
    };
    for (const Entry &e : entries)
        if (std::strcmp(item, e.Item) == 0)
            // a frame that does not know its decree yet offers the older significances
            return GetAnnexSelItems(IsVyhlaskaAtLeast(D, 6) ? D : 1, e.List, e.ShortList);
    return {};
}

TQXString RybnikSewerCell(int column, TQXDataObject *line)
{
    // The adding line counts as type 0: it shows "Šířka:" and "m", but no type text or numbers.
    const uint8_t type = line ? line->GetByte("Typ") : 0;
    switch (column) {
    case 0: return TQXString("Druh:");
    case 1:
        if (const char *text = line ? GetAnnexText(16, "Rybnik stoka", type) : nullptr)
            return TQXString(text);
        return {};
    case 2: return TQXString(type == 0 ? "Šířka:"_cz : "Průměr:"_cz);
    case 4: return TQXString(type == 0 ? "m" : "mm");
    case 5: return TQXString("Délka:"_cz);
    case 7: return TQXString("m");
    case 3:
    case 6:
        if (line && HasValue(line->GetDouble(column == 3 ? "Sirka" : "Delka")))
            return FormatFixed(line->GetDouble(column == 3 ? "Sirka" : "Delka"), 2);
        return {};
    default: return {};
    }
}

bool RybnikSewerLabelColumn(int column)
{
    return column == 0 || column == 2 || column == 4 || column == 5 || column == 7;
}

std::optional<int> RybnikExclusivePartner(const char *array, int element)
{
    struct Pair {
        const char *Array;
        int A, B;
    };
    // Pairs work both ways: ticking Prirazky 10 clears 0, and ticking 0 clears 10. No element
    // stands in two pairs of one array, so the first match is the answer.
    static const Pair pairs[] = {{"Prirazky", 3, 4}, {"Prirazky", 0, 10}, {"Prirazky", 11, 12}, {"Srazky", 2, 3}};
    for (const Pair &p : pairs)
        if (std::strcmp(array, p.Array) == 0) {
            if (element == p.A)
                return p.B;
            if (element == p.B)
                return p.A;
        }
    return std::nullopt;
}
