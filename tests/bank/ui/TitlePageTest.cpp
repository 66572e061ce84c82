// The bank document's title page in its window (offscreen): the page set follows the property
// type at once, the dates and the estimate number are checked as the user leaves them, "dtto"
// copies the valuation date, "Banka" fills the client and the parts list shows its columns.
#include "BankUi.h"
#include "CodeLists.h"
#include "BankWindowFixture.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "Lexikon.h"
#include "MBQCast.h"
#include "MFotoEditor.h"
#include "QXFile.h"
#include "QXImage.h"
#include "MBQRizika.h"
#include "ScriptedDialogs.h"
#include "SpzWorkData.h"
#include "TestSupport.h"
#include "UserDataUi.h"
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
#include "RPCustomFrame.h"
#include "QXRegReviewHierarchy.h"
#include "QXDataClass.h"
#include "QXDataSeq.h"
#include "QXDocument.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXGroupBox.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXShape.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "BankReview.h"
#include "volby.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {


// A methodology of type 768 whose page 12 is listed only while "Typ odhadu" is 0 (the bank's rule
// of pages, asked by the document window); kept to the end of the process, as the registry
// frees its methodologies after statics.
namespace estimate768 {

inline DataItem Items[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Typ odhadu", QX_BYTE, {}, 0, 0, true, nullptr},
    {},
};

TQXComponent *Page(TQXComponent *owner, TQXComponent *)
{
    return CreateFrame<TQXFrame>(dynamic_cast<QWidget *>(owner));
}

TQXMReview *Methodology()
{
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("BANK_TEST_768"))
        return found;
    static auto *cls = new TQXDataClass("DC_BANK_TEST_768", 0, Items, 0, nullptr);
    TQXDataClass::RegisterDataClass(cls);
    auto *m = new TQXMReview(768, "BANK_TEST_768", "Odhad 768", "", nullptr, nullptr);
    m->DataClass = cls;
    m->DefaultData = std::make_unique<TQXDataClassObject>(cls);
    for (const auto &[key, caption] : {std::pair{1, "Úvod"}, std::pair{12, "Odhad"}}) {
        TQXReviewInterfaceItem page;
        page.Key = key;
        page.Caption = Utf8ToQX(caption);
        page.CreatePage = &Page;
        m->InterfaceItems.push_back(page);
    }
    return m;
}

}  // namespace estimate768

