// The whole bank appraisal through the program's main window (offscreen): a new bank document,
// its title page filled by the user (client with the post code from the register, purpose,
// dates, estimate number), the ownership sheet read from an identification file, a family house
// valued on the cost page and by the comparative method with two comparables, the usual price on
// the recapitulation, then the report as PDF, the SPZ file and the signed package for the bank.
#include "BankPackageCommand.h"
#include "BankData.h"
#include "BankUi.h"
#include "BankWindowFixture.h"
#include "KatastrData.h"
#include "ScriptedDialogs.h"
#include "SpzAppraisals.h"
#include "SpzExport.h"
#include "SpzWriter.h"
#include "TestSigner.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "Lexikon.h"
#include "MBQProtokoly.h"
#include "MBQProtokolyItem.h"
#include "MBQRekapitulace.h"
#include "MBQTitulniStranaFrame.h"
#include "MBuildingFrames.h"
#include "MarketUi.h"
#include "MCreateFileDialog.h"
#include "Golden.h"
#include "MHeaderFrame.h"
#include "MKindFrames.h"
#include "MMainWindow.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhItem.h"
#include "MPosudek.h"
#include "MVecnaTrh.h"
#include "MPodlaziFrame.h"
#include "PdfText.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "ProgramFolders.h"
#include "QXCheckBox.h"
#include "QXAppStatus.h"
#include "QXContainers.h"
#include "QXButton.h"
#include "QXDataSeq.h"
#include "ReportCommands.h"
#include "TextDocuments.h"
#include "WPDocument.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXGrid.h"
#include "MBQVecnaFrame.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRichTextStore.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXRichText.h"
#include "QXStringEdit.h"
#include "Rules.h"
#include "SheetColumns.h"
#include "TestSupport.h"
#include "TypeText.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BankAppraisalFlowTest : public banktest::MainWindowTest {
public:
    BankAppraisalFlowTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
        PackageCertificateChooser.Set([this] { return static_cast<ICertificateChooser *>(&Chooser); });
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", true);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", true);
        OpenMainWindow();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        Files.emplace(std::initializer_list<testsupport::DialogKind>{testsupport::DialogKind::File});
        // the PDF writer's notices are the platform's boxes: read and closed as the user would
        FNotices.Start();
    }
    ~BankAppraisalFlowTest() override
    {
        FNotices.Stop();
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string PanelTexts() { return apptest::StatusPanelTexts(*Window); }

    // Two comparables through their dialogs, their prices and areas typed: 2 000 000 Kč for
    // 80 m2 and 2 400 000 Kč for 100 m2 (25 000 and 24 000 Kč/m2).
    void AddComparables(TFPorovTrhFrame *market)
    {
        const struct {
            const char *price, *area;
        } comparables[] = {{"2000000", "80"}, {"2400000", "100"}};
        for (const auto &c : comparables) {
            market->AddButtonClick();
            Settle();
            ASSERT_FALSE(market->OpenDialogs().empty());
            TFPorovTrhItem *dialog = market->OpenDialogs().back();
            // the dialog is a window of the work area: typed into as the active window
            for (TQXDoubleEdit *edit : {dialog->QXDoubleEdit4, dialog->QXDoubleEdit1}) {
                QApplication::setActiveWindow(edit->window());
                Settle();
                Type(edit, edit == dialog->QXDoubleEdit4 ? c.price : c.area);
            }
            dialog->close();
            Settle();
        }
    }

    // The page of the side bar's entry, opened as the user opens it.
    QWidget *ShowPage(const char *caption)
    {
        QListWidget *bar = Posudek->SideBar();
        for (int i = 0; i < bar->count(); ++i)
            if (QXToUtf8(FromQString(bar->item(i)->text())) == caption) {
                Q_EMIT bar->itemClicked(bar->item(i));
                Settle();
                return Posudek->CurrentPage();
            }
        ADD_FAILURE() << "no page " << caption;
        return nullptr;
    }

    // A menu or dialog that closes leaves no window active here.
    void Activate()
    {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 30000));
    }

    // Typed into the edit, then focus moves on, which stores it.
    void Type(QWidget *edit, const char *text)
    {
        QApplication::setActiveWindow(edit->window());
        // clicked into, as the user does: a window of the work area becomes the active one
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, QString::fromUtf8(text));
        Posudek->SideBar()->setFocus();
        Settle();
    }

    // Typed into the sheet's cell of the column (role) and line.
    void TypeCell(TQXSheet *sheet, const char *role, int line, const char *text)
    {
        Activate();
        sheet->FocusOnColRow(Column(sheet, role)->Index(), line);
        Settle();
        TypeText(QApplication::focusWidget(), QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }

    // A new document under its own name, as "Nový" of the bank's edition makes it.
    void NewDocument()
    {
        QTimer::singleShot(0, [] {
            auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->NameEdit()->setText(QStringLiteral("rodinny-dum"));
            dialog->OKButtonClick();
        });
        Window->Action(QStringLiteral("BNew"))->trigger();
        Settle();
        Posudek = dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    }

    spzappraisals::FixedClock Clock;
    banktest::TScriptedChooser Chooser;
    // The file dialogs are scripted; the other dialogs are the program's own.
    std::optional<testsupport::ScriptedDialogs> Files;
    TFPosudekBar *Posudek = nullptr;
    apptest::PlatformNotices FNotices;
};

