// The small operations on a bank document: property-type variants, ownership-sheet texts of
// parcel rows, postal codes, the bank's code lists and the risk-text lookup.
#include "BankDocument.h"
#include "BankReview.h"
#include "CodeLists.h"
#include "RiskTexts.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXList.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The lambda installed as the option hook captures nothing and reads this flag on each call, so
// the flag needs static storage and a test can change the answer without setting the hook again.
bool gInternal = false;

// The two predicates are not opposites. Code 55 moves from external to internal with the option,
// 150 is internal either way, 3 stays external with the option on, and 8, 108 and 73 are neither,
// so a false from one says nothing about the other.
TEST(PropertyTypeTest, InternalAndExternalTypesFollowTheOption)
{
    testsupport::HookGuard hooks;
    InternalVariantOption.Set([] { return gInternal; });
    struct Case {
        uint32_t Code;
        bool Option;
        bool Internal, External;
    } cases[] = {
        {55, true, true, false},   {55, false, false, true}, {150, true, true, false},
        {150, false, true, false}, {3, true, false, true},   {103, false, true, false},
        {1031, true, true, false}, {31, false, false, true}, {99, true, false, true},
        {8, false, false, false},  {108, true, false, false}, {73, true, false, false},
    };
    for (const Case &c : cases) {
        // The flag has to change before both calls, since the hook hands its current value to the
        // predicates.
        gInternal = c.Option;
        EXPECT_EQ(IsInternalPropertyType(c.Code), c.Internal) << c.Code << " option " << c.Option;
        EXPECT_EQ(IsExternalPropertyType(c.Code), c.External) << c.Code << " option " << c.Option;
    }
    // The flag outlives the test and the last row leaves it true, so it is put back for whatever
    // runs next in the same process.
    gInternal = false;
}

TEST(PropertyTypeTest, WithoutTheProgramTheInternalVariantIsOff)
{
    testsupport::HookGuard hooks;
    // An empty hook has to count as option off and must not be called. Type 60 then falls on the
    // external side.
    InternalVariantOption.Set(nullptr);
    EXPECT_FALSE(IsInternalVariantActive());
    EXPECT_TRUE(IsExternalPropertyType(60));
}

TEST(PostCodeTest, OnlyFiveCharactersGetTheBlank)
{
    // The length alone decides, not the digits: "abcde" becomes "abc de". "123 45" already has six
    // characters and stays, so formatting a text twice does no harm.
    const std::pair<const char *, const char *> cases[] = {
        {"12345", "123 45"}, {"1234", "1234"}, {"123 45", "123 45"}, {"", ""}, {"abcde", "abc de"}, {"123456", "123456"},
    };
    for (const auto &[in, out] : cases) {
        // FormatPostCode changes its argument in place, so each row works on its own copy and the
        // input remains for the failure message.
        TQXString text = in;
        FormatPostCode(text);
        EXPECT_EQ(QXToUtf8(text), out) << in;
    }
}

