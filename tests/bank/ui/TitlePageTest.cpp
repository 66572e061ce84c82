// The bank document's title page in its window (offscreen): the page set follows the property
// type at once, the dates and the estimate number are checked as the user leaves them, "dtto"
// copies the valuation date, "Banka" fills the client and the parts list shows its columns.
#include "BankUi.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "TestSupport.h"
#include "Cp1250.h"
#include "MBuildingFrames.h"
#include "MBQTitulniStranaFrame.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXClock.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXGroupBox.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "ValmeroMain.h"
#include "BankReview.h"
#include "volby.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// VALMERO_FRAME_SHOTS=<folder> saves a picture of the page there.
void Shot(QWidget *page, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        page->grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class BankTitlePageUiTest : public ::testing::Test {
protected:
    BankTitlePageUiTest()
        : FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return Answer ? Answer : QXDefaultButton(flags);
          })
    {
        // the import reads the decree's K5 tables
        std::filesystem::copy(std::filesystem::path(VALMERO_TEST_DATA_DIR) / "decree",
                              FFolders.Root / "program" / "decree");
        RegisterValmero();
        RegisterCostFrames();
        RegisterBankWindows();
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        FreeOptions();
    }
    ~BankTitlePageUiTest() override
    {
        delete Window;
        FreeOptions();
    }

    TFBQTitulniStranaFrame *Open(uint16_t type, uint32_t state)
    {
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetWord("Typ nemovitosti", type);
        Review->Data.SetDword("Typ stavby", state);
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        EXPECT_TRUE(Window);
        Window->resize(1100, 800);
        Window->show();
        QCoreApplication::processEvents();
        return dynamic_cast<TFBQTitulniStranaFrame *>(Window->CurrentPage());
    }

    std::vector<std::string> SideBar() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < Window->SideBar()->count(); ++i)
            captions.push_back(QXToUtf8(FromQString(Window->SideBar()->item(i)->text())));
        return captions;
    }

    // Types the text into the edit and leaves it, as the user does.
    void Type(TQXStringEdit *edit, const char *text)
    {
        edit->setFocus();
        edit->setText(ToQString(text));
        edit->SetEdited();
        Window->SideBar()->setFocus();
        QCoreApplication::processEvents();
    }

    std::string Item(const char *name) { return Review->Data.GetString(name).ToCharPtr(); }

    apptest::ProgramFolders FFolders;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    int Answer = 0;
    testsupport::HookGuard FHooks;
    std::unique_ptr<TQXReview> Review;
    TFPosudekBar *Window = nullptr;
};

TEST_F(BankTitlePageUiTest, PropertyTypeSwitchesTheSideBarAtOnce)
{
    TFBQTitulniStranaFrame *page = Open(0, 2);
    ASSERT_TRUE(page);
    const std::string title = "Titulní strana";
    // loading applies the rule to the document; the side bar was built before it
    EXPECT_TRUE(Review->FindInterfaceItem(16)->Visible);
    EXPECT_EQ(QXToUtf8(Review->FindInterfaceItem(15)->Caption), std::string("Věcná hodnota - \n\rstávající stav"));
    EXPECT_TRUE(page->QXSelection2->isEnabled());
    EXPECT_TRUE(page->QXSelection4->isHidden());
    EXPECT_TRUE(page->PartsGroup->isHidden());
    Shot(page, "title_page");

    page->QXSelection1->Choose(5);  // land: no cost pages
    EXPECT_EQ(SideBar(), (std::vector<std::string>{title}));
    page->QXSelection1->Choose(31);  // the simplified flat: one cost page, no construction state
    // the rent analysis page comes with the income method the type offers
    const std::string analysis = "Analýza tržního nájemného";
    EXPECT_EQ(SideBar(),
              (std::vector<std::string>{title, "Věcná hodnota", "Porovnávací metoda", analysis, "Výnosová metoda"}));
    EXPECT_FALSE(page->QXSelection2->isEnabled());
    page->QXSelection1->Choose(55);
    page->QXSelection2->Choose(2);
    // the captions' LF CR show as one line break
    EXPECT_EQ(SideBar(), (std::vector<std::string>{title, "Věcná hodnota - \nstávající stav",
                                                   "Věcná hodnota - \nbudoucí stav",
                                                   "Porovnávací metoda - \nstávající stav",
                                                   "Porovnávací metoda - \nbudoucí stav", analysis,
                                                   "Výnosová metoda - \nstávající stav",
                                                   "Výnosová metoda - \nbudoucí stav"}));
    EXPECT_FALSE(page->QXSelection4->isHidden());
    EXPECT_FALSE(page->PartsGroup->isHidden());
    Shot(page, "title_page_commercial");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankTitlePageUiTest, DatesEstimateNumberAndClient)
{
    const TQXFixedClock clock(2026, 3, 10, 12);
    const TQXClockGuard guard(clock);
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    Type(page->QXStringEdit13, "15.3.2025");
    EXPECT_EQ(Item("Datum započtení"_cz), "15.3.2025");
    Type(page->QXStringEdit7, "25.3.2026");  // 15 days ahead
    EXPECT_EQ(Item("Datum vyhotovení"_cz), "");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Chybně zadané datum. Uvedené datum ještě nenastalo!"), std::string::npos) << Boxes[0];
    Boxes.clear();
    Type(page->QXStringEdit7, "24.3.2026");
    EXPECT_EQ(Item("Datum vyhotovení"_cz), "24.3.2026");
    EXPECT_TRUE(Boxes.empty());

    Type(page->QXStringEdit16, "12/2025");
    EXPECT_EQ(Item("Číslo odhadu"_cz), "");
    EXPECT_EQ(Boxes.size(), 1u);
    Type(page->QXStringEdit16, "12");
    EXPECT_EQ(Item("Číslo odhadu"_cz), "12");

    // "dtto" copies the valuation date now and on every change, and locks the edit
    bool ticked = true;
    page->QXCheckBox4->SetData(&ticked, sopUser);
    EXPECT_EQ(Item("Datum vyhotovení"_cz), "15.3.2025");
    EXPECT_FALSE(page->QXStringEdit7->isEnabled());
    Type(page->QXStringEdit13, "1.3.2026");
    EXPECT_EQ(Item("Datum vyhotovení"_cz), "1.3.2026");
    EXPECT_EQ(QXToUtf8(FromQString(page->QXStringEdit7->text())), "1.3.2026");

    Review->Data.SetString("Objednatel.Jmeno", "Jan");
    page->QXButton2Click();
    EXPECT_EQ(Item("Objednatel.Spolecnost"), "Trevanka, a.s.");
    EXPECT_EQ(Item("Objednatel.Jmeno"), "");
}

