// The cadastre's code lists and their lookups.
#include "KatastrCodes.h"

#include "QXString.h"

#include <cstring>

// The lookups return a reference to this row when they find nothing, so it has to live as long as
// the program. Its texts are empty strings and not null, which lets a caller use LongName without
// a check. The -1 in both code fields is what the number lookups hand on as "none".
const TCadastreCode CadastreEmptyCode = {-1, -1, "", "", ""};

namespace {
// Closes each list below. Only the null CodeText marks the end; the zero codes mean nothing here,
// as 0 is also a real stored code. A list without this row would send the lookups past the end of
// its array.
constexpr TCadastreCode kEnd = {0, 0, nullptr, nullptr, nullptr};
}  // namespace

// The stored code is the cadastre code less one, so the two must not be mixed: stored 1 is
// cadastre code 2, while cadastre code 1 is stored 0.
const TCadastreCode CadastreNumberingKinds[] = {
    {0, 1, "1", "Stavební parcela"_cz, "Stavební parcela"_cz},
    {1, 2, "2", "Pozemková parcela"_cz, "Pozemková parcela"_cz},
    kEnd,
};

// The service names these registers by letters, so a search answer is matched by CodeText and not
// by number. LongName is the shorter of the two names here, and it is the one the parcel choice
// shows.
const TCadastreCode CadastreParcelRegisters[] = {
    {0, 1, "PKN", "Pozemek katastru nemovitostí (KN)"_cz, "Parcela KN"},
    {1, 2, "PZE", "Parcela zjednodušené evidence (ZE)"_cz, "Parcela ZE"},
    kEnd,
};

// Cadastre code 5 is absent, so the stored code cannot be computed from the cadastre code and has
// to be looked up: 6 gives 2, and 5 gives -1.
const TCadastreCode CadastreParcelOrigins[] = {
    {0, 3, "3", "Evidence nemovitostí"_cz, "Evidence nemovitostí"_cz},
    {1, 4, "4", "Pozemkový katastr"_cz, "Pozemkový katastr"_cz},
    {2, 6, "6", "Přídělový plán nebo jiný podklad"_cz, "Přídělový plán"_cz},
    kEnd,
};

// Both codes are equal here and begin at 0, which is why a failed lookup is told by -1 and not by
// 0.
const TCadastreCode CadastreAreaMethods[] = {
    {0, 0, "0", "Graficky nebo v digitalizované mapě"_cz, "Graficky nebo v digitalizované mapě"_cz},
    {1, 1, "1", "Jiným číselným způsobem"_cz, "Jiným číselným způsobem"_cz},
    {2, 2, "2", "Ze souřadnic v S-JSTK"_cz, "Ze souřadnic v S-JSTK"_cz},
    kEnd,
};

// The stored codes run from 0 without a gap while the cadastre codes skip some numbers. The same
// number means different land in each: stored 6 is "lesní pozemek" (cadastre code 10), whereas
// cadastre code 6 is "ovocný sad" (stored 4).
const TCadastreCode CadastreLandKinds[] = {
    {0, 2, "2", "orná půda"_cz, "orná půda"_cz},
    {1, 3, "3", "chmelnice", "chmelnice"},
    {2, 4, "4", "vinice", "vinice"},
    {3, 5, "5", "zahrada", "zahrada"},
    {4, 6, "6", "ovocný sad"_cz, "ovocný sad"_cz},
    {5, 7, "7", "trvalý travní porost"_cz, "trvalý travní porost"_cz},
    {6, 10, "10", "lesní pozemek"_cz, "lesní pozemek"_cz},
    {7, 11, "11", "vodní plocha"_cz, "vodní plocha"_cz},
    {8, 13, "13", "zastavěná plocha a nádvoří"_cz, "zastavěná plocha a nádvoří"_cz},
    {9, 14, "14", "ostatní plochy"_cz, "ostatní plochy"_cz},
    kEnd,
};