// An owner's address from the register prints its postcode as the client's does.
TEST(PostCodeTest, PostcodesInAnAddressTakeTheBlank)
{
    // A postcode here is exactly five digits followed by a blank and the town. The house number
    // 12345 before a comma, the six digits 602000 and the bare 60200 at the end of the text
    // therefore stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"Masarykova 12, 66434 Kuřim", "Masarykova 12, 664 34 Kuřim"},
        {"66434 Kuřim, Masarykova 12", "664 34 Kuřim, Masarykova 12"},
        {"Masarykova 12, 664 34 Kuřim", "Masarykova 12, 664 34 Kuřim"},
        {"Dlouhá 12345, Brno", "Dlouhá 12345, Brno"},
        {"Brno, 602000 Brno", "Brno, 602000 Brno"},
        {"Brno, 60200", "Brno, 60200"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(QXToUtf8(FormatPostCodesIn(Utf8ToQX(in))), out) << in;
}

// The place line starts with the preposition the town in the locative takes; a town typed
// with its preposition keeps it.
TEST(PlaceOfSigningTest, TakesThePrepositionOfTheTown)
{
    // The start of the town's name decides: "Sokolově" with a vowel after the S takes "V",
    // "Strakonicích" with a consonant there takes "Ve". A preposition already typed keeps its
    // case, as "ve Zlíně" does, and an empty town gives an empty line, not a lone "V".
    const std::pair<const char *, const char *> cases[] = {
        {"Brně", "V Brně"},           {"Praze", "V Praze"},         {"Ostravě", "V Ostravě"},
        {"Sokolově", "V Sokolově"},   {"Zlíně", "Ve Zlíně"},         {"Znojmě", "Ve Znojmě"},
        {"Strakonicích", "Ve Strakonicích"}, {"Šternberku", "Ve Šternberku"}, {"Žďáru", "Ve Žďáru"},
        {"Vyškově", "Ve Vyškově"},     {"Frýdku", "Ve Frýdku"},        {"V Praze", "V Praze"},
        {"ve Zlíně", "ve Zlíně"},     {"Ve Zlíně", "Ve Zlíně"},       {"", ""},
    };
    for (const auto &[town, line] : cases)
        EXPECT_EQ(QXToUtf8(PlaceOfSigning(Utf8ToQX(town))), line) << town;
}

TEST(MetodikaTest, BankBrandsEndWithTheEndEntry)
{
    std::vector<std::pair<int32_t, std::string>> got;
    // The table carries no length, so the walk depends on the closing entry. That entry is not
    // collected, and the comparison below also fixes the order of the brands.
    for (const SelItem *i = GetMetodikaSelItems(); i->id != SEL_TABLE_END; ++i)
        got.emplace_back(i->id, i->text);
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, std::string>>{{256, "Trevanka"}, {272, "Brelka"}, {288, "Ferna bank"}}));
}

// Gives each test a fresh bank review backed by a fake lexicon. The tests fill the review's fields
// and lists by name and then call the helpers on it, so a value left by one test cannot reach the
// next.
class BankDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is in place before the review is built, so a lexicon asked for at any time
        // from then on is the fake. The return type is spelled out as the interface pointer
        // because the lambda would otherwise return the derived type.
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        review = std::make_unique<TQXReview>(GetBQReview());
    }

    // Appends an ownership sheet to the review's list. The id is what a parcel row's "IdxLV"
    // refers to, and an empty area stands for a sheet without a territory. The returned pointer is
    // for filling further fields, not for deleting.
    TQXDataObject *AddSheet(uint32_t id, const char *name, const char *area)
    {
        auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
        sheet->SetDword("Id", id);
        sheet->SetString("Název"_cz, Utf8ToQX(name));
        sheet->SetString("KU TXT", Utf8ToQX(area));
        review->Data.GetList("Listy vlastnictvi")->Insert(sheet);
        return sheet;
    }

    // Declared before the review and so destroyed after it: the review goes away while the guard
    // is still alive.
    testsupport::HookGuard hooks;
    std::unique_ptr<TQXReview> review;
};

// The sheet is found by its Id, not by its place in the list: 7 finds the second sheet. With
// "Multi LV" at 2 the territory follows the sheet's name, while the rows with 0 and 1 show the
// name alone.
TEST_F(BankDocumentTest, PartLvTextNamesTheSheetOfTheRow)
{
    // Starting from an empty list makes the three sheets below the only ones, so Id 9 is sure to
    // find nothing.
    review->Data.GetList("Listy vlastnictvi")->Clear();
    AddSheet(4, "LV 12", "Říčany");
    AddSheet(7, "LV 300", "Kuří");
    AddSheet(8, "LV 301", "");
    struct Case {
        uint32_t IdxLV;
        uint8_t Kind;
        uint8_t MultiLv;
        const char *Text;
    } cases[] = {
        {7, 0, 0, "LV: LV 300"},
        {7, 1, 2, "LV: LV 300, k.ú. Kuří"},
        {4, 0, 1, "LV: LV 12"},
        {8, 1, 2, "LV: LV 301"},  // a sheet that names no territory
        {7, 2, 2, ""},  // a part of kind 2 has no sheet
        {9, 0, 2, ""},  // no such sheet
    };
    // One parcel row, owned by the test and in no list, serves all cases, so each pass sets every
    // field the text depends on.
    auto row = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
    for (const Case &c : cases) {
        // The old text shows that the helper overwrites the field. In the rows that expect an
        // empty text, a helper that merely returned early would leave "staré" behind.
        row->SetString("LV txt", "staré");
        row->SetDword("IdxLV", c.IdxLV);
        row->SetByte("KindOfPart", c.Kind);
        review->Data.SetByte("Multi LV", c.MultiLv);
        MakePartLVText(row.get(), review.get());
        EXPECT_EQ(QXToUtf8(row->GetString("LV txt")), c.Text) << c.IdxLV << "/" << int(c.Kind);
    }
}