// The archive's entries in order: names and bytes.
std::vector<std::pair<std::string, std::string>> ReadZip(const std::string &path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        ADD_FAILURE() << "no archive " << path;
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        entries.emplace_back(st.name, data);
    }
    zip_close(archive);
    return entries;
}

// Whole crowns with a blank between thousands, as the report prints them.
std::string Amount(double value)
{
    const std::string digits = std::to_string(std::llround(value));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

// The identification file of the bank's cadastre service: one sheet in Kuřim with the house
// and its parcel.
const char kIdentification[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><IdentifikaceNemovitosti><ListyVlastnictvi>"
    "<ListVlastnictvi><CisloLV>1234</CisloLV><KodKU>677655</KodKU>"
    "<Stavby><Stavba><IdKN>S1</IdKN><CP>1234</CP><TypStavbyCode>1</TypStavbyCode>"
    "<VyuzitiStavby>rodinný dům</VyuzitiStavby></Stavba></Stavby>"
    "<Pozemky><Pozemek><IdKN>P1</IdKN><PCKmen>567</PCKmen><Vymera>820</Vymera><CislovaniCode>2</CislovaniCode>"
    "</Pozemek></Pozemky></ListVlastnictvi>"
    "</ListyVlastnictvi></IdentifikaceNemovitosti>";

TEST_F(BankAppraisalFlowTest, FamilyHouseFromNewDocumentToSignedPackage)
{
    // a new document under its own name: the bank's methodology, a family house, its title
    // page first
    NewDocument();
    ASSERT_TRUE(Posudek);
    TQXReview *review = Posudek->Review();
    TQXDataObject &d = review->Data;
    ASSERT_EQ(review->Methodology->Id, TQXString("KRT_TREVANKA"));
    ASSERT_EQ(d.GetWord("Typ nemovitosti"), 0);
    auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(Posudek->CurrentPage());
    ASSERT_TRUE(title);

    // The title page: estimate number, purpose from its menu, dates, the client with the post
    // code the register gives for the town.
    Type(title->QXStringEdit16, "123");
    title->UcelPopupClick(0);
    Type(title->QXStringEdit13, "10.6.2026");
    Type(title->QXStringEdit7, "15.6.2026");
    const std::pair<const char *, const char *> client[] = {
        {"QXStringEdit3", "Petr"},          {"QXStringEdit5", "Novák"},        {"QXStringEdit11", "Stavby Novák s.r.o."},
        {"QXStringEdit4", "Masarykova"},    {"QXStringEdit17", "12"},          {"QXStringEdit6", "OBJ-7"},
        {"QXStringEdit8", "1.6.2026"},      {"QXStringEdit19", "Kuřim"},       {"QXStringEdit10", "Rodinný dům"},
    };
    for (const auto &[name, text] : client) {
        auto *edit = title->findChild<TQXStringEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        Type(edit, text);
    }
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(QXToUtf8(d.GetString("Číslo odhadu"_cz)), "123");
    EXPECT_FALSE(d.GetString("Ucel oceneni").IsEmpty());
    EXPECT_EQ(QXToUtf8(d.GetString("Datum započtení"_cz)), "10.6.2026");
    EXPECT_EQ(QXToUtf8(d.GetString("Datum vyhotovení"_cz)), "15.6.2026");
    EXPECT_EQ(QXToUtf8(d.GetString("Objednatel.Prijmeni")), "Novák");
    EXPECT_EQ(QXToUtf8(d.GetString("Objednatel.Mesto")), "Kuřim");
    // the post code the register gives for the town
    EXPECT_EQ(QXToUtf8(d.GetString("Objednatel.PSC")), "664 34");
    EXPECT_EQ(QXToUtf8(FromQString(title->QXStringEdit20->text())), "664 34");

    // the ownership sheet from the identification file
    testsupport::TempDir dir;
    const std::string xml = (dir.Path() / "identifikace.xml").string();
    std::ofstream(xml, std::ios::binary) << kIdentification;
    {
        testsupport::ScriptedDialogs script;
        script.ChooseFile(QString::fromStdString(xml));
        title->ReadFromXMLButtonClick();
    }
    Settle();
    EXPECT_TRUE(d.GetBool("IsXMLLoaded"));
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    ASSERT_EQ(sheets->GetSize(), 1);
    auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(0));
    EXPECT_EQ(QXToUtf8(sheet->GetString("Název"_cz)), "1234");
    EXPECT_EQ(sheet->GetDword("Kód KU"_cz), 677655u);
    Boxes.clear();

    // The cost page: the house's variant, one floor of 12 x 10 m and 3 m, its volume through
    // the button, then its age.
    auto *cost = dynamic_cast<TFVecnaTrh *>(ShowPage("Věcná hodnota"));
    ASSERT_TRUE(cost);
    {
        TQXSelection *variants = cost->FHeaderFrame1->VarSelection;
        int64_t id = -1;
        for (const SelItem *item = variants->Params(); item && item->id != SEL_TABLE_END; ++item)
            if (QXToUtf8(TQXString(item->text)) == "Rodinný a rekreační dům, rekreační chalupa")
                id = item->id;
        ASSERT_NE(id, -1);
        variants->Choose(id);
        Settle();
    }
    TQXMethod *house = cost->Method();
    ASSERT_TRUE(house && house->Variant);
    EXPECT_EQ(house->Variant->Id, TQXString("Domek BQK"));
    auto *houseFrame = dynamic_cast<TFBuildingKindFrame *>(cost->MethodFrame());
    ASSERT_TRUE(houseFrame);
    TQXSheet *floors = houseFrame->FPodlaziFrameVecna1->QXSheet1;
    Activate();
    floors->FocusOnColRow(1, floors->GetLineCnt() - 1);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    Settle();
    TypeCell(floors, "Vyska", 0, "3");
    TypeCell(floors, "Plocha", 0, "12*10");
    QTest::mouseClick(houseFrame->FPodlaziFrameVecna1->QXButton3, Qt::LeftButton);
    Settle();
    // the house type the page shows first, taken by choosing it
    EXPECT_TRUE(house->Data.GetString("AdditionalBQ.Typ domku").IsEmpty());
    houseFrame->QXSelection11->Choose(0);
    EXPECT_EQ(QXToUtf8(house->Data.GetString("AdditionalBQ.Typ domku")), "garsoniéra");
    house->Data.SetWord("Opotrebeni.Stari", 20);
    house->Data.SetWord("Opotrebeni.Dalsi zivotnost", 80);
    house->Data.SetWord("Opotrebeni.Celkova zivotnost", 100);
    // the floor areas the bank asks for (no edits of their own on this page)
    house->Data.SetDouble("AdditionalBQ.PP obytna", 100);
    house->Data.SetDouble("AdditionalBQ.Prepoctena plocha", 100);
    Globals->DataChangedHook(nullptr);
    const double costValue = house->Data.GetDouble("Cena");
    ASSERT_GT(costValue, 0);
    EXPECT_EQ(d.GetDouble("Vecna celkem SS"), costValue);

    // The comparative method: two comparables, their prices and areas typed in their dialogs;
    // no coefficients, so the value is the mean unit price times the house's 100 m2.
    auto *comparison = dynamic_cast<TFVecnaTrh *>(ShowPage("Porovnávací metoda"));
    ASSERT_TRUE(comparison);
    // its one variant chosen shows the comparables
    comparison->FHeaderFrame1->VarSelection->Choose(0);
    Settle();
    // a family house's comparison is always used: the page ticks its hidden box
    EXPECT_TRUE(comparison->FHeaderFrame1->UsedCheckBox->isHidden());
    auto *market = dynamic_cast<TFPorovTrhFrame *>(comparison->MethodFrame());
    ASSERT_TRUE(market);
    TQXMethod *compared = comparison->Method();
    ASSERT_TRUE(compared);
    AddComparables(market);
    ASSERT_EQ(compared->Data.GetList("Seznam")->GetSize(), 2);
    // the valued house's area taken over from the cost page
    EXPECT_FALSE(market->QXDoubleEdit1->isEnabled());
    EXPECT_EQ(compared->Data.GetDouble("Plocha"), 100);
    const double comparative = compared->Data.GetDouble("Porovnavaci hodnota");
    EXPECT_DOUBLE_EQ(comparative, (25000 + 24000) / 2 * 100);

    // the recapitulation: the usual price the appraiser sets
    auto *recap = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace"));
    ASSERT_TRUE(recap);
    Type(recap->CurrentPriceEdit, "2500000");
    EXPECT_DOUBLE_EQ(d.GetDouble("Obvykla cena SS"), 2500000);
    EXPECT_DOUBLE_EQ(d.GetDouble("Porovnavaci SS"), comparative);

    // What the bank's check asks beyond these pages (risks page, reasoning, the property's
    // address and heating), set through the document the pages show.
    d.SetString("Datum dokonceni", "1985");
    d.SetByte("Ucel uveru", 2);
    d.SetByte("Technicky stav", 1);
    d.SetByte("Konstrukce", 2);
    d.SetByte("Druh vyuziti", 0b100);
    d.SetByte("Druh polohy", 0b10010);
    d.SetByte("Vytapeni", 1);
    d.SetDword("Poloha v obci", 23);
    house->Data.SetDword("AdditionalBQ.Garaz", 1);
    banktest::AnswerReasoningAndRisks(d);
    house->Data.SetBool("AdditionalBQ.IsRozpocet", false);
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);

    // the report as PDF beside the appraisal, named for the bank
    const std::string base = "ZP_077@2026_123";
    Window->Action(QStringLiteral("MPDF"))->trigger();
    Settle();
    const std::string pdf = Docs() + base + ".pdf";
    ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(FNotices.Texts) << ::testing::PrintToString(Boxes);
    const std::string text = testsupport::PdfText(pdf);
    // the property's address from the sheet's house number and the register's town; each
    // comparable with its unit price; the usual price as the conclusion, never a sum of methods
    for (const char *shown : {"Petr Novák", "Stavby Novák s.r.o.", "Masarykova", "664 34 Kuřim", "LV 1234",
                              "Listy vlastnictví 1234", "Věcná hodnota", "Porovnávací hodnota",
                              "Adresa nemovitosti 1234, Kuřim", "2 000 000 80,00 25 000", "2 400 000 100,00 24 000",
                              "Plocha oceňované nemovitosti 100,00 m2",
                              "ke dni 10.6.2026 činí 2 500 000 Kč slovy: dvamilionypětsettisíc"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const double value : {costValue, comparative})
        EXPECT_NE(text.find(Amount(value)), std::string::npos) << Amount(value) << "\n" << text;
    EXPECT_NE(text.find("Obvyklá cena 2 500 000 Kč"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cena celkem"), std::string::npos) << text;

    // the SPZ file, against its reviewed copy
    Boxes.clear();
    Window->Action(QStringLiteral("ExportSPZ"))->trigger();
    Settle();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Výstup do SPZ souboru byl úspěšně dokončen"});
    const std::string spz = testsupport::ReadFileBytes(Docs() + base + ".spz");
    EXPECT_TRUE(testsupport::MatchesGolden("../data/spz/flow/" + base + ".spz", spz));

    // the signed package: each file with a signature the test CA vouches for
    Boxes.clear();
    const std::string zip = Docs() + "balik.zip";
    Files->ChooseFile(QString::fromStdString(zip));
    Window->Action(QStringLiteral("CreateForKRT"))->trigger();
    Settle();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Balíček pro systém KRT byl vytvořen:\n" + zip});
    const auto entries = ReadZip(zip);
    std::vector<std::string> names;
    for (const auto &[name, bytes] : entries)
        names.push_back(name);
    ASSERT_EQ(names, (std::vector<std::string>{base + ".spz", base + ".spz.p7s", base + ".pdf", base + ".pdf.p7s",
                                               base + ".pos"}));
    EXPECT_EQ(entries[0].second.rfind(spz.substr(0, spz.size()), 0), 0u);
    EXPECT_EQ(banktest::VerifyDetached(entries[0].second, entries[1].second), 0);
    EXPECT_EQ(banktest::VerifyDetached(entries[2].second, entries[3].second), 0);
    EXPECT_EQ(Chooser.Calls, 1);

    // the same from a text window of the report: the package of the appraisal behind it, the
    // save dialog in the folder of the options
    const std::string exports = Docs() + "KRT";
    fs::create_directories(exports);
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", exports.c_str());
    ASSERT_TRUE(PreviewReport(*Window));
    Settle();
    ASSERT_TRUE(dynamic_cast<TQXTextDocument *>(Window->ValApplication().ActiveDocument()));
    Boxes.clear();
    const size_t asked = Files->Asked().size();
    const std::string fromText = exports + "/z_textu.zip";
    Files->ChooseFile(QString::fromStdString(fromText));
    Window->Action(QStringLiteral("CreateForKRT"))->trigger();
    Settle();
    ASSERT_EQ(Files->Asked().size(), asked + 1);
    EXPECT_EQ(Files->Asked().back().File.Folder.toStdString(), exports);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Balíček pro systém KRT byl vytvořen:\n" + fromText});
    EXPECT_EQ(ReadZip(fromText).size(), 5u);
}

// Every text an appraiser can type on a page of the bank appraisal is printed, in the section
// of its page. The rich texts and text fields are found on the pages as the user reaches them
// (every tab of every page the side bar offers, each method page with its first variant), so a
// text a page gains later fails here until the report prints it. Each gets a word of its own,
// the report is written as PDF and every word is looked for between its section's headings.
TEST_F(BankAppraisalFlowTest, EveryTypedTextIsPrintedInItsSection)
{
    NewDocument();
    ASSERT_TRUE(Posudek);
    auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(Posudek->CurrentPage());
    ASSERT_TRUE(title);
    Type(title->QXStringEdit16, "123");
    Type(title->QXStringEdit13, "10.6.2026");
    Type(title->QXStringEdit7, "15.6.2026");

    // Items whose text is checked as it is typed: a word is no estimate number, date or
    // postcode. They print as the other title page texts do.
    const std::vector<std::string> checked = {"Číslo odhadu", "Datum započtení", "Datum vyhotovení",
                                              "Datum objednavky", "Objednatel.PSC", "Kontakt.PSC"};
    // The report's sections between its headings, in the report's order, and the pages whose
    // texts each prints.
    const std::vector<std::string> headings = {"ZNALECKÝ POSUDEK", "Místopis", "Rizika", "2. Ocenění",
                                               "3. Rekapitulace", "6. Seznam příloh"};
    const std::map<std::string, std::string> sectionOfPage = {
        {"Titulní strana", "ZNALECKÝ POSUDEK"},
        {"Identifikace nemovitosti", "ZNALECKÝ POSUDEK"},
        {"Místopis", "Místopis"},
        {"Rizika", "Rizika"},
        {"Ocenění", "2. Ocenění"},
        {"Věcná hodnota", "2. Ocenění"},
        {"Pozemky", "2. Ocenění"},
        {"Porovnávací metoda", "2. Ocenění"},
        {"Analýza tržního nájemného", "2. Ocenění"},
        {"Výnosová metoda", "2. Ocenění"},
        {"Rekapitulace", "3. Rekapitulace"},
        {"Podklady a přílohy", "6. Seznam příloh"},
    };
    // the kinds of property whose pages differ
    const struct {
        const char *Name;
        uint16_t Type;
    } rounds[] = {{"family house", 0},       {"flat", 3},        {"land", 5},
                  {"apartment building", 6}, {"commercial", 51}, {"farmland", 99}};
    struct TTyped {
        std::string Page, Item, Word;
    };
    int words = 0;
    for (const auto &round : rounds) {
        SCOPED_TRACE(round.Name);
        title = dynamic_cast<TFBQTitulniStranaFrame *>(ShowPage("Titulní strana"));
        ASSERT_TRUE(title);
        if (title->QXSelection1->Value() != round.Type) {
            title->QXSelection1->Choose(round.Type);
            Settle();
        }
        ASSERT_EQ(Posudek->Review()->Data.GetWord("Typ nemovitosti"), round.Type);
        std::vector<TTyped> typed;
        std::vector<std::string> captions;
        for (int i = 0; i < Posudek->SideBar()->count(); ++i)
            captions.push_back(QXToUtf8(FromQString(Posudek->SideBar()->item(i)->text())));
        for (const std::string &caption : captions) {
            SCOPED_TRACE(caption);
            QWidget *page = ShowPage(caption.c_str());
            ASSERT_TRUE(page);
            if (auto *method = dynamic_cast<TFVecnaTrh *>(page)) {
                // a method page values an object once a variant is chosen; the object counts
                if (method->FHeaderFrame1->VarSelection->isVisible() && !method->Method())
                    method->FHeaderFrame1->VarSelection->Choose(method->FHeaderFrame1->VarSelection->Params()->id);
                Settle();
                if (TQXCheckBox *used = method->FHeaderFrame1->UsedCheckBox; used->isVisible() && !used->isChecked())
                    QTest::mouseClick(used, Qt::LeftButton);
                Settle();
                page = Posudek->CurrentPage();
            }
            // every tab of the page in turn: what it shows on each
            std::vector<std::pair<QTabWidget *, int>> tabs = {{nullptr, -1}};
            for (QTabWidget *control : page->findChildren<QTabWidget *>())
                for (int t = 0; t < control->count(); ++t)
                    if (control->isTabVisible(t))
                        tabs.emplace_back(control, t);
            std::set<TQXWinControl *> done;
            for (const auto &[control, index] : tabs) {
                if (control) {
                    if (!control->isVisibleTo(page))
                        continue;
                    control->setCurrentIndex(index);
                    Settle();
                }
                for (QWidget *w : page->findChildren<QWidget *>()) {
                    auto *edit = dynamic_cast<TQXStringEdit *>(w);
                    auto *rich = dynamic_cast<TQXRichText *>(w);
                    TQXWinControl *bound = edit ? static_cast<TQXWinControl *>(edit) : rich;
                    if (!bound || dynamic_cast<TQXStringEditExp *>(w) || bound->Reference.IsEmpty() ||
                        bound->ReadOnly || !w->isEnabled() || !w->isVisibleTo(Posudek) || !done.insert(bound).second)
                        continue;
                    const std::string item = QXToUtf8(bound->Reference);
                    if (std::find(checked.begin(), checked.end(), item) != checked.end())
                        continue;
                    const std::string word = "Slovo" + std::string(1, char('a' + words / 26)) +
                                             std::string(1, char('a' + words % 26));
                    ++words;
                    Type(w, word.c_str());
                    typed.push_back({caption, item, word});
                }
            }
        }
        // The rows of the methods' tables: every text of a new row of each (the other structures
        // of the land and of the THU cost value, the comparables of the comparison and of the land).
        const struct {
            const char *List, *Class;
            std::vector<const char *> Texts;
        } tables[] = {
            {"Ostatni stavby", "DC_VECNA_OSTATNI", {"Nazev", "Popis"}},
            {"Seznam", "DC_POROV_TRH_ITEM", {"Nazev", "Popis", "Zduvodneni KC"}},
            {"Porov_pozemky", "DC_POROV_POZEMEK_PM", {"Nazev", "Popis"}},
        };
        TQXReview *review = Posudek->Review();
        for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
            TQXObject *object = review->GetObject(i);
            // a farmland appraisal values, and prints, its farmland sections alone
            if (object && object->Section && !ValuesSectionGroup(review, object->Section->GroupCode))
                continue;
            for (uint16_t m = 0; object && m < object->GetMethodCount(); ++m) {
                TQXDataObject &in = object->GetMethod(m)->Data;
                for (const auto &table : tables) {
                    if (in.TestData(table.List) != QX_LIST ||
                        std::string(in.GetListClass(table.List)->GetDataClassId()) != table.Class)
                        continue;
                    auto *row = TQXDataClassObject::CreateDCO(in.GetListClass(table.List));
                    in.GetList(table.List)->Insert(row);
                    for (const char *item : table.Texts) {
                        const std::string word = "Radek" + std::string(1, char('a' + words / 26)) +
                                                 std::string(1, char('a' + words % 26));
                        ++words;
                        if (row->TestData(item) == QX_RICHTEXT) {
                            auto text = CreateRichTextStore();
                            text->SetRtf("{\\rtf1\\ansi " + word + "}");
                            row->SetRichText(item, text.get());
                        } else {
                            row->SetString(item, word.c_str());
                        }
                        typed.push_back({"Ocenění", std::string(table.List) + " › " + item, word});
                    }
                }
            }
        }
        Globals->DataChangedHook(nullptr);
        EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
        Boxes.clear();
        ASSERT_GT(typed.size(), 10u);

        const std::string pdf = Docs() + "ZP_077@2026_123.pdf";
        fs::remove(pdf);
        Window->Action(QStringLiteral("MPDF"))->trigger();
        Settle();
        ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(FNotices.Texts) << ::testing::PrintToString(Boxes);
        const std::string text = testsupport::PdfText(pdf);
        // a section with nothing typed in it may be left out (nothing valued: no valuation heading)
        std::set<std::string> needed;
        for (const TTyped &t : typed)
            if (const auto page = sectionOfPage.find(t.Page); page != sectionOfPage.end())
                needed.insert(page->second);
        std::map<std::string, std::pair<size_t, size_t>> sections;
        size_t at = 0;
        std::string previous;
        for (const std::string &heading : headings) {
            const size_t found = text.find(heading, at);
            if (found == std::string::npos && !needed.count(heading))
                continue;
            ASSERT_NE(found, std::string::npos) << heading << "\n" << text;
            sections[heading].first = found;
            if (!previous.empty())
                sections[previous].second = found;
            previous = heading;
            at = found + 1;
        }
        sections[previous].second = text.size();
        for (const TTyped &t : typed) {
            const auto page = sectionOfPage.find(t.Page);
            ASSERT_NE(page, sectionOfPage.end()) << "the report has no section for the page " << t.Page;
            const auto [from, to] = sections[page->second];
            const size_t found = text.find(t.Word, from);
            EXPECT_TRUE(found != std::string::npos && found < to)
                << t.Page << " › " << t.Item << " (" << t.Word << ") is not printed in " << page->second << "\n"
                << text.substr(from, to - from);
        }
    }
}

// "Prohlédnout/Upravit dohlídku": the protocol composed from its template opens as an
// editable text window of the main window, captioned like its appraisal.
// The comparative page takes the house's area from the cost page as it opens: that changes the
// document as an edit does, so the status bar shows the page's value at once and closing asks
// about the change.
TEST_F(BankAppraisalFlowTest, AreasTakenAsTheComparativePageOpensReachTheStatusBar)
{
    NewDocument();
    ASSERT_TRUE(Posudek);
    TQXReview *review = Posudek->Review();
    auto *cost = dynamic_cast<TFVecnaTrh *>(ShowPage("Věcná hodnota"));
    ASSERT_TRUE(cost);
    {
        TQXSelection *variants = cost->FHeaderFrame1->VarSelection;
        for (const SelItem *item = variants->Params(); item && item->id != SEL_TABLE_END; ++item)
            if (QXToUtf8(TQXString(item->text)) == "Rodinný a rekreační dům, rekreační chalupa")
                variants->Choose(item->id);
        Settle();
    }
    TQXMethod *house = cost->Method();
    ASSERT_TRUE(house);

    // two comparables of 25 000 and 24 000 Kč/m2, the house's area not known yet
    auto *comparison = dynamic_cast<TFVecnaTrh *>(ShowPage("Porovnávací metoda"));
    ASSERT_TRUE(comparison);
    comparison->FHeaderFrame1->VarSelection->Choose(0);
    Settle();
    auto *market = dynamic_cast<TFPorovTrhFrame *>(comparison->MethodFrame());
    ASSERT_TRUE(market);
    AddComparables(market);
    EXPECT_NE(PanelTexts().find("PH = 0 Kč|"), std::string::npos) << PanelTexts();

    // the counted area of the floors' rooms changes on the cost page
    ShowPage("Věcná hodnota");
    house->Data.SetDouble("AdditionalBQ.Prepoctena plocha", 100);
    Globals->DataChangedHook(nullptr);
    review->Saved = true;

    comparison = dynamic_cast<TFVecnaTrh *>(ShowPage("Porovnávací metoda"));
    ASSERT_TRUE(comparison);
    TQXMethod *compared = comparison->Method();
    ASSERT_TRUE(compared);
    EXPECT_EQ(compared->Data.GetDouble("Plocha"), 100);
    const double value = compared->Data.GetDouble("Porovnavaci hodnota");
    EXPECT_DOUBLE_EQ(value, (25000 + 24000) / 2 * 100);
    EXPECT_NE(PanelTexts().find("PH = " + Amount(value) + " Kč|"), std::string::npos) << PanelTexts();
    // the recalculation after the edit took the area: showing the page changes nothing
    EXPECT_TRUE(review->Saved);

    // shown again with nothing new to take: no change (the cost page is not shown between, as
    // it counts the area anew from the rooms, which this document has none of)
    ShowPage("Rekapitulace");
    review->Saved = true;
    ShowPage("Porovnávací metoda");
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
}

// The year the building was finished ("Místopis") goes into the wear year the cost valuation took
// from it before: the edit values the house anew, and the status bar shows the new value at once,
// without the cost page being shown again.
TEST_F(BankAppraisalFlowTest, CompletionYearReachesTheWearAndTheStatusBarAtTheEdit)
{
    NewDocument();
    ASSERT_TRUE(Posudek);
    TQXReview *review = Posudek->Review();
    review->Data.SetString("Datum započtení"_cz, "10.12.2026");
    auto *cost = dynamic_cast<TFVecnaTrh *>(ShowPage("Věcná hodnota"));
    ASSERT_TRUE(cost);
    TQXMethod *house = cost->Method();
    ASSERT_TRUE(house);
    // priced by its unit price and volume, worn linearly with 60 more years to go
    TQXDataObject &in = house->Data;
    in.SetBool("AdditionalBQ.IsRozpocet", false);
    // the type chosen on the page as the user chooses it (the new house's own type is none of
    // the page's list, and opening the page leaves it so)
    TQXSelection *type = nullptr;
    for (QWidget *w : cost->MethodFrame()->findChildren<QWidget *>())
        if (auto *s = dynamic_cast<TQXSelection *>(w); s && QXToUtf8(s->Reference) == "Typ")
            type = s;
    ASSERT_TRUE(type);
    type->Choose(37);
    ASSERT_EQ(in.GetDword("Typ"), 37u);
    in.SetDouble("Jedn_cena", 5200);
    in.GetList("Vybaveni")->Clear();
    for (uint8_t e = 0; e < 26; ++e) {
        auto *line = TQXDataClassObject::CreateDCO(in.GetListClass("Vybaveni"));
        in.GetList("Vybaveni")->Insert(line);
        line->SetByte("Konstrukce", e);
        line->SetDouble("ZP", e < 20 ? 3.75 : 4.1666666667);
    }
    auto *volume = TQXDataClassObject::CreateDCO(in.GetListClass("OP"));
    volume->SetExpression("OP", TQXExpression("360"));
    in.GetList("OP")->Insert(volume);
    in.SetWord("Opotrebeni.Dalsi zivotnost", 60);
    review->Data.SetString("Datum dokonceni", "2016");
    Globals->DataChangedHook(nullptr);
    EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), "2016");
    const std::string before = PanelTexts();

    ShowPage("Místopis");
    review->Data.SetString("Datum dokonceni", "2000");
    Globals->DataChangedHook(nullptr);
    EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), "2000");
    EXPECT_NE(before, PanelTexts());
    const std::string shown = PanelTexts();
    // the same document valued afresh
    house->Dirty = true;
    Globals->DataChangedHook(nullptr);
    const double after = review->Data.GetDouble("Vecna celkem SS");
    ASSERT_GT(after, 0);
    EXPECT_EQ(shown, PanelTexts());
    EXPECT_NE(shown.find("VH celk. = " + Amount(after) + " Kč|"), std::string::npos) << shown;
}

