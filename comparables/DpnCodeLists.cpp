/*
 * Supplies the fixed choices behind the coded items of a comparable property and of its search:
 * tables that pair a stored number with a Czech text, and label arrays for items that hold several
 * flags. A selection table carries no length, so a reader walks it up to its End entry, while a
 * bit set brings a count. An entry is identified by its number, not by its position in the table.
 * The functions at the bottom hand out pointers to static storage, which callers must not free.
 */
#include "DpnCodeLists.h"

#include "Cp1250.h"
#include "QXDefs.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr SelItem End{SEL_TABLE_END, nullptr, nullptr, -1};
constexpr SelItem GroupEnd{SEL_GROUP_END, nullptr, nullptr, -1};
// The shown text serves entries whose list text is too long or, inside a group, too short to stand
// alone; by default there is none.
constexpr SelItem Entry(int32_t id, const char *text, const char *shown = nullptr)
{
    return {id, text, shown, -1};
}
// A caption carries no value of its own; the entries after it belong to it until the GroupEnd, so
// each Group needs one.
constexpr SelItem Group(const char *caption)
{
    return {SEL_GROUP_BEGIN, caption, nullptr, -1};
}

// The entries are not in numeric order. The numbers 1 to 9 also pick the list of kinds in kKinds,
// so a new type needs a place there as well.
constexpr SelItem kPropertyTypes[] = {
    Entry(1, "Rodinný dům"_cz),       Entry(6, "Objekt individuální rekreace"_cz),
    Entry(7, "Garáž"_cz),             Entry(2, "Bytová jednotka"_cz),
    Entry(3, "Nebytová jednotka"_cz), Entry(5, "Bytový dům"_cz),
    Entry(9, "Polyfunkční objekt"_cz), Entry(4, "Pozemky"),
    Entry(8, "Ostatní"_cz),           End,
};

const std::vector<SelItem> &PropertyTypesWithAny()
{
    // Built once at the first call and not changed later, so the pointer from data() stays valid.
    // Copying the whole table brings its End along: the added entry, 9 types and End make 11
    // elements. The 9999 has to equal DpnAnyPropertyType, which MatchPropertyType accepts for
    // every record.
    static const std::vector<SelItem> items = [] {
        std::vector<SelItem> v{Entry(9999, "Nerozhoduje")};
        v.insert(v.end(), std::begin(kPropertyTypes), std::end(kPropertyTypes));
        return v;
    }();
    return items;
}

constexpr SelItem kTechnicalStates[] = {
    Entry(0, "novostavba (do 5 let stáří)"_cz),
    Entry(1, "výborně udržovaná"_cz),
    Entry(2, "dobře udržovaná"_cz),
    Entry(3, "neudržovaná - k částečné rekonstrukci"_cz),
    Entry(4, "k celkové rekonstrukci"_cz),
    End,
};

constexpr SelItem kConstructions[] = {
    Entry(1, "zděná (cihlová, skelet s masívní cihlovou vyzdívkou)"_cz, "zděná"_cz),
    Entry(2, "betonová (železobetonový monolit, systém ztraceného bednění)"_cz, "betonová"_cz),
    Entry(3, "montovaná (panelová, betonová)"_cz, "montovaná"_cz),
    Entry(4, "kovová"_cz, "kovová"_cz),
    Entry(5, "dřevěná (srub, montovaná na bázi dřeva a lehkých hmot)"_cz, "dřevěná"_cz),
    Entry(6, "jiná"_cz, "jiná"_cz),
    End,
};

constexpr SelItem kDepositRanges[] = {
    Entry(1, "v celé ČR"_cz),
    Entry(2, "ve stejném kraji"_cz),
    Entry(3, "ve stejném okrese"_cz),
    Entry(4, "ve stejné obci"_cz),
    Entry(5, "ve stejné obci a sousedních obcích"_cz),
    Entry(6, "ve stejném k.ú."_cz),
    Entry(7, "ve stejném k.ú. a sousedních k.ú."_cz),
    Entry(8, "ve vzdálenosti"_cz),
    End,
};

// Keeps the deposit's numbers, hence the gap at 5. MatchPlace of the local store compares only for
// 2, 3, 4 and 6 and lets every record through otherwise, so 5, 7 or 8 offered here would search
// the whole country.
constexpr SelItem kLocalRanges[] = {
    Entry(1, "v celé ČR"_cz),      Entry(2, "ve stejném kraji"_cz), Entry(3, "ve stejném okrese"_cz),
    Entry(4, "ve stejné obci"_cz), Entry(6, "ve stejném k.ú."_cz),  End,
};

// MatchPeriod of the local store turns these numbers into limits: 1 goes back 92 days, 2 goes back
// 183, 4 reads "Datum od" and "Datum do", and 5 sets none.
constexpr SelItem kPeriods[] = {
    Entry(1, "za poslední 3 měsíce"_cz), Entry(2, "za posledních 6 měsíců"_cz), Entry(3, "za uplynulý rok"_cz),
    Entry(4, "za období od - do"_cz),    Entry(5, "bez omezení"_cz),            End,
};

