// The validators of one owner, building, parcel and unit against a search double and a
// scripted validation window: what they search, ask, write and answer.
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using sheettest::Person;
using sheettest::Str;

// Compared as a std::string with Str(error), so both sides have to be in the encoding that _cz
// produces.
const char *const kCancelled = "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem."_cz;

// One scenario: the numbers entered, what the search double returns, what the user picks in the
// scripted window, and the state the owner has to end in.
struct OwnerCase {
    const char *Name;
    // Stored as the owner's type and also used as the second half of the search key, so the same
    // number is looked up differently for a person, a company and spouses.
    uint32_t Kind;
    const char *First;
    const char *Second;
    // Keyed by "number|kind", for example "7001011234|2" for a spouse. A key that is absent is
    // answered with no records and no error text.
    std::map<std::string, std::vector<ISKNSubjektDef>> Answers;
    // Positions in the list the window offers, used one per question; -1 is a cancel. The position
    // counts all records offered, so 2 in the list S1 P1 P2 picks P2 although S1 is not a natural
    // person.
    std::deque<int> Choices;
    bool Ok;
    // Empty together with a false result is a separate outcome: the search worked but gave no
    // usable record, and the caller gets no text to show. Missing input, a cancel and a failed
    // transport do leave a text.
    std::string Error;
    // items expected afterwards ("" = empty)
    std::map<std::string, std::string> Items;
    // The questions in order, as "person kind [first column] ids". The bracket holds the searched
    // number only when a single natural person is looked up; for companies and spouses it is
    // empty.
    std::vector<std::string> Asked;
};

class OwnerValidationTest : public sheettest::SheetTest {};