// The rows are not in numeric order, and MakeCadastreCodeSelItems passes their order on to the
// selection table: 18 follows 7, and 1 to 5 come last. Sorting them would rearrange that table.
const TCadastreCode CadastreBuildingUses[] = {
    {6, 6, "6", "Bytový dům"_cz, "Bytový dům"_cz},
    {7, 7, "7", "Rodinný dům"_cz, "Rodinný dům"_cz},
    {18, 18, "18", "Garáž"_cz, "Garáž"_cz},
    {8, 8, "8", "Stavba pro individuální rekreaci"_cz, "Stavba pro individuální rekreaci"_cz},
    {9, 9, "9", "Stavba pro shromažďování většího počtu osob"_cz, "Stavba pro shromažďování většího počtu osob"_cz},
    {10, 10, "10", "Stavba pro obchod", "Stavba pro obchod"},
    {11, 11, "11", "Stavba ubytovacího zařízení"_cz, "Stavba ubytovacího zařízení"_cz},
    {12, 12, "12", "Stavba pro výrobu a skladování"_cz, "Stavba pro výrobu a skladování"_cz},
    {13, 13, "13", "Zemědělská stavba"_cz, "Zemědělská stavba"_cz},
    {14, 14, "14", "Stavba pro administrativu", "Stavba pro administrativu"},
    {15, 15, "15", "Stavba občanského vybavení"_cz, "Stavba občanského vybavení"_cz},
    {16, 16, "16", "Stavba technického vybavení"_cz, "Stavba technického vybavení"_cz},
    {17, 17, "17", "Stavba pro dopravu", "Stavba pro dopravu"},
    {19, 19, "19", "Jiná stavba"_cz, "Jiná stavba"_cz},
    {1, 1, "1", "Neznámý kód [1]"_cz, "Neznámý kód [1]"_cz},
    {2, 2, "2", "Neznámý kód [2]"_cz, "Neznámý kód [2]"_cz},
    {3, 3, "3", "Bydlení"_cz, "Bydlení"_cz},
    {4, 4, "4", "Neznámý kód [4]"_cz, "Neznámý kód [4]"_cz},
    {5, 5, "5", "Neznámý kód [5]"_cz, "Neznámý kód [5]"_cz},
    kEnd,
};

// These codes, 58 to 62, do not overlap the building uses (1 to 19) or the parcel uses (31 to 57).
// That lets CadastreAllUses hold the three kinds in one list with each code still unique.
const TCadastreCode CadastreUnitUses[] = {
    {58, 58, "58", "Byt", "Byt"},
    {59, 59, "59", "Ateliér"_cz, "Ateliér"_cz},
    {60, 60, "60", "Garáž"_cz, "Garáž"_cz},
    {61, 61, "61", "Dílna nebo provozovna"_cz, "Dílna nebo provozovna"_cz},
    {62, 62, "62", "Jiný nebytový prostor"_cz, "Jiný nebytový prostor"_cz},
    kEnd,
};

// CadastreAllUses repeats these rows with its own spelling, so a code added or renamed here has to
// be changed there too.
const TCadastreCode CadastreParcelUses[] = {
    {31, 31, "31", "skleník, pařeniště"_cz, "skleník, pařeniště"_cz},
    {32, 32, "32", "školka"_cz, "školka"_cz},
    {33, 33, "33", "plantáž dřevin"_cz, "plantáž dřevin"_cz},
    {34, 34, "34", "les jiný než hospodářský"_cz, "les jiný než hospodářský"_cz},
    {35, 35, "35", "lesní pozemek, na kterém je budova"_cz, "lesní pozemek, na kterém je budova"_cz},
    {36, 36, "36", "rybník"_cz, "rybník"_cz},
    {37, 37, "37", "vodní tok v korytě přirozeném nebo upraveném"_cz,
     "vodní tok v korytě přirozeném nebo upraveném"_cz},
    {38, 38, "38", "vodní tok v korytě umělém"_cz, "vodní tok v korytě umělém"_cz},
    {39, 39, "39", "vodní nádrž přírodní"_cz, "vodní nádrž přírodní"_cz},
    {40, 40, "40", "vodní nádrž umělá"_cz, "vodní nádrž umělá"_cz},
    {41, 41, "41", "zamokřená plocha"_cz, "zamokřená plocha"_cz},
    {42, 42, "42", "společný dvůr"_cz, "společný dvůr"_cz},
    {43, 43, "43", "zbořeniště"_cz, "zbořeniště"_cz},
    {44, 44, "44", "dráha"_cz, "dráha"_cz},
    {45, 45, "45", "dálnice"_cz, "dálnice"_cz},
    {46, 46, "46", "silnice", "silnice"},
    {47, 47, "47", "ostatní komunikace"_cz, "ostatní komunikace"_cz},
    {48, 48, "48", "ostatní dopravní plocha"_cz, "ostatní dopravní plocha"_cz},
    {49, 49, "49", "veřejná zeleň"_cz, "veřejná zeleň"_cz},
    {50, 50, "50", "sportoviště a rekreační plocha"_cz, "sportoviště a rekreační plocha"_cz},
    {51, 51, "51", "hřbitov, urnový háj"_cz, "hřbitov, urnový háj"_cz},
    {52, 52, "52", "kulturní a osvětová plocha"_cz, "kulturní a osvětová plocha"_cz},
    {53, 53, "53", "manipulační plocha"_cz, "manipulační plocha"_cz},
    {54, 54, "54", "dobývací prostor"_cz, "dobývací prostor"_cz},
    {55, 55, "55", "skládka"_cz, "skládka"_cz},
    {56, 56, "56", "jiná plocha"_cz, "jiná plocha"_cz},
    {57, 57, "57", "neplodná půda"_cz, "neplodná půda"_cz},
    kEnd,
};

