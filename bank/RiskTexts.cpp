/*
 * Finds the sentences that belong to a risk question and tells what kind of question it is.
 * GetRiskTexts reduces the document's methodology, property type and construction state to bit
 * masks, FindRiskTextRow takes the first row of the constant table that fits, and the row's
 * pointers decide the result. The number returned is the kind that IsRiskUnanswered and
 * RiskQuestionText expect, and the layout of the filled vector depends on it.
 */
#include "RiskTexts.h"

#include "Cp1250.h"
#include "Posudek.h"

#include <utility>

namespace {

// All eight bits are set, so a row with it accepts every non-zero mask. A mask of 0 still fails,
// because the search ANDs the two.
constexpr uint8_t kAny = 255;
constexpr uint8_t kBuildings = 1, kUnits = 2, kLand = 4;
// One bit per state lets a row cover several: 5 means existing state or reconstruction, 6 new
// building or reconstruction.
constexpr uint8_t kExisting = 1, kNew = 2, kReconstruction = 4;

constexpr const char *kFlood[] = {
    "Nemovitost není situována v záplavovém území"_cz,
    "Nemovitost situována v záplavovém území číslo I"_cz,
    "Nemovitost situována v záplavovém území číslo II"_cz,
    "Nemovitost situována v záplavovém území číslo III"_cz,
    "Nemovitost situována v záplavovém území číslo IV"_cz,
    nullptr,
};
// The text for no easements has to stay first: BQEasementBoxChanged and BQNoEasementChanged treat
// bit 0 as that answer.
constexpr const char *kEasements[] = {
    "Bez věcných břemen"_cz,
    "Věcná břemena neovlivňující obvyklou cenu (např. přípojky inženýrských sítí)"_cz,
    "Věcná břemena ovlivňující obvyklou cenu (věcné břemeno doživotního užívání, jiná břemena)"_cz,
    nullptr,
};
// TakeOverOlderBQRisks stores 4 here, bit 2 and so the third text. A text inserted further up
// would shift the meaning of stored answers.
constexpr const char *kLeases[] = {
    "Nemovitost není pronajímána"_cz,
    "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek"_cz,
    "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek"_cz,
    "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele"_cz,
    nullptr,
};
// The option texts of rows 44, 57 and 58 serve only methodologies this program does not
// register; no lookup reaches them (58 would take the first four of 57's).
constexpr const char *kOtherOptions[] = {nullptr};

// Both sentences have to be non-null, with an empty string for a side that has none. GetRiskTexts
// tells the kinds of row apart by these pointers.
constexpr RiskTextRow Texts(uint32_t bits, uint8_t category, uint8_t item, uint8_t groups, uint8_t construction,
                           const char *risk, const char *noRisk)
{
    return {bits, category, item, groups, construction, risk, noRisk, nullptr};
}

constexpr RiskTextRow Options(uint32_t bits, uint8_t category, uint8_t item, uint8_t groups, uint8_t construction,
                             const char *const *options)
{
    return {bits, category, item, groups, construction, nullptr, nullptr, options};
}

// Rows of other methodologies keep their keys, so that the search order stays the table's;
// they carry no texts.
constexpr RiskTextRow KeyOnly(uint32_t bits, uint8_t category, uint8_t item, uint8_t groups, uint8_t construction)
{
    // With Risk and Options both null the row still ends the search when its key fits, and
    // GetRiskTexts then returns 0.
    return {bits, category, item, groups, construction, nullptr, nullptr, nullptr};
}

// For methodology 256, bit 0x0001, a building with category 0 and item 0 fails rows 0 and 1 on the
// group and takes row 2. For category 1 and item 0, row 25 lacks the bit and row 26 supplies the
// flood options. Too many rows would not compile; too few would leave zero rows at the end, which
// match nothing.
constexpr RiskTextRow kRows[RiskTextRowCount] = {
    /* 0 */ Texts(0x6F01, 0, 0, kUnits, kAny, "Jednotka není řádně zapsána v katastru nemovitostí"_cz,
                  "Jednotka je řádně zapsána v katastru nemovitostí"_cz),
    /* 1 */ Texts(0x6F01, 0, 0, kLand, kAny, "Pozemek není řádně zapsán v katastru nemovitostí"_cz,
                  "Pozemek je řádně zapsán v katastru nemovitostí"_cz),
    /* 2 */ Texts(0x6F01, 0, 0, kBuildings, kAny, "Nemovitost není řádně zapsána v katastru nemovitostí"_cz,
                  "Nemovitost je řádně zapsána v katastru nemovitostí"_cz),
    /* 3 */ KeyOnly(0x1000, 0, 0, kBuildings | kUnits, kAny),
    /* 4 */ KeyOnly(0x1000, 0, 0, kLand, kAny),
    /* 5 */ KeyOnly(0x6F00, 0, 1, kUnits, kAny),
    /* 6 */ KeyOnly(0x6F00, 0, 1, kBuildings, kAny),
    /* 7 */ Texts(0x6F01, 0, 2, kUnits, kExisting | kReconstruction,
                  "Skutečné užívání jednotky je v rozporu s její kolaudací"_cz,
                  "Skutečné užívání jednotky není v rozporu s její kolaudací"_cz),
    /* 8 */ Texts(0x6F01, 0, 2, kBuildings, kExisting | kReconstruction,
                  "Skutečné užívání stavby je v rozporu s její kolaudací"_cz,
                  "Skutečné užívání stavby není v rozporu s její kolaudací"_cz),
    /* 9 */ KeyOnly(0x1000, 0, 2, kBuildings | kUnits, kAny),
    /* 10 */ Texts(0x6F01, 0, 3, kAny, kNew | kReconstruction, "Průběh výstavby neodpovídá projektové dokumentaci"_cz,
                   "Průběh výstavby odpovídá projektové dokumentaci"_cz),
    /* 11 */ Texts(0x6F01, 0, 4, kAny, kAny, "Není zajištěn přístup k nemovitosti přímo z veřejné komunikace"_cz,
                   "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"_cz),
    /* 12 */ KeyOnly(0x1000, 0, 4, kBuildings | kUnits, kAny),
    /* 13 */ KeyOnly(0x1000, 0, 4, kLand, kAny),
    /* 14 */ Texts(0x6F01, 0, 5, kUnits, kNew | kReconstruction, "Právní zánik jednotky"_cz, ""),
    /* 15 */ Texts(0x6F01, 0, 5, kBuildings, kNew | kReconstruction, "Právní zánik stavby"_cz, ""),
    /* 16 */ KeyOnly(0x1000, 0, 5, kBuildings | kUnits, kReconstruction),
    /* 17 */ Texts(0x6F01, 0, 6, kBuildings | kUnits, kAny, "Stavba je na pozemcích jiného vlastníka"_cz, ""),
    /* 18 */ KeyOnly(0x1000, 0, 6, kBuildings | kUnits, kAny),
    /* 19 */ Texts(0x6F01, 0, 7, kBuildings | kUnits, kAny, "Stavba je kolaudována jako dočasná"_cz, ""),
    /* 20 */ KeyOnly(0x2100, 0, 8, kAny, kAny),
    /* 21 */ KeyOnly(0x1000, 0, 9, kBuildings | kUnits, kAny),
    /* 22 */ KeyOnly(0x1000, 0, 10, kLand, kAny),
    /* 23 */ KeyOnly(0x1000, 0, 11, kLand, kAny),
    /* 24 */ Texts(0x0001, 0, 12, kAny, kAny, "Duplicitní vlastnictví"_cz, ""),
    /* 25 */ KeyOnly(0x6F00, 1, 0, kAny, kAny),
    /* 26 */ Options(0x0001, 1, 0, kAny, kAny, kFlood),
    /* 27 */ KeyOnly(0x1000, 1, 0, kBuildings | kUnits, kAny),
    /* 28 */ KeyOnly(0x1000, 1, 0, kLand, kAny),
    /* 29 */ Texts(0x6F01, 1, 1, kAny, kAny,
                   "Nemovitost v území s ekologickým zatížením (voda, ovzduší, půda, jiné zdroje)"_cz, ""),
    /* 30 */ KeyOnly(0x1000, 1, 1, kBuildings | kUnits, kAny),
    /* 31 */ KeyOnly(0x1000, 1, 1, kLand, kAny),
    /* 32 */ Texts(0x6F01, 1, 2, kAny, kAny,
                   "Nemovitost v území se zhoršeným životním prostředím (hluk / vibrace - doprava, výroba, jiné zdroje)"_cz,
                   ""),
    /* 33 */ KeyOnly(0x1000, 1, 2, kBuildings | kUnits, kAny),
    /* 34 */ KeyOnly(0x1000, 1, 2, kLand, kAny),
    /* 35 */ Texts(0x6F01, 1, 3, kAny, kAny,
                   "Nemovitost v území s ostatními přírodními riziky (radon, zápach, hmyz, vítr, sesuvy půdy, jiné zdroje)"_cz,
                   ""),
    /* 36 */ KeyOnly(0x1000, 1, 3, kBuildings | kUnits, kAny),
    /* 37 */ KeyOnly(0x1000, 1, 3, kLand, kAny),
    /* 38 */ Texts(0x6F01, 1, 4, kAny, kAny, "Obtížný přístup k nemovitosti v odlehlých lokalitách"_cz, ""),
    /* 39 */ Texts(0x6F01, 1, 5, kAny, kAny, "Poloha nemovitosti v chráněném území"_cz, ""),
    /* 40 */ Texts(0x6F01, 1, 6, kAny, kAny, "Demograficky negativně zatížená lokalita"_cz, ""),
    /* 41 */ KeyOnly(0x1000, 1, 6, kBuildings | kUnits, kAny),
    /* 42 */ KeyOnly(0x1000, 1, 6, kLand, kAny),
    /* 43 */ KeyOnly(0x1000, 1, 7, kBuildings | kUnits, kAny),
    /* 44 */ Options(0x6F00, 2, 0, kAny, kAny, kOtherOptions),
    /* 45 */ Options(0x0001, 2, 0, kAny, kAny, kEasements),
    /* 46 */ KeyOnly(0x1000, 2, 0, kBuildings | kUnits, kAny),
    /* 47 */ KeyOnly(0x1000, 2, 0, kLand, kAny),
    /* 48 */ Texts(0x6F01, 2, 1, kAny, kAny, "Předkupní právo"_cz, ""),
    /* 49 */ Texts(0x6F01, 2, 2, kAny, kAny, "Zástavní právo"_cz, ""),
    /* 50 */ Texts(0x6F01, 2, 3, kAny, kAny, "Exekuce", ""),
    /* 51 */ Texts(0x6F01, 2, 4, kAny, kAny, "Ochranné pásmo"_cz, ""),
    /* 52 */ Texts(0x6F01, 2, 5, kAny, kAny,
                   "Riziko spojené s napojením na inženýrské sítě a energetické zdroje"_cz, ""),
    /* 53 */ KeyOnly(0x6F00, 2, 6, kAny, kAny),
    /* 54 */ Texts(0x0001, 2, 6, kAny, kAny, "Ostatní finanční omezení"_cz, ""),
    /* 55 */ KeyOnly(0x1000, 2, 6, kBuildings | kUnits, kAny),
    /* 56 */ KeyOnly(0x1000, 2, 6, kLand, kAny),
    /* 57 */ Options(0x6F00, 3, 0, kUnits, kAny, kOtherOptions),
    /* 58 */ Options(0x6F00, 3, 0, kBuildings | kLand, kAny, kOtherOptions),
    /* 59 */ Options(0x0001, 3, 0, kAny, kAny, kLeases),
    /* 60 */ KeyOnly(0x6F00, 3, 1, kBuildings | kUnits, kAny),
    /* 61 */ KeyOnly(0x1000, 3, 0, kBuildings | kUnits, kAny),
    /* 62 */ KeyOnly(0x1000, 3, 0, kLand, kAny),
    /* 63 */ Texts(0x1001, 3, 1, kBuildings | kUnits, kAny, "",
                   "Nemovitost nevykazuje viditelné technické vady omezující její další životnost"_cz),
    /* 64 */ Texts(0x6F01, 3, 2, kBuildings | kUnits, kAny, "Stavby dlouhou dobu neužívané"_cz, ""),
    /* 65 */ KeyOnly(0x1000, 3, 2, kUnits, kAny),
    /* 66 */ KeyOnly(0x1000, 3, 2, kBuildings, kAny),
    /* 67 */ Texts(0x6F01, 3, 3, kBuildings | kUnits, kAny, "Stavby dlouhou dobu rozestavěné"_cz, ""),
    /* 68 */ KeyOnly(0x1000, 3, 3, kBuildings | kUnits, kAny),
    /* 69 */ Texts(0x6F01, 3, 5, kBuildings | kUnits, kAny, "Stavby kapacitně předimenzované"_cz, ""),
    /* 70 */ KeyOnly(0x1000, 3, 6, kBuildings | kUnits, kAny),
    /* 71 */ KeyOnly(0x2100, 4, 0, kAny, kAny),
};

// This table's own grouping of the property types (31 counts as a building, 99 as land).
uint8_t RiskPropertyGroup(uint32_t propertyType)
{
    switch (propertyType) {
    case 3: case 4: case 104: return kUnits;
    case 5: case 99: case 105: return kLand;
    // Types not listed, 0 included, count as buildings, so the result is never an empty mask.
    default: return kBuildings;
    }
}

// States 0, 1 and 2 become the bits 1, 2 and 4. Another state gives 0, which matches no row, not
// even one with kAny.
uint8_t RiskConstructionBit(uint32_t typStavby)
{
    return typStavby == 0 ? kExisting : typStavby == 1 ? kNew : typStavby == 2 ? kReconstruction : 0;
}

// Category and item have to be equal, while the three masks need one bit in common. A 0 for
// methodology, group or construction therefore gives null. The result points into the constant
// table and is not to be freed.
const RiskTextRow *FindRiskTextRow(uint32_t methodology, uint8_t group, uint8_t construction, uint8_t category,
                                   uint8_t item)
{
    for (const RiskTextRow &row : kRows)
        if ((row.Methodologies & methodology) && row.Category == category && row.Item == item &&
            (row.Groups & group) && (row.Construction & construction))
            return &row;
    return nullptr;
}

}  // namespace

