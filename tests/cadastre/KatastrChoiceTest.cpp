// The person formatters and the lists the validation window offers.
#include "KatastrChoice.h"

#include "Cp1250.h"
#include "Katastr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how cadastre records become display texts: a subject's name, its one-line address, and
// the tables of persons or parcels the user picks from. Each case fills records in memory, hands
// them to a formatter or choice builder and compares the resulting texts through one string
// conversion. Rows carry the position of their record in the input, which ties a picked row back
// to its source. Texts with Czech letters take the _cz suffix on input and expectation alike, so
// both sides compare in the same form.
std::string Str(const TQXString &s)
{
    return s.ToCharPtr();
}

// Only the type and nazev vary. Two records of one type therefore give the same row texts, and
// only their positions tell them apart.
ISKNSubjektDef Record(const char *type, const char *name = "")
{
    ISKNSubjektDef r;
    r.opsubTyp = type;
    r.nazev = name;
    r.jmeno = "Jan";
    r.prijmeni = "Novák"_cz;
    r.ulice = "Dlouhá"_cz;
    r.cisloDomovni = "5";
    r.psc = "11000";
    r.obec = "Praha";
    return r;
}

TEST(KatastrChoiceTest, PersonNames)
{
    struct Case {
        const char *Before, *First, *Last, *After, *Company;
        int Kind;
        const char *Expected;
    };
    // Kind 1 takes nazev alone and ignores the personal parts, even a filled title. For the other
    // kinds a leading title is joined by a space and a trailing one by a comma, and an empty title
    // leaves no separator behind.
    const Case cases[] = {
        {"Ing.", "Jan", "Novák"_cz, "CSc.", "", 0, "Ing. Jan Novák, CSc."_cz},
        {"", "Jan", "Novák"_cz, "", "", 0, "Jan Novák"_cz},
        {"", "Jan", "Novák"_cz, "Ph.D.", "", 2, "Jan Novák, Ph.D."_cz},
        {"Ing.", "Jan", "Novák"_cz, "", "Firma a.s.", 1, "Firma a.s."},
    };
    for (const Case &c : cases) {
        ISKNSubjektDef r;
        r.titulPred = c.Before;
        r.jmeno = c.First;
        r.prijmeni = c.Last;
        r.titulZa = c.After;
        r.nazev = c.Company;
        EXPECT_EQ(Str(FormatSubjektName(r, c.Kind)), c.Expected);
    }
}

TEST(KatastrChoiceTest, PersonAddresses)
{
    struct Case {
        const char *Street, *House, *Orientation;
        const char *Expected;
    };
    // Without a street the municipality takes its place before the house number. The slash appears
    // only when both numbers are present: 12 and 3a give 12/3a, while 3a alone follows the street
    // after a space.
    const Case cases[] = {
        {"", "12", "", "Obec 12, 11000 Obec"},
        {"Ulice", "12", "3a", "Ulice 12/3a, 11000 Obec"},
        {"Ulice", "", "", "Ulice, 11000 Obec"},
        {"Ulice", "", "3a", "Ulice 3a, 11000 Obec"},
    };
    for (const Case &c : cases) {
        ISKNSubjektDef r;
        r.ulice = c.Street;
        r.cisloDomovni = c.House;
        r.cisloOrientacni = c.Orientation;
        r.psc = "11000";
        r.obec = "Obec";
        EXPECT_EQ(Str(FormatSubjektAddress(r)), c.Expected);
    }
}