constexpr SelItem kPriceSources[] = {
    Entry(0, "kupní smlouva"_cz),
    Entry(2, "rezervační smlouva"_cz),
    Entry(1, "realitní inzerce"_cz),
    End,
};

constexpr SelItem kTradeKinds[] = {
    Entry(0, "prodej"), Entry(1, "nájem"_cz), Entry(2, "dražba"_cz), Entry(3, "nabídka"_cz), End,
};

// Flag values, not 1 to 4: the deposit stores the surroundings this way.
constexpr SelItem kSurroundings[] = {
    Entry(4, "bytová zóna"_cz), Entry(8, "nákupní zóna"_cz), Entry(16, "průmyslová zóna"_cz),
    Entry(32, "ostatní"_cz),    End,
};

// The same fuel occurs in both groups under different numbers; the shown text adds the group, so 2
// reads "ústřední / etážové - plyn" and 5 reads "lokální - plyn".
constexpr SelItem kHeating[] = {
    Entry(1, "dálkové (zdroj mimo budovu)"_cz, "dálkové (zdroj mimo budovu)"_cz),
    Group("ústřední / etážové"_cz),
    Entry(2, "plyn", "ústřední / etážové - plyn"_cz),
    Entry(3, "elektřina"_cz, "ústřední / etážové - elektřina"_cz),
    Entry(4, "tuhá paliva"_cz, "ústřední / etážové - tuhá paliva"_cz),
    GroupEnd,
    Group("lokální"_cz),
    Entry(5, "plyn", "lokální - plyn"_cz),
    Entry(6, "elektřina"_cz, "lokální - elektřina"_cz),
    Entry(7, "tuhá paliva"_cz, "lokální - tuhá paliva"_cz),
    GroupEnd,
    End,
};

// The tens digit is the group and the units digit the entry in it: 24 is the fourth entry of the
// second group.
constexpr SelItem kPositions[] = {
    Group("úzké centrum"_cz),
    Entry(11, "úzké centrum - historická část"_cz),
    Entry(12, "úzké centrum - jiný typ zástavby"_cz),
    GroupEnd,
    Group("širší centrum"_cz),
    Entry(21, "širší centrum - bytové domy zděné"_cz),
    Entry(22, "širší centrum - sidlištní zástavba"_cz),
    Entry(23, "širší centrum - zástavba RD"_cz),
    Entry(24, "širší centrum - smíšená zástavba"_cz),
    Entry(25, "širší centrum - ostatní"_cz),
    GroupEnd,
    Group("okrajová část"_cz),
    Entry(31, "okrajová část - bytové domy zděné"_cz),
    Entry(32, "okrajová část - sidlištní zástavba"_cz),
    Entry(33, "okrajová část - zástavba RD"_cz),
    Entry(34, "okrajová část - smíšená zástavba"_cz),
    Entry(35, "okrajová část - ostatní"_cz),
    Entry(36, "okrajová část - samota"_cz),
    GroupEnd,
    End,
};

// Kind numbers start at 0 in every list, so a stored kind has a meaning only together with its
// property type: 1 is "řadový krajní" for a house but "mezonet" for a flat.
constexpr SelItem kKindsHouse[] = {
    Entry(0, "solitérní"_cz), Entry(1, "řadový krajní"_cz), Entry(2, "řadový vnitřní"_cz), End,
};
constexpr SelItem kKindsFlat[] = {Entry(0, "jednopodlažní byt"_cz), Entry(1, "mezonet"), End};
constexpr SelItem kKindsUnit[] = {
    Entry(0, "atelier"),   Entry(1, "kancelář"_cz), Entry(2, "obchodní prostor"_cz), Entry(3, "skladovací prostor"_cz),
    Entry(4, "garáž"_cz), Entry(5, "ostatní"_cz),  End,
};
constexpr SelItem kKindsLand[] = {
    Entry(0, "pro rezidenční výstavbu"_cz), Entry(1, "pro komerční výstavbu"_cz), Entry(2, "zemědělské"_cz),
    Entry(3, "lesní"_cz),                   Entry(4, "ostatní"_cz),               End,
};
constexpr SelItem kKindsBlock[] = {
    Entry(0, "bytový dům rozdělený na jednotky"_cz), Entry(1, "bytový dům nerozdělený na jednotky"_cz), End,
};
constexpr SelItem kKindsRecreation[] = {
    Entry(0, "rekreační domek"_cz), Entry(1, "rekreační chata"_cz), Entry(2, "zahrádkářská chata"_cz), End,
};
constexpr SelItem kKindsGarage[] = {Entry(0, "samostatná"_cz), Entry(1, "řadová"_cz), Entry(2, "patrová"_cz), End};
constexpr SelItem kKindsOther[] = {
    Entry(0, "administrativní objekt"_cz), Entry(1, "výrobní objekt"_cz), Entry(2, "skladovací objekt"_cz),
    Entry(3, "objekt pro obchod"),         Entry(4, "restaurace a kavárny"_cz), Entry(5, "hotely a pensiony"),
    Entry(6, "multifunkční objekt"_cz),    Entry(7, "ostatní"_cz),          End,
};

