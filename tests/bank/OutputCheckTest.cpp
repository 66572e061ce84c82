// The bank's check of a document before output: the messages and items of a new document,
// the tests that depend on the kind of property, the dates and years, the sheets and risks.
#include "BankHouses.h"
#include "BankReview.h"
#include "OutputCheck.h"
#include "PrepareData.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TQXDataClass &ExpertClass()
{
    // The table is handed over without a count, and the empty entry marks its end. It is static
    // because the class and the experts made from it live until the program ends.
    static DataItem items[] = {
        {"Os cislo", QX_STRING, {}, 0, 0, true, nullptr},
        {"Město v 6 pádě"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {},
    };
    static TQXDataClass cls("DC_TEST_BQ_EXPERT", 0, items);
    return cls;
}

// The expert of the first user and of the second, whose documents are marked "SecondaryUser".
TQXDataClassObject &Expert(bool second)
{
    // Both experts outlive the single test, so values set by one test would reach the next if
    // SetUp did not clear them.
    static TQXDataClassObject first(&ExpertClass()), other(&ExpertClass());
    return second ? other : first;
}

// The check calls this with the document it is checking, so the choice follows the document's own
// mark and not some setting of the test.
TQXDataObject *ExpertOf(TQXDataObject *document) { return &Expert(document->GetBool("SecondaryUser")); }

using TMessages = std::vector<std::pair<std::string, std::string>>;

// Check runs the bank's output check and gives back its findings as pairs of a message and the
// item it points to, in the order they were reported. Tests start from a new document and usually
// call FillTheCommonItems, so that what remains comes from the rule under test.
class OutputCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        // The experts' values are emptied on every start, so a new document also lacks the
        // expert's number and city.
        SetBQExpertOptionsProc(&ExpertOf);
        for (bool second : {false, true}) {
            Expert(second).SetString("Os cislo", "");
            Expert(second).SetString("Město v 6 pádě"_cz, "");
        }
        review = std::make_unique<TQXReview>(GetBQReview());
    }

    TMessages Check()
    {
        TQXConsistList list;
        // Findings do not show in the return value: it is 0 whether the list stays empty or not,
        // and each finding is an error.
        EXPECT_EQ(CheckBQReview(review.get(), list), 0);
        TMessages got;
        for (unsigned i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetItem(i).Kind, ciError);
            // Both texts are converted to UTF-8, so expected messages and item names are written
            // without _cz, while names used to reach into the document need it.
            got.emplace_back(QXToUtf8(list.GetItem(i).Text), QXToUtf8(list.GetItem(i).Where));
        }
        return got;
    }

    // The item name must match as a whole. The message is ignored, so a finding about the expert's
    // number also counts as one for "Číslo odhadu".
    static bool Has(const TMessages &messages, const std::string &where)
    {
        for (const auto &m : messages)
            if (m.second == where)
                return true;
        return false;
    }

    // Fills what a new document lacks up to test 20, so a case sees only its own messages.
    void FillTheCommonItems()
    {
        // The number and city belong to the first expert. A document marked "SecondaryUser" still
        // lacks both after this call.
        Expert(false).SetString("Os cislo", "1234");
        Expert(false).SetString("Město v 6 pádě"_cz, "v Praze");
        TQXDataObject &d = review->Data;
        d.SetString("Číslo odhadu"_cz, "12/2009");
        d.SetString("Ucel oceneni", "úvěr"_cz);
        // The date of valuation must not be later than the date of making, so these two go
        // together: 1.5. and 5.5.2009.
        d.SetString("Datum započtení"_cz, "1.5.2009");
        d.SetString("Datum vyhotovení"_cz, "5.5.2009");
        // Marking the document as an inspection silences the questions about risks. The test of
        // risks takes the mark away again.
        d.SetBool("IsDohlidka", true);
        d.SetString("Objednatel.Prijmeni", "Novák"_cz);
        d.SetString("Objednatel.Mesto", "Praha");
        d.SetString("Objednatel.PSC", "11000");
        d.SetString("Datum objednavky", "1.4.2009");
        // A document loaded from the bank's file is not asked for the owners of its sheets.
        d.SetBool("IsXMLLoaded", true);
        d.SetString("Datum dokonceni", "1990");
        // This is the price of the current state. Cases with a future state still lack "Obvykla
        // cena BS" and report it.
        d.SetDouble("Obvykla cena SS", 1000000);
        d.SetDouble("Kupni cena", 900000);
        // The formatted text lives in its own store and not in a plain string item. Were there no
        // store, the assertion would end this helper and leave the reason empty.
        TQXRichTextStore *reason = d.GetRichText("Zduvodneni ceny");
        ASSERT_NE(reason, nullptr);
        reason->SetRtf("{\\rtf1 Cena odpovida trhu.}");
    }

    testsupport::HookGuard hooks;
    std::unique_ptr<TQXReview> review;
};