// The building uses without the five codes 1 to 5, the parcel uses with a capital first
// letter (the parcel editor lists them after the buildings), then the unit uses.
const TCadastreCode CadastreAllUses[] = {
    {6, 6, "6", "Bytový dům"_cz, "Bytový dům"_cz},
    {7, 7, "7", "Rodinný dům"_cz, "Rodinný dům"_cz},
    {18, 18, "18", "Garáž"_cz, "Garáž"_cz},
    {8, 8, "8", "Stavba pro individuální rekreaci"_cz, "Stavba pro individuální rekreaci"_cz},
    {9, 9, "9", "Stavba pro shromažďování většího počtu osob"_cz, "Stavba pro shromažďování většího počtu osob"_cz},
    {10, 10, "10", "Stavba pro obchod", "Stavba pro obchod"},
    {11, 11, "11", "Stavba ubytovacího zařízení"_cz, "Stavba ubytovacího zařízení"_cz},
    {12, 12, "12", "Stavba pro výrobu a skladování"_cz, "Stavba pro výrobu a skladování"_cz},
    {13, 13, "13", "Zemědělská stavba"_cz, "Zemědělská stavba"_cz},
    {14, 14, "14", "Stavba pro administrativu", "Stavba pro administrativu"},
    {15, 15, "15", "Stavba občanského vybavení"_cz, "Stavba občanského vybavení"_cz},
    {16, 16, "16", "Stavba technického vybavení"_cz, "Stavba technického vybavení"_cz},
    {17, 17, "17", "Stavba pro dopravu", "Stavba pro dopravu"},
    {19, 19, "19", "Jiná stavba"_cz, "Jiná stavba"_cz},
    {31, 31, "31", "Skleník, pařeniště"_cz, "Skleník, pařeniště"_cz},
    {32, 32, "32", "Školka"_cz, "Školka"_cz},
    {33, 33, "33", "Plantáž dřevin"_cz, "Plantáž dřevin"_cz},
    {34, 34, "34", "Les jiný než hospodářský"_cz, "Les jiný než hospodářský"_cz},
    {35, 35, "35", "Lesní pozemek, na kterém je budova"_cz, "Lesní pozemek, na kterém je budova"_cz},
    {36, 36, "36", "Rybník"_cz, "Rybník"_cz},
    {37, 37, "37", "Vodní tok v korytě přirozeném nebo upraveném"_cz,
     "Vodní tok v korytě přirozeném nebo upraveném"_cz},
    {38, 38, "38", "Vodní tok v korytě umělém"_cz, "Vodní tok v korytě umělém"_cz},
    {39, 39, "39", "Vodní nádrž přírodní"_cz, "Vodní nádrž přírodní"_cz},
    {40, 40, "40", "Vodní nádrž umělá"_cz, "Vodní nádrž umělá"_cz},
    {41, 41, "41", "Zamokřená plocha"_cz, "Zamokřená plocha"_cz},
    {42, 42, "42", "Společný dvůr"_cz, "Společný dvůr"_cz},
    {43, 43, "43", "Zbořeniště"_cz, "Zbořeniště"_cz},
    {44, 44, "44", "Dráha"_cz, "Dráha"_cz},
    {45, 45, "45", "Dálnice"_cz, "Dálnice"_cz},
    {46, 46, "46", "Silnice", "Silnice"},
    {47, 47, "47", "Ostatní komunikace"_cz, "Ostatní komunikace"_cz},
    {48, 48, "48", "Ostatní dopravní plocha"_cz, "Ostatní dopravní plocha"_cz},
    {49, 49, "49", "Veřejná zeleň"_cz, "Veřejná zeleň"_cz},
    {50, 50, "50", "Sportoviště a rekreační plocha"_cz, "Sportoviště a rekreační plocha"_cz},
    {51, 51, "51", "Hřbitov, urnový háj"_cz, "Hřbitov, urnový háj"_cz},
    {52, 52, "52", "Kulturní a osvětová plocha"_cz, "Kulturní a osvětová plocha"_cz},
    {53, 53, "53", "Manipulační plocha"_cz, "Manipulační plocha"_cz},
    {54, 54, "54", "Dobývací prostor"_cz, "Dobývací prostor"_cz},
    {55, 55, "55", "Skládka"_cz, "Skládka"_cz},
    {56, 56, "56", "Jiná plocha"_cz, "Jiná plocha"_cz},
    {57, 57, "57", "Neplodná půda"_cz, "Neplodná půda"_cz},
    {58, 58, "58", "Byt", "Byt"},
    {59, 59, "59", "Ateliér"_cz, "Ateliér"_cz},
    {60, 60, "60", "Garáž"_cz, "Garáž"_cz},
    {61, 61, "61", "Dílna nebo provozovna"_cz, "Dílna nebo provozovna"_cz},
    {62, 62, "62", "Jiný nebytový prostor"_cz, "Jiný nebytový prostor"_cz},
    kEnd,
};

