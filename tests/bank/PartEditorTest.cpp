// The part dialog's logic on the shipped municipality lexicon: the K5 class keeps the
// coefficient in its range, a territory gives the part its place, code, population and
// names, a territory the lexicon lacks changes nothing.
#include "PartEditor.h"

#include "Cp1250.h"
#include "Lexikon.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Class 0 keeps the coefficient within 1.2 to 1.25 and class 1 within 1.1 to 1.15, so for class 0
// a stored 1.0 comes up to 1.2 and 1.3 down to 1.25. A value just over the top, 1.2501, is left as
// it is. Classes 2, 3 and 4 put in one fixed value and hide the edit; class 7 hides it but leaves
// the stored value alone.
TEST(BankPartEditorTest, K5ClassKeepsTheCoefficientInItsRange)
{
    struct Case {
        uint8_t Class;
        double Stored;
        bool EditShown;
        double Expected;
    } cases[] = {
        {0, 1.22, true, 1.22},  {0, 1.0, true, 1.2},   {0, 1.3, true, 1.25},  {0, 1.2501, true, 1.2501},
        {1, 1.0, true, 1.1},    {1, 1.2, true, 1.15},  {1, 1.12, true, 1.12}, {2, 1.3, false, 1.05},
        {3, 0.5, false, 1.0},   {4, 1.0, false, 0.85}, {7, 1.3, false, 1.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Class) + " " + std::to_string(c.Stored));
        const TBQK5Choice choice = ApplyBQK5Class(c.Class, c.Stored);
        EXPECT_EQ(choice.EditShown, c.EditShown);
        EXPECT_DOUBLE_EQ(choice.Coefficient, c.Expected);

        // The same row again through a part's data: ApplyBQPartK5 writes the coefficient back into
        // it and returns whether the edit is shown.
        TQXPart part;
        part.Data.SetByte("Index K5", c.Class);
        part.Data.SetDouble("Koeficient K5", c.Stored);
        EXPECT_EQ(ApplyBQPartK5(part.Data), c.EditShown);
        EXPECT_DOUBLE_EQ(part.Data.GetDouble("Koeficient K5"), c.Expected);
    }
}

TEST(BankPartEditorTest, PlaceTablesEndAndMayStartUnassigned)
{
    const std::vector<TLexikonItem> places = {{TQXString("A"), 5}, {TQXString("B"), 7}};
    const TSelItems plain = MakeBQPlaceSelItems(places);
    EXPECT_EQ(plain.Data()[0].id, 5);
    EXPECT_EQ(plain.Data()[2].id, SEL_TABLE_END);
    // The heading row takes index 0 with id -1 and pushes the first place to index 1. An empty
    // list still gets its end row, so a loop that stops at SEL_TABLE_END stops at once.
    const TSelItems headed = MakeBQPlaceSelItems(places, true);
    EXPECT_EQ(headed.Data()[0].id, -1);
    EXPECT_EQ(std::string(headed.Data()[0].text), "Nezařazeno"_cz);
    EXPECT_EQ(headed.Data()[1].id, 5);
    EXPECT_EQ(MakeBQPlaceSelItems({}).Data()[0].id, SEL_TABLE_END);
}

class BankPartTerritoryTest : public ::testing::Test {
protected:
    // Converts to UTF-8, so the expected names can be written without _cz.
    std::string Text(const char *item) { return QXToUtf8(Part.Data.GetString(item)); }

    Lexikon Lex;
    TQXPart Part;
};

TEST_F(BankPartTerritoryTest, TerritoryGivesThePartItsPlace)
{
    Part.Data.SetDouble("Koeficient K5", 1.0);
    EXPECT_TRUE(SelectBQPartTerritory(Lex, Part.Data, 727164, false).IsEmpty());  // Vinohrady, Praha
    // The call leaves the lexicon on the chosen territory, so its own codes can serve as expected
    // values.
    EXPECT_EQ(Part.Data.GetByte("Region"), Lex.KodKraje());
    EXPECT_EQ(Part.Data.GetByte("Region"), 11);
    EXPECT_EQ(Part.Data.GetDword("Obec"), Lex.KodObce());
    EXPECT_EQ(Part.Data.GetDword("KU"), 727164u);
    EXPECT_EQ(Part.Data.GetDword("Kód KU"_cz), 727164u);
    EXPECT_GT(Part.Data.GetDword("Počet obyvatel"_cz), 1000000u);
    // Prague is class 0: the coefficient comes up to the class's lower bound
    EXPECT_EQ(Part.Data.GetByte("Index K5"), 0);
    EXPECT_DOUBLE_EQ(Part.Data.GetDouble("Koeficient K5"), 1.2);
    EXPECT_EQ(Text("Obec TXT"), "Praha");
    EXPECT_EQ(Text("Kraj TXT"), QXToUtf8(Lex.NazevKraje()));
    EXPECT_FALSE(Text("Okres TXT").empty());
}

TEST_F(BankPartTerritoryTest, KeptPlaceTakesOnlyCodePopulationAndClass)
{
    // Marker values that must survive, since the last argument, true, keeps the part's place. The
    // name follows the territory all the same: Obec TXT becomes Kuřim while Obec stays 1.
    Part.Data.SetByte("Region", 64);
    Part.Data.SetByte("Okres", 3);
    Part.Data.SetDword("Obec", 1);
    Part.Data.SetDword("KU", 2);
    EXPECT_TRUE(SelectBQPartTerritory(Lex, Part.Data, 677655, true).IsEmpty());  // Kuřim
    EXPECT_EQ(Part.Data.GetByte("Region"), 64);
    EXPECT_EQ(Part.Data.GetByte("Okres"), 3);
    EXPECT_EQ(Part.Data.GetDword("Obec"), 1u);
    EXPECT_EQ(Part.Data.GetDword("KU"), 2u);
    EXPECT_EQ(Part.Data.GetDword("Kód KU"_cz), 677655u);
    EXPECT_EQ(Text("Obec TXT"), "Kuřim");
    EXPECT_NE(Part.Data.GetByte("Index K5"), 0);
}

TEST_F(BankPartTerritoryTest, UnknownTerritoryChangesNothing)
{
    // A marker that shows whether a refused territory still overwrote the name.
    Part.Data.SetString("Obec TXT", "x");
    const TQXString message = SelectBQPartTerritory(Lex, Part.Data, 999999, false);
    EXPECT_EQ(QXToUtf8(message), "Lexikon neobsahuje údaje o katastrálním území s kódem 999999.");
    EXPECT_EQ(Part.Data.GetDword("Kód KU"_cz), 727121u);  // the part's initial territory
    EXPECT_EQ(Text("Obec TXT"), "x");
    // -1 (unassigned) is no territory at all
    EXPECT_TRUE(SelectBQPartTerritory(Lex, Part.Data, -1, false).IsEmpty());
    // The empty message alone would look like success, as for a known territory; the marker shows
    // the name was not rewritten.
    EXPECT_EQ(Text("Obec TXT"), "x");
}

}  // namespace
