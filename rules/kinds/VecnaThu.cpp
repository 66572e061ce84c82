/*
 * Prices a building at cost. The measured volume or floor area times a unit price gives a base
 * price, constructions split and adjust it, and completion and wear reduce it to the value handed
 * back through the quick values. Two variants share one input class and one output class but
 * compute differently: the first fills the output object for the report, the second writes its
 * totals into the document. Both take the document's valuation kind and year of completion into
 * the input before they read it. The data classes have to be registered before the method is
 * built, and the procedures set from outside must be in place before a computation that is to use
 * them.
 */
#include "VecnaThu.h"

#include "AnnexValues.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXClock.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXHooks.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"
#include "ThuItem.h"
#include "ThuRts.h"
#include "Vyhlaska.h"

#include <cmath>
#include <deque>
#include <limits>
#include <string>

namespace {

// Marks a figure as not entered or not computed, so that it stays distinct from a real zero. A
// plain sum with it would turn the whole total into not-a-number, which is why sums here go
// through HasValue or NumberOr0.
const double NoValue = std::numeric_limits<double>::quiet_NaN();

TQXDataClass *Find(const char *name)
{
    return TQXDataClass::FindDataClass(name);
}

// One construction of a building, or one part of a divided construction. The flags S1 to S5 are
// meant as a choice of one. ComputeVecnaThu tests them in the order S1, S2, S3, S4 and the first
// one set decides the price, so code that sets S3 or S4 must also clear S2, which
// InitVecnaVybaveniItem sets.
TQXDataClass &DCVybaveniItem()
{
    static DataItem items[] = {
        Described(Stored("Konstrukce", QX_BYTE), "Identifikátor konstrukce"_cz),
        Described(Stored("Název konstrukce"_cz, QX_STRING), "Název konstrukce"_cz),
        Described(Stored("Cena konstrukce", QX_DOUBLE), "Cena konstrukce pro konstrukce navíc"_cz),
        Described(Stored("Přepočíst podíl"_cz, QX_BOOL), "Přepočítávat objemový podíl z ceny"_cz),
        Described(Stored("Index", QX_BYTE), "Pořadové číslo části v případě dělených konstrukcí"_cz),
        Described(Temp("Image idx", QX_INT8), "Index ikonky zobrazující způsob hodnocení konstr. u bytů"_cz),
        Described(Stored("ZP", QX_DOUBLE), "Základní objemový podíl"_cz),
        Described(Stored("Popis", QX_STRING), "Popis provedení konstrukce"_cz),
        Described(Stored("Select", QX_WORD), "Identifikátor vybrané hodnoty z nabídky"_cz),
        Described(Stored("Podil", QX_BYTE), "Procentuelní podíl části v případě dělené konstrukce"_cz),
        Described(Stored("Cena", QX_DOUBLE), "Cena konstrukce"),
        Described(Stored("Computed_cena", QX_DOUBLE), "Vypocitana cena konstrukce"),
        Described(Stored("S1", QX_BOOL), "Podstandart"),
        Described(Stored("S2", QX_BOOL), "Standard"),
        Described(Stored("S3", QX_BOOL), "Nadstandart"),
        Described(Stored("S4", QX_BOOL), "Chybí"_cz),
        Described(Stored("S5", QX_BOOL), "Absolutní nadastandard"_cz),
        Described(Stored("Rozestavenost", QX_DOUBLE), "Hodnota rozestavěnosti konstrukce"_cz),
        Described(Stored("Bouraci_prace", QX_DOUBLE), "Bourací práce"_cz),
        Described(Stored("Dokončenost"_cz, QX_DOUBLE), "Hodnota dokončenosti konstrukce"_cz),
        Described(Stored("D norm", QX_DOUBLE), "Upr. obj. podíl konstrukce vč. rozest. norm. na 100%"_cz),
        Described(Temp("Druh", QX_STRING), "Text druhu vybavení (standard, podstandard ..)"_cz),
        Described(Temp("S", QX_STRING), "Zkratka druhu vybavení (PSNCAX)"_cz),
        Described(Temp("K", QX_DOUBLE), "Koeficient pro přepočet v tabulce podle druhu vybavení"_cz),
        Described(Temp("UP", QX_DOUBLE), "Upravený podíl v setinné míře (parciální část K4)"_cz),
        {},
    };
    static TQXDataClass cls("DC_VECNA_VYBAVENI_ITEM", 0, items, 0, &InitVecnaVybaveniItem);
    return cls;
}

// A row of "Ostatni stavby". ComputeVecnaBawag sums RC and VH over these rows and adds them to the
// document's totals beside the building; ComputeVecnaThu does not read the list.
TQXDataClass &DCOstatni()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING),
        Stored("PC", QX_STRING),
        Stored("Popis", QX_STRING),
        Stored("Mnozstvi", QX_DOUBLE),
        Stored("Jednotka", QX_STRING),
        Stored("JC", QX_DOUBLE),
        Stored("RC", QX_DOUBLE),
        Stored("RCB", QX_DOUBLE),
        Stored("Rozestavenost", QX_DOUBLE),
        Stored("Opotrebeni", QX_DOUBLE),
        Stored("VH", QX_DOUBLE),
        Stored("VHB", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_VECNA_OSTATNI", 0, items, 0, &InitVecnaOstatni);
    return cls;
}

// One row of the floor list. Neighbouring rows with the same "Idx" are parts of one floor, which
// is how CountFloors reads them, so the order of the rows matters. The lookup of DC_JEDNOTKA runs
// once, at the first call, and needs that class registered by then.
TQXDataClass &DCPodlaziVecna()
{
    static DataItem items[] = {
        Stored("Typ", QX_BYTE),
        Stored("Idx", QX_BYTE),
        Stored("Nazev", QX_STRING),
        Stored("Plocha", QX_EXPRESSION),
        Stored("Uzitna_plocha", QX_EXPRESSION),
        Stored("Vyska", QX_DOUBLE),
        Temp("Soucin", QX_DOUBLE),
        Stored("JCena", QX_DOUBLE),
        Stored("Cena", QX_DOUBLE),
        Stored("Pristavba", QX_BYTE),
        Temp("Is first item", QX_BOOL),
        Temp("Pristavba str", QX_STRING),
        Stored("PPlocha", QX_DOUBLE),
        Stored("UPlocha", QX_DOUBLE),
        Stored("Jednotky", QX_LIST, Find("DC_JEDNOTKA")),
        {},
    };
    static TQXDataClass cls("DC_PODLAZI_VECNA", 0, items, 0, &InitPodlaziVecna);
    return cls;
}