// Kind 1 builds both texts from the row's own name and address. Kind 2 builds them from the two
// nested persons, the first for the one text and the second for the other, each led by "SJM". The
// share comes from the row in both kinds.
TEST_F(BankDocumentTest, OwnerTextsOfSingleAndJointOwnership)
{
    auto owner = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_LV_VLASTNIK"));
    owner->SetString("Nazev", "Novák Jan"_cz);
    owner->SetString("Adresa", "Husova 5, Praha"_cz);
    owner->SetDword("Podil 1", 1);
    owner->SetDword("Podil 2", 2);
    // The nested persons are filled before either kind is tried, so the kind 1 case also proves
    // that their data is ignored there.
    TQXDataObject *husband = owner->GetDataObject("Vlastnik");
    husband->SetString("Jmeno", "Jan");
    husband->SetString("Prijmeni", "Novák"_cz);
    husband->SetString("Ulice", "Husova");
    husband->SetString("CP", "5");
    husband->SetString("PSC", "11000");
    husband->SetString("Mesto", "Praha");
    // The second person has no street and no postcode. The town then stands before the house
    // number, giving "Kuří 12", and is not repeated at the end, and the title goes before the
    // first name.
    TQXDataObject *wife = owner->GetDataObject("Vlastnik 2");
    wife->SetString("Titul pred", "Ing.");
    wife->SetString("Jmeno", "Eva");
    wife->SetString("Prijmeni", "Nováková"_cz);
    wife->SetString("Mesto", "Kuří"_cz);
    wife->SetString("CP", "12");
    struct Case {
        uint32_t Kind;
        const char *First, *Second;
    } cases[] = {
        {1, "Novák Jan, Husova 5, Praha, spoluvlastnický podíl: 1 / 2",
         "Novák Jan, Husova 5, Praha, spoluvlastnický podíl: 1 / 2"},
        // the postcode in the form the client's takes
        {2, "SJM Jan Novák, Husova 5, 110 00 Praha, spoluvlastnický podíl: 1 / 2",
         "SJM Ing. Eva Nováková, Kuří 12, spoluvlastnický podíl: 1 / 2"},
    };
    for (const Case &c : cases) {
        owner->SetDword("TypVlastnictviCode", c.Kind);
        EXPECT_EQ(QXToUtf8(MakeOwnerText(owner.get())), c.First) << c.Kind;
        EXPECT_EQ(QXToUtf8(MakeSecondOwnerText(owner.get())), c.Second) << c.Kind;
    }
}

