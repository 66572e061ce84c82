// The unit list's import from a semicolon-separated text: the fields of a good line, the
// messages of damaged lines by their 0-based line, the numbering of the imported units and
// the garages' owners.
#include "UnitCsvImport.h"

#include "BankData.h"
#include "Cp1250.h"
#include "HeapPeak.h"
#include "QXFormat.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "UnitOverviewEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kHeader = "Číslo;Podlaží;Objekt;Typ;Kategorie\r\nlegenda sloupců\r\n;;;\r\n"_cz;
// Fifteen fields, counted from 0: number, floor, object, kind, category, then flat area (5),
// balcony (6), cellar (7), front garden (8), a garage's unit number (9), monthly and yearly rent
// (10, 11), purchase price (12), usual price without VAT (13) and with VAT (14). Fields 8 to 11
// are empty here.
const std::string kExample = "12;1.NP;A;B;II.;55,5;4;3,5;;;;;900;750;900";

// The tail shared by the messages about an unreadable number or floor; the caller puts "Na řádce
// N" before it, so the text has to start with a space.
std::string Suffix(const char *what)
{
    return std::string(" se nepodařilo načíst položku ") + what + ". Položka neobsahuje platný číselný údaj.";
}

// Each test gets a new fixture and so an empty overview; nothing carries over between tests.
// Within one test the imports add up until Overview is replaced.
class UnitCsvImportTest : public ::testing::Test {
protected:
    UnitCsvImportTest()
    {
        // The classes are looked up by name on the next line, so they have to be registered first.
        // The constructor runs once per test, so the registration has to bear being repeated.
        RegisterBankDataClasses();
        Overview.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
    }

    // Imports the header plus the given lines into the current Overview, which is not emptied
    // first. The messages come back as UTF-8, ready to compare with the plain literals of this
    // source.
    std::vector<std::string> Import(const std::string &units)
    {
        std::vector<std::string> got;
        for (const TQXString &m : ImportBQUnitCsv(*Overview, kHeader + units))
            got.push_back(QXToUtf8(m));
        return got;
    }
    // Borrows the element from the overview; the pointer is of no use once Overview is reset. An
    // element of another class gives null through the dynamic_cast.
    TQXDataObject *Unit(const char *list, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(Overview->GetList(list)->GetItem(i));
    }
    uint16_t Count(const char *list) { return Overview->GetList(list)->GetSize(); }

    std::unique_ptr<TQXDataObject> Overview;
};

// Follows a good line field by field into the flat, including the two areas derived from the input
// and the prices that one field writes twice.
TEST_F(UnitCsvImportTest, ExampleLineGivesAFlat)
{
    EXPECT_TRUE(Import(kExample + "\r\n").empty());
    ASSERT_EQ(Count("Byty"), 1);
    TQXDataObject *flat = Unit("Byty", 0);
    EXPECT_EQ(QXToUtf8(flat->GetString("Cislo")), "12");
    EXPECT_EQ(flat->GetInt8("Podlazi"), 1);
    EXPECT_EQ(QXToUtf8(flat->GetString("Objekt")), "A");
    EXPECT_EQ(QXToUtf8(flat->GetString("Kategorie")), "II.");
    // The decimal comma of "55,5" is read as a decimal point would be.
    EXPECT_DOUBLE_EQ(flat->GetDouble("Plocha"), 55.5);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Plocha balkon"), 4);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Plocha sklep"), 3.5);
    // Flat, balcony and cellar in full: 55.5 + 4 + 3.5 = 63.
    EXPECT_DOUBLE_EQ(flat->GetDouble("Upravena plocha"), 63);
    // The balcony and the cellar count by half here: 55.5 + 2 + 1.75 = 59.25.
    EXPECT_DOUBLE_EQ(flat->GetDouble("Zapocitatelna plocha"), 59.25);
    EXPECT_DOUBLE_EQ(flat->GetDouble("KupniCena"), 900);
    // Field 13, the usual price without VAT, goes to both OCSDPH and OCBDPH; field 14, the price
    // with VAT, goes to both OCS and OCB.
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCSDPH"), 750);
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCBDPH"), 750);
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCS"), 900);
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCB"), 900);
    // A new overview has given out no number yet, so the first unit gets 1.
    EXPECT_EQ(flat->GetDword("Idx jednotka"), 1u);
    EXPECT_EQ(Count("Nebyty") + Count("Garaze"), 0);
}