TEST_F(OutputCheckTest, NewHouseGetsTheMessagesOfEveryMissingItem)
{
    // Whole vectors are compared, so the wording, the item and the order all count, and a test
    // added to or moved within the check must be added or moved here. Several messages share
    // "Číslo odhadu", because the questions about risks point there too.
    const TMessages expected = {
        {"V nastaveních programu musí být vyplněno číslo odhadce.", "Číslo odhadu"},
        {"Musí být vyplněno číslo odhadu.", "Číslo odhadu"},
        {"Musí být vyplněn účel ocenění.", "Ucel oceneni"},
        {"Musí být vyplněna položka Podle stavu ke dni.", "Datum započtení"},
        {"Musí být vyplněno datum vyhotovení.", "Datum vyhotovení"},
        {"Na záložce Rizika musí být označen stav rizika Nemovitost není řádně zapsána v katastru nemovitostí / "
         "Nemovitost je řádně zapsána v katastru nemovitostí.",
         "Číslo odhadu"},
        {"Na záložce Rizika musí být označen stav rizika Skutečné užívání stavby je v rozporu s její kolaudací / "
         "Skutečné užívání stavby není v rozporu s její kolaudací.",
         "Číslo odhadu"},
        {"Na záložce Rizika musí být označen stav rizika Není zajištěn přístup k nemovitosti přímo z veřejné komunikace / "
         "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn.",
         "Číslo odhadu"},
        // a group of options is a question as well: its answers name it
        {"Na záložce Rizika musí být označen stav rizika Nemovitost není situována v záplavovém území / Nemovitost "
         "situována v záplavovém území číslo I / Nemovitost situována v záplavovém území číslo II / Nemovitost situována "
         "v záplavovém území číslo III / Nemovitost situována v záplavovém území číslo IV.",
         "Číslo odhadu"},
        {"Na záložce Rizika musí být označen stav rizika Bez věcných břemen / Věcná břemena neovlivňující obvyklou cenu "
         "(např. přípojky inženýrských sítí) / Věcná břemena ovlivňující obvyklou cenu (věcné břemeno doživotního "
         "užívání, jiná břemena).",
         "Číslo odhadu"},
        {"Na záložce Rizika musí být označen stav rizika Nemovitost není pronajímána / Nájemní smlouvy uzavřené na dobu "
         "určitou za tržních podmínek / Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek / Nájemní "
         "smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele.",
         "Číslo odhadu"},
        {"Musí být vyplněno příjmení objednatele nebo název společnosti.", "Objednatel.Prijmeni"},
        {"Musí být vyplněna adresa objednatele.", "Objednatel.Mesto"},
        {"Musí být vyplněno PSČ objednatele.", "Objednatel.PSC"},
        {"Musí být vyplněno datum objednávky.", "Datum objednavky"},
        {"Musí být vyplněna položka - Stavba dokončena v roce.", "Datum dokonceni"},
        {"Musí být vyplněno zdůvodnění obvyklé ceny.", "Zduvodneni ceny"},
        {"Musí být vyplněna obvyklá cena.", "Obvykla cena SS"},
        {"Je-li účel úvěru koupě musí být vyplněna položka Kupní cena.", "Kupni cena"},
        {"Na kartě Místopis a rizika musí být vyplněn technický stav stavby.", "Technicky stav"},
        {"Na kartě Místopis a rizika musí být vyplněna konstrukce stavby.", "Konstrukce"},
        {"Na kartě Místopis a rizika musí být vyplněna položka Vytápění.", "Vytapeni"},
        {"Na kartě Místopis a rizika musí být vyplněna položka Využití.", "Druh vyuziti"},
        {"Na kartě Místopis a rizika musí být vyplněna položka Okolí.", "Druh polohy"},
        {"Na kartě Místopis a rizika musí být vyplněna položka Poloha v obci.", "Poloha v obci"},
        {"Musí být vyplněna věcná hodnota.", "Vecna celkem SS"},
        {"V nastavení programu musí být vyplněna položka - Město v 6. pádě.", "Město v 6 pádě"},
    };
    EXPECT_EQ(Check(), expected);
}