const TCadastreCode CadastreBuildingTypes[] = {
    {0, 1, "1", "Budova s číslem popisným"_cz, "Budova s číslem popisným"_cz},
    {1, 2, "2", "Budova s číslem evidenčním"_cz, "Budova s číslem evidenčním"_cz},
    {2, 3, "3", "Budova bez čísla popisného nebo evidenčního"_cz, "Budova bez čísla"_cz},
    {3, 4, "4", "Rozestavěná budova"_cz, "Rozestavěná budova"_cz},
    kEnd,
};

// Holds the same codes and names as CadastreBuildingTypes, with an abbreviation as LongName. Keep
// the two in step, so that a stored code means the same building type in both.
const TCadastreCode CadastreBuildingTypesShort[] = {
    {0, 1, "1", "Budova s číslem popisným"_cz, "CP"},
    {1, 2, "2", "Budova s číslem evidenčním"_cz, "CE"},
    {2, 3, "3", "Budova bez čísla popisného nebo evidenčního"_cz, "BC"},
    {3, 4, "4", "Rozestavěná budova"_cz, "RB"},
    kEnd,
};

// The code texts are empty, not null: the service never names these kinds by code.
const TCadastreCode CadastrePersonTypes[] = {
    {0, 0, "", "Fyzická osoba"_cz, "FO"},
    {1, 1, "", "Právnická osoba"_cz, "PO"},
    {2, 2, "", "Společné jmění manželů"_cz, "SJM"},
    kEnd,
};

// With a single row, stored 0 and cadastre code 1 are the only pair that translates; other numbers
// give -1.
const TCadastreCode CadastreUnitTypes[] = {
    {0, 1, "1", "Byt nebo nebytový prostor"_cz, "Byt nebo nebytový prostor"_cz},
    kEnd,
};

// The result refers to a row of the static list or to the shared empty row, so it stays valid and
// must not be freed. rows itself must not be null.
const TCadastreCode &FindCodeListRow(const TCadastreCode *rows, int32_t storedCode)
{
    // The pointer is tested, not the text: the rows of CadastrePersonTypes have an empty CodeText
    // and still have to be searched.
    for (const TCadastreCode *row = rows; row->CodeText; ++row)
        if (row->StoredCode == storedCode)
            return *row;
    return CadastreEmptyCode;
}

// The text is compared as it stands, without trimming or reading it as a number, so "02" does not
// find the row "2". An empty text finds nothing in the lists whose code texts are filled, but
// matches the first row of CadastrePersonTypes.
const TCadastreCode &FindCodeListRowByText(const TCadastreCode *rows, const char *codeText)
{
    // strcmp must not be given a null pointer, so a missing text counts as not found.
    if (!codeText)
        return CadastreEmptyCode;
    for (const TCadastreCode *row = rows; row->CodeText; ++row)
        if (std::strcmp(row->CodeText, codeText) == 0)
            return *row;
    return CadastreEmptyCode;
}

// The -1 for an unknown code comes from CadastreEmptyCode. In CadastreLandKinds stored 9 gives 14,
// and stored 10 gives -1.
int32_t CodeListCadastreCode(const TCadastreCode *rows, int32_t storedCode)
{
    return FindCodeListRow(rows, storedCode).CadastreCode;
}

// The reverse of CodeListCadastreCode: in CadastreLandKinds 14 gives 9. It has its own loop
// because FindCodeListRow compares the stored code only.
int32_t CodeListStoredCode(const TCadastreCode *rows, int32_t cadastreCode)
{
    for (const TCadastreCode *row = rows; row->CodeText; ++row)
        if (row->CadastreCode == cadastreCode)
            return row->StoredCode;
    return -1;
}

// The caller owns the array but not the texts in it, which belong to the static list and outlive
// the array.
std::unique_ptr<SelItem[]> MakeCadastreCodeSelItems(const TCadastreCode *rows)
{
    size_t count = 0;
    while (rows[count].CodeText)
        ++count;
    // The extra entry is for the end mark: the two rows of CadastreNumberingKinds make three
    // items.
    auto items = std::make_unique<SelItem[]>(count + 1);
    for (size_t i = 0; i < count; ++i)
        items[i] = SelItem{rows[i].StoredCode, rows[i].Name, rows[i].LongName, -1};
    // The list's own end row is not copied, because its stored code 0 would look like a real id;
    // the selection table needs its own end mark.
    items[count] = SelItem{SEL_TABLE_END, nullptr, nullptr, -1};
    return items;
}