TEST_F(BankTitlePageUiTest, PartsListColumnsFollowTheKind)
{
    TFBQTitulniStranaFrame *page = Open(55, 0);
    ASSERT_TRUE(page);
    auto *part = new TQXPart(Review.get());
    part->Data.SetString("Název"_cz, "Hala");
    part->Data.SetDword("Podil 1", 1);
    part->Data.SetDword("Podil 2", 2);
    Review->Parts.Insert(part);
    struct Case {
        int64_t Kind;
        int Columns;
        bool Shown;
    } cases[] = {{0, 3, false}, {2, 4, true}, {1, 3, true}};
    for (const Case &c : cases) {
        page->QXGroupBox1->SetData(&c.Kind, sopUser);
        EXPECT_EQ(!page->QXDataSeq2->isHidden(), c.Shown) << c.Kind;
        if (!c.Shown)
            continue;
        EXPECT_EQ(page->QXDataSeq2->columnCount(), c.Columns) << c.Kind;
        ASSERT_GE(page->QXDataSeq2->topLevelItemCount(), 1);
        EXPECT_EQ(page->QXDataSeq2->topLevelItem(0)->text(c.Columns - 1), QStringLiteral("1/2"));
    }
}

TEST_F(BankTitlePageUiTest, ImportReplacesTheSheetsOnlyAfterTheFileReadWhole)
{
    testsupport::TempDir dir;
    const std::string good = (dir.Path() / "lv.xml").string();
    const std::string damaged = (dir.Path() / "damaged.xml").string();
    std::ofstream(good) << "<IdentifikaceNemovitosti><ListyVlastnictvi>"
                           "<ListVlastnictvi><CisloLV>10</CisloLV><KodKU>727121</KodKU></ListVlastnictvi>"
                           "<ListVlastnictvi><CisloLV>11</CisloLV><KodKU>600016</KodKU></ListVlastnictvi>"
                           "</ListyVlastnictvi></IdentifikaceNemovitosti>";
    std::ofstream(damaged) << "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastn";
    static std::string chosen;
    TFBQTitulniStranaFrame::ChooseXmlFile.Set([](QWidget *) { return QString::fromStdString(chosen); });

    TFBQTitulniStranaFrame *page = Open(3, 0);
    ASSERT_TRUE(page);
    TQXList *sheets = Review->Data.GetList("Listy vlastnictvi");
    sheets->Clear(true);
    auto *old = TQXDataClassObject::CreateDCO(GetLvClass());
    old->SetString("Název"_cz, "old");
    rulestest::AddRow(*old, "Pozemky", TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
    sheets->Insert(old);
    const auto oldSheetKept = [&] {
        return sheets->GetSize() == 1 && sheets->GetItem(0) == old && !Review->Data.GetBool("IsXMLLoaded");
    };

    struct Case {
        std::string File;
        int Answer;
        std::string Box;
    } refused[] = {
        {"", 0, ""},  // the dialog cancelled
        {(dir.Path() / "none.xml").string(), 0, "Chyba!: Zadaný soubor neexistuje!"},
        {damaged, 0, "Chyba!: Zvolený soubor není soubor XML nebo je poškozený."},
        {good, IDCANCEL, "Upozornění!: Seznam LV není prázdný. Při načtení dat bude seznam smazán."},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.File);
        chosen = c.File;
        Answer = c.Answer;
        Boxes.clear();
        page->ReadFromXMLButtonClick();
        EXPECT_TRUE(oldSheetKept());
        EXPECT_EQ(Boxes, c.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Box});
    }

    chosen = good;
    Answer = IDOK;
    page->ReadFromXMLButtonClick();
    ASSERT_EQ(sheets->GetSize(), 2);
    EXPECT_TRUE(Review->Data.GetBool("IsXMLLoaded"));
    EXPECT_EQ(Review->Data.GetByte("Multi LV"), 2);
    EXPECT_EQ(page->QXGroupBox2->GetCurSel(), 2);
    EXPECT_EQ(page->ReadFromXMLButton->text(), QString::fromUtf8("Smazat identifikaci nemovitosti načtenou z XML souboru"));
    // a flat on several sheets in several territories: the identification page's mode 1
    EXPECT_EQ(Review->FindInterfaceItem(130) ? Review->FindInterfaceItem(130)->Param2 : 1, 1);

    // pressed again: only the mark goes
    page->ReadFromXMLButtonClick();
    EXPECT_FALSE(Review->Data.GetBool("IsXMLLoaded"));
    EXPECT_EQ(sheets->GetSize(), 2);
    EXPECT_EQ(page->ReadFromXMLButton->text(), QString::fromUtf8("Načíst Identifikaci nemovitosti z XML souboru"));
}

}  // namespace