TEST_F(OutputCheckTest, KindOfPropertyDecidesTheLaterTests)
{
    FillTheCommonItems();
    // Where lists what is still reported after the common items are filled. With Typ 0 the "SS"
    // values are asked for, with 1 the "BS" ones instead, and with 2 the price of both: the last
    // case reports "Obvykla cena BS" while the "SS" price is already filled. Type 5 has no
    // questions about the building.
    struct Case {
        uint16_t Type;
        uint32_t Typ;
        std::vector<std::string> Where;
    } cases[] = {
        // commercial and farmland stop after test 20, even before the expert's city
        {55, 0, {}},
        {99, 0, {}},
        {5, 0, {"Druh polohy", "Poloha v obci", "Typ pozemku", "Pristup k pozemkum", "Vyuziti pozemku"}},
        {3, 0, {"Technicky stav", "Konstrukce", "Vytapeni", "Druh vyuziti", "Druh polohy", "Poloha v obci",
                "Pocet PP", "Pocet NP", "Pocet bytu", "Pocet nebytu", "Vecna celkem SS"}},
        {1, 1, {"Technicky stav", "Konstrukce", "Vytapeni", "Druh vyuziti BS", "Druh polohy", "Poloha v obci",
                "Obvykla cena BS", "Vecna celkem BS"}},
        {5, 2,
         {"Druh polohy", "Poloha v obci", "Typ pozemku", "Pristup k pozemkum", "Vyuziti pozemku", "Obvykla cena BS"}},
    };
    for (const Case &c : cases) {
        review->Data.SetWord("Typ nemovitosti", c.Type);
        review->Data.SetDword("Typ stavby", c.Typ);
        // 0xFFFF marks a count as not filled in. Of the cases here, type 3 with Typ 0 is the one
        // that asks for all four.
        for (const char *name : {"Pocet PP", "Pocet NP", "Pocet bytu", "Pocet nebytu"})
            review->Data.SetWord(name, 0xFFFF);
        std::vector<std::string> where;
        for (const auto &m : Check())
            where.push_back(m.second);
        // The order is compared as well, so the items in the table stand in the order of the
        // check.
        EXPECT_EQ(where, c.Where) << c.Type << "/" << c.Typ;
    }
}

// The findings' choices start as values their lists lack; those count as not filled in, as the
// page shows them ("Neuvedeno") without writing the document.
TEST_F(OutputCheckTest, AChoiceItsListLacksIsNotFilledIn)
{
    FillTheCommonItems();
    TQXDataObject &d = review->Data;
    // This type asks for all four items of the table. Other kinds of property leave some of them
    // out, and a wrong value would then go unreported.
    d.SetWord("Typ nemovitosti", 3);
    // Zero is no general sign of an empty choice: for "Technicky stav" it is a value of the list
    // and passes, while for "Konstrukce" and "Poloha v obci" it is not and is reported.
    const struct Case {
        const char *Item;
        bool Dword;
        uint32_t Value;
        bool Reported;
    } cases[] = {
        {"Poloha v obci", true, 0, true},   {"Poloha v obci", true, 0xFFFFFFFF, true},
        {"Poloha v obci", true, 36, false}, {"Konstrukce", false, 0, true},
        {"Konstrukce", false, 6, false},    {"Vytapeni", false, 9, true},
        {"Vytapeni", false, 8, false},      {"Technicky stav", false, 0, false},
        {"Technicky stav", false, 5, true},
    };
    for (const Case &c : cases) {
        // The items differ in width, so the table says which setter fits: "Poloha v obci" is a
        // double word, the others are bytes.
        if (c.Dword)
            d.SetDword(c.Item, c.Value);
        else
            d.SetByte(c.Item, static_cast<uint8_t>(c.Value));
        // The values of earlier cases stay in the document. That does no harm, since each case
        // looks for its own item and nothing else.
        EXPECT_EQ(Has(Check(), c.Item), c.Reported) << c.Item << " " << c.Value;
    }
}