// Indexed by property type 1 to 9.
constexpr const SelItem *kKinds[] = {kKindsHouse,   kKindsFlat,   kKindsUnit,  kKindsLand,  kKindsBlock,
                                     kKindsRecreation, kKindsGarage, kKindsOther, kKindsBlock};

// The position is the bit number: "okna, dveře" stands fourth, so it is bit 3, value 8. Moving a
// label or inserting one before others would change the meaning of saved records; a new one
// belongs at the end.
constexpr const char *kReconstruction[] = {
    "dílčí"_cz, "střecha"_cz, "fasáda, zateplení"_cz, "okna, dveře"_cz, "rekonstrukce v interiéru domu"_cz, "celková"_cz,
};
// Here "celková" is bit 6, in kReconstruction it is bit 5, so the two items cannot share labels.
constexpr const char *kUnitReconstruction[] = {
    "dílčí"_cz, "sociální zařízení"_cz, "kuchyňská linka"_cz, "podlahy", "okna", "ostatní"_cz, "celková"_cz,
};
constexpr const char *kConnections[] = {
    "voda", "kanalizace", "plyn", "elektro", "telefon", "zpevněný příjezd"_cz,
};
constexpr const char *kTransport[] = {
    "MHD", "železnice"_cz, "autobus", "dálnice/silnice I. tř"_cz, "silnice II., III. tř."_cz,
};
constexpr const char *kOtherBuildings[] = {
    "bazén nad 10 m2 užit. plochy"_cz,
    "objekt do 20 m2 užit. plochy (vedl. stavby - kolna, dílna, pracovna, apod.)"_cz,
    "objekt nad 20 m2 užit. plochy (vedl. stavby - kolna, dílna, pracovna, apod.)"_cz,
    "atraktivní parková úprava"_cz,
    "ostatní, jiné"_cz,
};
// Eleven labels take bits 0 to 10, up to the value 1024, so this set does not fit in one byte.
constexpr const char *kRisks[] = {
    "záplavová oblast"_cz,
    "zánik stavby"_cz,
    "riziko přístupu"_cz,
    "věcná břemena"_cz,
    "evidence v KN",
    "hluk / vibrace (doprava, výroba, jiné zdroje)"_cz,
    "znečištění (voda, obzduší, půda, jiné zdroje)"_cz,
    "ostatní přírodní rizika (radon, zápach, hmyz, vítr, jiné zdroje)"_cz,
    "sociální riziko (soc. vyloučená lokalita, negativní vliv sousedství, kriminalita, vandalismus)"_cz,
    "stavba na cizím pozemku"_cz,
    "ostatní rizika"_cz,
};

// The count comes from the array's type and follows when a label is added; the cast holds for up
// to 255 labels.
template <std::size_t N>
constexpr TDpnBitSet BitSet(const char *item, const char *const (&labels)[N])
{
    return {item, labels, static_cast<uint8_t>(N)};
}

constexpr TDpnBitSet kBitSets[] = {
    BitSet("Rekonstrukce", kReconstruction), BitSet("Rekonstrukce J", kUnitReconstruction),
    BitSet("Pripojky", kConnections),        BitSet("Druh dopravy", kTransport),
    BitSet("Ostatni stavby", kOtherBuildings), BitSet("Rizika", kRisks),
};

}  // namespace

const SelItem *DpnPropertyTypeSelItems(bool any) { return any ? PropertyTypesWithAny().data() : kPropertyTypes; }
const SelItem *DpnTechnicalStateSelItems() { return kTechnicalStates; }
const SelItem *DpnConstructionSelItems() { return kConstructions; }
const SelItem *DpnSearchRangeSelItems(bool localStore) { return localStore ? kLocalRanges : kDepositRanges; }
const SelItem *DpnPeriodSelItems() { return kPeriods; }
const SelItem *DpnPriceSourceSelItems() { return kPriceSources; }
const SelItem *DpnTradeKindSelItems() { return kTradeKinds; }
const SelItem *DpnSurroundingsSelItems() { return kSurroundings; }
const SelItem *DpnHeatingSelItems() { return kHeating; }
const SelItem *DpnPositionSelItems() { return kPositions; }

const SelItem *DpnKindSelItems(uint32_t propertyType)
{
    // Type 0 is excluded before the subtraction, which would wrap in unsigned arithmetic. Type 9
    // reads index 8, the same list as type 5; 0 or 9999 falls back to the house list.
    return propertyType >= 1 && propertyType <= std::size(kKinds) ? kKinds[propertyType - 1] : kKindsHouse;
}

const TDpnBitSet *DpnBitSets(int &count)
{
    count = static_cast<int>(std::size(kBitSets));
    return kBitSets;
}

const TDpnBitSet *FindDpnBitSet(const char *item)
{
    // A null name never reaches strcmp and ends, like an unknown one, in a null result.
    for (const TDpnBitSet &set : kBitSets)
        if (item != nullptr && std::strcmp(set.Item, item) == 0)
            return &set;
    return nullptr;
}