// The first object of the section, used or not, and its first method's input; later objects
// of the section are not looked at.
TEST_F(BankDocumentTest, FirstMethodOfASectionAndTheFutureState)
{
    // Asked before any object exists, so the null comes from an empty review, unlike the one for
    // "SG_VYNOSY" below, where objects exist but in another section.
    EXPECT_EQ(GetFirstSectionMethod(review.get(), "SG_OBJEKTY"), nullptr);
    TQXObject *objects[2] = {};
    for (TQXObject *&o : objects) {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup("SG_OBJEKTY"));
        // The plain pointer is taken before release(), which empties the unique_ptr. The review's
        // list holds the object from then on, and the array merely borrows it.
        o = object.get();
        review->Objects()->Insert(object.release());
    }
    objects[0]->Data.SetBool("Is used", false);
    // Addresses are compared, not contents: the result must be the method's own data inside the
    // first object, so a caller's change through it reaches the document.
    EXPECT_EQ(GetFirstSectionMethod(review.get(), "SG_OBJEKTY"), &objects[0]->GetMethod(0)->Data);
    EXPECT_EQ(GetFirstSectionMethod(review.get(), "SG_VYNOSY"), nullptr);
    EXPECT_EQ(GetFirstSectionMethod(nullptr, "SG_OBJEKTY"), nullptr);

    // Both construction and reconstruction bring in the future state. Just 0, the current state,
    // leaves it out.
    const std::pair<uint32_t, bool> states[] = {{0, false}, {1, true}, {2, true}};
    for (const auto &[typ, future] : states) {
        review->Data.SetDword("Typ stavby", typ);
        EXPECT_EQ(IsFutureStateIncluded(review.get()), future) << typ;
    }
    // Without a review the answer is false, so callers may ask before a document is open.
    EXPECT_FALSE(IsFutureStateIncluded(nullptr));
    review->Data.SetWord("Typ nemovitosti", 103);
    EXPECT_TRUE(IsInternalReview(review.get()));
    review->Data.SetWord("Typ nemovitosti", 3);
    EXPECT_FALSE(IsInternalReview(review.get()));
}

// Digits are read as decimal, so "0017" is 17 and its leading zeros are lost. In other codes each
// character enters at the top byte and pushes the earlier ones down: "C" gives 0x43000000, then
// "P" gives 0x50430000. Four characters fill the number and the fifth is dropped, so "P001" and
// "P0012" share one value.
TEST(CodeListTest, CodesParseAsNumbersOrAsTheirCharacters)
{
    const std::pair<const char *, int32_t> cases[] = {
        {"0017", 17},         {"NAN", -1},          {nullptr, -1},        {"-5", -5},
        {"CP", 0x50430000},   {"BC", 0x43420000},   {"CE", 0x45430000},   {"P001", 0x31303050},
        {"P0012", 0x31303050}, {"A", 0x41000000},
    };
    for (const auto &[code, value] : cases)
        EXPECT_EQ(ParseCodeListCode(code), value) << (code ? code : "null");
}

// Two directions with different inputs: the first lookup turns a stored key into a code, the
// second turns a code into its name. Key 4 of the construction states has code 5, so the two
// numbers must not be swapped.
TEST(CodeListTest, LookupsByKeyAndByCode)
{
    EXPECT_EQ(FindCodeListCodeByKey(0, RpzCodeList()), -1);  // the code "NAN"
    EXPECT_EQ(FindCodeListCodeByKey(3, RpzCodeList()), 3);
    // An unknown key gives -1, the same as key 0 with its "NAN" code, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(FindCodeListCodeByKey(9, RpzCodeList()), -1);
    EXPECT_EQ(FindCodeListCodeByKey(4, StavStavbyCodeList()), 5);
    EXPECT_EQ(QXToUtf8(FindCodeListName(2, StavStavbyCodeList())), "novostavba ve výstavbě");
    EXPECT_EQ(QXToUtf8(FindCodeListName(-1, RpzCodeList())), "neuvedeno");
    // An unknown code gives an empty name, whereas -1 is a real code of the other list and has the
    // name "neuvedeno".
    EXPECT_TRUE(FindCodeListName(6, StavStavbyCodeList()).IsEmpty());
    // the bank's own lists are not shipped: every key is unknown
    EXPECT_EQ(FindCodeListCodeByKey(0, PobockyCodeList()), -1);
    EXPECT_EQ(FindCodeListCodeByKey(0, TechniciCodeList()), -1);
}