TEST_F(OutputCheckTest, DatesAndYears)
{
    FillTheCommonItems();
    // Equal dates pass, and a valuation later than the making is reported at the making. A change
    // in 1985 precedes the completion in 1990 and is refused, as is a repair in 1980. Text that is
    // no date or year ("x", "rok") is not compared. Rekonstrukce 1 requires the year of change, 3
    // also that of the repair.
    struct Case {
        const char *Valued, *Made;
        const char *Finished, *Change, *Repair;
        uint32_t Rekonstrukce;
        std::vector<std::string> Where;
    } cases[] = {
        {"5.5.2009", "5.5.2009", "1990", "", "", 0, {}},
        {"6.5.2009", "5.5.2009", "1990", "", "", 0, {"Datum vyhotovení"}},
        {"x", "5.5.2009", "1990", "", "", 0, {}},
        {"1.5.2009", "5.5.2009", "1990", "1985", "", 0, {"Datum zmeny"}},
        {"1.5.2009", "5.5.2009", "1990", "1995", "1980", 0, {"Datum rekonstrukce"}},
        {"1.5.2009", "5.5.2009", "1990", "rok", "", 0, {}},
        {"1.5.2009", "5.5.2009", "1990", "", "", 1, {"Datum zmeny"}},
        {"1.5.2009", "5.5.2009", "1990", "", "", 3, {"Datum zmeny", "Datum rekonstrukce"}},
        {"1.5.2009", "5.5.2009", "1990", "", "2000", 2, {}},
    };
    TQXDataObject &d = review->Data;
    // Every case writes all six items, so nothing is carried over from the one before.
    for (const Case &c : cases) {
        d.SetString("Datum započtení"_cz, c.Valued);
        d.SetString("Datum vyhotovení"_cz, c.Made);
        d.SetString("Datum dokonceni", c.Finished);
        d.SetString("Datum zmeny", c.Change);
        d.SetString("Datum rekonstrukce", c.Repair);
        d.SetDword("Rekonstrukce", c.Rekonstrukce);
        std::vector<std::string> where;
        for (const auto &m : Check())
            if (m.second.starts_with("Datum"))
                where.push_back(m.second);
        EXPECT_EQ(where, c.Where) << c.Valued << " " << c.Change << " " << c.Repair;
    }
}

TEST_F(OutputCheckTest, SheetsWithoutOwnersByMultiLv)
{
    FillTheCommonItems();
    TQXDataObject &d = review->Data;
    d.SetBool("IsXMLLoaded", false);
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    // The list is emptied first, so the two sheets below are all the document has and their order
    // is known.
    sheets->Clear();
    for (const char *name : {"12", "300"}) {
        // The new sheets get a name but no owners. The name is what the messages quote.
        auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
        sheet->SetString("Název"_cz, name);
        sheets->Insert(sheet);
    }
    const std::string first = "Na listu vlastnictví 12 musí být vyplněn alespoň jeden vlastník.";
    const std::string second = "Na listu vlastnictví 300 musí být vyplněn alespoň jeden vlastník.";
    // With "Multi LV" 0 just the first sheet is checked, with 1 both are, each with its own
    // message. A document loaded from the bank's file gets neither, as its import leaves the
    // owners empty.
    struct Case {
        uint8_t MultiLv;
        bool Xml;
        std::vector<std::string> Messages;
    } cases[] = {{0, false, {first}}, {1, false, {first, second}}, {1, true, {}}};
    for (const Case &c : cases) {
        d.SetByte("Multi LV", c.MultiLv);
        d.SetBool("IsXMLLoaded", c.Xml);
        std::vector<std::string> got;
        for (const auto &m : Check())
            if (m.second == "Vlastnici")
                got.push_back(m.first);
        EXPECT_EQ(got, c.Messages) << int(c.MultiLv);
    }
}

TEST_F(OutputCheckTest, RisksAreAskedUnlessTheDocumentIsAnInspection)
{
    FillTheCommonItems();
    // The messages are counted by their common beginning, because their item, "Číslo odhadu", is
    // shared with other findings. Each call runs the whole check again on the document as it then
    // stands.
    auto risks = [&] {
        size_t n = 0;
        for (const auto &m : Check())
            n += m.first.starts_with("Na záložce Rizika");
        return n;
    };
    review->Data.SetBool("IsDohlidka", false);
    // three questions of a house have both sentences, three are groups of options
    EXPECT_EQ(risks(), 6u);
    // The name ends in a placeholder, and the place in the group is passed as the last argument of
    // SetByte.
    const std::string law = std::string("Rizika právo"_cz) + ".%";
    // These three places belong to the three questions with two sentences. Place 2 gets state 2
    // and the others 1, since either sentence is an answer; the count falls from 6 to 3.
    for (uint16_t item : {0, 2, 4})
        review->Data.SetByte(law.c_str(), item == 2 ? 2 : 1, item);
    EXPECT_EQ(risks(), 3u);
    // an option chosen answers its group, whichever it is
    const std::pair<const char *, uint8_t> options[] = {
        {"Rizika místo"_cz, 16}, {"Rizika břemeno"_cz, 5}, {"Rizika stav", 1}};
    for (const auto &[group, state] : options)
        review->Data.SetByte((std::string(group) + ".%").c_str(), state, 0);
    EXPECT_EQ(risks(), 0u);
    // State 0 means unanswered, so taking one answer back brings exactly one question back.
    review->Data.SetByte(law.c_str(), 0, 4);
    EXPECT_EQ(risks(), 1u);
    review->Data.SetBool("IsDohlidka", true);
    EXPECT_EQ(risks(), 0u);
}