// A house type whose share row is not shipped: the shares typed on "Vybavení" price the elements
// at once (the sheet shows the new prices without the tab being opened again), and the note
// asking for them goes once the 26 shares make 100 %.
TEST_F(BankAppraisalFlowTest, TypedSharesPriceTheElementsAtOnce)
{
    NewDocument();
    ASSERT_TRUE(Posudek);
    auto *cost = dynamic_cast<TFVecnaTrh *>(ShowPage("Věcná hodnota"));
    ASSERT_TRUE(cost);
    auto *frame = dynamic_cast<TFBQVecnaFrame *>(cost->MethodFrame());
    ASSERT_TRUE(frame);
    TQXDataObject &in = cost->Method()->Data;
    in.SetBool("AdditionalBQ.IsRozpocet", false);
    in.SetDouble("Jedn_cena", 5200);
    auto *volume = TQXDataClassObject::CreateDCO(in.GetListClass("OP"));
    volume->SetExpression("OP", TQXExpression("360"));
    in.GetList("OP")->Insert(volume);
    Boxes.clear();
    frame->QXSelection8->Choose(37);
    Settle();
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 26);
    frame->QXPageControl1->setCurrentWidget(frame->EquipmentPage);
    Settle();
    ASSERT_TRUE(frame->SharesMissingLabel->isVisibleTo(frame));
    TQXGrid *sheet = frame->VSGrid1;
    const auto typeShare = [&](int row, const char *share) {
        ASSERT_TRUE(sheet->NewSelection(2, row)) << row;
        QWidget *editor = sheet->Editor()->Widget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(share));
    };
    for (int row = 0; row < 26; ++row) {
        typeShare(row, row < 20 ? "3,75" : row < 25 ? "4" : "5");
        if (row == 0)
            continue;
        // the share of the row before is stored as the next cell opens: its price shows at once
        auto *before = dynamic_cast<TQXDataObject *>(in.GetList("Vybaveni")->GetItem(static_cast<uint16_t>(row - 1)));
        ASSERT_GT(before->GetDouble("Cena"), 0) << row;
        EXPECT_EQ(sheet->item(row - 1, 11)->text().toStdString(), QXToUtf8(FormatFloat(before->GetDouble("Cena"), 2, true)))
            << row;
        EXPECT_EQ(frame->SharesMissingLabel->isVisibleTo(frame), true) << row;
    }
    ASSERT_TRUE(sheet->StoreCell());
    Settle();
    EXPECT_FALSE(frame->SharesMissingLabel->isVisibleTo(frame));
    auto *last = dynamic_cast<TQXDataObject *>(in.GetList("Vybaveni")->GetItem(25));
    EXPECT_DOUBLE_EQ(last->GetDouble("Cena"), 360 * 5200 * 0.05);
    EXPECT_EQ(sheet->item(25, 11)->text().toStdString(), QXToUtf8(FormatFloat(last->GetDouble("Cena"), 2, true)));
}