TEST(CodeListTest, BranchAndTechnicianRowsComeFromTheFile)
{
    testsupport::HookGuard hooks;
    // The sample mixes what the parser has to accept: a comment before the header, CR LF beside
    // LF, a blank line, rows of the two lists in turn, and a comma inside a name, which does not
    // split the field.
    const std::string file = "# rows of the bank\n"
                             "seznam;kod;nazev;klic\r\n"
                             "pobocky;P001;Praha, Vinohrady;0\n"
                             "\n"
                             "technici;0017;Jan Dvořák;3\n"
                             "pobocky;P002;Brno;1\n";
    BankCodeLists.Set(std::shared_ptr<const TBankCodeLists>(ParseBankCodeLists(file)));
    // A code with a letter is stored as its packed number, here 0x32303050, so the expected value
    // is computed by the same parser and not written as text.
    EXPECT_EQ(FindCodeListCodeByKey(1, PobockyCodeList()), ParseCodeListCode("P002"));
    EXPECT_EQ(QXToUtf8(FindCodeListName(ParseCodeListCode("P001"), PobockyCodeList())), "Praha, Vinohrady");
    EXPECT_EQ(FindCodeListCodeByKey(3, TechniciCodeList()), 17);
    EXPECT_EQ(QXToUtf8(FindCodeListName(17, TechniciCodeList())), "Jan Dvořák");
    // Key 0 exists among the branches but not among the technicians, and keys are looked up within
    // one list.
    EXPECT_EQ(FindCodeListCodeByKey(0, TechniciCodeList()), -1);
}

TEST(CodeListTest, ShippedFileHasNoRows)
{
    // The test needs VALMERO_DATA_DIR in the environment, since getenv gives null without it and
    // no path can be built from that.
    const std::unique_ptr<TBankCodeLists> shipped =
        LoadBankCodeLists(std::string(std::getenv("VALMERO_DATA_DIR")) + "/bank/ciselniky.csv");
    // A list without rows still has size 1: the one entry is no row, as the selection table made
    // from an empty list starts with its end entry. Code that counts rows by size() has to allow
    // for it.
    EXPECT_EQ(shipped->Pobocky.size(), 1u);
    EXPECT_EQ(shipped->Technici.size(), 1u);
    EXPECT_EQ(shipped->Ustredi.size(), 1u);
    // A file that does not exist is no error and gives the same empty lists, unlike a damaged one,
    // which throws.
    EXPECT_EQ(LoadBankCodeLists("/nonexistent/ciselniky.csv")->Pobocky.size(), 1u);
}

// Each damaged file is refused with its line and reason.
TEST(CodeListTest, DamagedFilesAreRefused)
{
    const std::string head = "seznam;kod;nazev;klic\n";
    // Several rows sit just past a limit: a name of 101 bytes, key 65536 and key -1. The last text
    // is a single comment line that would otherwise be skipped, which shows that the size limit
    // covers the whole file and not just its rows.
    const std::pair<std::string, const char *> cases[] = {
        {"", "Číselník banky: chybí hlavička"},
        {"# only a comment\n", "Číselník banky: chybí hlavička"},
        {"seznam;kod;nazev\n", "Číselník banky, řádek 1: hlavička musí znít \"seznam;kod;nazev;klic\""},
        {head + "pobocky;P001;Praha\n", "Číselník banky, řádek 2: očekávána 4 pole, nalezeno 3"},
        {head + "pobocky;P001;Praha;0;x\n", "Číselník banky, řádek 2: očekávána 4 pole, nalezeno 5"},
        {head + "banky;P001;Praha;0\n", "Číselník banky, řádek 2: neznámý seznam \"banky\""},
        {head + "pobocky;;Praha;0\n", "Číselník banky, řádek 2: kód musí mít 1 až 16 písmen a číslic"},
        {head + "pobocky;P-1;Praha;0\n", "Číselník banky, řádek 2: kód musí mít 1 až 16 písmen a číslic"},
        {head + "pobocky;P12345678901234567;Praha;0\n",
         "Číselník banky, řádek 2: kód musí mít 1 až 16 písmen a číslic"},
        {head + "pobocky;P001;;0\n", "Číselník banky, řádek 2: název musí mít 1 až 100 bajtů"},
        {head + "pobocky;P001;" + std::string(101, 'x') + ";0\n",
         "Číselník banky, řádek 2: název musí mít 1 až 100 bajtů"},
        {head + "pobocky;P001;Praha;-1\n", "Číselník banky, řádek 2: klíč musí být celé číslo 0 až 65535"},
        {head + "pobocky;P001;Praha;65536\n", "Číselník banky, řádek 2: klíč musí být celé číslo 0 až 65535"},
        {head + "pobocky;P001;Praha;x\n", "Číselník banky, řádek 2: klíč musí být celé číslo 0 až 65535"},
        {head + "pobocky;P001;Praha;1\npobocky;P002;Brno;1\n",
         "Číselník banky, řádek 3: klíč 1 se v seznamu opakuje"},
        // a name outside the code page, and bytes that are not UTF-8
        {head + "pobocky;P001;Praha \xd0\x96;0\n",
         "Číselník banky, řádek 2: text není v kódování UTF-8 nebo obsahuje znak mimo kódovou stránku 1250"},
        {head + "pobocky;P001;Praha \xff;0\n",
         "Číselník banky, řádek 2: text není v kódování UTF-8 nebo obsahuje znak mimo kódovou stránku 1250"},
        {head + std::string(70000, '#'), "Číselník banky: soubor je větší než 65536 bajtů"},
    };
    // Reaching the line after the parse means the file was accepted, and that fails the case. The
    // whole message is compared, so rewording one in the parser breaks this test.
    for (const auto &[text, message] : cases) {
        try {
            ParseBankCodeLists(text);
            ADD_FAILURE() << "accepted: " << text.substr(0, 60);
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), message) << text.substr(0, 60);
        }
    }
    // The 1001 rows have distinct keys from 0 to 1000 and take under 19 kB together, so neither
    // the key checks nor the size limit can refuse them. What remains is the number of rows.
    std::string many = head;
    for (int i = 0; i < 1001; ++i)
        many += "technici;" + std::to_string(i) + ";T;" + std::to_string(i) + "\n";
    EXPECT_THROW(ParseBankCodeLists(many), EQXException);
    // the same key in the other list is another row
    EXPECT_NO_THROW(ParseBankCodeLists(head + "pobocky;P001;Praha;1\ntechnici;0017;Jan;1\n"));
}

