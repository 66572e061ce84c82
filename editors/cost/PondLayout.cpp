#include "PondLayout.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cstring>

namespace {

#define END                                                                                                            \
    {                                                                                                                  \
        SEL_TABLE_END, nullptr, nullptr, -1                                                                            \
    }
#define S(id, text)                                                                                                    \
    {                                                                                                                  \
        id, text, nullptr, -1                                                                                          \
    }
const SelItem kKinds[] = {S(0, "rybníky určené pro chov ryb a vodní drůbeže"_cz),
                          S(1, "ostatní rybníky a malé vodní nádrže"_cz),
                          S(2, "velké vodní nádrže, ostatní vodní nádrže a ostatní vodní plochy"_cz), END};
const SelItem kSewers[] = {S(0, "Zemní stoky"_cz), S(1, "Zatrubněné stoky"_cz), END};
const SelItem kDams[] = {S(0, "údolního typu"_cz), S(1, "boční"_cz), S(2, "hráze zahloubených rybníků"_cz), END};
const SelItem kSignificanceOld[] = {S(0, "rybník s chovem ryb a vodní drůbeže postavený vedle toku (boční)"_cz),
                                    S(1, "rybník s chovem ryb a vodní drůbeže postavený na toku (údolní)"_cz),
                                    S(2, "ostatní rybníky a malé vodní nádrže"_cz),
                                    S(3, "všechny rybníky a malé vodní nádrže v přírodní rezervaci"_cz), END};
const SelItem kSignificance[] = {S(6, "rybník s intenzivním chovem ryb"_cz),
                                 S(5, "rybník s hospodářskou těžbou na udici(úplatně)"_cz),
                                 S(0, "rybník s chovem ryb a nebo vodní drůbeže postavený vedle toku (boční)"_cz),
                                 S(1, "rybník s chovem ryb a nebo vodní drůbeže postavený na toku (údolní)"_cz),
                                 S(2, "ostatní rybníky a malé vodní nádrže"_cz),
                                 S(3, "všechny rybníky a malé vodní nádrže v přírodní rezervaci"_cz),
                                 S(4, "bez zohlednění úbytku produkce"_cz),
                                 END};
const SelItem kFlow[] = {S(0, "rybník nuceně průtočný"_cz), S(1, "rybník s regulovaným průtokem"_cz), END};
const SelItem kSilting[] = {S(0, "běžné zazemnění"_cz), S(1, "0.25 až 0.5 KP"_cz), S(2, "0.5 až 0.75 KP"_cz),
                            S(3, "nad 0.75 KP"), END};
const SelItem kIntegration[] = {S(0, "součást kompaktní soustavy samostatně napájených a vypouštěných rybníků"_cz),
                                S(1, "umístění v soustavě navazujích rybníků bez obtokových stok"_cz),
                                S(2, "ostatní případy"_cz), END};
const SelItem kAccess[] = {S(0, "přístupný pro všechny dopravní prostředky"_cz),
                           S(1, "přístupný pouze pro teréní vozidla"_cz),
                           S(2, "ve vegetační sezóně bez přístupové komunikace"_cz), END};
const SelItem kMud[] = {S(0, "méně než 20 cm"_cz), S(1, "20 až 40 cm"_cz), S(2, "více než 40 cm"_cz), END};
const SelItem kContamination[] = {S(0, "neovlivňující kvalitu tržních ryb"_cz),
                                  S(1, "zvyšující koncentraci v tržních rybách"_cz), END};
#undef S
#undef END

}  // namespace

TRybnikDecreeLayout RybnikDecreeLayout(uint8_t D)
{
    TRybnikDecreeLayout l;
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
        l.Dam = l.SurchargesDeductions = l.Classification = false;
        return l;
    }
    l.RerunAge = true;
    l.Panel6AndWater = kind == 0;
    return l;
}

bool RybnikSurchargesShown(uint16_t age)
{
    return age != 0xFFFF && age >= 26;
}

const SelItem *RybnikSelItems(const char *item, uint8_t D)
{
    struct Entry {
        const char *Item;
        const SelItem *Table;
    };
    static const Entry entries[] = {
        {"Druh", kKinds},         {"Typ", kSewers},        {"Typ hraze", kDams},
        {"Prutok", kFlow},        {"Zazemneni", kSilting}, {"Zacleneni", kIntegration},
        {"Pristupnost", kAccess}, {"Zabahneni", kMud},     {"Kontaminace", kContamination},
    };
    if (std::strcmp(item, "Vyznam rybnika") == 0)
        return IsVyhlaskaAtLeast(D, 6) ? kSignificance : kSignificanceOld;
    for (const Entry &e : entries)
        if (std::strcmp(item, e.Item) == 0)
            return e.Table;
    return nullptr;
}

TQXString RybnikSewerCell(int column, TQXDataObject *line)
{
    const uint8_t type = line ? line->GetByte("Typ") : 0;
    switch (column) {
    case 0: return TQXString("Druh:");
    case 1:
        if (line)
            for (const SelItem *s = kSewers; s->id != SEL_TABLE_END; ++s)
                if (s->id == type)
                    return TQXString(s->text);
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