// Runs every scenario through the same validator and compares the result, the error text, the
// written items and the questions asked.
TEST_F(OwnerValidationTest, WritesTheChosenRecordOrSaysWhyNot)
{
    // A question is asked only when several records fit the kind; a single OFO beside an SJM is
    // taken at once, yet when two OFO fit, the whole answer is offered. For spouses each number
    // has to give a natural person and a joint record (SJM or BSM), and then the joint records
    // found in both answers count. One is taken silently, while two are offered in the order and
    // with the texts of the first answer, so choosing S2 gives "BSM 2" and not "x".
    const std::vector<OwnerCase> cases = {
        {"one natural person",
         0, "7001011234", "",
         {{"7001011234|0", {Person("S1", "SJM", "", "", "SJM Novák"), Person("P1", "OFO", "Jan", "Novák"_cz)}}},
         {}, true, "",
         {{"Id", "P1"}, {"Nazev", "Jan Novák"_cz}, {"Vlastnik.Jmeno", "Jan"}, {"Adresa", "Dlouhá 12, 11000 Praha"_cz}},
         {}},
        {"two natural persons: the searched number in the first column",
         0, "7001011234", "",
         {{"7001011234|0", {Person("S1", "SJM"), Person("P1", "OFO", "Jan", "A"), Person("P2", "OFO", "Jan", "B")}}},
         {2}, true, "", {{"Id", "P2"}, {"Nazev", "Jan B"}}, {"person 0 [7001011234] S1 P1 P2"}},
        {"two natural persons, none chosen",
         0, "7001011234", "",
         {{"7001011234|0", {Person("P1", "OFO"), Person("P2", "OFO")}}},
         {-1}, false, kCancelled, {{"Id", ""}}, {"person 0 [7001011234] P1 P2"}},
        {"a legal person",
         1, "12345678", "",
         {{"12345678|1", {Person("F1", "OPO", "", "", "Firma s.r.o.")}}},
         {}, true, "", {{"Id", "F1"}, {"Nazev", "Firma s.r.o."}, {"Vlastnik.Spolecnost", "Firma s.r.o."}}, {}},
        {"two legal persons: no first column",
         1, "12345678", "",
         {{"12345678|1", {Person("F1", "OPO", "", "", "A"), Person("F2", "OPO", "", "", "B")}}},
         {0}, true, "", {{"Id", "F1"}, {"Nazev", "A"}}, {"person 1 [] F1 F2"}},
        {"no record of the kind fails without a text",
         0, "7001011234", "", {{"7001011234|0", {Person("F1", "OPO")}}}, {}, false, "", {{"Id", ""}}, {}},
        {"nothing found", 0, "7001011234", "", {}, {}, false, "", {}, {}},
        {"no birth number", 0, "", "", {}, {}, false, "Osobu nelze ověřit, protože není zadáno rodné číslo."_cz, {}, {}},
        {"no company number", 1, "", "", {}, {}, false, "Osobu nelze ověřit, protože není zadáno IČO."_cz, {}, {}},
        {"spouses without the second number",
         2, "7001011234", "", {}, {}, false,
         "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."_cz, {}, {}},
        {"spouses with one common record: nothing asked",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("P1", "OFO", "Jan", "Novák"_cz), Person("S1", "SJM", "", "", "SJM Novákovi"_cz)}},
          {"7505051234|2", {Person("S1", "SJM", "", "", "SJM Novákovi"_cz), Person("P2", "OFO", "Eva", "Nováková"_cz)}}},
         {}, true, "",
         {{"Id Vlastnik 1", "P1"}, {"Id Vlastnik 2", "P2"}, {"Vlastnik.Prijmeni", "Novák"_cz},
          {"Vlastnik 2.Prijmeni", "Nováková"_cz}, {"IdSJM", "S1"}, {"NazevSJM", "SJM Novákovi"_cz},
          {"Nazev", "SJM Novákovi"_cz}, {"Adresa 2", "Dlouhá 12, 11000 Praha"_cz}},
         {}},
        {"spouses with two common records: the user picks among copies of the first answer's",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("S1", "SJM", "", "", "SJM 1"), Person("P1", "OFO"), Person("S2", "BSM", "", "", "BSM 2")}},
          {"7505051234|2", {Person("S2", "BSM", "", "", "x"), Person("S1", "SJM", "", "", "y"), Person("P2", "OFO")}}},
         {1}, true, "", {{"IdSJM", "S2"}, {"Nazev", "BSM 2"}}, {"person 2 [] S1 S2"}},
        {"spouses with two common records, none chosen",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("S1", "SJM"), Person("P1", "OFO"), Person("S2", "BSM")}},
          {"7505051234|2", {Person("S2", "BSM"), Person("S1", "SJM"), Person("P2", "OFO")}}},
         {-1}, false, kCancelled, {{"IdSJM", ""}, {"Id Vlastnik 2", "P2"}}, {"person 2 [] S1 S2"}},
        {"spouses: the first not a natural person",
         2, "7001011234", "7505051234", {{"7001011234|2", {Person("S1", "SJM")}}}, {}, false,
         "Osoba s rodným číslem 7001011234 není v KN evidován jako fyzická osoba."_cz, {}, {}},
        {"spouses: the second without joint property",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("P1", "OFO"), Person("S1", "SJM")}}, {"7505051234|2", {Person("P2", "OFO")}}},
         {}, false, "Pro osobu s rodným číslem 7505051234 není v KN evidováno žádné SJM."_cz,
         {{"Id Vlastnik 1", "P1"}, {"Id Vlastnik 2", ""}}, {}},
        {"spouses: the first with two natural records asks with an empty first column",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("P1", "OFO"), Person("P3", "OFO"), Person("S1", "SJM")}},
          {"7505051234|2", {Person("P2", "OFO"), Person("S1", "SJM")}}},
         {1}, true, "", {{"Id Vlastnik 1", "P3"}, {"IdSJM", "S1"}}, {"person 0 [] P1 P3 S1"}},
        {"spouses without a common record fail without a text",
         2, "7001011234", "7505051234",
         {{"7001011234|2", {Person("P1", "OFO"), Person("S1", "SJM")}},
          {"7505051234|2", {Person("P2", "OFO"), Person("S9", "SJM")}}},
         {}, false, "", {{"Id Vlastnik 1", "P1"}, {"Id Vlastnik 2", "P2"}, {"IdSJM", ""}}, {}},
    };
    for (const OwnerCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both doubles belong to the fixture and outlive one pass of the loop, so they are emptied
        // here; otherwise answers, choices and recorded lines of the previous case would mix in.
        search = {};
        search.Persons = c.Answers;
        eval = {};
        eval.Answers = c.Choices;
        TQXDataObject *owner = AddOwner(AddSheet("1"), c.First, c.Kind);
        // Set for every kind, with an empty text where the case has no second person; only the
        // spouses' cases depend on it.
        owner->SetString("Vlastnik 2.ICO", c.Second);
        TQXString error;
        // With false as the last argument no progress run is opened, which leaves only questions
        // for the window to record.
        EXPECT_EQ(ValidateOwnerInCadastre(*owner, error, false), c.Ok);
        EXPECT_EQ(Str(error), c.Error);
        // The flag has to follow the result exactly, so a partly written pair of spouses still
        // counts as not validated.
        EXPECT_EQ(owner->GetBool("IsValidated"), c.Ok);
        for (const auto &[item, value] : c.Items)
            EXPECT_EQ(Str(owner->GetString(item.c_str())), value) << item;
        std::vector<std::string> asked;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that keeps the questions about persons.
        for (const std::string &line : eval.Lines)
            if (line.rfind("person", 0) == 0)
                asked.push_back(line);
        EXPECT_EQ(asked, c.Asked);
    }
}