const RiskTextRow *RiskTextTable() { return kRows; }

uint32_t RiskMethodologyBit(uint32_t type)
{
    // The bits do not rise with the codes: 3072 has 0x0100, while the lower 2560 has 0x0200. That
    // is why the pairs are listed. The same bits are built into the keys of kRows, so both have to
    // change together.
    static constexpr std::pair<uint32_t, uint32_t> bits[] = {
        {256, 0x0001},  {512, 0x0002},  {768, 0x0004},  {1024, 0x0008}, {1280, 0x0010},
        {1536, 0x0020}, {1792, 0x0040}, {2048, 0x0080}, {3072, 0x0100}, {2560, 0x0200},
        {2561, 0x0400}, {2816, 0x0800}, {2304, 0x1000},
    };
    for (const auto &[code, bit] : bits)
        if (code == type)
            return bit;
    return 0;
}

// A result of 1 to 4 says how texts is laid out. For kinds 1 and 2 the risk sentence is at index
// 1, for kind 4 the no-risk sentence is alone at index 0, and for kind 3 the index is the option's
// bit number.
uint8_t GetRiskTexts(TQXReview *review, uint8_t category, uint8_t item, std::vector<TQXString> *texts)
{
    if (review == nullptr || texts == nullptr)
        return 0;
    // Without a methodology the type is 0, which has no bit, so no row is found and the result is
    // 0.
    const uint32_t type = review->Methodology ? review->Methodology->Type : 0;
    // the methodologies 2560 and 2561 have no property group: nothing matches
    const uint8_t group = type == 2560 || type == 2561 ? 0 : RiskPropertyGroup(review->Data.GetWord("Typ nemovitosti"));
    const RiskTextRow *row = FindRiskTextRow(RiskMethodologyBit(type), group,
                                             RiskConstructionBit(review->Data.GetDword("Typ stavby")), category, item);
    if (row == nullptr)
        return 0;
    // From here on the caller's former texts are gone, even when the row carries none and the
    // result is 0.
    texts->clear();
    if (row->Risk == nullptr) {
        if (row->Options == nullptr)
            return 0;
        for (const char *const *o = row->Options; *o; ++o)
            texts->emplace_back(*o);
        return 3;
    }
    // Row 63 is such a case: its Risk is empty and its NoRisk becomes the one text.
    if (*row->Risk == '\0') {
        texts->emplace_back(row->NoRisk);
        return 4;
    }
    // The empty entry holds the place of the no-risk sentence, so the risk sentence keeps index 1
    // as in kind 2. Row 49 gives an empty text and then "Zástavní právo".
    if (*row->NoRisk == '\0') {
        texts->emplace_back("");
        texts->emplace_back(row->Risk);
        return 1;
    }
    texts->emplace_back(row->NoRisk);
    texts->emplace_back(row->Risk);
    return 2;
}

// In kinds 1 and 4 a state of 0 is itself an answer, and kind 0 has no question to leave open.
bool IsRiskUnanswered(uint8_t kind, uint8_t state) { return state == 0 && (kind == 2 || kind == 3); }

// Kinds 0, 1 and 4 fall through both branches and give an empty text, as does kind 2 with fewer
// than two texts.
TQXString RiskQuestionText(uint8_t kind, const std::vector<TQXString> &texts)
{
    TQXString text;
    const auto append = [&](const TQXString &t) {
        if (!text.IsEmpty())
            text += " / ";
        text += t;
    };
    if (kind == 2 && texts.size() > 1) {
        // GetRiskTexts puts the no-risk sentence first, the question names the risk first, so the
        // two are swapped here.
        append(texts[1]);
        append(texts[0]);
    } else if (kind == 3) {
        // The answer is one byte with a bit for each option, so a ninth text could not be chosen.
        for (size_t i = 0; i < texts.size() && i < 8; ++i)
            append(texts[i]);
    }
    return text;
}