TEST_F(BankAppraisalFlowTest, ProtocolOpensAsTextWindow)
{
    NewDocument();
    ASSERT_TRUE(Posudek);
    auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(Posudek->CurrentPage());
    ASSERT_TRUE(title);
    title->QXSelection2->Choose(1);  // a new building under construction has inspections
    Settle();
    Type(title->QXStringEdit16, "77");
    auto *page = dynamic_cast<TFBQProtokoly *>(ShowPage("Dohlídky"));
    ASSERT_TRUE(page);
    page->QXDataSeq1->InsertOneItem(-1, nullptr);
    Settle();
    TQXList *protocols = Posudek->Review()->Data.GetList("Protokoly");
    ASSERT_EQ(protocols->GetSize(), 1);
    auto *protocol = dynamic_cast<TQXDataObject *>(protocols->GetItem(0));
    page->QXDataSeq1->OnCreateInterface(page->QXDataSeq1, protocol);
    Settle();
    QPointer<TQXForm> opened(page->ProtocolWindow(protocol));
    auto *window = dynamic_cast<TFBQProtokolyItem *>(opened.data());
    ASSERT_TRUE(window);
    const int before = Window->ValApplication().GetDocumentCount();

    QTest::mouseClick(window->QXButton1, Qt::LeftButton);
    Settle();

    ASSERT_EQ(Window->ValApplication().GetDocumentCount(), before + 1);
    auto *shown = dynamic_cast<TTextEditorWindow *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(shown);
    auto *doc = dynamic_cast<TQXTextDocument *>(Window->ValApplication().Document(before));
    ASSERT_TRUE(doc);
    const TWPDocument text = doc->CurrentText();
    const std::string plain = text.GetText(0, text.GetCharCount(true));
    EXPECT_NE(plain.find("Adresa nemovitosti"), std::string::npos) << plain;
    EXPECT_NE(plain.find("/77/"), std::string::npos) << plain;
    EXPECT_EQ(QXToUtf8(shown->GetCaption()), QXToUtf8(Posudek->Review()->GetWindowCaption()));
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    delete opened.data();
}

}  // namespace