// The input of both variants. The item table is built at the first call and the classes found by
// name are fixed in it from then on, so DC_OP, DC_JEDNOTKA and DC_ADDITIONAL have to be registered
// earlier; RegisterVecnaClasses keeps that order. ComputeVecnaThu and ComputeVecnaBawag also write
// here: computed prices, shares, areas and completion go back into the same object the frames
// edit.
TQXDataClass &DCVecnaThu()
{
    static DataItem items[] = {
        Stored("Zpusob", QX_BYTE),
        Stored("DBidx", QX_BYTE),
        Stored("Typ_oceneni", QX_DWORD),
        Stored("Typ_vypoctuBD", QX_DWORD),
        Stored("Podlazi", QX_LIST, &DCPodlaziVecna()),
        Stored("OP", QX_LIST, Find("DC_OP")),
        Stored("Jednotky", QX_LIST, Find("DC_JEDNOTKA")),
        Stored("Is nedostavba", QX_BOOL),
        Stored("Is pristavba", QX_BOOL),
        Stored("Opotrebeni", QX_DATAOBJECT, GetOpotrebeniAnalytClass()),
        Stored("Is ostatni", QX_BOOL),
        Stored("Ostatni stavby", QX_LIST, &DCOstatni()),
        Stored("Ostatni pausal", QX_DOUBLE),
        Stored("Ostatni popis", QX_RICHTEXT),
        Stored("Zduvodneni", QX_RICHTEXT),
        Stored("Plocha", QX_DOUBLE),
        Stored("Rozestavenost", QX_DOUBLE),
        Stored("SPodil 1", QX_DWORD),
        Stored("SPodil 2", QX_DWORD),
        Stored("CpCj", QX_STRING),
        Stored("Podlazi txt", QX_STRING),
        Stored("Typ txt", QX_STRING),
        Stored("SelTyp txt", QX_BYTE),
        Stored("AdditionalBQ", QX_DATAOBJECT, Find("DC_ADDITIONAL")),
        Stored("Počet stání"_cz, QX_WORD),
        Stored("Cena garáže"_cz, QX_DOUBLE),
        Stored("IsGStani", QX_BOOL),
        Stored("IsGUzamcena", QX_BOOL),
        Stored("IsGSamostatna", QX_BOOL),
        Stored("IsGVenkStani", QX_BOOL),
        Stored("Predzahradka nazev", QX_STRING),
        Stored("Predzahradka vymera", QX_DOUBLE),
        Stored("Predzahradka jcena", QX_DOUBLE),
        Stored("Predzahradka cena", QX_DOUBLE),
        Stored("Podlahova plocha", QX_DOUBLE),
        Stored("Zapocitatelna plocha", QX_DOUBLE),
        Stored("Cena plochy jednotky", QX_DOUBLE),
        Stored("JC jednotka", QX_DOUBLE),
        Stored("Vecna hodnota", QX_DOUBLE),
        Stored("Reprodukcni cena", QX_DOUBLE),
        Stored("IsVybaveni", QX_BOOL),
        Stored("Is FullFuture", QX_BOOL),
        Stored("Typ", QX_DWORD),
        Stored("rtsJKSOidx", QX_DWORD),
        Stored("KMCHidx", QX_BYTE),
        Stored("ursJKSOidx", QX_DWORD),
        Stored("Urs_objekty", QX_LIST, &DC_THU_ITEM),
        Stored("Prum_jcena", QX_DOUBLE),
        Stored("Max_jcena", QX_DOUBLE),
        Stored("Min_jcena", QX_DOUBLE),
        Stored("Jedn_cena", QX_DOUBLE),
        Stored("Jedn_cenaM2", QX_DOUBLE),
        Stored("Jednotka", QX_STRING),
        Stored("Vybaveni", QX_LIST, &DCVybaveniItem()),
        Stored("Typ stavby", QX_BYTE),
        Temp("IsFuture", QX_BOOL),
        Temp("Přehled jednotek"_cz, QX_DATAOBJECTREF),
        // the year of completion last taken into the wear: a wear year still holding it was
        // not typed and follows the next one
        Temp("Rok dokonceni prevzaty", QX_STRING),
        {},
    };
    static TQXDataClass cls("DC VECNA THU", 0, items, 0, &InitVecnaThu);
    return cls;
}