// A picture saved as a PNG file in the folder; its path.
std::string SavedPng(const testsupport::TempDir &dir, const QImage &image, const char *name)
{
    const std::string path = (dir.Path() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

QImage StoredPicture(TQXFile &stored)
{
    return QImage::fromData(QByteArray(stored.GetFile().Memory(), qsizetype(stored.GetFile().Size())));
}

class BankTitlePageUiTest : public banktest::BankWindowTest {
protected:
    TFBQTitulniStranaFrame *Open(uint16_t type, uint32_t state)
    {
        return dynamic_cast<TFBQTitulniStranaFrame *>(OpenWindow(type, state));
    }
};

TEST_F(BankTitlePageUiTest, PropertyTypeSwitchesTheSideBarAtOnce)
{
    TFBQTitulniStranaFrame *page = Open(0, 2);
    ASSERT_TRUE(page);
    const std::string title = "Titulní strana";
    const std::string identification = "Identifikace nemovitosti";
    const std::string findings = "Místopis";
    const std::string attachments = "Podklady a přílohy";
    const std::string inspections = "Dohlídky";
    const std::string risks = "Rizika";
    const std::string recap = "Rekapitulace";
    // loading applies the rule to the document; the side bar was built before it
    EXPECT_TRUE(Review->FindInterfaceItem(16)->Visible);
    EXPECT_EQ(QXToUtf8(Review->FindInterfaceItem(15)->Caption), std::string("Věcná hodnota - \n\rstávající stav"));
    EXPECT_TRUE(page->QXSelection2->isEnabled());
    EXPECT_TRUE(page->QXSelection4->isHidden());
    EXPECT_TRUE(page->PartsGroup->isHidden());
    // the loan purpose's caption stands clear of the purpose's "..." button
    EXPECT_FALSE(page->QXGroupBox3->geometry().intersects(page->QXButton1->geometry()));
    banktest::Shot(page, "title_page");

    page->QXSelection1->Choose(5);  // land: no cost pages
    const std::string land = "Pozemky";
    EXPECT_EQ(SideBar(),
              (std::vector<std::string>{title, identification, findings, risks, land, recap, attachments, inspections}));
    page->QXSelection1->Choose(31);  // the simplified flat: one cost page, no construction state
    // the rent analysis page comes with the income method the type offers
    const std::string analysis = "Analýza tržního nájemného";
    EXPECT_EQ(SideBar(),
              (std::vector<std::string>{title, identification, findings, risks, "Věcná hodnota", "Porovnávací metoda",
                                        analysis, "Výnosová metoda", recap, attachments, inspections}));
    EXPECT_FALSE(page->QXSelection2->isEnabled());
    page->QXSelection1->Choose(55);
    page->QXSelection2->Choose(2);
    // the captions' LF CR show as one line break
    EXPECT_EQ(SideBar(), (std::vector<std::string>{title, identification, findings, risks, "Věcná hodnota - \nstávající stav",
                                                   "Věcná hodnota - \nbudoucí stav", land,
                                                   "Porovnávací metoda - \nstávající stav",
                                                   "Porovnávací metoda - \nbudoucí stav", analysis,
                                                   "Výnosová metoda - \nstávající stav",
                                                   "Výnosová metoda - \nbudoucí stav", recap, attachments, inspections}));
    EXPECT_FALSE(page->QXSelection4->isHidden());
    EXPECT_FALSE(page->PartsGroup->isHidden());
    banktest::Shot(page, "title_page_commercial");
    EXPECT_TRUE(Boxes.empty());
}

// The band under the brand's logo (shape colour group 1) is drawn in the brands' red whichever
// brand is chosen, as the page loads and at every change.
TEST_F(BankTitlePageUiTest, BrandBandIsRedForEveryBrand)
{
    TQXShapeGroups::Instance().Reset();
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    TQXShape *band = page->Shape1;
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Group(), 1);
    const QColor red(238, 28, 37);
    const auto shown = [&] {
        return band->grab().toImage().pixelColor(band->width() / 2, band->height() / 2);
    };
    EXPECT_TRUE(band->isVisibleTo(page));
    EXPECT_EQ(band->Brush.color(), red);
    EXPECT_EQ(band->Pen.color(), red);
    EXPECT_EQ(shown(), red);
    for (const int64_t brand : {272, 288, 256}) {
        SCOPED_TRACE(brand);
        TQXShapeGroups::Instance().Reset();
        page->MetodikaSelection->Choose(brand);
        EXPECT_EQ(shown(), red);
    }
    TQXShapeGroups::Instance().Reset();
}

// The document window asks the methodology's rule before it lists a page: page 12 of a
// methodology of type 768 follows "Typ odhadu" each time the pages are listed.
TEST_F(BankTitlePageUiTest, DocumentWindowListsPagesByTheMethodologysRule)
{
    // the bank's methodology stays the registry's first, the one the program's new document takes
    ASSERT_TRUE(GetBQReview());
    TQXReview review(estimate768::Methodology());
    review.Data.SetByte("Typ odhadu", 1);
    std::unique_ptr<TFPosudekBar> window(dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(&review)));
    ASSERT_TRUE(window);
    const auto listed = [&] {
        std::vector<std::string> captions;
        for (int i = 0; i < window->SideBar()->count(); ++i)
            captions.push_back(QXToUtf8(FromQString(window->SideBar()->item(i)->text())));
        return captions;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"Úvod"}));
    review.Data.SetByte("Typ odhadu", 0);
    window->RebuildPages(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Úvod", "Odhad"}));
    review.Data.SetByte("Typ odhadu", 2);
    window->RebuildPages(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Úvod"}));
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

    // "Banka" with the head office as shipped: the bank's name, and a notice of where the
    // address is entered
    BankCodeLists.Set(ParseBankCodeLists("seznam;kod;nazev;klic\n"));
    Boxes.clear();
    Review->Data.SetString("Objednatel.Jmeno", "Jan");
    page->QXButton2Click();
    EXPECT_EQ(Item("Objednatel.Spolecnost"), "Trevanka, a.s.");
    EXPECT_EQ(Item("Objednatel.Jmeno"), "");
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Adresa ústředí banky není vyplněna: doplní ji správce banky "
                                              "do souboru „bank/ciselniky.csv“ v datové složce programu (seznam "
                                              "„ustredi“)."});
    // with the administrator's lines: the address, no notice
    BankCodeLists.Set(ParseBankCodeLists("seznam;kod;nazev;klic\nustredi;Mesto;Praha;0\n"));
    Boxes.clear();
    page->QXButton2Click();
    EXPECT_EQ(Item("Objednatel.Mesto"), "Praha");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// The contact's e-mail offers the edition's built-in addresses from its context menu, as