TEST_F(UnitCsvImportTest, HeadersOnlyImportNothing)
{
    EXPECT_TRUE(Import("").empty());
    EXPECT_EQ(Count("Byty") + Count("Nebyty") + Count("Garaze"), 0);
    // the header lines are never read, whatever they hold
    EXPECT_TRUE(ImportBQUnitCsv(*Overview, kExample + "\n" + kExample + "\n" + kExample).empty());
    EXPECT_EQ(Count("Byty"), 0);
}

// Two kinds of damage behave differently. An unknown kind drops the whole line, because there is
// no list to put the unit into. A bad floor or number is reported, yet the unit is still added.
// Blank lines and lines of bare separators are skipped without a message.
TEST_F(UnitCsvImportTest, DamagedLinesAreToldByTheirLine)
{
    const std::string kind = " se nepodařilo načíst jednotku, protože položka typ jednotky neobsahuje platný údaj. "
                             "Povoleny jsou hodnoty B, N a G.";
    const std::string floor = Suffix("podlaží");
    // Quotes are not stripped, so "50" in quotes is no number and "B" in quotes no kind. One
    // decimal point is accepted, two are not, and spaces may group thousands. Fields after the
    // fifteenth are ignored. In the overflow case, 1 with 400 zeros exceeds the largest double,
    // about 1.8e308, and is reported rather than stored as infinity.
    struct Case {
        const char *Name;
        std::string Line;
        // Only the part after "Na řádce 3", in the order of the fields on the line, as the case
        // with every number bad shows.
        std::vector<std::string> Messages;  // for the file's line 3
        int Flats;                          // units added to "Byty"
        // The expected "Podlazi", compared only where a flat is added. A refused floor such as PP1
        // or 300 leaves 1 in the flat.
        int Floor;
    } cases[] = {
        {"wrong kind", "1;1;A;X;I.;50", {kind}, 0, 1},
        {"whole word", "1;1;A;Byt;I.;50", {kind}, 0, 1},
        {"small letter", "1;1;A;b;I.;50", {}, 1, 1},
        {"PP1", "1;PP1;A;B;I.;50", {floor}, 1, 1},
        {"minus one", "1;-1;A;B;I.;50", {}, 1, -1},
        {"twelve", "1;12;A;B;I.;50", {}, 1, 12},
        {"floor 300", "1;300;A;B;I.;50", {floor}, 1, 1},
        {"floor -128", "1;-128;A;B;I.;50", {}, 1, -128},
        {"letters in an area", "1;1;A;B;I.;padesát"_cz, {Suffix("plocha jednotky")}, 1, 1},
        {"blank line", "", {}, 0, 1},
        {"separators only", ";;;;;;;;;;;;;;", {}, 0, 1},
        {"quoted number", "1;1;A;B;I.;\"50\"", {Suffix("plocha jednotky")}, 1, 1},
        {"quoted kind", "1;1;A;\"B\";I.;50", {kind}, 0, 1},
        {"decimal point", "1;1;A;B;I.;50.5", {}, 1, 1},
        {"two points", "1;1;A;B;I.;1.050.5", {Suffix("plocha jednotky")}, 1, 1},
        {"thousands", "1;1;A;B;I.;;;;;;;;1 250 000", {}, 1, 1},
        {"extra fields", kExample + ";x;y;z", {}, 1, 1},
        {"every number bad",
         "1;1;A;B;I.;a;b;c;d;;e;f;g;h;i",
         {Suffix("plocha jednotky"), Suffix("plocha teras a balkónů"), Suffix("plocha sklepa"),
          Suffix("plocha předzahrádky"), Suffix("Měsíční nájemné"), Suffix("Roční nájemené"), Suffix("Kupní cena"),
          Suffix("Obvyklá cena bez DPH"), Suffix("Obvyklá cena včetně DPH")},
         1, 1},
        {"overflow", "1;1;A;B;I.;1" + std::string(400, '0'), {Suffix("plocha jednotky")}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The import appends, so without a new overview the flats of earlier cases would spoil the
        // count and item 0 would be an old flat.
        Overview.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
        std::vector<std::string> expected;
        for (const std::string &m : c.Messages)
            expected.push_back("Na řádce 3" + m);
        EXPECT_EQ(Import(c.Line + "\r\n"), expected);
        ASSERT_EQ(Count("Byty"), c.Flats);
        // Without a flat there is no item 0 to ask for.
        if (c.Flats) {
            EXPECT_EQ(Unit("Byty", 0)->GetInt8("Podlazi"), c.Floor);
        }
    }
}

// A line may stop at any point after its kind: the first unit ends with its area, and the second
// carries its last price with no semicolon behind it. Both lines end in a bare LF.
TEST_F(UnitCsvImportTest, ShortLinesAndTheLastFieldWithoutSemicolon)
{
    EXPECT_TRUE(Import("7;2;B;N;;80\n8;3;B;N;;90;;;;;;;;;1500000").empty());
    ASSERT_EQ(Count("Nebyty"), 2);
    EXPECT_DOUBLE_EQ(Unit("Nebyty", 0)->GetDouble("Plocha"), 80);
    // The price field is missing from the line, and a missing number is stored as 0, not as NaN.
    EXPECT_DOUBLE_EQ(Unit("Nebyty", 0)->GetDouble("OCS"), 0);
    EXPECT_DOUBLE_EQ(Unit("Nebyty", 1)->GetDouble("OCS"), 1500000);
    // The empty balcony and cellar add nothing, so the sum stays a number.
    EXPECT_DOUBLE_EQ(Unit("Nebyty", 1)->GetDouble("Upravena plocha"), 90);
}

TEST_F(UnitCsvImportTest, LinesAreCountedFromZeroAcrossTheFile)
{
    const std::vector<std::string> got = Import(kExample + "\n" + "1;1;A;Q\n" + kExample + "\n" + "1;x;A;G\n");
    EXPECT_EQ(got, (std::vector<std::string>{
                       "Na řádce 4 se nepodařilo načíst jednotku, protože položka typ jednotky neobsahuje platný "
                       "údaj. Povoleny jsou hodnoty B, N a G.",
                       "Na řádce 6" + Suffix("podlaží")}));
    EXPECT_EQ(Count("Byty"), 2);
    // The garage with the unreadable floor "x" is kept all the same.
    EXPECT_EQ(Count("Garaze"), 1);
}

// Starts from an overview that already has a flat type and has given out five numbers, to show
// that an import continues from that state as adding rows by hand does.
TEST_F(UnitCsvImportTest, ImportedUnitsAreNumberedAfterTheExistingOnes)
{
    TQXDataObject *typ = TQXDataClassObject::CreateDCO(Overview->GetListClass("Typy bytu"));
    typ->SetDouble("Koeficient", 0.85);
    Overview->GetList("Typy bytu")->Insert(typ);
    // Gives the type its id, 1 in this list, which the imported flats then refer to.
    InitNewBQUnitType(Overview->GetList("Typy bytu"), *typ);
    // The counter holds the last number given, so the next unit gets 6.
    Overview->SetDword("Base index", 5);
    EXPECT_TRUE(Import("1;1;A;B\n2;1;A;G\n3;1;A;N\n4;1;A;B\n").empty());
    // Numbers follow the order of lines across both lists: flat 6, non-residential unit 7, flat 8.
    // The garage on the second line takes none and keeps the no-value.
    EXPECT_EQ(Unit("Byty", 0)->GetDword("Idx jednotka"), 6u);
    EXPECT_EQ(Unit("Nebyty", 0)->GetDword("Idx jednotka"), 7u);
    EXPECT_EQ(Unit("Byty", 1)->GetDword("Idx jednotka"), 8u);
    EXPECT_EQ(Unit("Garaze", 0)->GetDword("Idx jednotka"), 0xFFFFFFFFu);
    EXPECT_EQ(Overview->GetDword("Base index"), 8u);
    // A flat gets the first flat type together with its coefficient. There are no types for the
    // other kinds, so the unit below is left without one.
    EXPECT_EQ(Unit("Byty", 0)->GetWord("Typ prostoru"), 1);
    EXPECT_DOUBLE_EQ(Unit("Byty", 0)->GetDouble("Koef typu"), 0.85);
    EXPECT_EQ(Unit("Nebyty", 0)->GetWord("Typ prostoru"), kBQNoUnitType);

    // the same file again doubles the units
    Import("1;1;A;B\n2;1;A;G\n3;1;A;N\n4;1;A;B\n");
    EXPECT_EQ(Count("Byty"), 4);
    EXPECT_EQ(Count("Garaze"), 2);
}

// The owner is named in field 9 by its number, while the garage stores the owner's "Idx jednotka".
// Owners are searched for once the units are in, so a garage may stand above its unit in the file.
TEST_F(UnitCsvImportTest, GaragesBelongToTheUnitTheyName)
{
    const std::vector<std::string> got = Import("G1;-1;A;G;;18;;;;12\n"   // a flat of the file, later line
                                                "G2;-1;A;G;;18;;;;3\n"    // a unit and a flat of that number: the flat
                                                "G3;-1;A;G;;18;;;;99\n"   // nobody
                                                "G4;-1;A;G;;18\n"         // none named
                                                "12;1;A;B;;60\n"
                                                "3;1;A;N;;40\n"
                                                "3;2;A;B;;70\n");  // a flat of that number comes first
    EXPECT_EQ(got, (std::vector<std::string>{
                       "Na řádce 5 se nepodařilo přiřadit garáž k jednotce č. 99, taková jednotka v přehledu není."}));
    ASSERT_EQ(Count("Garaze"), 4);
    EXPECT_EQ(Unit("Garaze", 0)->GetDword("Ref jednotka"), Unit("Byty", 0)->GetDword("Idx jednotka"));
    // Both a non-residential unit and a flat have the number 3. The flat wins although its line
    // comes later.
    EXPECT_EQ(Unit("Garaze", 1)->GetDword("Ref jednotka"), Unit("Byty", 1)->GetDword("Idx jednotka"));
    EXPECT_EQ(Unit("Garaze", 2)->GetDword("Ref jednotka"), 0xFFFFFFFFu);
    EXPECT_EQ(Unit("Garaze", 3)->GetDword("Ref jednotka"), 0xFFFFFFFFu);
    // The number as written in the file is kept beside the resolved reference.
    EXPECT_EQ(QXToUtf8(Unit("Garaze", 0)->GetString("GarazBytu")), "12");
    EXPECT_DOUBLE_EQ(Unit("Garaze", 0)->GetDouble("Upravena plocha"), 18);
    EXPECT_EQ(Unit("Garaze", 0)->GetInt8("Podlazi"), -1);
}

// The object's name holds letters outside ASCII, so a wrong code page would change it. The file's
// bytes are Windows-1250, and the text is turned into UTF-8 just for the comparison.
TEST_F(UnitCsvImportTest, TextsStayInTheirCodePage)
{
    EXPECT_TRUE(Import("5a;1;Dům Č;b;IV.;40\n"_cz).empty());
    EXPECT_EQ(QXToUtf8(Unit("Byty", 0)->GetString("Objekt")), "Dům Č");
}

// The piece again and again, as many whole times as fit in the bytes.
std::string Repeated(const std::string &piece, size_t bytes)
{
    std::string out;
    out.reserve(bytes);
    // Stops before the limit would be passed, so no piece is cut at the end. The piece must not be
    // empty, or the loop would never finish.
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

// Fills a file up to the size limit with short lines, the worst case for the number of lines, and
// checks that neither the memory nor the list of messages grows along with it.
TEST_F(UnitCsvImportTest, HugeFilesGiveABoundedReport)
{
    const std::string kind = " se nepodařilo načíst jednotku, protože položka typ jednotky neobsahuje platný údaj. "
                             "Povoleny jsou hodnoty B, N a G.";
    // the wizard's own limit, header included
    const size_t room = kBQUnitCsvMaxBytes - kHeader.size();
    // "1;1;A;X" and its line feed make 8 bytes, so this division gives the same count of whole
    // lines as Repeated.
    const size_t badLines = room / 8;
    struct Case {
        const char *Name;
        std::string Units;
        std::vector<std::string> First;  // the first messages
        std::string Last;                // the last message, "" for none at all
    } cases[] = {
        {"empty lines", Repeated("\n", room), {}, ""},
        {"empty lines with CR", Repeated("\r\n", room), {}, ""},
        {"separators only", Repeated(";;;;;;;;;;;;;;\r\n", room), {}, ""},
        {"a bad kind on every line",
         Repeated("1;1;A;X\n", room),
         {"Na řádce 3" + kind, "Na řádce 4" + kind},
         "… a dalších " + QXToUtf8(FormatInt(static_cast<int64_t>(badLines - kBQUnitCsvShownMessages), true)) + " chyb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Overview.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
        std::vector<std::string> got;
        {
            // Created when the big input already exists, in a block of its own that ends right
            // after the import. The messages live outside the block because they are checked
            // later.
            const testsupport::THeapPeak peak;
            got = Import(c.Units);
            if (testsupport::THeapPeak::Supported()) {
                // 200 << 20 is 209,715,200 bytes, that is 200 MiB.
                EXPECT_LT(peak.Bytes(), 200u << 20);
            }
        }
        EXPECT_EQ(Count("Byty") + Count("Nebyty") + Count("Garaze"), 0);
        if (c.Last.empty()) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // The shown messages and one closing line with the number of the rest.
        ASSERT_EQ(got.size(), kBQUnitCsvShownMessages + 1);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 2), c.First);
        EXPECT_EQ(got.back(), c.Last);
    }
}

// Czech needs three forms for the remainder: 1 chyba, 2 to 4 chyby, 5 and more chyb. Up to 40
// messages are listed in full, so 41 lines leave a remainder of one.
TEST_F(UnitCsvImportTest, FewMoreMessagesInTheirNumber)
{
    struct Case {
        int Lines;
        const char *Last;
    } cases[] = {{40, nullptr}, {41, "… a další 1 chyba"}, {44, "… a další 4 chyby"}, {45, "… a dalších 5 chyb"}};
    // The overview need not be renewed here, since lines of an unknown kind add no units.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Lines);
        std::string units;
        for (int i = 0; i < c.Lines; ++i)
            units += "1;1;A;X\n";
        const std::vector<std::string> got = Import(units);
        // Null marks the case that just fits and gets no closing line.
        if (c.Last == nullptr) {
            EXPECT_EQ(got.size(), 40u);
            continue;
        }
        ASSERT_EQ(got.size(), 41u);
        EXPECT_EQ(got.back(), c.Last);
    }
}