TEST(CodeListTest, SelectionTableHasOneEntryPerRowAndTheEnd)
{
    // The ids are the codes, not the keys, so the first row has -1 from "NAN". The end mark has to
    // differ from -1, or the walk would stop before the first entry.
    auto table = MakeCodeListSelItems(RpzCodeList());
    std::vector<std::pair<int32_t, std::string>> got;
    for (const SelItem *i = table.get(); i->id != SEL_TABLE_END; ++i) {
        got.emplace_back(i->id, i->text);
        EXPECT_EQ(i->image, -1);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, std::string>>{
                       {-1, "neuvedeno"}, {1, "-1-"}, {2, "-2-"}, {3, "-3-"}, {4, "-4-"}}));
    EXPECT_EQ(MakeCodeListSelItems(PobockyCodeList())[0].id, SEL_TABLE_END);
}

// The result tells the form of the answer, not the number of texts. 2 is a pair with the no-risk
// sentence first, 1 a pair whose first text is empty, 3 a list of options, which may hold four,
// and 4 a single text. 0 means that the question does not apply.
TEST_F(BankDocumentTest, RiskTextsByPropertyAndConstruction)
{
    struct Case {
        uint16_t Type;
        uint32_t Typ;
        uint8_t Category, Item;
        uint8_t Result;
        std::vector<std::string> Texts;
    } cases[] = {
        {3, 0, 0, 0, 2, {"Jednotka je řádně zapsána v katastru nemovitostí", "Jednotka není řádně zapsána v katastru nemovitostí"}},
        {5, 0, 0, 0, 2, {"Pozemek je řádně zapsán v katastru nemovitostí", "Pozemek není řádně zapsán v katastru nemovitostí"}},
        {1, 0, 0, 0, 2, {"Nemovitost je řádně zapsána v katastru nemovitostí", "Nemovitost není řádně zapsána v katastru nemovitostí"}},
        {31, 0, 0, 0, 2, {"Nemovitost je řádně zapsána v katastru nemovitostí", "Nemovitost není řádně zapsána v katastru nemovitostí"}},
        {99, 1, 0, 0, 2, {"Pozemek je řádně zapsán v katastru nemovitostí", "Pozemek není řádně zapsán v katastru nemovitostí"}},
        {1, 0, 0, 3, 0, {"x"}},
        {1, 1, 0, 3, 2, {"Průběh výstavby odpovídá projektové dokumentaci", "Průběh výstavby neodpovídá projektové dokumentaci"}},
        {5, 2, 0, 5, 0, {"x"}},
        {104, 2, 0, 5, 1, {"", "Právní zánik jednotky"}},
        {3, 1, 0, 2, 0, {"x"}},  // the use of a unit: existing state and reconstruction only
        {1, 0, 2, 0, 3, {"Bez věcných břemen", "Věcná břemena neovlivňující obvyklou cenu (např. přípojky inženýrských sítí)",
                         "Věcná břemena ovlivňující obvyklou cenu (věcné břemeno doživotního užívání, jiná břemena)"}},
        {3, 0, 3, 1, 4, {"Nemovitost nevykazuje viditelné technické vady omezující její další životnost"}},
        {5, 0, 3, 1, 0, {"x"}},
        {1, 0, 1, 7, 0, {"x"}},  // only another methodology has this question
        {1, 7, 0, 0, 0, {"x"}},
        {1, 7, 0, 4, 0, {"x"}},
        {1, 2, 3, 0, 3, {"Nemovitost není pronajímána", "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek",
                         "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek",
                         "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele"}},
    };
    for (const Case &c : cases) {
        // One review serves all rows, so both fields are set on each pass and nothing carries over
        // from the row before.
        review->Data.SetWord("Typ nemovitosti", c.Type);
        review->Data.SetDword("Typ stavby", c.Typ);
        // The vector starts with a marker. Where the question does not apply it must come back
        // untouched, and elsewhere the marker must be gone, so the texts replace the old content
        // and are not added to it.
        std::vector<TQXString> texts{"x"};
        EXPECT_EQ(GetRiskTexts(review.get(), c.Category, c.Item, &texts), c.Result)
            << c.Type << "/" << c.Typ << " " << int(c.Category) << "." << int(c.Item);
        std::vector<std::string> got;
        for (const TQXString &t : texts)
            got.push_back(QXToUtf8(t));
        EXPECT_EQ(got, c.Texts) << c.Type << "/" << c.Typ << " " << int(c.Category) << "." << int(c.Item);
    }
    std::vector<TQXString> texts;
    // A missing review or a missing vector gives 0, the same answer as a question that does not
    // apply.
    EXPECT_EQ(GetRiskTexts(nullptr, 0, 0, &texts), 0);
    EXPECT_EQ(GetRiskTexts(review.get(), 0, 0, nullptr), 0);
}