// installed in the program's data folder; choosing one stores it.
TEST_F(BankTitlePageUiTest, ContactEmailOffersTheBanksAddresses)
{
    ASSERT_TRUE(std::filesystem::exists(FFolders.Root / "program" / "kontexty-edice.ini"));
    ReloadKontexty();
    const std::shared_ptr<void> freed(nullptr, [](void *) { FreeKontexty(); });
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    auto *email = page->findChild<TQXStringEdit *>(QStringLiteral("QXStringEdit28"));
    ASSERT_TRUE(email);
    std::unique_ptr<QMenu> menu(email->BuildContextMenu());
    ASSERT_TRUE(menu) << "no suggestions for the contact's e-mail";
    const auto entry = [&menu](const QString &text) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    EXPECT_TRUE(entry(ToQString("Přidat do \"BQ Email\""_cz)));
    ASSERT_TRUE(entry(QStringLiteral("odhady@banka.cz")));
    EXPECT_TRUE(entry(QStringLiteral("znalci@bank.cz")));
    email->setFocus();
    entry(QStringLiteral("odhady@banka.cz"))->trigger();
    Window->SideBar()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Item("Kontakt.Email"), "odhady@banka.cz");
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
    // more parcels in one list than a list of the document holds
    const std::string tooLong = (dir.Path() / "66000.xml").string();
    {
        std::ofstream out(tooLong);
        out << "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><CisloLV>1</CisloLV><Pozemky>";
        for (int i = 0; i < 66000; ++i)
            out << "<Pozemek><PCKmen>" << i << "</PCKmen></Pozemek>";
        out << "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
    }
    // Windows-1250 that does not say so
    const std::string undeclared = (dir.Path() / "cp1250.xml").string();
    std::ofstream(undeclared) << "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><CisloLV>1</CisloLV>"
                                 "<Stavby><Stavba><VyuzitiStavby>Stážová</VyuzitiStavby></Stavba></Stavby>"
                                 "</ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>"_cz;
    testsupport::ScriptedDialogs script;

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
        {tooLong, 0,
         "Chyba!: Zvolený soubor obsahuje seznam s více než 65 535 položkami (listy vlastnictví, stavby, jednotky nebo "
         "pozemky jednoho listu). Tolik položek dokument nepojme, nic nebylo načteno."},
        {undeclared, 0, "Chyba!: Zvolený soubor nelze načíst: Dokument neuvádí své kódování a není v kódování UTF-8."},
        {good, IDCANCEL, "Upozornění!: Seznam LV není prázdný. Při načtení dat bude seznam smazán."},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.File);
        if (c.File.empty())
            script.Cancel();
        else
            script.ChooseFile(QString::fromStdString(c.File));
        Answer = c.Answer;
        Boxes.clear();
        page->ReadFromXMLButtonClick();
        EXPECT_TRUE(oldSheetKept());
        EXPECT_EQ(Boxes, c.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Box});
    }

    // the wait window while the file is read and while the sheets are made, never over a box
    static std::vector<std::string> notices;
    static const std::vector<std::string> *boxes;
    struct TNotice : TQXBusyNotice {
        explicit TNotice(const TQXString &text)
        {
            notices.push_back("open " + QXToUtf8(text) + " @" + std::to_string(boxes->size()));
        }
        ~TNotice() override { notices.push_back("close @" + std::to_string(boxes->size())); }
    };
    notices.clear();
    boxes = &Boxes;
    TQXDocument::BusyNotice = [](const TQXString &text) -> std::unique_ptr<TQXBusyNotice> {
        return std::make_unique<TNotice>(text);
    };
    script.ChooseFile(QString::fromStdString(good));
    Answer = IDOK;
    Boxes.clear();
    page->ReadFromXMLButtonClick();
    EXPECT_EQ(notices, (std::vector<std::string>{"open Probíhá načítání a ověřování dat ... @0", "close @0",
                                                 "open Probíhá načítání a ověřování dat ... @1", "close @1"}));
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
    // every read asked for its file under the dialog's caption
    ASSERT_EQ(script.Asked().size(), std::size(refused) + 1);
    for (const testsupport::AskedDialog &asked : script.Asked())
        EXPECT_EQ(asked.File.Title, QString::fromUtf8("Otevřít zaslaný *.xml soubor"));
}

