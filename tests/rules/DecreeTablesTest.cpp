#include "AnnexValues.h"
#include "DecreeTableErrors.h"
#include "DecreeTables.h"

#include "QXException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{

std::string DataFolder()
{
    return std::string(VALMERO_TEST_DATA_DIR) + "/decree";
}

size_t CountRows(const std::vector<TSkpRow> &rows, uint32_t skp)
{
    size_t n = 0;
    for (const TSkpRow &r : rows)
        n += skp == 0 ? r.IsEntry() : r.Skp == skp;
    return n;
}

// What the published annexes state about the tables: row counts where the table is shipped
// whole, captions in order, keys unique where they must be.
TEST(DecreeTablesTest, ShippedTablesHoldTogether)
{
    const auto tables = LoadDecreeTables(DataFolder());

    // Classification of edition 16 is complete: 100 rows with sentinels, 20 groups, 59 entries.
    const auto &t16 = tables->Skp.For(16);
    EXPECT_EQ(t16.size(), 100u);
    EXPECT_EQ(CountRows(t16, SKP_GROUP_BEGIN), 20u);
    EXPECT_EQ(CountRows(t16, SKP_GROUP_END), 20u);
    EXPECT_EQ(CountRows(t16, 0), 59u);
    uint16_t lo = 65535, hi = 0;
    for (const TSkpRow &r : t16)
        if (r.IsEntry()) {
            lo = std::min(lo, r.Ki);
            hi = std::max(hi, r.Ki);
        }
    EXPECT_EQ(lo, 2058);
    EXPECT_EQ(hi, 2425);
    // 13 to 15: the same groups and codes (13 and 14 without 2212 / 462164010).
    EXPECT_EQ(tables->Skp.For(13).size(), 99u);
    EXPECT_EQ(tables->Skp.For(14).size(), 99u);
    EXPECT_EQ(tables->Skp.For(15).size(), 100u);
    // Older editions: 28 groups (30 for 11-12) with their captions in order.
    const char *const first[] = {"46.21.11 Domy jednobytové a dvoubytové", "46.21.12 Domy vícebytové"};
    for (uint8_t e : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        const auto &t = tables->Skp.For(e);
        EXPECT_EQ(CountRows(t, SKP_GROUP_BEGIN), e >= 11 ? 30u : 28u) << int(e);
        std::vector<std::string> captions;
        for (const TSkpRow &r : t)
            if (r.Skp == SKP_GROUP_BEGIN)
                captions.push_back(QXToUtf8(r.Text));
        EXPECT_EQ(captions[0], first[0]);
        EXPECT_EQ(captions[1], first[1]);
        EXPECT_EQ(captions.back(), "46.25.61 Průmyslové komíny");
        if (e >= 11) {
            EXPECT_EQ(captions[9], "46.21.19.9 Stavby ostatní jinde neuvedené");
            EXPECT_EQ(captions[13], "46.21.32 Vedení dálková trubní ostatní");
        }
    }
    EXPECT_EQ(tables->Skp.For(2).size(), 0u);

    // The KP column maps are whole: one row per kind and subtype, any-rows alone.
    std::map<std::pair<int, int>, size_t> mapRows{{{3, 4}, 0}, {{16, 16}, 0}};
    for (const auto &g : tables->KpColumns.Groups()) {
        std::set<std::pair<int, int>> keys;
        for (const TKpColumnRow &r : g.Rows)
            EXPECT_TRUE(keys.insert({r.Kind, r.Subtype}).second);
        mapRows[{g.From, g.To}] = g.Rows.size();
    }
    EXPECT_EQ(tables->KpColumns.Groups().size(), 8u);
    EXPECT_EQ(mapRows[std::make_pair(3, 4)], 18u + 13 + 5 + 3 + 3); // kinds 0, 1, 2-6, 101-103, 104-106
    // KP: the four stated rows.
    EXPECT_EQ(tables->Kp.For(16).size(), 2u);
    EXPECT_EQ(tables->Kp.For(3)[0].Kp[0], 1914);

    // K5: five choices per group, place lists of the stated lengths, no code twice in a list.
    for (uint8_t e = 1; e <= 16; ++e)
        EXPECT_EQ(tables->K5Choices.For(e).size(), 5u) << int(e);
    EXPECT_EQ(tables->K5ListA.For(2).size(), 13u);
    EXPECT_EQ(tables->K5ListB.For(2).size(), 0u);
    EXPECT_EQ(tables->K5ListB.For(5).size(), 27u);
    EXPECT_EQ(tables->K5ListA.For(8).size(), 11u);
    EXPECT_EQ(tables->K5ListA.For(12).size(), 12u);
    EXPECT_EQ(tables->K5ListB.For(12).size(), 24u);

    // Building land: the municipality lists of the stated sizes.
    size_t l800 = 0, l500 = 0, towns = 0;
    for (const TLandMunicipalityRow &r : tables->LandMunicipalities.For(11)) {
        l800 += r.Price == 800;
        l500 += r.Price == 500;
        towns += r.Price < 500;
    }
    EXPECT_EQ(l800, 17u);
    EXPECT_EQ(l500, 14u);
    EXPECT_EQ(towns, 11u);
    EXPECT_EQ(tables->LandPriceCodes.For(7).size(), 16u);
    EXPECT_EQ(tables->LandPriceCodes.For(5).size(), 0u);
}