// The figures the report prints, filled by ComputeVecnaThu. The other variant declares this class
// too but ignores its output object, so there the items keep what InitVecnaThuV gave them.
TQXDataClass &DCVecnaThuV()
{
    static DataItem items[] = {
        Temp("BQ_PP", QX_DOUBLE),
        Temp("BQ_ZP", QX_DOUBLE),
        Temp("BQ_OP", QX_DOUBLE),
        Temp("BQ_RCS", QX_DOUBLE),
        Temp("BQ_RCB", QX_DOUBLE),
        Temp("BQ_JCS", QX_DOUBLE),
        Temp("BQ_JCena", QX_DOUBLE),
        Temp("BQ_Rozestavenost", QX_DOUBLE),
        Temp("BQ_Stari", QX_WORD),
        Temp("BQ_Dalsi zivotnost", QX_WORD),
        Temp("BQ_Opotrebeni", QX_DOUBLE),
        Temp("BQ_VHS", QX_DOUBLE),
        Temp("BQ_VHB", QX_DOUBLE),
        Temp("BQ_RCO", QX_DOUBLE),
        Temp("BQ_VHO", QX_DOUBLE),
        Temp("BQ_RCOB", QX_DOUBLE),
        Temp("BQ_VHOB", QX_DOUBLE),
        Temp("Typ domku", QX_STRING),
        Temp("Druh stavby", QX_STRING),
        Temp("PP obytna", QX_DOUBLE),
        Temp("PP nebytova", QX_DOUBLE),
        Temp("Pozemek", QX_DOUBLE),
        Temp("Garaz", QX_DWORD),
        Temp("PPB", QX_DOUBLE),
        Temp("PPL", QX_DOUBLE),
        Temp("PPT", QX_DOUBLE),
        Temp("PPS", QX_DOUBLE),
        Temp("PPG", QX_DOUBLE),
        Temp("PPZ", QX_DOUBLE),
        Temp("PPC", QX_DOUBLE),
        Temp("Is vycet mistnosti", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC VECNA THU V", 0, items, 0, &InitVecnaThuV);
    return cls;
}

// Which price catalogues are available. Both stay false until SetThuCataloguesFound is called, and
// InitVecnaThu picks the default way of pricing from them.
struct TCataloguesFound {
    bool Rts = false, Urs = false;
};

TCataloguesFound &CataloguesFound()
{
    static TCataloguesFound found;
    return found;
}

// ---- the table of THU building kinds ----

// A family house with a basement-less single storey: the row the frames show first.
const uint16_t HouseShares[26] = {82, 212, 79, 73, 34, 9,  58, 28, 5,  23, 10, 32, 52,
                                  22, 10,  52, 43, 6,  32, 19, 5,  31, 5,  41, 3,  34};

// Collects the rows of the table in the order the selection lists show them. The rows hold bare
// char pointers, so the text behind each has to live as long as the table does.
struct TTableBuilder {
    std::vector<TThuObjectType> Rows;
    std::deque<std::string> &Names;  // keeps the joined names in place for the process

    // Marker rows carry group 255, which no real row uses. FindType relies on it to pass over
    // them, because their Code is a marker and not a building code.
    void Group(const char *name) { Rows.push_back({THU_GROUP_BEGIN, 255, 0, 0, name, 0, {}}); }
    void End() { Rows.push_back({THU_GROUP_END, 255, 0, 0, nullptr, 0, {}}); }
    void Row(uint32_t code, uint8_t group, uint8_t index, uint8_t elements, const char *prefix, const char *name,
             const uint16_t *shares = nullptr)
    {
        // A deque does not move its elements when it grows at the end, so the pointer taken from
        // c_str() stays valid. In a vector a reallocation could move short strings and leave the
        // earlier rows pointing at freed memory.
        Names.emplace_back(std::string(prefix) + name);
        TThuObjectType row{code, group, index, elements, Names.back().c_str(), 0, {}};
        // Shares are in thousandths and add up to 1000 for a building. An array passed in must
        // hold at least as many entries as there are elements. Without one, 26 elements get 1000 /
        // 26 = 38 each and the remainder 12 goes to the first twelve: 12 * 39 + 14 * 38 = 1000.
        if (shares) {
            std::copy(shares, shares + elements, row.Shares);
        } else {
            // Even shares of the elements; the first ones take the remainder of 1000.
            for (uint8_t e = 0; e < elements; ++e)
                row.Shares[e] = static_cast<uint16_t>(1000 / elements + (e < 1000 % elements ? 1 : 0));
        }
        Rows.push_back(row);
    }
};

std::vector<TThuObjectType> BuildTable()
{
    // Static because the finished table points into these strings; a local deque would be
    // destroyed on return and take the names with it.
    static std::deque<std::string> names;
    TTableBuilder b{{}, names};
    static const char *const buildings[] = {"Budova pro zdravotnictví"_cz,
                                            "Budova pro bohoslužby a náboženské aktivity"_cz,
                                            "Budova pro školu, univerzitu, výzkum"_cz,
                                            "Budova pro společenské a kulturní účely"_cz,
                                            "Budova pro sport",
                                            "Budova pro služby a administrativu"_cz,
                                            "Budova pro společné ubytování"_cz,
                                            "Budova pro obchod a společné stravování"_cz,
                                            "Budovy bytové ostatní (sociální péče)"_cz,
                                            "Domy vícebytové typové"_cz,
                                            "Garáže v domech vícebytových typových"_cz,
                                            "Domy vícebytové netypové"_cz,
                                            "Garáže v domech vícebytových netypových"_cz,
                                            "Budova pro průmysl"_cz,
                                            "Budova výrobní pro energetiku"_cz,
                                            "Budova pro vodní hospodářství"_cz,
                                            "Budova pro zemědělství"_cz,
                                            "Budova pro telekomunikace a nádražní terminály"_cz,
                                            "Budova pro garáže (opravy, údržba)"_cz,
                                            "Budova skladování a manipulaci"_cz,
                                            "Budova pro skladování a úpravu zemed. produktů"_cz};
    // The index within the group differs from the code from the eleventh row on: code 10 has index
    // 19, code 11 has index 10, code 12 has index 20 and code 13 has index 11. The array runs
    // parallel to the names above, so a new building needs an entry in both and a higher loop
    // limit.
    static const uint8_t buildingIndex[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 10, 20, 11, 12, 13, 14, 15, 16, 17, 18};
    b.Group("Budova");
    for (uint32_t i = 0; i < 21; ++i)
        b.Row(i, 0, buildingIndex[i], 26, "", buildings[i]);
    b.End();
    static const char *const halls[] = {"Hala pro společenské a kulturní účely"_cz,
                                        "Hala pro sport",
                                        "Hala pro obchod a společné stravování"_cz,
                                        "Hala ostatní jinde neuvedená"_cz,
                                        "Hala pro průmysl bez jeřábových drah"_cz,
                                        "Hala pro průmysl s jeřábovými drahami"_cz,
                                        "Hala výrobní pro energetiku"_cz,
                                        "Hala pro telekomunikace, nádraží, terminály"_cz,
                                        "Hala pro garáže (opravy a údržba)"_cz,
                                        "Hala pro skladování a manipulaci"_cz,
                                        "Hala pro zemědělství (skladování a úprava)"_cz,
                                        "Hala pro zemědělství (živočišná produkce)"_cz,
                                        "Hala pro vodní hospodářství"_cz};
    // The codes continue where the buildings stop: 21 to 33, with index 0 to 12 inside group 1.
    // The halls have 25 elements, so their even shares come out at exactly 40 each.
    b.Group("Hala");
    for (uint8_t i = 0; i < 13; ++i)
        b.Row(21u + i, 1, i, 25, "", halls[i]);
    b.End();
    static const char *const houses[] = {"nepodsklepený s 1 NP"_cz, "nepodsklepený s 2 NP"_cz, "podsklepený s 1 NP"_cz,
                                         "podsklepený s 2 NP"_cz};
    b.Group("Rodinný dům"_cz);
    for (uint8_t i = 0; i < 4; ++i)
        b.Row(34u + i, 2, i, 26, "Rodinný dům - "_cz, houses[i], HouseShares);
    b.End();
    // These rows use the house shares and 26 elements but sit in group 3 together with the
    // cottages, which have 22. GetThuObjectTypeKind tells the two apart by that element count, so
    // changing it here would change the kind it reports.
    b.Group("Rekreační chalupa a domek"_cz);
    for (uint8_t i = 0; i < 4; ++i)
        b.Row(74u + i, 3, i, 26, "Rekreační chalupa a domek - "_cz, houses[i], HouseShares);
    b.End();
    static const char *const cottages[] = {"zděná, nepodsklepená s podkrovím"_cz,
                                           "zděná, podsklepená s podkrovím"_cz,
                                           "zděná, nepodsklepená bez podkroví"_cz,
                                           "zděná, podsklepená bez podkroví"_cz,
                                           "dřevěná srubová, nepodsklepená s podkrovím"_cz,
                                           "dřevěná srubová, podsklepená s podkrovím"_cz,
                                           "dřevěná srubová, nepodsklepená bez podkroví"_cz,
                                           "dřevěná srubová, podsklepená bez podkroví"_cz,
                                           "dřevěná oboustranně obíjená, nepodsklepená s podkrovím"_cz,
                                           "dřevěná oboustranně obíjená, podsklepená s podkrovím"_cz,
                                           "dřevěná oboustranně obíjená, nepodsklepená bez podkroví"_cz,
                                           "dřevěná oboustranně obíjená, podsklepená bez podkroví"_cz,
                                           "montovaná, nepodsklepená s podkrovím"_cz,
                                           "montovaná, podsklepená s podkrovím"_cz,
                                           "montovaná, nepodsklepená bez podkroví"_cz,
                                           "montovaná, podsklepená bez podkroví"_cz,
                                           "dřevěná jednostranně obíjená, nepodsklepená"_cz,
                                           "dřevěná jednostranně obíjená, podsklepená"_cz};
    b.Group("Chata");
    for (uint8_t i = 0; i < 18; ++i)
        b.Row(38u + i, 3, i == 0 ? 1 : i, 22, "Chata - ", cottages[i]);
    b.End();
    static const char *const minor[] = {"zděná, nepodsklepená s podkrovím"_cz,
                                        "zděná, nepodsklepená bez podkrovím"_cz,
                                        "dřevěná oboustranně obíjená, nepodsklepená s podkrovím"_cz,
                                        "dřevěná oboustranně obíjená, nepodsklepená bez podkroví"_cz,
                                        "dřevěná jednostranně obíjená, nepodsklepená s podkrovím"_cz,
                                        "dřevěná jednostranně obíjená, nepodsklepená bez podkroví"_cz,
                                        "přístřešky, nepodsklepené"_cz,
                                        "zděná, podsklepená s podkrovím"_cz,
                                        "zděná, podsklepená bez podkrovím"_cz,
                                        "dřevěná oboustranně obíjená, podsklepená s podkrovím"_cz,
                                        "dřevěná oboustranně obíjená, podsklepená bez podkroví"_cz,
                                        "dřevěná jednostranně obíjená, podsklepená s podkrovím"_cz,
                                        "dřevěná jednostranně obíjená, podsklepená bez podkroví"_cz,
                                        "přístřešky, podsklepené"_cz};
    static const uint32_t minorCodes[] = {55, 57, 59, 61, 63, 65, 67, 56, 58, 60, 62, 64, 66, 68};
    b.Group("Vedlejší stavba"_cz);
    for (uint8_t i = 0; i < 14; ++i)
        b.Row(minorCodes[i], 9, i, 12, "Vedlejší stavba - "_cz, minor[i]);
    b.End();
    static const char *const garages[] = {"zděná, nepodsklepená s podkrovím"_cz,
                                          "zděná, podsklepená s podkrovím"_cz,
                                          "zděná, nepodsklepená bez podkroví"_cz,
                                          "zděná, podsklepená bez podkroví"_cz,
                                          "kovová, nepodsklepená"_cz,
                                          "kovová, podsklepená"_cz};
    b.Group("Garáž"_cz);
    for (uint8_t i = 0; i < 6; ++i)
        b.Row(68u + i, 4, i, 12, "Garáž - "_cz, garages[i]);
    b.End();
    // Closes the table. GetThuObjectTypeSelItems copies this row along with the others when the
    // whole table is asked for, so that list needs no separate end.
    b.Rows.push_back({THU_TABLE_END, 255, 0, 0, nullptr, 0, {}});
    // The move is written out because Rows is a member of a local object, and a plain return of a
    // member would copy the vector.
    return std::move(b.Rows);
}

// Searches in table order and gives the first real row with the code, or null when there is none.
// The callers turn null into a default of their own.
const TThuObjectType *FindType(uint32_t code)
{
    for (const TThuObjectType &row : ThuObjectTypes())
        if (row.Group != 255 && row.Code == code)
            return &row;
    return nullptr;
}

// ---- computation helpers ----

// The year the document values in: that of "Datum započtení", else this year.
int DocumentValuationYear(TQXReview &review)
{
    int day = 0, month = 0, year = 0;
    const TQXString &date = review.Data.GetString("Datum započtení"_cz);
    // Both an empty date and a text that does not parse fall back to the current year, so the wear
    // can be worked out for a document still being filled in.
    return !date.IsEmpty() && TryStrToDate(date.ToCharPtr(), day, month, year) ? year : QXNowLocal().Year;
}

// The units of an apartment building that carry the building's wear (as "Přepočítat" spread
// it) take its new wear when the year of completion changed it; their values follow it when the
// units are valued (ValueUnitCosts). A wear typed for a unit is its own.
void UnitsFollowBuildingWear(TQXMethod &method, double before, double after)
{
    TQXReview *review = method.Review;
    const uint32_t t = review ? review->Data.GetWord("Typ nemovitosti") : 0;
    // Nothing to spread when the wear did not change, when one of the two figures is missing, or
    // when the document is not one of the four property types that keep a unit overview.
    if (before == after || !HasValue(before) || !HasValue(after) || !(t == 6 || t == 106 || t == 7 || t == 107))
        return;
    // A method tied to an object gets its state from IsFutureStateMethod; one without an object
    // carries it in its own "IsFuture" flag. The state selects which of the two overviews is
    // changed.
    const bool future = method.Object ? IsFutureStateMethod(&method) : method.Data.GetBool("IsFuture");
    TQXDataObject *overview = review->Data.GetDataObject(future ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
    for (const char *list : {"Byty", "Nebyty", "Garaze"}) {
        TQXList *units = overview ? overview->GetList(list) : nullptr;
        // The unit's wear is rounded just as the caller rounded "before", otherwise the equality
        // test would miss on tiny differences. When the building goes from 20.00 to 22.50, a unit
        // at 20.00 becomes 22.50 while one at 15.00 keeps its figure.
        for (uint16_t i = 0; i < RowCount(units); ++i)
            if (TQXDataObject *unit = RowAt(units, i); unit && RoundToHundredths(unit->GetDouble("Opotrebeni")) == before)
                unit->SetDouble("Opotrebeni", after);
    }
}

// A bank document's valuation of a building: the valuation kind of its page and, outside a
// commercial property, the wear year from the year of completion the document gives, unless
// the appraiser typed another one. Done at every computation, so no figure waits for the cost
// page to be shown.
void TakeDocumentInputs(TQXMethod *method)
{
    TQXReview *review = method->Review;
    TQXDataObject &in = method->Data;
    // TestData is asked first because the item may be absent or of another type in the object at
    // hand. The flag selects interface item 16 for the full future state and 15 otherwise.
    const bool fullFuture = in.TestData("Is FullFuture") == QX_BOOL && in.GetBool("Is FullFuture");
    const TQXReviewInterfaceItem *entry = review ? review->FindInterfaceItem(fullFuture ? 16 : 15) : nullptr;
    // Without an entry for the page nothing in the input is touched, so a method outside such a
    // document keeps the kind and wear it has.
    if (entry == nullptr || in.TestData("Typ_oceneni") != QX_DWORD)
        return;
    const auto kind = static_cast<uint32_t>(entry->Param1);
    in.SetDword("Typ_oceneni", kind);
    const TQXString finished = review->Data.GetString("Datum dokonceni");
    TQXDataObject *wear = in.TestData("Opotrebeni") == QX_DATAOBJECT ? in.GetDataObject("Opotrebeni") : nullptr;
    if (finished.IsEmpty() || wear == nullptr || GetPropertyTypeGroup(kind) == PTG_COMMERCIAL)
        return;
    const bool remembers = in.TestData("Rok dokonceni prevzaty") == QX_STRING;
    const TQXString year = wear->GetString("Rok");
    // an age typed without a year is the appraiser's as much as a typed year
    const uint16_t age = wear->GetWord("Stari");
    // Both 0 and 0xFFFF stand for an age that was not entered. An age next to an empty year
    // therefore blocks the takeover only when it is a real number.
    const bool typedAge = year.IsEmpty() && age != 0 && age != 0xFFFF;
    // A year counts as typed when it differs from the document's year and also from the year taken
    // over last time. If 2010 was taken over and the document now says 2012, the stored 2010
    // matches the remembered one and is replaced; a year of 1995 matches neither and stays.
    const bool typed = typedAge || (!year.IsEmpty() && year != finished &&
                                    !(remembers && year == in.GetString("Rok dokonceni prevzaty")));
    if (typed)
        return;
    // Remembered even when the wear already holds this year. Stored after the early exit below,
    // the memory would stay empty in that case, and the next change of the document's year would
    // make the old one look typed.
    if (remembers)
        in.SetString("Rok dokonceni prevzaty", finished);
    if (year == finished)
        return;
    wear->SetString("Rok", finished);
    // as a typed year of construction: the age and the lifetimes follow it
    const uint8_t wearMethod = SelectOpotrebeniMethod(0xFF, wear->GetByte("Opotrebeni typ"), 0, wear);
    // Has to be read before UpdateOpotrebeniLifetime, which recalculates the wear. The old figure
    // is what UnitsFollowBuildingWear uses to recognise the units that carry the building's wear.
    const double before = RoundToHundredths(wear->GetDouble("Opotrebeni"));
    double percent = 0;
    UpdateOpotrebeniLifetime(wear, wearMethod, 6, percent, DocumentValuationYear(*review));
    UnitsFollowBuildingWear(*method, before, RoundToHundredths(wear->GetDouble("Opotrebeni")));
}

bool IsFlatPropertyType(uint32_t t)
{
    return GetPropertyTypeGroup(t) == PTG_UNITS;
}

}  // namespace

// Built at the first call and kept for the life of the process, so callers may hold on to the rows
// and their names.
const std::vector<TThuObjectType> &ThuObjectTypes()
{
    static const std::vector<TThuObjectType> table = BuildTable();
    return table;
}

TSelItems GetThuObjectTypeSelItems(uint8_t group)
{
    TSelItems items;
    for (const TThuObjectType &row : ThuObjectTypes()) {
        // 255 means the whole table, including its group markers and end row. Asking for one group
        // leaves the markers out, because their own group is 255, and that list then gets its end
        // added below.
        if (group == 255 || row.Group == group)
            items.Add(static_cast<int32_t>(row.Code), row.Name);
    }
    if (group != 255)
        items.AddEnd();
    return items;
}

// Position of the type within its group. An unknown code gives 0, which is also the index of a
// group's first row, so the result does not tell whether the code exists.
uint8_t GetThuObjectTypeIndex(uint32_t code)
{
    const TThuObjectType *row = FindType(code);
    return row ? row->Index : 0;
}

uint8_t GetThuObjectTypeKind(uint32_t code)
{
    const TThuObjectType *row = FindType(code);
    if (row == nullptr)
        return 0;
    // A recreational house counts as a family house.
    return row->Group == 3 && row->Elements == 26 ? 2 : row->Group;
}

// Affects only inputs created afterwards: InitVecnaThu reads the flags once for the default, and
// existing inputs keep their "Zpusob".
void SetThuCataloguesFound(bool rts, bool urs)
{
    CataloguesFound() = {rts, urs};
}

namespace {
// Optional step called by ComputeVecnaThu after the document's inputs were taken over and before
// anything is read for pricing, so it may still change the input. Null skips it.
TThuInputsProc gInputsProc = nullptr;

// Kept inside a function so that it is constructed at first use. A caller that sets the procedure
// during static initialisation then never meets an unconstructed object.
TQXSeam<TThuUnitValuesProc> &UnitValuesProc()
{
    static TQXSeam<TThuUnitValuesProc> proc;
    return proc;
}
}  // namespace

void SetThuInputsProc(TThuInputsProc proc)
{
    gInputsProc = proc;
}

void SetThuUnitValuesProc(TThuUnitValuesProc proc)
{
    UnitValuesProc().Set(proc);
}

// A new construction starts as standard, undivided and finished. The 100 in "Podil" matters, since
// a standard row is priced as its computed price times this percentage, and the 100 in
// "Rozestavenost" keeps the row from marking the building as unfinished.
void InitVecnaVybaveniItem(TQXDataObject *data)
{
    data->SetInt8("Image idx", -1);
    data->SetBool("S1", false);
    data->SetBool("S2", true);
    data->SetBool("S3", false);
    data->SetBool("S4", false);
    data->SetBool("S5", false);
    data->SetByte("Index", 0);
    data->SetByte("Podil", 100);
    data->SetDouble("Rozestavenost", 100.0);
    data->SetDouble("Dokončenost"_cz, 100.0);
    data->SetDouble("Bouraci_prace", 0.0);
}

void InitVecnaOstatni(TQXDataObject *data)
{
    data->SetDouble("Rozestavenost", 100.0);
}

// Tells whether a row has anything entered. "Rozestavenost" is left out of the test on purpose,
// because InitVecnaOstatni sets it to 100 and with it no fresh row would count as blank. A missing
// figure and a zero are treated alike.
bool IsBlankOtherStructure(TQXDataObject &row)
{
    for (const char *text : {"Nazev", "PC", "Popis", "Jednotka"})
        if (!row.GetString(text).IsEmpty())
            return false;
    for (const char *figure : {"Mnozstvi", "JC", "RC", "RCB", "VH", "VHB"})
        if (const double v = row.GetDouble(figure); HasValue(v) && v != 0)
            return false;
    return true;
}

TFloorCounts CountFloors(TQXList *floors)
{
    TFloorCounts counts;
    // A byte can never equal -1, so the first row always opens a floor.
    int previous = -1;
    for (uint16_t i = 0; i < RowCount(floors); ++i)
        if (TQXDataObject *floor = RowAt(floors, i)) {
            const int idx = floor->GetByte("Idx");
            // Rows with the same "Idx" next to each other are counted once, and the first of them
            // gives the type. Indexes 0, 0, 1 with type 0 make two floors above ground. Types 0
            // and 1 count as above, 2 as below, and other types are not counted.
            if (idx != previous) {
                const uint8_t type = floor->GetByte("Typ");
                counts.Above += type == 0 || type == 1;
                counts.Below += type == 2;
            }
            previous = idx;
        }
    return counts;
}

void InitPodlaziVecna(TQXDataObject *data)
{
    data->SetByte("Typ", 0);
}

void InitVecnaThu(TQXDataObject *data)
{
    // Created ahead of the defaults because the computations address their items by path, such as
    // "Opotrebeni.Stari" or "AdditionalBQ.NP".
    data->CreateDataObject("Opotrebeni");
    data->CreateDataObject("AdditionalBQ");
    const TCataloguesFound &found = CataloguesFound();
    // RTS is preferred when both catalogues are present, URS is next, and 2 is the choice when
    // neither was found.
    data->SetByte("Zpusob", found.Rts ? 0 : found.Urs ? 1 : 2);
    data->SetByte("DBidx", 0);
    // A catalogue that cannot be read leaves the position unset; the frame shows the error.
    TRTS *rts = nullptr;
    try {
        rts = TRTS::GetInstance();
    } catch (const EQXException &) {
        rts = nullptr;
    }
    if (rts) {
        // The KMCH default is asked for the very item chosen here, so the two belong together and
        // are set only when the catalogue could be opened.
        const int32_t first = rts->GetFirstItemIndex(0);
        data->SetDword("rtsJKSOidx", static_cast<uint32_t>(first));
        data->SetByte("KMCHidx", rts->GetDefaultKmch(0, first));
    }
    data->SetDword("ursJKSOidx", 0);
    data->SetDword("Typ", 10);
    data->SetByte("Typ stavby", 255);
    data->SetDword("Typ_vypoctuBD", 0);
    data->SetByte("SelTyp txt", 0);
    data->SetDword("SPodil 1", 1);
    data->SetDword("SPodil 2", 1);
    data->SetString("Jednotka", TQXString("m3"));
    // A placeholder for a building whose constructions were not chosen yet. As one standard row
    // with a 100 % share it takes the whole base price: with R = 3,000,000 its price is 3,000,000
    // * 100 * 0.01, so the building has a price before any breakdown exists. The number 255 marks
    // it as no real construction.
    auto *row = TQXDataClassObject::CreateDCO(&DCVybaveniItem());
    row->SetByte("Konstrukce", 255);
    row->SetByte("Index", 0);
    row->SetDouble("ZP", 100.0);
    row->SetString("Název konstrukce"_cz, TQXString("Konstrukce nenastaveny"));
    data->GetList("Vybaveni")->Insert(row);
}

// Starts the figures as missing, so that one a branch of the computation does not fill, such as
// the built-up area of a flat, is not mistaken for a zero. The garage code has no such number and
// uses the highest DWORD instead.
void InitVecnaThuV(TQXDataObject *data)
{
    for (const char *item :
         {"BQ_PP", "BQ_ZP", "BQ_OP", "BQ_RCS", "BQ_RCB", "BQ_JCena", "BQ_JCS", "BQ_Rozestavenost", "BQ_Opotrebeni",
          "BQ_VHS", "BQ_VHB", "BQ_RCO", "BQ_VHO", "PP obytna", "PP nebytova", "Pozemek"})
        data->SetDouble(item, NoValue);
    data->SetDword("Garaz", 0xFFFFFFFFu);
}

void RegisterVecnaClasses()
{
    // These three calls come first because building the classes in the loop below looks up others
    // by name, and the result of that lookup is stored for good.
    RegisterStructureClasses();
    RegisterOpotrebeniClasses();
    RegisterThuDataClasses();
    for (TQXDataClass *cls : {&DCVybaveniItem(), &DCOstatni(), &DCPodlaziVecna(), &DCVecnaThu(), &DCVecnaThuV()})
        TQXDataClass::RegisterDataClass(cls);
}

// Builds the method and its variants once and returns the same object on later calls. Registration
// of the data classes happens on the way, before their addresses are passed to the variants.
TQXMMethod *GetVecnaMethod()
{
    static TQXMMethod *method = nullptr;
    // Not owned by the registry: kept here for the process.
    static TQXMVariant *variants[2] = {};
    if (method)
        return method;
    RegisterVecnaClasses();
    const char *name = "Věcná hodnota dle THU"_cz;
    const char *approach = "Ocenění stavby věcnou hodnotou dle THU"_cz;
    variants[0] = new TQXMVariant("Vecna THU", 210, 207, name, approach, "Vecna", 0, &DCVecnaThu(), &DCVecnaThuV(),
                                  &CheckVecnaThu, nullptr, &ComputeVecnaThu, false, nullptr);
    // Same input and output classes as the first variant; only the check and compute functions
    // differ.
    variants[1] = new TQXMVariant("Vecna BAWAG", 210, 207, name, approach, "Vecna", 0, &DCVecnaThu(), &DCVecnaThuV(),
                                  &CheckVecnaBawag, nullptr, &ComputeVecnaBawag, false, nullptr);
    method = new TQXMMethod("Věcná hodnota"_cz, 1, "Věcná hodnota"_cz);
    method->Variants = {variants[0], variants[1]};
    return method;
}

// Has the installed procedure value the units of the overview. It does nothing without that
// procedure, without the page's interface item or for a property type that has no overview. In
// ComputeVecnaThu it has to run after TakeDocumentInputs, which may change the wear of units, and
// before their RC and VHB are summed.
void ValueUnitCosts(TQXReview &review, bool future)
{
    const uint32_t t = review.Data.GetWord("Typ nemovitosti");
    const TQXReviewInterfaceItem *entry = review.FindInterfaceItem(future ? 16 : 15);
    if (!*UnitValuesProc() || entry == nullptr || !(t == 6 || t == 106 || t == 7 || t == 107))
        return;
    // read from the document, not through a method's link: the valuation pass then knows the
    // method depends on it and values it again after an edit of the overview
    if (TQXDataObject *overview = review.Data.GetDataObject(future ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz))
        UnitValuesProc()(*overview, entry->Param2 == 1 || entry->Param2 == 2);
}

void AttachUnitOverview(TQXMethod *method)
{
    TQXDataObject &in = method->Data;
    const char *item = "Přehled jednotek"_cz;
    // Leaves an overview that is already attached alone, and skips inputs that do not have the
    // item at all.
    if (in.TestData(item) != QX_DATAOBJECTREF || in.GetDataObject(item) != nullptr || method->Review == nullptr)
        return;
    const bool future = method->Object ? IsFutureStateMethod(method) : in.GetBool("IsFuture");
    // The assignment stores a pointer to the document's own overview, not a copy, so edits of the
    // overview are visible through the method and the document has to outlive the link.
    in.GetDataObject(item) =
        method->Review->Data.GetDataObject(future ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
}

int CheckVecnaThu(TQXMethod *, TQXConsistList &)
{
    return 0;
}

double ComputeVecnaThu(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    // the overview is a reference the file does not keep: a reopened document has it from here,
    // not from a page shown
    AttachUnitOverview(method);
    TakeDocumentInputs(method);
    if (gInputsProc)
        gInputsProc(method);
    if (method->Review)
        ValueUnitCosts(*method->Review,
                       method->Object ? IsFutureStateMethod(method) : method->Data.GetBool("IsFuture"));
    TQXDataObject &in = method->Data;
    const uint32_t t = DocumentNumber(method, "Typ nemovitosti");
    const uint32_t ts = DocumentNumber(method, "Typ stavby");
    // A unit price not entered prices nothing rather than making every figure not a number.
    const double unitPrice = NumberOr0(in.GetDouble("Jedn_cena"));
    // R is the base price spread over the constructions, q the measure the unit price refers to, A
    // the area and OP the volume for the quick values. Each branch below fills those that apply to
    // its kind of property; the rest stay 0.
    double RCsum = 0, VHBsum = 0, R = 0, q = 0, A = 0, OP = 0;

    // 1. The measure of the building.
    const bool overview = (t == 6 || t == 106 || t == 7 || t == 107) && in.GetDword("Typ_vypoctuBD") != 0;
    if (overview) {
        // With the overview in use the prices come from the units and not from the unit price. q
        // stays 0 here, which later keeps the unit price as entered, and the two sums are not
        // replaced by the building's own total.
        if (TQXDataObject *units = in.GetDataObject("Přehled jednotek"_cz))
            for (const char *list : {"Byty", "Nebyty", "Garaze"}) {
                RCsum += SumRowValues(units->GetList(list), "RC");
                VHBsum += SumRowValues(units->GetList(list), "VHB");
            }
        R = VHBsum;
    } else if (IsFlatPropertyType(t)) {
        double PP = 0, PPC = 0, PPB = 0, PPS = 0, PPL = 0, PPG = 0, PPZ = 0;
        TQXList *rooms = in.GetList("Jednotky");
        for (uint16_t i = 0; i < RowCount(rooms); ++i) {
            TQXDataObject *room = RowAt(rooms, i);
            if (room == nullptr)
                continue;
            const double a = room->GetExpression("Plocha").Evaluate();
            // Only a room with a usable area is added. Its "Typ_vymery" then puts the area into at
            // most one of the partial sums; a type outside the listed ranges, for example 10 or
            // 22, counts in the totals alone.
            if (HasValue(a)) {
                PP += a;
                PPC += a;
                const uint8_t k = room->GetByte("Typ_vymery");
                if (k <= 5 || (k >= 12 && k <= 17))
                    PPB += a;
                else if (k == 6 || k == 7 || k == 18 || k == 19)
                    PPS += a;
                else if (k == 8 || k == 9 || k == 20 || k == 21)
                    PPL += a;
                else if (k == 24 || k == 25)
                    PPG += a;
            }
            // Summed apart from the area above, so a room whose expression has no value can still
            // contribute its converted area.
            const double z = room->GetDouble("Prepoctena_plocha");
            if (HasValue(z))
                PPZ += z;
        }
        if (out) {
            out->SetDouble("BQ_PP", PP);
            out->SetDouble("PPB", PPB);
            out->SetDouble("PPL", PPL);
            out->SetDouble("PPS", PPS);
            out->SetDouble("PPG", PPG);
            out->SetDouble("PPC", PPC);
            out->SetDouble("PPZ", PPZ);
            out->SetDouble("PPT", 0);
            out->SetDword("Garaz", in.GetDword("AdditionalBQ.Garaz"));
        }
        in.SetDouble("AdditionalBQ.Prepoctena plocha", PPC);
        // A flat is priced by area: 60 m2 at a unit price of 50,000 gives R = 3,000,000.
        q = PPC;
        A += PP;
        R = unitPrice * PPC;
    } else {
        bool rooms = false;
        TQXList *floors = in.GetList("Podlazi");
        for (uint16_t i = 0; i < RowCount(floors); ++i)
            if (TQXDataObject *floor = RowAt(floors, i))
                rooms = rooms || RowCount(floor->GetList("Jednotky")) > 0;
        const TFloorCounts counted = CountFloors(floors);
        const double U = SumRowExpressions(floors, "Uzitna_plocha");
        const double zp = NumberOr0(in.GetDouble("AdditionalBQ.Zastavena plocha"));
        in.SetDouble("Plocha", U);
        // The counts are derived from the floor rows at each computation and overwrite what the
        // input held, so these two items cannot be edited independently of the floor list.
        in.SetWord("AdditionalBQ.PP", counted.Below);
        in.SetWord("AdditionalBQ.NP", counted.Above);
        A += zp;
        OP = SumRowExpressions(in.GetList("OP"), "OP");
        in.SetDouble("AdditionalBQ.Obestaveny prostor", OP);
        // A building outside the unit types is priced by its enclosed volume: 650 m3 at 4,600
        // gives R = 2,990,000. The floor areas are recorded but do not enter the price.
        q = OP;
        R = unitPrice * OP;
        if (out) {
            out->SetDouble("BQ_ZP", zp);
            out->SetBool("Is vycet mistnosti", rooms);
            out->SetDouble("BQ_OP", OP);
            out->SetString("Typ domku", in.GetString("AdditionalBQ.Typ domku"));
            out->SetDouble("PP obytna", in.GetDouble("AdditionalBQ.PP obytna"));
            out->SetDouble("PP nebytova", in.GetDouble("AdditionalBQ.PP nebytova"));
            out->SetDword("Garaz", in.GetDword("AdditionalBQ.Garaz"));
        }
    }

    // What the report names the building by: a flat's own type, else its THU type, never a
    // flat's default type text left in a house's input.
    if (out) {
        const TThuObjectType *kind = FindType(in.GetDword("Typ"));
        out->SetString("Druh stavby", IsFlatPropertyType(t) || kind == nullptr ? in.GetString("Typ txt")
                                                                                 : TQXString(kind->Name));
    }

    // 2. Texts of the bank's codes.
    for (const char *code : {"ZpusobProvedeni", "RelevantnostRozpoctu", "StavebniRad"}) {
        // Each text is stored beside its code under the same name with " txt" added, for example
        // "AdditionalBQ.StavebniRad txt".
        const std::string path = std::string("AdditionalBQ.") + code;
        if (const char *text = GetAnnexText(VYHLASKA_LAST, code, static_cast<int32_t>(in.GetDword(path.c_str()))))
            in.SetString((path + " txt").c_str(), TQXString(text));
    }

    // 3, 4. The constructions: their prices, shares and the completion.
    TQXList *items = in.GetList("Vybaveni");
    double total = 0;
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *c = RowAt(items, i);
        if (c == nullptr)
            continue;
        // The price by volume share: with ZP 21.2 and R = 3,000,000 it is 636,000. It is stored
        // separately so that it remains visible when the construction uses a price of its own.
        const double c0 = RoundToHundredths(c->GetDouble("ZP") * R * 0.01);
        c->SetDouble("Computed_cena", c0);
        // Used as it is when none of S1 to S4 is set. S1 and S3 keep the price already in "Cena",
        // S2 takes its part of the computed one, so "Podil" 60 makes 381,600 out of 636,000, and
        // S4 costs nothing.
        double price = c0;
        if (c->GetBool("S1"))
            price = c->GetDouble("Cena");
        else if (c->GetBool("S2"))
            price = c0 * c->GetByte("Podil") * 0.01;
        else if (c->GetBool("S3"))
            price = c->GetDouble("Cena");
        else if (c->GetBool("S4"))
            price = 0;
        c->SetDouble("Cena", price);
        total += NumberOr0(price);
    }
    // A second pass, because a share of the total needs the finished total. The flag also matters
    // for rounding: three equal constructions have shares of 33.33 and add up to 99.99, so a
    // building with nothing unfinished is set to exactly 100 below instead of using the sum.
    bool unfinished = false;
    double roz = 0;
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *c = RowAt(items, i);
        if (c == nullptr)
            continue;
        const double price = NumberOr0(c->GetDouble("Cena"));
        // Share of this construction in the adjusted price, in percent. With a total of 0 it is 0,
        // which avoids the division.
        const double up = total > 0 ? RoundToHundredths(price / total * 100) : 0;
        c->SetDouble("UP", up);
        const double r = c->GetDouble("Rozestavenost");
        if (std::fabs(r - 100) > 0.001)
            unfinished = true;
        // The completion of the building is the average of its constructions weighted by price
        // share. A construction half done with a share of 12.72 adds 50 * 12.72 * 0.01 = 6.36.
        roz += RoundToDecimals(NumberOr0(r) * up * 0.01, 4);
    }
    // 5.
    if (!unfinished || ts == 0 || in.GetBool("Is FullFuture") || total == 0)
        roz = 100;
    in.SetDouble("Rozestavenost", roz);
    if (method->Review)
        method->Review->Data.SetDouble("Rozestavenost", roz);

    // 6 to 8. Unit price, reproduction prices.
    double jc = unitPrice;
    // The total is rebuilt from the rounded unit price so that price times measure agrees in the
    // report. A total of 2,999,000 over 650 gives 4,614 and then 2,999,100. A measure of 1 or
    // less, including the 0 of the overview branch, skips this and keeps the entered unit price.
    if (q > 1) {
        jc = RoundHalfUp(total / q);
        total = RoundHalfUp(jc * q);
    }
    if (!overview)
        RCsum = total;

    // 9. Wear, by the method of the variant chosen, whether or not its frame was ever shown.
    if (const int chosen = OpotrebeniVariantMethod(BANK_WEAR_OFFER_MODE, BANK_WEAR_DECREE_BYTE,
                                                   in.GetByte("Opotrebeni.Opotrebeni typ"));
        chosen >= 0)
        in.SetByte("Opotrebeni.Opotrebeni met", static_cast<uint8_t>(chosen));
    // The method chosen has to be stored before this call, which is given that same item. A wear
    // that cannot be computed counts as 0, and the result is written back so that the input and
    // the report show one figure.
    double w = ComputeOpotrebeni(&in, nullptr, in.GetByte("Opotrebeni.Opotrebeni met"));
    if (!HasValue(w))
        w = 0;
    in.SetDouble("Opotrebeni.Opotrebeni", w);
    // A wear of 20 on 2,999,100 leaves 2,399,280. With the overview the sum of the units' own
    // values stays, since each of them may have a different wear.
    if (!overview)
        VHBsum = RoundToCents((100 - w) * total * 0.01);
    // 10, 11.
    const double vhs = RoundToCents(VHBsum * roz * 0.01);
    // The building's price is its cost value as the report prints it and the recapitulation
    // counts it, in haléře: a price rounded to crowns would give the building two figures.
    const double V = vhs;
    if (out) {
        out->SetDouble("BQ_Rozestavenost", roz);
        // For "Typ stavby" 2 this figure is reduced by the completion as well and equals BQ_RCS;
        // otherwise it stays the price of the finished building. BQ_VHB follows the same rule.
        out->SetDouble("BQ_RCB", ts == 2 ? RoundHalfUp(RCsum * roz * 0.01) : RCsum);
        out->SetDouble("BQ_RCS", RoundHalfUp(RCsum * roz * 0.01));
        out->SetDouble("BQ_JCena", jc);
        out->SetDouble("BQ_JCS", jc * roz * 0.01);
        out->SetDouble("BQ_Opotrebeni", w);
        out->SetWord("BQ_Stari", in.GetWord("Opotrebeni.Stari"));
        out->SetWord("BQ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));
        out->SetDouble("BQ_VHS", vhs);
        out->SetDouble("BQ_VHB", ts == 2 ? vhs : VHBsum);
    }

    // 12. Quick values.
    values.Requested = QV_OP | QV_OL | QV_CC | QV_JC | QV_ZP;
    if (ts == 1) {
        values.Requested |= QV_ROZESTAVENOST;
        values.Rozestavenost = roz;
    }
    values.CC = V;
    values.CenaBezOpotrebeni = V;
    values.JM = OP;
    values.ZP = A;
    values.JC = jc;
    values.Opotrebeni = w;
    return V;
}

int CheckVecnaBawag(TQXMethod *, TQXConsistList &)
{
    return 0;
}

namespace {

// The quick values of the second variant, as the first one gives them: the report's
// recapitulation sums CC, so it must be the cost value of the building the variant's own
// section prints (the document's "Vecna stav" of the state it valued), and the price before
// wear the reproduction price printed beside it.
void BawagQuickValues(TQuickValues &values, double building, double reproduction, double OP, double A, double jc,
                      double w, uint32_t ts, double roz)
{
    values.Requested = QV_OP | QV_OL | QV_CC | QV_JC | QV_ZP;
    if (ts == 1) {
        values.Requested |= QV_ROZESTAVENOST;
        values.Rozestavenost = roz;
    }
    // Both figures may have been read back from the document, where an item can be without a
    // value; the recapitulation then gets 0 instead of a figure that spoils its sum.
    values.CC = NumberOr0(building);
    values.CenaBezOpotrebeni = NumberOr0(reproduction);
    values.JM = OP;
    values.ZP = A;
    values.JC = jc;
    values.Opotrebeni = w;
}

}  // namespace

// The second variant prices only the constructions that deviate from standard and writes the
// results into the document, split by its "SS" and "BS" items. The return value is the base price,
// volume times unit price, while the cost value of the building goes out in the quick values.
double ComputeVecnaBawag(TQXMethod *method, TQuickValues &values, TQXDataObject *)
{
    TakeDocumentInputs(method);
    TQXDataObject &in = method->Data;
    // 1, 2.
    in.SetDouble("Plocha", SumRowExpressions(in.GetList("Podlazi"), "Uzitna_plocha"));
    const double OP = SumRowExpressions(in.GetList("OP"), "OP");
    const double R = NumberOr0(in.GetDouble("Jedn_cena")) * OP;

    // 3. Only constructions below standard (by volume) and above it (by their price) count.
    double RC = 0, roz = 0;
    TQXList *items = in.GetList("Vybaveni");
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *c = RowAt(items, i);
        if (c == nullptr)
            continue;
        // Standard and missing constructions stay at 0 and have their "Cena" overwritten with it.
        // With ZP 8.2 and R = 3,000,000 a construction under S1 costs 246,000; one under S3 keeps
        // the price entered.
        double price = 0;
        if (c->GetBool("S1"))
            price = RoundToHundredths(NumberOr0(c->GetDouble("ZP")) * R * 0.01);
        else if (c->GetBool("S3"))
            price = NumberOr0(c->GetDouble("Cena"));
        c->SetDouble("Cena", price);
        RC += price;
        // Weighted by the volume share over every construction, also those priced at 0. A row with
        // ZP 21.2 that is half done adds 10.6, so the shares have to add up to 100 for a finished
        // building to reach 100.
        roz += RoundToDecimals(NumberOr0(c->GetDouble("Rozestavenost")) * NumberOr0(c->GetDouble("ZP")) * 0.01, 4);
    }
    in.SetDouble("Rozestavenost", roz);

    // 4, 5.
    const double w = NumberOr0(in.GetDouble("Opotrebeni.Opotrebeni"));
    const double VH = (100 - w) * RC * 0.01;
    TQXList *other = in.GetList("Ostatni stavby");
    const double G = SumRowValues(other, "RC"), H = SumRowValues(other, "VH");

    const double A = NumberOr0(in.GetDouble("AdditionalBQ.Zastavena plocha"));
    const double jc = NumberOr0(in.GetDouble("Jedn_cena"));
    const uint32_t ts = DocumentNumber(method, "Typ stavby");

    // 6. The totals of the document.
    if (method->Review == nullptr) {
        // Without a document there is nowhere to put the totals, so the quick values get the
        // figures of the finished building directly.
        BawagQuickValues(values, VH, RC, OP, A, jc, w, ts, roz);
        return R;
    }
    TQXDataObject &doc = method->Review->Data;
    // Adds the land value only when the document has one. A missing one would otherwise make the
    // whole total not-a-number.
    auto plusLand = [&doc](double x, const char *land) {
        const double v = doc.GetDouble(land);
        return HasValue(v) ? x + v : x;
    };
    const double p = roz * 0.01;
    // A full future valuation fills the "BS" items alone and returns before the switch, so it
    // leaves the figures of the current state as they are.
    if (in.GetBool("Is FullFuture")) {
        doc.SetDouble("Vecna stav BS", VH);
        doc.SetDouble("Reprodukcni stavby BS", RC);
        doc.SetDouble("Vecna prisl BS", H);
        doc.SetDouble("Reprodukcni ostatni BS", G);
        doc.SetDouble("Reprodukcni BS", RC + G);
        doc.SetDouble("Vecna celkem BS", plusLand(VH + H, "Vecna poz BS"));
        BawagQuickValues(values, VH, RC, OP, A, jc, w, ts, roz);
        return R;
    }
    switch (ts) {
    case 0:
        // With type 0 the building enters the current state at full value, without the completion
        // factor. The "BS" items are cleared afterwards so that figures from an earlier
        // computation under another type do not stay in the document.
        doc.SetDouble("Vecna stav SS", VH);
        doc.SetDouble("Reprodukcni stavby SS", RC);
        doc.SetDouble("Vecna prisl SS", H);
        doc.SetDouble("Reprodukcni ostatni SS", G);
        doc.SetDouble("Reprodukcni SS", RC + G);
        doc.SetDouble("Vecna celkem SS", plusLand(VH + H, "Vecna poz SS"));
        for (const char *item : {"Reprodukcni stavby BS", "Reprodukcni ostatni BS", "Reprodukcni BS", "Vecna stav BS",
                                 "Vecna prisl BS", "Vecna celkem BS"})
            doc.SetDouble(item, NoValue);
        break;
    case 1:
        // The current state is the building reduced by its completion and rounded to tens:
        // 1,234,567 at 60 % is 740,740.2 and becomes 740,740. The "BS" items take the full figure,
        // and the other structures enter both states unreduced.
        doc.SetDouble("Vecna stav SS", RoundToTens(VH * p));
        doc.SetDouble("Reprodukcni stavby SS", RoundToTens(RC * p));
        doc.SetDouble("Vecna stav BS", VH);
        doc.SetDouble("Reprodukcni stavby BS", RC);
        doc.SetDouble("Vecna prisl SS", H);
        doc.SetDouble("Vecna prisl BS", H);
        doc.SetDouble("Reprodukcni ostatni SS", G);
        doc.SetDouble("Reprodukcni ostatni BS", G);
        doc.SetDouble("Reprodukcni SS", RoundToTens(RC * p) + G);
        doc.SetDouble("Reprodukcni BS", RC + G);
        doc.SetDouble("Vecna celkem SS", plusLand(RoundToTens(VH * p) + H, "Vecna poz SS"));
        // The future total adds the current state's land value.
        doc.SetDouble("Vecna celkem BS", plusLand(VH + H, "Vecna poz SS"));
        break;
    case 2:
        doc.SetDouble("Vecna stav SS", RoundToTens(VH * p));
        doc.SetDouble("Reprodukcni stavby SS", RoundToTens(RC * p));
        doc.SetDouble("Vecna prisl SS", H);
        doc.SetDouble("Reprodukcni ostatni SS", G);
        doc.SetDouble("Reprodukcni SS", RC * p + G);
        doc.SetDouble("Vecna celkem SS", plusLand(VH * p + H, "Vecna poz SS"));
        break;
    default: break;
    }
    // Read back from the document after the switch, so the quick values carry the reduced and
    // rounded figures the section prints and not the local VH and RC.
    BawagQuickValues(values, doc.GetDouble("Vecna stav SS"), doc.GetDouble("Reprodukcni stavby SS"), OP, A, jc, w, ts,
                     roz);
    return R;
}