// Checks the table itself, so that a row added with a wrong shape fails here with its index.
TEST(RiskTextTableTest, EveryRowIsEitherTextsOrOptionsAndTheBankReachesThirtyOne)
{
    int bankRows = 0;
    for (int i = 0; i < RiskTextRowCount; ++i) {
        const RiskTextRow &row = RiskTextTable()[i];
        EXPECT_LE(row.Category, 4) << i;
        // A row may hold a sentence pair or an option list, not both. The next check makes the
        // pair complete: a row lacking a no-risk sentence needs an empty string there, not null.
        EXPECT_FALSE(row.Risk != nullptr && row.Options != nullptr) << i;
        EXPECT_EQ(row.Risk == nullptr, row.NoRisk == nullptr) << i;
        // The mask says which methodologies ask the question. Rows outside the bank's may have no
        // texts at all, and just those the bank reaches must have some.
        if (row.Methodologies & RiskMethodologyBit(256)) {
            ++bankRows;
            EXPECT_TRUE(row.Risk != nullptr || row.Options != nullptr) << i << ": a reachable row without texts";
        }
    }
    // The exact count catches a row that gains or loses the bank's bit by mistake, so a deliberate
    // change of the table has to change this number too.
    EXPECT_EQ(bankRows, 31);
    EXPECT_EQ(RiskMethodologyBit(2304), 0x1000u);
    // An identifier without a bit of its own gives 0, which matches no row's mask.
    EXPECT_EQ(RiskMethodologyBit(257), 0u);
}

}  // namespace