TEST(KatastrChoiceTest, OnlyRecordsOfTheKindAreOfferedWithTheirPositions)
{
    // The types are interleaved so that a row's index differs from its record's position: kind 0
    // must report 1 and 3, not 0 and 1.
    const std::vector<ISKNSubjektDef> records = {Record("SJM", "SJM Novákovi"_cz), Record("OFO"), Record("OPO", "Firma"),
                                                 Record("OFO"), Record("BSM", "BSM Novákovi"_cz)};
    struct Case {
        int Kind;
        std::vector<std::string> Columns;
        std::vector<int> Records;
        std::vector<std::string> FirstRow;
        const char *Heading;
    };
    // The identifier column of kinds 0 and 1 shows the argument passed to the builder, as the
    // records hold none. Kind 2 has a single name column and matches both SJM and BSM.
    const Case cases[] = {
        {0, {"RČ"_cz, "Jméno a příjmení"_cz, "Adresa"}, {1, 3}, {"700101/1234", "Jan Novák"_cz, "Dlouhá 5, 11000 Praha"_cz},
         "Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí."_cz},
        {1, {"IČO"_cz, "Společnost"_cz, "Adresa"}, {2}, {"700101/1234", "Firma", "Dlouhá 5, 11000 Praha"_cz},
         "Došlo k nejednoznačné identifikaci právnické osoby v katastru nemovitostí."_cz},
        {2, {"Název"_cz}, {0, 4}, {"SJM Novákovi"_cz},
         "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí."_cz},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Kind);
        const TKatastrChoice choice = MakePersonChoice(records, "700101/1234", c.Kind);
        std::vector<std::string> columns;
        for (const TQXString &t : choice.Columns)
            columns.push_back(Str(t));
        EXPECT_EQ(columns, c.Columns);
        std::vector<int> positions;
        for (const auto &row : choice.Rows)
            positions.push_back(row.Record);
        EXPECT_EQ(positions, c.Records);
        std::vector<std::string> first;
        // at() throws on an empty table, where plain indexing would be undefined.
        for (const TQXString &t : choice.Rows.at(0).Texts)
            first.push_back(Str(t));
        EXPECT_EQ(first, c.FirstRow);
        EXPECT_EQ(Str(choice.Heading), c.Heading);
        EXPECT_EQ(Str(choice.Instruction), "Vyberte ze zobrazeného seznamu oprávněnou osobu a stiskněte OK. Pokud "
                                           "neodpovídá žádný záznam stiskněte Další"_cz);
    }
    // With no record of the kind the table stays empty instead of offering the others.
    EXPECT_TRUE(MakePersonChoice({Record("OFO")}, "", 1).Rows.empty());
}

TEST(KatastrChoiceTest, ParcelsShowTheLongNamesOfTheirCodes)
{
    ISKNParcelaDef known;
    known.kmenoveCisloPar = "120";
    known.poddeleniCislaPar = "3";
    known.dilParcely = "1";
    known.vymeraParcely = 12345;
    known.parType = "PKN";
    known.druhCislovaniPar = "2";
    known.drupozKod = "2";
    known.zpuvypaKod = "49";
    // Copied once all fields are set, so the two rows differ only in the codes replaced below.
    ISKNParcelaDef unknown = known;
    unknown.parType = "XYZ";
    unknown.drupozKod = "99";
    const TKatastrChoice choice = MakeParcelChoice({known, unknown});
    ASSERT_EQ(choice.Columns.size(), 8u);
    EXPECT_EQ(Str(choice.Columns[3]), "Výměra"_cz);
    ASSERT_EQ(choice.Rows.size(), 2u);
    // A code without a long name leaves its own cell empty; the row stays and its other codes are
    // still translated.
    const std::vector<std::string> expected[] = {
        {"120", "3", "1", "12345", "Parcela KN", "Pozemková parcela"_cz, "orná půda"_cz, "veřejná zeleň"_cz},
        {"120", "3", "1", "12345", "", "Pozemková parcela"_cz, "", "veřejná zeleň"_cz},
    };
    for (size_t i = 0; i < 2; ++i) {
        std::vector<std::string> texts;
        for (const TQXString &t : choice.Rows[i].Texts)
            texts.push_back(Str(t));
        EXPECT_EQ(texts, expected[i]);
        // Parcels are not filtered, so position and row index coincide.
        EXPECT_EQ(choice.Rows[i].Record, int(i));
    }
    EXPECT_EQ(Str(choice.Heading), "Došlo k nejednoznačné identifikaci parcely v katastru nemovitostí."_cz);
}

}  // namespace