// The identification read from the title page reaches the conditions of validity at once, not
// first at the output: a parcel without subdivision is "st. 845" there, on the land page and in
// the bank's summary file.
TEST_F(BankTitlePageUiTest, ImportedParcelsReachTheConditionsBeforeAnyOutput)
{
    testsupport::TempDir dir;
    static std::string chosen;
    chosen = (dir.Path() / "lv.xml").string();
    std::ofstream(chosen) << "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi>"
                             "<CisloLV>1234</CisloLV><KodKU>600016</KodKU>"
                             "<Stavby><Stavba><IdKN>B1</IdKN><CP>712</CP><TypStavbyCode>1</TypStavbyCode></Stavba></Stavby>"
                             "<Pozemky><Pozemek><IdKN>P1</IdKN><PCKmen>845</PCKmen><PCPoddeleni></PCPoddeleni>"
                             "<CislovaniCode>1</CislovaniCode></Pozemek>"
                             "<Pozemek><IdKN>P2</IdKN><PCKmen>846</PCKmen><PCPoddeleni>2</PCPoddeleni>"
                             "<CislovaniCode>2</CislovaniCode></Pozemek>"
                             "<Pozemek><IdKN>P3</IdKN><PCKmen>847</PCKmen><CislovaniCode>2</CislovaniCode></Pozemek>"
                             "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
    testsupport::ScriptedDialogs script;
    script.ChooseFile(QString::fromStdString(chosen));
    TQXReview::LexiconFactory.Set([] {
        auto lexicon = std::make_unique<rulestest::FakeLexikon>();
        lexicon->Obyvatel = 812;
        return std::unique_ptr<ILexikon>(std::move(lexicon));
    });
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    Review->Data.GetList("Listy vlastnictvi")->Clear(true);
    Answer = IDOK;
    page->ReadFromXMLButtonClick();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // the findings show the municipality's population at once
    QWidget *findings = ShowPage("Místopis");
    ASSERT_TRUE(findings);
    TQXIntEdit *population = nullptr;
    for (TQXIntEdit *edit : findings->findChildren<TQXIntEdit *>())
        if (edit->Reference == TQXString("Počet obyvatel"_cz))
            population = edit;
    ASSERT_TRUE(population);
    EXPECT_EQ(population->text(), QStringLiteral("812"));

    const std::string parcels = "st. 845, 846/2, 847";
    EXPECT_EQ(Item("PPTH Pozemky"), parcels);
    EXPECT_EQ(Item("PPTH Cislo popisne"), "712");
    auto *sheet = dynamic_cast<TQXDataObject *>(Review->Data.GetList("Listy vlastnictvi")->GetItem(0));
    ASSERT_TRUE(sheet);
    const std::string territory = QXToUtf8(sheet->GetString("KU TXT"));

    // the conditions as the risk page shows them
    ShowPage("Identifikace nemovitosti");
    auto *risks = dynamic_cast<TFRizikaFrame *>(ShowPage("Rizika"));
    ASSERT_TRUE(risks);
    QString shown;
    script.Form<TFPPTHEdit>([&](TFPPTHEdit &window) {
        shown = window.QXRichText1->toPlainText();
        window.QXButton1->click();
    });
    risks->Images[0]->click();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(("č. p. 712 a pozemky parc. č. " + parcels + " v katastrálním území " +
                                                  territory).c_str())))
        << shown.toStdString();

    // leaving the identification made the land rows; the summary file lists them the same way
    TQXMethod *land = GetFirstMethodOfSectionGroup(Review.get(), "SG_POZEMKY");
    ASSERT_TRUE(land);
    TSPZUnitSelection selection;
    std::unique_ptr<TQXDataObject> prepared(Review->PrepareData());
    std::unique_ptr<TQXDataObject> work = MakeSPZWorkData(Review.get(), prepared.get(), selection);
    EXPECT_EQ(QXToUtf8(work->GetString("PARCELY")), parcels);
}