TEST_F(OutputCheckTest, TheExpertIsTheDocumentsOwn)
{
    FillTheCommonItems();
    // the second user's document is checked against the second user's number and city
    review->Data.SetBool("SecondaryUser", true);
    // FillTheCommonItems filled the first expert and the document's own number, so a finding at
    // "Číslo odhadu" can come here from the second expert alone.
    TMessages messages = Check();
    EXPECT_TRUE(Has(messages, "Číslo odhadu"));
    EXPECT_TRUE(Has(messages, "Město v 6 pádě"));
    Expert(true).SetString("Os cislo", "77");
    Expert(true).SetString("Město v 6 pádě"_cz, "v Brně"_cz);
    messages = Check();
    EXPECT_FALSE(Has(messages, "Číslo odhadu"));
    EXPECT_FALSE(Has(messages, "Město v 6 pádě"));
    // and the first user's document against the first user's, now empty
    review->Data.SetBool("SecondaryUser", false);
    // The second expert stays filled, so a check that kept using the last expert would find
    // nothing here.
    Expert(false).SetString("Os cislo", "");
    EXPECT_TRUE(Has(Check(), "Číslo odhadu"));
}

// A house measured and priced whose elements carry no shares (its type's share row is not
// shipped and nobody typed them) is worth 0 Kč: refused, in the current and the future state
// alike; with shares it passes, and so does a building without a unit price.
TEST_F(OutputCheckTest, BuildingWithVolumeAndUnitPriceWorthNothingIsRefused)
{
    // The types of objects and methods have to be registered before the first object is added.
    bankhouses::Register();
    // Makes one object with a volume of 12*10*6 = 720 and 26 elements of equal share. The three
    // outcomes come from the last two arguments alone.
    const auto house = [this](bool future, const char *name, double share, double unitPrice) {
        TQXObject *object = bankhouses::AddObject(*review, "SG_OBJEKTY", future, name);
        TQXMethod *method = object->GetMethod(0);
        // The rest of the function fills items of this particular method, so the test first makes
        // sure the object got it.
        EXPECT_EQ(method->Variant->Id, TQXString("Vecna THU"));
        TQXDataObject &data = method->Data;
        data.SetDword("Typ", 37);
        data.SetDouble("Jedn_cena", unitPrice);
        bankhouses::AddRow(data, "OP")->SetExpression("OP", TQXExpression(TQXString("12*10*6")));
        // Rows the method may have brought along are removed, so the 26 below are the only shares
        // that count.
        data.GetList("Vybaveni")->Clear();
        for (uint8_t e = 0; e < 26; ++e) {
            TQXDataObject *line = bankhouses::AddRow(data, "Vybaveni");
            line->SetByte("Konstrukce", e);
            line->SetDouble("ZP", share);
        }
    };
    house(false, "Rodinný dům se sklepem", 0, 6000);
    // 26 shares of 100/26 add up to 100, so this house has a worth and must not be reported.
    house(false, "Dům s podíly", 100.0 / 26, 6000);
    // This one is worth nothing too, but without a unit price that is no sign of forgotten shares.
    house(false, "Dům bez ceny", 0, 0);
    house(true, "Budoucí dům", 0, 6000);
    // With this value the document has a future state beside the current one, which brings the
    // fourth house into the check.
    review->Data.SetDword("Typ stavby", 2);
    const TMessages got = Check();
    TMessages zero;
    // The common items are not filled in this test, so the check reports much else; the findings
    // wanted here are picked by their wording.
    for (const auto &m : got)
        if (m.first.find("nulovou cenu") != std::string::npos)
            zero.push_back(m);
    const TMessages expected = {
        {"Objekt Rodinný dům se sklepem má nulovou cenu: zkontrolujte objemové podíly konstrukčních prvků.", "Name"},
        {"Objekt Budoucí dům má nulovou cenu: zkontrolujte objemové podíly konstrukčních prvků.", "Name"},
    };
    EXPECT_EQ(zero, expected);
}

TEST_F(OutputCheckTest, MethodologyCheckStopsTheDocumentsCheck)
{
    // The other tests call the check directly. This one makes sure the methodology carries it and
    // that the document's own check, which goes through the methodology, fails when it finds
    // something.
    EXPECT_EQ(GetBQReview()->Check, &CheckBQReview);
    TQXConsistList list;
    EXPECT_FALSE(review->IsConsistent(list));
    EXPECT_GT(list.Count(), 0u);
}

}  // namespace