TEST(DecreeTablesTest, DamagedFilesAreRefusedWithFileAndLine)
{
    struct Case {
        const char *file;
        const char *text;
        const char *message;
    } cases[] = {
        // header of another table
        {"kp.csv", "od,do,key\n", "Tabulka vyhlášky \"kp.csv\", řádek 1: hlavička musí znít \"od,do,klic,k0"},
        // a field missing on line 3 (after a comment)
        {"k5_mista.csv", "od,do,seznam,kod_ku\n# komentář\n1,2,A\n",
         "Tabulka vyhlášky \"k5_mista.csv\", řádek 3: očekáváno 4 polí, nalezeno 3"},
        // edition 17 does not exist
        {"k5_mista.csv", "od,do,seznam,kod_ku\n1,17,A,601543\n",
         "řádek 2: pole \"do\": 17 leží mimo rozsah 1 až 16"},
        // a letter in a number
        {"kp_sloupce.csv", "od,do,druh,podtyp,sloupec\n3,4,0,x,4\n",
         "řádek 2: pole \"podtyp\": \"x\" není celé číslo"},
        // column 50 is neither a table column nor 100
        {"kp_sloupce.csv", "od,do,druh,podtyp,sloupec\n3,4,0,0,50\n",
         "řádek 2: sloupec musí být 0 až 13 nebo 100"},
        // an any-row beside a subtype row of one kind
        {"kp_sloupce.csv", "od,do,druh,podtyp,sloupec\n3,4,2,255,10\n3,4,2,0,10\n",
         "řádek 3: druh 2 s podtypem 0"},
        // editions 3-5 overlap the group 3-4
        {"kp_sloupce.csv", "od,do,druh,podtyp,sloupec\n3,4,0,0,4\n3,5,0,1,1\n",
         "řádek 3: rozsah vydání 3 až 5 se překrývá"},
        // a group that is never closed
        {"ki_trideni.csv", "od,do,radek,czcc,skp,ki,text\n3,3,S,0,,,Skupina\n",
         "řádek 2: skupina vydání končí s neuzavřenou"},
        // a group end without its start
        {"ki_trideni.csv", "od,do,radek,czcc,skp,ki,text\n3,3,E,0,,,\n",
         "řádek 2: konec skupiny bez jejího začátku"},
        // an entry without text
        {"ki_trideni.csv", "od,do,radek,czcc,skp,ki,text\n3,3,P,0,462111010,1339,\n",
         "řádek 2: položka musí mít kód SKP a text"},
        // a quote that is not closed
        {"ki_trideni.csv", "od,do,radek,czcc,skp,ki,text\n3,3,P,0,1,1,\"text\n",
         "řádek 2: neuzavřené uvozovky"},
        // invalid UTF-8
        {"k5_nabidka.csv", "od,do,id,text\n1,2,0,\xC3\n", "řádek 2: text není v kódování UTF-8"},
        // a character outside Windows-1250
        {"k5_nabidka.csv", "od,do,id,text\n1,2,0,日本\n", "obsahuje znak mimo kódovou stránku 1250"},
        // K5 ids must run 0..4
        {"k5_nabidka.csv", "od,do,id,text\n1,2,1,a\n", "řádek 2: třídy K5 musí jít po sobě od 0"},
        // both a price and a factor
        {"sp_kody_cen.csv", "od,do,kod,cena,nasobek\n8,8,11,400,4\n",
         "řádek 2: vyplňte buď cenu, nebo násobek"},
        // a municipality twice in one group
        {"sp_obce.csv", "od,do,krok,kod_obce,cena\n8,8,1,544256,800\n8,8,1,544256,500\n",
         "řádek 3: obec 544256"},
        // an entry of a land-method table twice
        {"ag_hodnoty.csv", "tabulka,index,hodnota\nHRRE,100,94590\nHRRE,100,1\n",
         "řádek 3: položka tabulky je uvedena dvakrát"},
        {"ag_hodnoty.csv", "tabulka,index,hodnota\nHRRE,1000000,1\n", "řádek 2: pole \"index\""},
        // nothing but comments
        {"kp.csv", "# prázdná\n", "Tabulka vyhlášky \"kp.csv\": chybí hlavička"},
        {"other.csv", "a\n", "\"other.csv\": neznámá tabulka"},
    };
    for (const Case &c : cases)
        rulestest::ExpectTableRefused(c.file, c.text, c.message);
}