TEST_F(OwnerValidationTest, ATransportFailureLeavesItsTextAndTheProgressRunIsEndedWhatever)
{
    TQXDataObject *owner = AddOwner(AddSheet("1"), "7001011234", 0);
    // Failing takes the same "number|kind" keys as the answers and makes that one search fail with
    // the service's error text.
    search.Failing.insert("7001011234|0");
    TQXString error;
    EXPECT_FALSE(ValidateOwnerInCadastre(*owner, error, true));
    EXPECT_EQ(Str(error), "Spojení se službou katastru selhalo"_cz);
    // The run announces one step and is closed although the search failed. Without the "end" the
    // progress window would stay open after an error.
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 1", "end"}));

    // a check that fails before the search shows nothing
    eval = {};
    // The same owner now has no number, so the validator returns before it opens the window, even
    // though progress was asked for.
    owner->SetString("Vlastnik.ICO", "");
    EXPECT_FALSE(ValidateOwnerInCadastre(*owner, error, true));
    EXPECT_TRUE(eval.Lines.empty());
}

class BuildingValidationTest : public sheettest::SheetTest {};

// Follows a building from the checks of its input through one or more searches to the items
// written. The search list is compared as a whole, so a superfluous, missing or reordered search
// fails the case.
TEST_F(BuildingValidationTest, ChecksSearchesAndWrites)
{
    struct Case {
        const char *Name;
        // 0 needs a house number, 1 a registration number, and 2 has neither and skips the checks
        // for the number and the part of the municipality.
        uint32_t Type;
        const char *Number;
        uint32_t Part;
        // Rows of the CastiBudovy list, a building made of several numbers. They replace the
        // building's own number only from two rows up: with the single row "13" and the number 12
        // the search is still for 12.
        std::vector<const char *> Parts;
        // Keyed by "part|code|number". The code is not the type itself: type 0 searches with 1 and
        // type 2 with 3. A missing part is written as -1 and a missing number as nothing, which
        // gives "-1|3|".
        std::map<std::string, std::vector<ISKNStavbaDef>> Answers;
        // Search keys that fail with a transport error, as opposed to keys without an answer,
        // which just find nothing.
        std::set<std::string> Failing;
        bool Ok;
        std::string Error;
        std::vector<std::string> Searches;
        // A failure normally leaves the typed number alone, but when several parts are searched
        // and none is found, the "12" is emptied.
        std::string Cp;
        // Stays empty on every failure, also when some of the parts were found.
        std::string Id;
    };
    using sheettest::Building;
    // Every part is searched before the verdict, and the results have to agree on one building. B1
    // for both 12 and 14 validates as B1, whereas B1 and B2 are refused and no Id is written.
    const std::vector<Case> cases = {
        {"no house number", 0, "", 400, {}, {}, {}, false, "Stavbu nelze ověřit, protože není zadáno číslo popisné."_cz, {}, "", ""},
        {"no registration number", 1, "", 400, {}, {}, {}, false,
         "Stavbu nelze ověřit, protože není zadáno číslo evidenční."_cz, {}, "", ""},
        {"no part of the municipality", 0, "12", 0xFFFFFFFF, {}, {}, {}, false,
         "Stavbu nelze ověřit, protože není zadána část obce."_cz, {}, "12", ""},
        {"a building without number is searched with the code 3 and no part", 2, "", 0xFFFFFFFF, {},
         {{"-1|3|", {Building("B9", "", "L9")}}}, {}, true, "", {"building -1|3|"}, "", "B9"},
        {"found", 0, "12", 400, {}, {{"400|1|12", {Building("B1", "12", "L1", "P1", "7")}}}, {}, true, "",
         {"building 400|1|12"}, "12", "B1"},
        {"not found", 0, "12", 400, {}, {}, {}, false, "", {"building 400|1|12"}, "12", ""},
        {"one part is searched by the number", 0, "12", 400, {"13"}, {{"400|1|12", {Building("B1", "12", "L1")}}},
         {}, true, "", {"building 400|1|12"}, "12", "B1"},
        {"parts in one building", 0, "12", 400, {"12", "14"},
         {{"400|1|12", {Building("B1", "12", "L1")}}, {"400|1|14", {Building("B1", "12", "L1")}}}, {}, true, "",
         {"building 400|1|12", "building 400|1|14"}, "12", "B1"},
        {"parts in two buildings", 0, "12", 400, {"12", "14"},
         {{"400|1|12", {Building("B1", "12", "L1")}}, {"400|1|14", {Building("B2", "14", "L1")}}}, {}, false,
         "Stavbu se nepodařilo ověřit protože zadané části budovy se nacházejí ve více budovách."_cz,
         {"building 400|1|12", "building 400|1|14"}, "12", ""},
        {"the last part not found: fails with its search's text", 0, "12", 400, {"12", "14"},
         {{"400|1|12", {Building("B1", "12", "L1")}}}, {"400|1|14"}, false, "Spojení se službou katastru selhalo"_cz,
         {"building 400|1|12", "building 400|1|14"}, "12", ""},
        {"no part found", 0, "12", 400, {"12", "14"}, {}, {}, false, "", {"building 400|1|12", "building 400|1|14"},
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        search = {};
        search.Buildings = c.Answers;
        search.Failing = c.Failing;
        TQXDataObject *b = AddBuilding(AddSheet("1"), c.Number, c.Part);
        b->SetDword("TypStavbyCode", c.Type);
        // Each part becomes a child row of the class that the list itself names, with its number
        // in the item Název.
        for (const char *part : c.Parts)
            rulestest::AddRow(*b, "CastiBudovy", b->GetListClass("CastiBudovy"))->SetString("Název"_cz, part);
        TQXString error;
        EXPECT_EQ(ValidateBuildingInCadastre(*b, error, false), c.Ok);
        EXPECT_EQ(Str(error), c.Error);
        EXPECT_EQ(search.Calls, c.Searches);
        EXPECT_EQ(Str(b->GetString("CP")), c.Cp);
        EXPECT_EQ(Str(b->GetString("Id")), c.Id);
        EXPECT_EQ(b->GetBool("IsValidated"), c.Ok);
    }
}

// Two records answer one key, and the building takes the first without a question; the recorded
// lines hold only the start and the end of the run.
TEST_F(BuildingValidationTest, TakesTheFirstRecordsIdentifiersAndUse)
{
    search.Buildings["400|1|12"] = {sheettest::Building("B1", "12", "L1", "P1", "7"),
                                    sheettest::Building("B2", "12", "L2", "P2", "6")};
    TQXDataObject *b = AddBuilding(AddSheet("1"), "12");
    TQXString error;
    ASSERT_TRUE(ValidateBuildingInCadastre(*b, error, true));
    EXPECT_EQ(Str(b->GetString("IdLV")), "L1");
    EXPECT_EQ(Str(b->GetString("IdParcela")), "P1");
    EXPECT_EQ(Str(b->GetString("ZpusobVyuziti")), "Rodinný dům"_cz);
    // The code of use arrives as text in the record and is written twice, as the number 7 and as
    // the text the list gives for it.
    EXPECT_EQ(b->GetDword("ZpusobVyuzitiCode"), 7u);
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 1", "end"}));

    // a use the list lacks: an empty text and no code
    search.Buildings["400|1|12"] = {sheettest::Building("B1", "12", "L1", "P1", "99")};
    // The same building, already validated, is searched again, so the validator does not stop at
    // the flag. Its earlier text and code 7 have to be replaced, not left beside the new record.
    ASSERT_TRUE(ValidateBuildingInCadastre(*b, error, false));
    EXPECT_EQ(Str(b->GetString("ZpusobVyuziti")), "");
    EXPECT_EQ(b->GetDword("ZpusobVyuzitiCode"), 0xFFFFFFFFu);
}

class ParcelValidationTest : public sheettest::SheetTest {};

// One record is written to two parcels that differ in kind and in their earlier building, to
// separate what is copied always from what depends on the parcel's state.
TEST_F(ParcelValidationTest, WritesTheRecordAndItsCodes)
{
    TQXDataObject *sheet = AddSheet("1");
    // The first part of the search key comes from the sheet and not from the parcel, which is why
    // the validator is given both: 600016 here with 120 and 3 from the parcel makes
    // "600016|120|3".
    sheet->SetDword("Kód KU"_cz, 600016);
    ISKNParcelaDef r = sheettest::Parcel("P1", "L1", 512, "B1");
    r.parType = "PZE";
    r.typZE = "4";
    r.drupozKod = "5";
    r.zpuvypaKod = "42";
    r.zpurvyKod = "2";
    r.druhCislovaniPar = "1";
    search.Parcels["600016|120|3"] = {r};

    struct Case {
        const char *Name;
        // 0 is a whole parcel, whose area of 100 is replaced by the record's 512. 1 is a part,
        // which keeps 100 because the record's area describes the whole parcel.
        uint8_t KindOfPart;
        // The building the parcel belonged to before validation; the record always says B1.
        const char *Building;
        uint32_t Area;
        uint32_t Link;
    };
    const Case cases[] = {
        {"a whole parcel takes the area, the same building keeps its link", 0, "B1", 512, 7},
        {"a part of a parcel keeps its area, another building drops the link", 1, "B0", 100, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQXDataObject *p = AddParcel(sheet, "120", "3");
        p->SetByte("KindOfPart", c.KindOfPart);
        p->SetDword("Vymera", 100);
        p->SetString("IdStavba", c.Building);
        // The link is an index to a building entry and holds only while the building stays the
        // same. From B1 to B1 the 7 survives; from B0 to B1 it would point at the wrong building,
        // so it becomes the no-value mark.
        p->SetDword("StavbaIdx", 7);
        TQXString error;
        ASSERT_TRUE(ValidateParcelInCadastre(*p, *sheet, error, false));
        EXPECT_EQ(p->GetDword("Vymera"), c.Area);
        EXPECT_EQ(p->GetDword("StavbaIdx"), c.Link);
        EXPECT_EQ(Str(p->GetString("IdStavba")), "B1");
        EXPECT_EQ(Str(p->GetString("Id")), "P1");
        EXPECT_EQ(Str(p->GetString("IdLV")), "L1");
        EXPECT_TRUE(p->GetBool("IsValidated"));
        // Every item is a pair, the text under its name and the number under the name with "Code"
        // added. The number is not always the record's own code: drupozKod "5" is stored as 3 and
        // druhCislovaniPar "1" as 0, while zpuvypaKod "42" stays 42.
        const std::pair<const char *, std::pair<const char *, uint32_t>> codes[] = {
            {"TypParcely", {"Parcela ZE", 1}},
            {"PuvodParcely", {"Pozemkový katastr"_cz, 1}},
            {"DruhPozemku", {"zahrada", 3}},
            {"ZpusobVyuziti", {"společný dvůr"_cz, 42}},
            {"UrceniVymery", {"Ze souřadnic v S-JSTK"_cz, 2}},
            {"Cislovani", {"Stavební parcela"_cz, 0}},
        };
        for (const auto &[item, expected] : codes) {
            EXPECT_EQ(Str(p->GetString(item)), expected.first) << item;
            EXPECT_EQ(p->GetDword((std::string(item) + "Code").c_str()), expected.second) << item;
        }
    }
}

// Unlike buildings and units, a parcel with several records is decided by the user.
TEST_F(ParcelValidationTest, SeveralRecordsAskTheUser)
{
    TQXDataObject *sheet = AddSheet("1");
    sheet->SetDword("Kód KU"_cz, 600016);
    // A parcel without the second number keeps the trailing bar in its key, with nothing behind
    // it.
    search.Parcels["600016|120|"] = {sheettest::Parcel("P1", "L1", 10), sheettest::Parcel("P2", "L2", 20)};
    TQXDataObject *p = AddParcel(sheet, "120");
    TQXString error;

    // Positions count from 0, so 1 picks P2.
    eval.Answers = {1};
    ASSERT_TRUE(ValidateParcelInCadastre(*p, *sheet, error, true));
    EXPECT_EQ(Str(p->GetString("Id")), "P2");
    // The question falls inside the progress run, which stays open while the user decides and is
    // closed afterwards.
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 1", "parcel P1 P2", "end"}));

    // A new parcel with the same number, so the flag and identifiers written to the first one
    // cannot hide the effect of the cancel.
    TQXDataObject *q = AddParcel(sheet, "120");
    eval.Answers = {-1};
    EXPECT_FALSE(ValidateParcelInCadastre(*q, *sheet, error, false));
    EXPECT_EQ(Str(error), "Nebyla vybrána žádná parcela - výběr zrušen uživatelem."_cz);
    EXPECT_FALSE(q->GetBool("IsValidated"));

    TQXDataObject *empty = AddParcel(sheet, "");
    EXPECT_FALSE(ValidateParcelInCadastre(*empty, *sheet, error, false));
    EXPECT_EQ(Str(error), "Parcelu nelze ověřit, protože není zadáno parcelní číslo."_cz);
}

class UnitValidationTest : public sheettest::SheetTest {};

// The checks come first, in the order building, house number, unit number, and each refused row
// leaves exactly one of them empty.
TEST_F(UnitValidationTest, ChecksThenTakesTheFirstRecordWithoutAsking)
{
    struct Case {
        const char *Building;
        const char *House;
        const char *Number;
        std::string Error;
    };
    const Case refused[] = {
        {"", "12", "5", "Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází."_cz},
        {"B1", "", "5", "Jednotku nelze ověřit, protože není zadána číslo popisné."_cz},
        {"B1", "12", "", "Jednotku nelze ověřit, protože není zadána číslo jednotky."_cz},
    };
    TQXDataObject *sheet = AddSheet("1");
    for (const Case &c : refused) {
        // No building entry is linked, so the identifier that the check looks at is set by hand on
        // the next line.
        TQXDataObject *u = AddUnit(sheet, c.House, c.Number, nullptr);
        u->SetString("IdStavba", c.Building);
        TQXString error;
        EXPECT_FALSE(ValidateUnitInCadastre(*u, error, true));
        EXPECT_EQ(Str(error), c.Error);
    }
    // Checked once for all three refusals. Progress was asked for each time, yet neither the
    // search nor the window was reached.
    EXPECT_TRUE(search.Calls.empty());
    EXPECT_TRUE(eval.Lines.empty());

    // The record names building B2 although the search was made for B1, so the unit follows the
    // record and loses its link 3 to the old building.
    ISKNJednotkaDef first = sheettest::Unit("J1", "B2", "L1");
    // The type "1" is stored as the code 0, while the use "60" keeps its number.
    first.typjedKod = "1";
    first.zpvyjeKod = "60";
    search.Units["B1|12|5"] = {first, sheettest::Unit("J2", "B1", "L2")};
    TQXDataObject *u = AddUnit(sheet, "12", "5", nullptr);
    u->SetString("IdStavba", "B1");
    u->SetDword("StavbaIdx", 3);
    TQXString error;
    ASSERT_TRUE(ValidateUnitInCadastre(*u, error, false));
    EXPECT_EQ(Str(u->GetString("Id")), "J1");
    EXPECT_EQ(Str(u->GetString("IdStavba")), "B2");
    EXPECT_EQ(u->GetDword("StavbaIdx"), 0xFFFFFFFFu);
    EXPECT_EQ(Str(u->GetString("TypJednotky")), "Byt nebo nebytový prostor"_cz);
    EXPECT_EQ(u->GetDword("TypJednotkyCode"), 0u);
    EXPECT_EQ(Str(u->GetString("ZpusobVyuziti")), "Garáž"_cz);
    EXPECT_EQ(u->GetDword("ZpusobVyuzitiCode"), 60u);
    EXPECT_TRUE(u->GetBool("IsValidated"));
    // Two records were found and nothing was asked; the first one is simply taken.
    EXPECT_TRUE(eval.Lines.empty());
}

// The unit's own IdStavba is not set here. The answer exists only under "B7|12|5", so the command
// has to copy the Id of the linked, validated building to the unit before it searches.
TEST_F(UnitValidationTest, TheItemCommandTakesTheUnitsValidatedBuildingFirst)
{
    TQXDataObject *sheet = AddSheet("1");
    TQXDataObject *b = AddBuilding(sheet, "12");
    b->SetString("Id", "B7");
    b->SetBool("IsValidated", true);
    TQXDataObject *u = AddUnit(sheet, "12", "5", b);
    search.Units["B7|12|5"] = {sheettest::Unit("J1", "B7", "L1")};
    TQXString message;
    ASSERT_TRUE(ValidateItemInCadastre(*review, *u, nullptr, message));
    EXPECT_EQ(Str(u->GetString("Id")), "J1");
    // The record confirms the same building, so the link survives, unlike in the previous test.
    EXPECT_EQ(u->GetDword("StavbaIdx"), b->GetDword("Index"));
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 1", "end"}));
}

}  // namespace

namespace {

class SheetCommandTest : public sheettest::SheetTest {};

// The sheet holds an owner that can be found, a parcel that fails for want of a number, and a
// unit. One failure is enough for a false result, but the remaining entries are still tried and
// their texts collected.
TEST_F(SheetCommandTest, TheSheetButtonInTheListsDialogValidatesOnlyItsSheet)
{
    Data().SetByte("Multi LV", 1);
    // Set beforehand to show that a failed sheet also takes the validated state away from the
    // whole document.
    Data().SetBool("IsValidated", true);
    TQXDataObject *other = AddSheet("1");
    // The other sheet's owner has a different number, so a search for it would show up in the
    // recorded calls.
    AddOwner(other, "6001011234");
    TQXDataObject *sheet = AddSheet("2");
    search.Persons["7001011234|0"] = {Person("P1", "OFO")};
    AddOwner(sheet, "7001011234");
    AddParcel(sheet, "");
    AddUnit(sheet, "12", "1", nullptr)->SetBool("IsManual", true);

    // The layout changes only the number of steps announced at the start: 3 with one owner, one
    // parcel and one unit, and 2 when the parcel is not counted.
    struct Case {
        int Layout;
        std::string Start;
    };
    // layout 3 counts the farmland rows (none here) instead of the sheet's parcels
    for (const Case &c : {Case{0, "start 3"}, Case{3, "start 2"}}) {
        SCOPED_TRACE(c.Layout);
        eval = {};
        // The first pass validated this owner. Without the reset the second pass would find the
        // flag set and the two expected searches would not both occur.
        sheet->GetDataObject("Vlastnici.#0")->SetBool("IsValidated", false);
        EXPECT_FALSE(ValidateSheetInCadastre(*review, *sheet, c.Layout));
        // units are not validated here: the sheet runs without its unit mode
        EXPECT_EQ(eval.Lines, (std::vector<std::string>{c.Start, "position 1", "position 2", "problems", "end"}));
        // The owner was found, so the only text is the parcel's; the list of problems is shown
        // before the run ends.
        EXPECT_EQ(eval.Problems.back(),
                  std::vector<std::string>{"Parcelu nelze ověřit, protože není zadáno parcelní číslo."_cz});
        EXPECT_FALSE(sheet->GetBool("IsValidated"));
        EXPECT_FALSE(Data().GetBool("IsValidated"));
    }
    // One search per pass: the parcel fails before it reaches the search, and the other sheet is
    // not touched.
    EXPECT_EQ(search.Calls, (std::vector<std::string>{"person 7001011234|0", "person 7001011234|0"}));

    // a validated sheet is left alone
    eval = {};
    sheet->SetBool("IsValidated", true);
    EXPECT_TRUE(ValidateSheetInCadastre(*review, *sheet, 0));
    EXPECT_TRUE(eval.Lines.empty());
}

// A success marks both the sheet and the document, and no list of problems is opened when there is
// nothing to report.
TEST_F(SheetCommandTest, TheListsButtonChecksTheDocument)
{
    TQXDataObject *sheet = AddSheet("1");
    search.Persons["7001011234|0"] = {Person("P1", "OFO")};
    AddOwner(sheet, "7001011234", 0, 1, 2);
    EXPECT_TRUE(ValidateSheetsInCadastre(*review));
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 1", "position 1", "end"}));
    EXPECT_TRUE(Data().GetBool("IsValidated"));
    EXPECT_TRUE(sheet->GetBool("IsValidated"));

    // owners repeated: the document is not validated, though each entry is
    sheet->SetBool("IsValidated", false);
    // The same number and kind as the first owner, so each of the two can be found by itself and
    // only the check across the sheet fails.
    AddOwner(sheet, "7001011234", 0, 1, 2);
    eval = {};
    EXPECT_FALSE(ValidateSheetsInCadastre(*review));
    EXPECT_EQ(eval.Lines.back(), "end");
    EXPECT_EQ(eval.Problems.back(),
              std::vector<std::string>{"Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"_cz});
    // The true from the first run has to be taken back, not just left unset.
    EXPECT_FALSE(Data().GetBool("IsValidated"));
}

}  // namespace