// The same content in three encodings has to give the same flat. UTF-8 has to be recognised
// without a byte-order mark too, and Windows-1250 must not be mistaken for it.
TEST_F(UnitCsvImportTest, Utf8FilesAreRecognised)
{
    const std::string line = "5a;1;Dům Č;b;IV.;40\n";  // UTF-8 in this source
    struct Case {
        const char *Name;
        std::string File;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + QXToUtf8(TQXString(kHeader)) + line},
        {"no mark", QXToUtf8(TQXString(kHeader)) + line},
        {"Windows-1250", kHeader + std::string("5a;1;Dům Č;b;IV.;40\n"_cz)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Overview.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
        EXPECT_TRUE(ImportBQUnitCsv(*Overview, c.File).empty());
        ASSERT_EQ(Count("Byty"), 1);
        EXPECT_EQ(QXToUtf8(Unit("Byty", 0)->GetString("Objekt")), "Dům Č");
        EXPECT_EQ(QXToUtf8(Unit("Byty", 0)->GetString("Cislo")), "5a");
    }
}

// The two field readers need no overview, so they are tested without the fixture. They differ on
// empty text: a number reads as 0 and succeeds, a floor is refused.
TEST(UnitCsvFieldsTest, NumbersAndFloors)
{
    struct Number {
        const char *Text;
        bool Ok;
        double Value;
    } numbers[] = {
        {"", true, 0},      {"55,5", true, 55.5}, {"55.5", true, 55.5}, {"-3", true, -3},
        {" 7 ", true, 7},   {"1 234,5", true, 1234.5}, {"1,2,3", false, 0}, {"1e5", false, 0},
        {"nan", false, 0},  {"inf", false, 0},   {",", false, 0},      {"12 Kč", false, 0},
    };
    for (const Number &n : numbers) {
        SCOPED_TRACE(n.Text);
        // No accepted case expects -1, so a reader that reports success without writing the value
        // would be caught.
        double v = -1;
        EXPECT_EQ(ReadBQCsvNumber(n.Text, v), n.Ok);
        if (n.Ok) {
            EXPECT_DOUBLE_EQ(v, n.Value);
        }
    }
    // The number has to come first; text after it, as in "1.NP", is allowed and does not alter the
    // sign, so "2. PP" gives 2. The range is that of int8_t: 127 passes, while 128 and -129 are
    // refused.
    struct Floor {
        const char *Text;
        bool Ok;
        int Value;
    } floors[] = {
        {"1.NP", true, 1}, {"-1", true, -1}, {"12", true, 12}, {"2. PP", true, 2}, {"127", true, 127},
        {"128", false, 0}, {"-129", false, 0}, {"300", false, 0}, {"PP1", false, 0}, {"", false, 0},
        {"-", false, 0},   {"+3", true, 3},
    };
    for (const Floor &f : floors) {
        SCOPED_TRACE(f.Text);
        int8_t v = 99;
        EXPECT_EQ(ReadBQCsvFloor(f.Text, v), f.Ok);
        // For refused text the content of v is left open; the test looks at it just on success.
        if (f.Ok) {
            EXPECT_EQ(v, f.Value);
        }
    }
}

}  // namespace