// Every picture panel's seven buttons show their icons inside the panel, also where the panel
// is lower than the buttons' full spacing (the title photos are).
TEST_F(BankTitlePageUiTest, PhotoPanelButtonsShowTheirIconsUncut)
{
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    for (TQXImage *panel : {page->QXImage1, page->QXImage2}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        const QList<TQXButton *> buttons = panel->findChildren<TQXButton *>();
        ASSERT_EQ(buttons.size(), 7);
        const QRect inside = panel->rect().adjusted(2, 2, -2, -2);
        for (TQXButton *button : buttons) {
            SCOPED_TRACE(button->toolTip().toStdString());
            EXPECT_TRUE(inside.contains(button->geometry())) << button->y() << "+" << button->height();
            EXPECT_GE(button->height(), 16);
            // against the same button without its icon
            const QImage face = button->grab().toImage();
            TQXButton plain(panel);
            plain.setGeometry(button->geometry());
            const QImage bare = plain.grab().toImage();
            ASSERT_EQ(face.size(), bare.size());
            int drawn = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    drawn += face.pixel(x, y) != bare.pixel(x, y);
            EXPECT_GE(drawn, 20);
        }
    }
    banktest::Shot(page->PhotoGroup, "title_photos");
}

// A title photo with transparent parts is stored as a JPEG that is white where it was clear.
TEST_F(BankTitlePageUiTest, TransparentTitlePhotosAreStoredWhite)
{
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    testsupport::TempDir dir;
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(page->QXImage1->LoadFromFile(QString::fromStdString(SavedPng(dir, clear, "logo.png"))));
    TQXFile *stored = Review->Data.GetFile(Utf8ToQX("Titulní obrázek").ToCharPtr());
    EXPECT_EQ(std::string(stored->GetName().c_str()), "logo.jpg");
    const QImage kept = StoredPicture(*stored);
    ASSERT_EQ(kept.size(), QSize(40, 30));
    EXPECT_GT(kept.pixelColor(20, 15).lightness(), 240);
}