TEST(DecreeTablesTest, LandMethodTablesTakeNegativeValuesAndKeepTablesApart)
{
    TDecreeTables tables;
    ParseDecreeTable("ag_hodnoty.csv", "tabulka,index,hodnota\nHRRE,72494,-16709\nLes 1,1,-117383\nLes 1,51,168301\n",
                     tables);
    ASSERT_EQ(tables.LandMethodValues.size(), 2u);
    EXPECT_DOUBLE_EQ(tables.LandMethodValues.at("HRRE").at(72494), -16709);
    EXPECT_EQ(tables.LandMethodValues.at("Les 1").size(), 2u);
    EXPECT_EQ(tables.LandMethodValues.at("HRRE").count(1), 0u);
}

TEST(DecreeTablesTest, QuotedTextsKeepTheirCommasAndBlanks)
{
    TDecreeTables tables;
    ParseDecreeTable("k5_nabidka.csv",
                     "od,do,id,text\r\n1,2,0,\"a, \"\"b\"\" \"\r\n1,2,1,b\n1,2,2,c\n1,2,3,d\n1,2,4,e\n",
                     tables);
    ASSERT_EQ(tables.K5Choices.For(1).size(), 5u);
    EXPECT_EQ(QXToUtf8(tables.K5Choices.For(2)[0]), "a, \"b\" ");
    EXPECT_EQ(tables.K5Choices.For(3).size(), 0u);
}

TEST(DecreeTablesTest, AMissingFileNamesItsPath)
{
    try {
        LoadDecreeTables("/nonexistent-folder");
        ADD_FAILURE();
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()),
                  "Tabulka vyhlášky \"/nonexistent-folder/kp.csv\": soubor nelze otevřít");
    }
}

} // namespace

// The look-ups by table and list name find what a walk through the rows in file order finds:
// rows of two files, one entry in several edition ranges, rows added by hand after the read
// (one of them overlapping a read row, which comes first) and a second read after those.
TEST(DecreeTablesTest, AnnexLookupsFindTheFirstRowInForceInFileOrder)
{
    auto owned = std::make_unique<TDecreeTables>();
    TDecreeTables &t = *owned;
    ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n1,5,K,0,1\n6,16,K,0,2\n1,16,K,1,3\n1,16,L,0,4\n", t);
    ParseDecreeTable("volby.csv", "od,do,seznam,id,text\n1,8,Krov,0,a\n9,16,Krov,0,b\n1,16,Krov,1,c\n", t);
    t.Values.push_back({1, 16, "K", 0, 99});
    t.Values.push_back({4, 16, "N", 2, 9});
    t.Texts.push_back({1, 16, "Krov", 1, TQXString("z")});
    t.Texts.push_back({3, 16, "Strecha", 5, TQXString("e")});
    ParseDecreeTable("budovy_hodnoty.csv", "od,do,tabulka,index,hodnota\n1,16,M,0,5\n1,3,N,2,6\n", t);
    ParseDecreeTable("budovy_volby.csv", "od,do,seznam,id,text\n1,2,Strecha,5,d\n", t);
    const std::vector<TDecreeValueRow> values = t.Values;
    const std::vector<TDecreeTextRow> texts = t.Texts;
    SetDecreeTables(std::move(owned));
    for (uint8_t e = 1; e <= 16; ++e) {
        for (const char *table : {"K", "L", "M", "N", "X"})
            for (int32_t index : {0, 1, 2, 7}) {
                double expected = NAN;
                for (const TDecreeValueRow &row : values)
                    if (row.Table == table && row.Index == index && row.From <= e && e <= row.To) {
                        expected = row.Value;
                        break;
                    }
                const double found = GetAnnexValue(e, table, index);
                EXPECT_TRUE(std::isnan(expected) ? std::isnan(found) : found == expected)
                    << table << " " << index << " edition " << int(e);
            }
        for (const char *list : {"Krov", "Strecha", "Podkrovi"})
            for (int32_t id : {0, 1, 5}) {
                const char *expected = nullptr;
                for (const TDecreeTextRow &row : texts)
                    if (row.List == list && row.Id == id && row.From <= e && e <= row.To) {
                        expected = row.Text.ToCharPtr();
                        break;
                    }
                const char *found = GetAnnexText(e, list, id);
                EXPECT_EQ(found ? std::string(found) : "-", expected ? std::string(expected) : "-")
                    << list << " " << id << " edition " << int(e);
            }
    }
    EXPECT_EQ(GetAnnexValue(3, "K", 0), 1);  // the read row before the one added by hand
    EXPECT_EQ(GetAnnexValue(2, "N", 2), 6);
    EXPECT_EQ(std::string(GetAnnexText(2, "Strecha", 5)), "d");
    EXPECT_EQ(std::string(GetAnnexText(16, "Krov", 1)), "c");
    SetDecreeTables(nullptr);
}