// "Upravit" of either title photo opens the photo editor on a copy; what the editor keeps
// replaces the photo, what it drops leaves it.
TEST_F(BankTitlePageUiTest, TitlePhotosOpenInThePhotoEditor)
{
    TFBQTitulniStranaFrame *page = Open(0, 0);
    ASSERT_TRUE(page);
    testsupport::TempDir dir;
    QImage front(40, 30, QImage::Format_RGB32);
    front.fill(Qt::blue);
    const std::string picture = SavedPng(dir, front, "dum.png");

    struct Case {
        TQXImage *Panel;
        const char *Item;
        int Result;
        QSize After;
    } cases[] = {
        {page->QXImage1, "Titulní obrázek", mrOk, QSize(24, 12)},
        {page->QXImage2, "Titulní obrázek 2", mrOk, QSize(24, 12)},
        {page->QXImage1, "Titulní obrázek", mrCancel, QSize(24, 12)},  // the edit before stays
    };
    int runs = 0;
    testsupport::ScriptedDialogs script;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Item);
        if (Review->Data.GetFile(Utf8ToQX(c.Item).ToCharPtr())->IsEmpty()) {
            ASSERT_TRUE(c.Panel->LoadFromFile(QString::fromStdString(picture)));
        }
        script.Form<TFFotoEditor>([&runs, &c](TFFotoEditor &editor) {
            ++runs;
            QImage edited(24, 12, QImage::Format_RGB32);
            edited.fill(Qt::red);
            if (c.Result == mrOk)
                edited.save(ToQString(editor.FileName), "JPEG");
            return c.Result;
        });
        TQXButton *edit = nullptr;
        for (TQXButton *b : c.Panel->findChildren<TQXButton *>())
            if (b->toolTip() == QString::fromUtf8("Upravit"))
                edit = b;
        ASSERT_TRUE(edit);
        edit->click();
        EXPECT_EQ(c.Panel->Picture().size(), c.After);
        TQXFile *stored = Review->Data.GetFile(Utf8ToQX(c.Item).ToCharPtr());
        EXPECT_EQ(StoredPicture(*stored).size(), c.After);
    }
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// The part dialog on the shipped lexicon: a region chosen takes its first district,
// municipality and territory; a typed territory code moves every list; a territory chosen in
// its list leaves the upper lists; K5 keeps its range; closing names the territory in the list.
TEST_F(BankTitlePageUiTest, PartDialogWalksTheLexicon)
{
    TQXReview::LexiconFactory.Set(
        [] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>(VALMERO_TEST_DATA_DIR)); });
    TFBQTitulniStranaFrame *page = Open(55, 0);
    ASSERT_TRUE(page);
    Review->Parts.Insert(new TQXPart(Review.get()));
    const int64_t kind = 2;
    page->QXGroupBox1->SetData(&kind, sopUser);
    ASSERT_EQ(page->QXDataSeq2->topLevelItemCount(), 2);

    static std::function<void(TFBQCast &)> drive;
    testsupport::ScriptedDialogs script;
    const auto run = [](TFBQCast &dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
        drive(dialog);
        return int(mrOk);
    };
    auto *part = dynamic_cast<TQXPart *>(Review->Parts.GetItem(0));
    ASSERT_TRUE(part);
    TQXDataObject &d = part->Data;
    drive = [&](TFBQCast &dialog) {
        TFBQCastFrame *f = dialog.Frame;
        for (QWidget *w : f->PlaceWidgets)
            EXPECT_FALSE(w->isHidden());
        EXPECT_EQ(f->QXIntEdit4->text(), QString());  // no population before a territory
        ILexikon &lex = *f->Lexicon;
        int32_t region = -1;
        for (const TLexikonItem &item : lex.GetKraje())
            if (QXToUtf8(item.Text) == "Jihomoravský kraj")
                region = item.Code;
        ASSERT_NE(region, -1);
        f->QXSelection4->Choose(region);
        const auto districts = lex.GetOkresy(static_cast<uint8_t>(region));
        ASSERT_FALSE(districts.empty());
        EXPECT_EQ(d.GetByte("Okres"), districts.front().Code);
        const auto municipalities = lex.GetObce(static_cast<uint8_t>(region), static_cast<uint8_t>(districts.front().Code));
        ASSERT_FALSE(municipalities.empty());
        EXPECT_EQ(d.GetDword("Obec"), static_cast<uint32_t>(municipalities.front().Code));
        EXPECT_EQ(QXToUtf8(d.GetString("Obec TXT")), QXToUtf8(municipalities.front().Text));
        const auto territories = lex.GetKUForObec(static_cast<uint32_t>(municipalities.front().Code));
        ASSERT_FALSE(territories.empty());
        EXPECT_EQ(d.GetDword("KU"), static_cast<uint32_t>(territories.front().Code));
        EXPECT_EQ(d.GetDword("Kód KU"_cz), static_cast<uint32_t>(territories.front().Code));
        EXPECT_EQ(f->QXIntEdit3->text().remove(QLatin1Char(' ')), QString::number(territories.front().Code));
        EXPECT_GT(d.GetDword("Počet obyvatel"_cz), 0u);

        // a territory of another region typed as its code moves every list there
        TypeAndLeave(f->QXIntEdit3, "727164", f->QXStringEdit2);
        EXPECT_EQ(d.GetByte("Region"), 11);
        EXPECT_EQ(f->QXSelection4->Value(), 11);
        EXPECT_EQ(QXToUtf8(d.GetString("Obec TXT")), "Praha");
        EXPECT_EQ(f->QXSelection8->text(), QStringLiteral("Vinohrady"));
        EXPECT_EQ(d.GetByte("Index K5"), 0);
        EXPECT_FALSE(f->QXDoubleEdit1->isHidden());

        // a territory chosen in its list leaves region, district and municipality alone
        const auto prague = lex.GetKUForObec(d.GetDword("Obec"));
        ASSERT_GE(prague.size(), 2u);
        d.SetByte("Okres", 77);
        f->QXSelection8->Choose(prague[1].Code);
        EXPECT_EQ(d.GetByte("Okres"), 77);
        EXPECT_EQ(d.GetDword("Kód KU"_cz), static_cast<uint32_t>(prague[1].Code));

        // K5: a fixed class hides its edit, a ranged one brings the coefficient into range
        f->QXSelection2->Choose(2);
        EXPECT_TRUE(f->QXDoubleEdit1->isHidden());
        EXPECT_DOUBLE_EQ(d.GetDouble("Koeficient K5"), 1.05);
        f->QXSelection2->Choose(0);
        EXPECT_FALSE(f->QXDoubleEdit1->isHidden());
        EXPECT_DOUBLE_EQ(d.GetDouble("Koeficient K5"), 1.2);
        EXPECT_EQ(f->QXDoubleEdit1->x(), f->QXSelection2->geometry().right() + 3);
        banktest::Shot(&dialog, "part_dialog");
    };
    script.Form<TFBQCast>(run);
    page->QXDataSeq2->OnCreateInterface(page->QXDataSeq2, part);
    EXPECT_EQ(QXToUtf8(d.GetString("KU TXT")), QXToUtf8(part->Review->Lexicon->NazevKU()));
    EXPECT_FALSE(d.GetString("KU TXT").IsEmpty());
    EXPECT_EQ(page->QXDataSeq2->topLevelItem(0)->text(2), ToQString(d.GetString("KU TXT")));
    EXPECT_TRUE(Boxes.empty());

    // parts in one territory: only the name and the coefficient
    const int64_t one = 1;
    page->QXGroupBox1->SetData(&one, sopUser);
    drive = [](TFBQCast &dialog) {
        for (QWidget *w : dialog.Frame->PlaceWidgets)
            EXPECT_TRUE(w->isHidden());
        EXPECT_FALSE(dialog.Frame->QXStringEdit2->isHidden());
        EXPECT_FALSE(dialog.Frame->QXSelection2->isHidden());
    };
    script.Form<TFBQCast>(run);
    page->QXDataSeq2->OnCreateInterface(page->QXDataSeq2, part);

    // a territory the lexicon lacks is reported and changes nothing
    drive = [&](TFBQCast &dialog) {
        const uint32_t before = d.GetDword("Kód KU"_cz);
        dialog.Frame->SelectCadastralTerritory(999999, false);
        EXPECT_EQ(d.GetDword("Kód KU"_cz), before);
    };
    script.Form<TFBQCast>(run);
    page->QXDataSeq2->OnCreateInterface(page->QXDataSeq2, part);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění: Lexikon neobsahuje údaje o katastrálním území s kódem 999999.");
}

}  // namespace
