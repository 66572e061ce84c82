// The bank's outputs from the main window (offscreen) as the user makes them of an appraisal
// opened from its file: "Export SPZ souboru" with its messages, the overwrite question, the
// save dialog and a failed write; the report of a family house and of an apartment building
// as PDF; the SPZ and PDF files with the appraisal's documents mailed to the bank.
#include "BankUi.h"
#include "BankWindowFixture.h"
#include "BankPackageCommand.h"
#include "TestSigner.h"
#include "BankHouses.h"
#include "Round.h"
#include "Valuation.h"
#include "SpzAppraisals.h"
#include "SpzExport.h"
#include "SpzWriter.h"
#include "SpzWorkData.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "KnownFolders.h"
#include "Lexikon.h"
#include "MMail.h"
#include "MailSend.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "MPosudek.h"
#include "OutputCheck.h"
#include "PdfText.h"
#include "PhotoLayouts.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichTextStore.h"
#include "BankData.h"
#include "QXQtPlatform.h"
#include "RiskTexts.h"
#include "Rules.h"
#include "ScriptedDialogs.h"
#include "SmtpFake.h"
#include "TestSupport.h"
#include "volby.h"

#include <QAction>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QApplication>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <zip.h>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BankOutputCommandsTest : public banktest::MainWindowTest {
public:
    BankOutputCommandsTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
        OpenMainWindow();
        Files.emplace(std::initializer_list<testsupport::DialogKind>{testsupport::DialogKind::File});
    }
    ~BankOutputCommandsTest() override
    {
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }

    // The appraisal saved as a file and opened as the user opens it; false when it did not open.
    bool Open(TQXReview &review)
    {
        const std::string path = FFolders.Docs() + "odhad.pos";
        review.FileName = Utf8ToQX(path);
        review.WriteToFile(review.FileName);
        Window->ValApplication().OpenDocument(review.FileName);
        QCoreApplication::processEvents();
        return dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument()) != nullptr;
    }
    void Export()
    {
        Boxes.clear();
        Window->Action(QStringLiteral("ExportSPZ"))->trigger();
        QCoreApplication::processEvents();
    }

    // The next file dialog is answered with path.
    void Choose(const std::string &path) { Files->ChooseFile(QString::fromStdString(path)); }

    spzappraisals::FixedClock Clock;
    // The file dialogs are scripted; the other dialogs are the program's own.
    std::optional<testsupport::ScriptedDialogs> Files;
};

using testsupport::PdfText;

const std::string kMain = "ZP_077@2026_123_2026.spz";
const std::string kDone = "Upozornění: Výstup do SPZ souboru byl úspěšně dokončen";

TEST_F(BankOutputCommandsTest, NoAppraisal)
{
    Export();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Není aktivní žádný odhad!\n"});
}

// What the bank's check asks beyond the export's data: the purpose, the location in the
// municipality, the price's reasoning and every risk marked (1: not present).
void Complete(TQXReview &review)
{
    TQXDataObject &d = review.Data;
    d.SetString("Ucel oceneni", "zajištění úvěru"_cz);
    d.SetDword("Poloha v obci", 23);
    banktest::AnswerReasoningAndRisks(d);
}

// A complete appraisal of the type, a house with its building, in place of the one open before.
std::unique_ptr<TQXReview> CompleteAppraisal(TFMainWindow &window, const std::string &folder, uint16_t type)
{
    apptest::CloseDocumentWindows(window);
    auto review = spzappraisals::Appraisal(folder, type, 0);
    if (type == 100)
        spzappraisals::FamilyHouse(*review);
    Complete(*review);
    return review;
}

TQXDataObject *Row(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

TEST_F(BankOutputCommandsTest, IncompleteAppraisalIsNotExported)
{
    auto review = spzappraisals::Appraisal(Docs(), 100, 0);
    spzappraisals::FamilyHouse(*review);
    ASSERT_TRUE(Open(*review));
    Export();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Upozornění: Posudek není úplný. Chybí vyplněny položky:\n\r", 0), 0u) << Boxes[0];
    EXPECT_NE(Boxes[0].find("Musí být vyplněn účel ocenění."), std::string::npos) << Boxes[0];
    EXPECT_FALSE(fs::exists(Docs() + kMain));
}

TEST_F(BankOutputCommandsTest, FarmlandWrittenBesideTheAppraisal)
{
    auto review = spzappraisals::Appraisal(Docs(), 99, 0);
    Complete(*review);
    // the file of the appraisal as built, before it is saved and opened
    testsupport::TempDir elsewhere;
    review->FileName = Utf8ToQX(elsewhere / "odhad.pos");
    std::vector<TQXString> names;
    ASSERT_TRUE(ExportSPZ(review.get(), names, true, {}));
    const std::string built = testsupport::ReadFileBytes(elsewhere / kMain);
    ASSERT_FALSE(built.empty());
    ASSERT_TRUE(Open(*review));

    Export();
    EXPECT_EQ(Boxes, std::vector<std::string>{kDone});
    const std::string written = testsupport::ReadFileBytes(Docs() + kMain);
    EXPECT_EQ(written, built);

    // asked again: "No", another name in the save dialog
    Answers = {IDNO};
    Choose(Docs() + "jiny.spz");
    Export();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], "Upozornění: Soubor " + Docs() + kMain + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(Boxes[1], kDone);
    ASSERT_EQ(Files->FileRequests().size(), 1u);
    EXPECT_EQ(Files->FileRequests()[0].Title.toStdString(), "Výstup do SPZ souboru");
    EXPECT_EQ(Files->FileRequests()[0].FileName.toStdString(), kMain);
    EXPECT_EQ(Files->FileRequests()[0].Folder.toStdString(), Docs());
    EXPECT_EQ(Files->FileRequests()[0].Filter.toStdString(), "Dokument ve formátu SPZ (*.spz)|*.spz");
    EXPECT_EQ(testsupport::ReadFileBytes(Docs() + "jiny.spz"), written);

    // "No" and the dialog cancelled: nothing is said, nothing written
    Answers = {IDNO};
    Files->Cancel();
    fs::remove(Docs() + "jiny.spz");
    Export();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(Docs() + "jiny.spz"));

    // a folder that takes no new file: the reason on screen
    Answers = {IDYES};
    Clock.ReadOnlyFolder = Docs();
    Clock.ReadOnlyFolder.pop_back();
    Export();
    Clock.ReadOnlyFolder.clear();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].rfind("Chyba: Soubor " + Docs() + kMain + " nelze zapsat: ", 0), 0u) << Boxes[1];
    EXPECT_EQ(testsupport::ReadFileBytes(Docs() + kMain), written);
}

// The report ("BQ Odhad") as PDF: the client, the owners and the cadastral data the
// preparation gives, the values and the usual price.
TEST_F(BankOutputCommandsTest, ReportOfAHouseAndABuildingAsPdf)
{
    const struct {
        const char *name;
        uint16_t type;
        void (*fill)(TQXReview &);
        const char *usualPrice;
    } cases[] = {
        {"house", 100, &spzappraisals::FamilyHouse, "3 100 000 Kč"},
        {"building", 106, &spzappraisals::ApartmentBuilding, "3 100 000 Kč"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        apptest::CloseDocumentWindows(*Window);
        auto review = spzappraisals::Appraisal(Docs(), c.type, 0);
        c.fill(*review);
        ASSERT_TRUE(Open(*review));
        // the command's notice is the platform's box: read and closed as the user would
        apptest::PlatformNotices notices;
        notices.Start();
        Window->Action(QStringLiteral("MPDF"))->trigger();
        notices.Stop();
        const std::string pdf = Docs() + "ZP_077@2026_123_2026.pdf";
        ASSERT_EQ(notices.Last(), "Výstup souboru " + pdf + " do formátu PDF byl úspěšně dokončen");
        const std::string text = PdfText(pdf);
        for (const char *shown : {"Ing. Petr Novák", "Stavby Novák s.r.o.", "Vlastníci", "Vlastník stavby:",
                                  "Vlastník pozemku:", "Svoboda", "Svobodová", "Malá", "Realitní fond a.s.",
                                  "Listy vlastnictví 1234", "Katastrální údaje:", "LV 1234", "Jihomoravský kraj",
                                  "Věcná hodnota"})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        // the sheet names no cadastral area: its line ends with its number, not with "k.ú."
        EXPECT_EQ(text.find("LV 1234, k.ú."), std::string::npos) << text;
        EXPECT_NE(text.find("2. Ocenění"), std::string::npos) << text;
        // a value the valuation has not given is no row of the recapitulation
        for (const char *row : {"Porovnávací hodnota", "Výnosová hodnota"})
            EXPECT_EQ(text.find(std::string(row) + " Kč"), std::string::npos) << row << "\n" << text;
        EXPECT_NE(text.find(std::string("Obvyklá cena ") + c.usualPrice), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("činí ") + c.usualPrice), std::string::npos) << text;
        if (const char *folder = std::getenv("VALMERO_SCREENSHOTS"))
            fs::copy_file(pdf, fs::path(folder) / (std::string(c.name) + ".pdf"), fs::copy_options::overwrite_existing);
        fs::remove(pdf);
    }
}

// A farmland file saved before the import stopped making a land valuation for farmland still
// holds one, with the sheet's building parcel: the farmland report leaves it out, a house's
// report prints it, and the document keeps it either way.
TEST_F(BankOutputCommandsTest, FarmlandReportPrintsWhatItValues)
{
    for (const uint16_t type : {99, 100}) {
        SCOPED_TRACE(type);
        auto review = CompleteAppraisal(*Window, Docs(), type);
        TQXObject *land = bankhouses::AddObject(*review, "SG_POZEMKY", false, "");
        TQXDataObject *parcel = Row(land->GetMethod(0)->Data, "Pozemky");
        parcel->SetDword("CislovaniCode", 0);
        parcel->SetString("Parcelní číslo.Kmen"_cz, "845");
        ASSERT_TRUE(Open(*review));
        const std::string pdf = Docs() + "ZP_077@2026_123_2026.pdf";
        fs::remove(pdf);
        apptest::PlatformNotices notices;
        notices.Start();
        Window->Action(QStringLiteral("MPDF"))->trigger();
        notices.Stop();
        ASSERT_TRUE(fs::exists(pdf));
        const std::string text = PdfText(pdf);
        EXPECT_EQ(text.find("Ocenění pozemků") != std::string::npos, type == 100) << text;
        if (type == 99)
            EXPECT_EQ(text.find("st. 845"), std::string::npos) << text;
        auto *opened = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
        ASSERT_TRUE(opened);
        TQXObject *kept = nullptr;
        for (uint16_t i = 0; i < opened->GetObjectCount(); ++i)
            if (TQXObject *o = opened->GetObject(i); o && o->Section && o->Section->GroupCode == "SG_POZEMKY")
                kept = o;
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->Data.GetBool("Is used"));
        EXPECT_EQ(kept->GetMethod(0)->Data.GetList("Pozemky")->GetSize(), 1);
        fs::remove(pdf);
    }
}

// A risk nobody answered is never printed as answered: the PDF and the print say which would
// read as not assessed and go on only when the appraiser wants a draft; the draft prints it so.
TEST_F(BankOutputCommandsTest, UnansweredRiskWarnsAndPrintsAsNotAssessed)
{
    for (const uint16_t type : {100, 99}) {
        SCOPED_TRACE(type);
        auto review = CompleteAppraisal(*Window, Docs(), type);
        // the first question of the document's table left open
        std::vector<TQXString> texts;
        const TRiskGroup *open = nullptr;
        uint8_t index = 0;
        for (const TRiskGroup &group : BankRiskGroups)
            for (uint8_t i = 0; i < group.Count && !open; ++i) {
                texts.clear();
                if (GetRiskTexts(review.get(), group.Code, i, &texts) == 2) {
                    open = &group;
                    index = i;
                }
            }
        ASSERT_TRUE(open);
        const std::string question = QXToUtf8(texts[0]), risk = QXToUtf8(texts[1]);
        review->Data.SetByte(open->DocumentItem, 0, index);
        review->Data.SetByte("Rating rizika", 1);
        ASSERT_TRUE(Open(*review));
        const std::string pdf = Docs() + "ZP_077@2026_123_2026.pdf";
        fs::remove(pdf);

        testsupport::ScriptedDialogs asked({testsupport::DialogKind::Message, testsupport::DialogKind::Form});
        asked.Answer(IDNO).Answer(IDNO);
        Window->Action(QStringLiteral("MPDF"))->trigger();
        Window->Action(QStringLiteral("Tisk1"))->trigger();
        EXPECT_FALSE(fs::exists(pdf));
        auto messages = asked.Asked(testsupport::DialogKind::Message);
        ASSERT_EQ(messages.size(), 2u);
        for (const auto &m : messages) {
            const std::string text = m.Text.toStdString();
            EXPECT_EQ(text.rfind("Posudek není úplný, výstup uvede tyto položky jako neposouzené:", 0), 0u) << text;
            EXPECT_NE(text.find(risk), std::string::npos) << text;
            EXPECT_NE(text.find("Chcete přesto pokračovat?"), std::string::npos) << text;
        }
        EXPECT_TRUE(asked.Asked(testsupport::DialogKind::Form).empty()) << "no print dialog after No";

        // a draft on "Ano": the open question reads as not assessed, the rating as chosen
        asked.Answer(IDYES);
        Window->Action(QStringLiteral("MPDF"))->trigger();
        ASSERT_TRUE(fs::exists(pdf));
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(question + " neposouzeno"), std::string::npos) << text;
        EXPECT_EQ(text.find(question + " bez rizika"), std::string::npos) << text;
        EXPECT_NE(text.find("Rating rizika B - dopad na snížení OC do 15-30 %"), std::string::npos) << text;
        if (const char *folder = std::getenv("VALMERO_SCREENSHOTS"))
            fs::copy_file(pdf, fs::path(folder) / ("draft-" + std::to_string(type) + ".pdf"),
                          fs::copy_options::overwrite_existing);
        fs::remove(pdf);
        // answered, nothing is asked
        auto *opened = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
        ASSERT_TRUE(opened);
        opened->Data.SetByte(open->DocumentItem, 1, index);
        const size_t before = asked.Asked(testsupport::DialogKind::Message).size();
        Window->Action(QStringLiteral("MPDF"))->trigger();
        EXPECT_TRUE(fs::exists(pdf));
        messages = asked.Asked(testsupport::DialogKind::Message);
        for (size_t i = before; i < messages.size(); ++i)
            EXPECT_EQ(messages[i].Flags & MB_TYPEMASK, static_cast<unsigned>(MB_OK)) << messages[i].Text.toStdString();
        fs::remove(pdf);
    }
}

// "Vygenerovat odhad pro systém KRT": the save dialog, one certificate choice, the package of
// SPZ file, PDF and document with their signatures (the failures: BankPackageTest).
TEST_F(BankOutputCommandsTest, SignedPackageForTheBanksSystem)
{
    auto review = spzappraisals::Appraisal(Docs(), 100, 0);
    spzappraisals::FamilyHouse(*review);
    Complete(*review);
    // what the check asks of a house beyond the other outputs' cases; the cost value is the
    // house's, computed once the document is open
    review->Data.SetByte("Vytapeni", 1);
    banktest::PriceByUnitPrice(GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY")->Data);
    TQXDataObject &sheet = *dynamic_cast<TQXDataObject *>(review->Data.GetList("Listy vlastnictvi")->GetItem(0));
    sheet.SetString("Kód region"_cz, "CZ064");
    sheet.SetString("Kód okres"_cz, "CZ0643");
    sheet.SetDword("Kód obce"_cz, 583341);
    ASSERT_TRUE(Open(*review));
    banktest::TScriptedChooser chooser;
    PackageCertificateChooser.Set([&chooser] { return static_cast<ICertificateChooser *>(&chooser); });
    const std::string zip = Docs() + "balik.zip";
    // the PDF writer's notice is the platform's box: closed as the user would
    apptest::PlatformNotices notices;
    notices.Start();
    const auto run = [&] {
        Boxes.clear();
        Choose(zip);
        Files->ForgetAsked();
        Window->Action(QStringLiteral("CreateForKRT"))->trigger();
        QCoreApplication::processEvents();
    };

    run();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Balíček pro systém KRT byl vytvořen:\n" + zip});
    EXPECT_EQ(chooser.Calls, 1);
    ASSERT_EQ(Files->FileRequests().size(), 1u);
    EXPECT_EQ(Files->FileRequests()[0].Title.toStdString(), "Export odhadu pro systém KRT");
    EXPECT_EQ(Files->FileRequests()[0].FileName.toStdString(), "ZP_077@2026_123_2026");
    EXPECT_EQ(Files->FileRequests()[0].Filter.toStdString(), "Archiv (*.zip)|*.zip|Všechny soubory (*.*)|*.*");
    // the suffix the dialog adds is the one of the proposed name and of the filter
    EXPECT_EQ(Files->FileRequests()[0].DefaultSuffix.toStdString(), "zip");
    int error = 0;
    zip_t *archive = zip_open(zip.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> names, bytes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        names.push_back(st.name);
        std::string data(st.size, '\0');
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        bytes.push_back(data);
    }
    zip_close(archive);
    const std::string base = "ZP_077@2026_123_2026";
    EXPECT_EQ(names, (std::vector<std::string>{base + ".spz", base + ".spz.p7s", base + ".pdf", base + ".pdf.p7s",
                                               base + ".pos"}));
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], testsupport::ReadFileBytes(Docs() + base + ".spz"));
    EXPECT_NE(bytes[0].find("\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    EXPECT_EQ(bytes[2], testsupport::ReadFileBytes(Docs() + base + ".pdf"));
    EXPECT_NE(PdfText(Docs() + base + ".pdf").find("Realitní fond a.s."), std::string::npos);
    EXPECT_EQ(banktest::VerifyDetached(bytes[0], bytes[1]), 0);
    EXPECT_EQ(banktest::VerifyDetached(bytes[2], bytes[3]), 0);

    notices.Stop();
}

// The appraisal's documents: a record per entry, the set's first file of the kind, name and
// contents.
struct TDocument {
    uint8_t Kind;
    const char *Name;
    std::string Contents;
};
void AddDocuments(TQXReview &review, const std::vector<TDocument> &documents)
{
    TQXDataObject *owner = review.Data.GetDataObject("Podklady");
    ASSERT_NE(owner, nullptr);
    for (const TDocument &d : documents) {
        TQXDataObject *record = TQXDataClassObject::CreateDCO(owner->GetListClass("Podklady"));
        owner->GetList("Podklady")->Insert(record);
        TQXDataObject *set = TQXDataClassObject::CreateDCO(record->GetListClass("Soubory"));
        record->GetList("Soubory")->Insert(set);
        set->SetByte("Druh podkladu", d.Kind);
        TQXFile *&file = set->GetFile("Soubor1");
        if (file == nullptr)
            file = new TQXFile;
        file->ChangeName(Utf8ToQX(d.Name).ToAnsiString());
        file->GetFile().WriteBuffer(d.Contents.data(), static_cast<int64_t>(d.Contents.size()));
    }
}

class SpzMailTest : public BankOutputCommandsTest {
public:
    SpzMailTest()
    {
        EXPECT_TRUE(testsupport::MakeCertificate(FDir.Path(), "server"));
        Server = std::make_unique<testsupport::SmtpFake>(FDir.Path(), "server");
        TQXDataObject *k = GetOptionsGroup(OG_KOMUNIKACE);
        k->SetBool("Pouzit interni e-mail", true);
        k->SetString("Odesilatel jmeno", "Jan Znalec");
        k->SetString("Odesilatel email", "jan@example.cz");
        k->SetString("SMTP server", "127.0.0.1");
        k->SetWord("SMTP port", Server->Port);
        FTrusted = MailTrustedCertificates;
        MailTrustedCertificates = (FDir.Path() / "server.pem").string();
        GetOptionsGroup(OG_PROGRAM)->SetString("Email banky", "zajisteni@banka.example");
        // the PDF writer's notices are the platform's boxes: closed as the user would
        FNotices.Start();
    }
    ~SpzMailTest() override
    {
        FNotices.Stop();
        delete WMail;
        MailTrustedCertificates = FTrusted;
    }
    void Mail()
    {
        Boxes.clear();
        Window->Action(QStringLiteral("OdeslatSPZaPDFsouboremailem1"))->trigger();
        QCoreApplication::processEvents();
    }

    testsupport::TempDir FDir;
    std::unique_ptr<testsupport::SmtpFake> Server;
    std::string FTrusted;
    apptest::PlatformNotices FNotices;
};

TEST_F(SpzMailTest, RecipientsSubjectAndDocuments)
{
    ASSERT_NE(Server->Port, 0);
    const struct {
        const char *name;
        const char *contact;   // "Kontakt.Email"
        const char *company;   // "Objednatel.Spolecnost"
        bool internal;         // the bank's internal variant
        const char *envelope;  // the recipients the server took
        const char *to, *cc, *subject;
    } cases[] = {
        {"bank only", "", "Stavby Novák s.r.o.", false, R"(["zajisteni@banka.example"])", "zajisteni@banka.example",
         "None", "Stavby Novák s.r.o. - SPZ a PDF soubor"},
        {"contact and a copy to the bank", " odhadce@example.cz ", "", false,
         R"(["odhadce@example.cz", "zajisteni@banka.example"])", "odhadce@example.cz", "zajisteni@banka.example",
         "Petr Novák - SPZ a PDF soubor"},
        {"internal variant", "", "", true, R"(["oceneni@banka.example"])", "oceneni@banka.example", "None",
         "Petr Novák - SPZ a PDF soubor"},
    };
    const std::vector<TDocument> documents = {
        {20, "zprava.doc", "word"},        {21, "tabulka.xls", "excel!"},  {22, "../x.doc", "pdf of a deed"},
        {23, "plan.pdf", "plan"},          {30, "text.rtf", "text page"},  {5, "foto.jpg", "photo"},
        {22, "prazdny.pdf", ""},           {20, "zprava.doc", "another word document"},
    };
    // what the mail carries of them: the name it gets and the contents
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"zprava.doc", "word"}, {"tabulka.xls", "excel!"}, {"-x.doc", "pdf of a deed"},
        {"plan.pdf", "plan"},   {"2_zprava.doc", "another word document"},
    };
    int message = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        apptest::CloseDocumentWindows(*Window);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Activate internal", c.internal);
        GetOptionsGroup(OG_PROGRAM)->SetString("Email internal", "oceneni@banka.example");
        auto review = spzappraisals::Appraisal(Docs(), 99, 0);
        Complete(*review);
        // what the internal variant's check asks beyond the others; the cost value is the
        // house's, computed once the document is open
        review->Data.SetByte("Vytapeni", 1);
        spzappraisals::FamilyHouse(*review);
        banktest::PriceByUnitPrice(GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY")->Data);
        review->Data.SetString("Kontakt.Email", Utf8ToQX(c.contact));
        review->Data.SetString("Objednatel.Spolecnost", Utf8ToQX(c.company));
        AddDocuments(*review, documents);
        ASSERT_TRUE(Open(*review));
        fs::remove(Docs() + kMain);

        Mail();
        EXPECT_TRUE(Boxes.empty()) << Boxes[0];
        ASSERT_NE(WMail, nullptr);
        TFMail &w = *WMail;
        const std::vector<TMailAttachments::TLine> &lines = w.Attachments().Lines();
        ASSERT_EQ(lines.size(), 2 + sent.size());
        EXPECT_EQ(QXToUtf8(lines[0].Path), Docs() + kMain);
        EXPECT_EQ(QXToUtf8(lines[1].Path), Docs() + "ZP_077@2026_123_2026.pdf");
        // the copies lie in one folder of their own in the private temp folder
        std::vector<fs::path> copies;
        for (size_t i = 2; i < lines.size(); ++i) {
            const fs::path path = QXToUtf8(lines[i].Path);
            EXPECT_EQ(path.filename().string(), sent[i - 2].first);
            EXPECT_EQ(path.parent_path().parent_path(), fs::path(os::PrivateTempDir()));
            EXPECT_EQ(testsupport::ReadFileBytes(path), sent[i - 2].second);
            copies.push_back(path);
        }
        EXPECT_FALSE(fs::exists(fs::path(os::PrivateTempDir()).parent_path() / "x.doc"));

        QTest::mouseClick(w.QXButton1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.State() != 1; }, 60000));
        ASSERT_EQ(w.State(), 3) << w.QXLabel6->text().toStdString();
        ++message;
        const fs::path eml = Server->Out / (std::to_string(message) + ".eml");
        EXPECT_EQ(testsupport::ReadWholeFile(Server->Out / (std::to_string(message) + ".json")),
                  std::string(R"({"from": "jan@example.cz", "rcpt": )") + c.envelope + "}");
        const std::string d = testsupport::DescribeMail(eml);
        EXPECT_NE(d.find(std::string("subject: ") + c.subject + "\n"), std::string::npos) << d;
        EXPECT_NE(d.find(std::string("to: ") + c.to + "\n"), std::string::npos) << d;
        EXPECT_NE(d.find(std::string("cc: ") + c.cc + "\n"), std::string::npos) << d;
        EXPECT_NE(d.find("Automatický e-mail z programu Valmero"), std::string::npos) << d;
        // every attachment of the message, in order: the SPZ file, the PDF, the documents
        std::vector<std::string> attached;
        for (size_t at = d.find("attachment: "); at != std::string::npos; at = d.find("attachment: ", at + 1))
            attached.push_back(d.substr(at + 12, d.find(' ', at + 12) - at - 12));
        std::vector<std::string> expected = {kMain, "ZP_077@2026_123_2026.pdf"};
        for (const auto &[name, contents] : sent) {
            expected.push_back(name);
            const std::string copy = FDir / "copy";
            testsupport::WriteFileBytes(copy, contents);
            EXPECT_NE(d.find("attachment: " + name + " " + std::to_string(contents.size()) + " " +
                             testsupport::Sha1OfFile(copy)),
                      std::string::npos)
                << name << "\n" << d;
        }
        EXPECT_EQ(attached, expected);
        // sent: the copies and their folder are gone, the SPZ file and the PDF stay
        for (const fs::path &copy : copies)
            EXPECT_FALSE(fs::exists(copy)) << copy;
        EXPECT_FALSE(fs::exists(copies.front().parent_path()));
        EXPECT_TRUE(fs::exists(Docs() + kMain));
        EXPECT_TRUE(fs::exists(Docs() + "ZP_077@2026_123_2026.pdf"));
        delete WMail;
    }
}

// What stops the mail before anything is sent: no bank address, a failed SPZ file.
TEST_F(SpzMailTest, StopsWithItsReason)
{
    // the private temp folder is counted: one of this test's own, not the user's that every
    // other run of the program shares
    const fs::path temp = FFolders.Root / "tmp";
    fs::create_directories(temp);
    const testsupport::EnvGuard tmpdir("TMPDIR", temp.c_str());
    const struct {
        const char *name;
        bool noAddress, readOnlyFolder;
        std::string box;  // the start of the message
    } cases[] = {
        {"no bank address", true, false,
         "Upozornění: Není zadána e-mailová adresa banky. Zadejte ji v nastavení programu (\"E-mail banky pro "
         "zasílání SPZ souborů\")."},
        {"SPZ file not written", false, true, "Chyba: Soubor " + Docs() + kMain + " nelze zapsat: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        apptest::CloseDocumentWindows(*Window);
        GetOptionsGroup(OG_PROGRAM)->SetString("Email banky", c.noAddress ? "" : "zajisteni@banka.example");
        auto review = spzappraisals::Appraisal(Docs(), 99, 0);
        Complete(*review);
        AddDocuments(*review, {{20, "zprava.doc", "word"}});
        ASSERT_TRUE(Open(*review));
        if (c.readOnlyFolder) {
            Clock.ReadOnlyFolder = Docs();
            Clock.ReadOnlyFolder.pop_back();
        }
        const auto before = fs::exists(os::PrivateTempDir()) ? std::distance(fs::directory_iterator(os::PrivateTempDir()),
                                                                            fs::directory_iterator())
                                                             : 0;
        Mail();
        Clock.ReadOnlyFolder.clear();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].rfind(c.box, 0), 0u) << Boxes[0];
        EXPECT_EQ(WMail, nullptr);
        EXPECT_FALSE(fs::exists(Docs() + kMain));
        EXPECT_FALSE(fs::exists(Docs() + "ZP_077@2026_123_2026.pdf"));
        const auto after = fs::exists(os::PrivateTempDir()) ? std::distance(fs::directory_iterator(os::PrivateTempDir()),
                                                                           fs::directory_iterator())
                                                            : 0;
        EXPECT_EQ(after, before) << "no copies made";
    }
    EXPECT_FALSE(fs::exists(Server->Out / "1.eml"));
}

// What the internal window was asked to send; the first answer refuses the attachments.
struct TWindowCall {
    std::string To, Cc, Subject;
    std::vector<std::string> Attachments;
};
std::vector<TWindowCall> WindowCalls;
int RefusingWindow(const TQXString &to, const TQXString &cc, const TQXString &subject,
                   const std::vector<TQXString> &attachments, const TQXString &)
{
    std::vector<std::string> paths;
    for (const TQXString &a : attachments)
        paths.push_back(QXToUtf8(a));
    WindowCalls.push_back({QXToUtf8(to), QXToUtf8(cc), QXToUtf8(subject), paths});
    return WindowCalls.size() == 1 ? MAIL_ATTACHMENT_NOT_FOUND : MAIL_OK;
}

// The copies of the documents of one message: those in the private temp folder.
std::vector<fs::path> Copies(const std::vector<std::string> &attachments)
{
    std::vector<fs::path> copies;
    for (const std::string &a : attachments)
        if (const fs::path path = a; path.parent_path().parent_path() == fs::path(os::PrivateTempDir()))
            copies.push_back(path);
    return copies;
}

// Result 11: the message, one more message without attachments, then the failure; the copies
// stay until the program ends, as after the mail program's route.
TEST_F(SpzMailTest, AttachmentsRefusedSendOnceMoreWithout)
{
    WindowCalls.clear();
    const TShowMailWindow window = ShowMailWindowHook;
    ShowMailWindowHook = &RefusingWindow;
    struct TRestore {
        TShowMailWindow Window;
        ~TRestore() { ShowMailWindowHook = Window; }
    } restore{window};
    auto review = spzappraisals::Appraisal(Docs(), 99, 0);
    Complete(*review);
    review->Data.SetString("Kontakt.Email", "odhadce@example.cz");
    AddDocuments(*review, {{20, "zprava.doc", "word"}, {23, "plan.pdf", "plan"}});
    ASSERT_TRUE(Open(*review));

    Mail();
    ASSERT_EQ(WindowCalls.size(), 2u);
    for (const TWindowCall &call : WindowCalls) {
        EXPECT_EQ(call.To, "odhadce@example.cz");
        EXPECT_EQ(call.Cc, "zajisteni@banka.example");
        EXPECT_EQ(call.Subject, "Stavby Novák s.r.o. - SPZ a PDF soubor");
    }
    EXPECT_EQ(fs::path(WindowCalls[0].Attachments.at(0)).filename(), kMain);
    EXPECT_TRUE(WindowCalls[1].Attachments.empty());
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], "Chyba: Vytvoření e-mailové zprávy s přílohami se nezdařilo, z důvodů omezení daných systémem.");
    EXPECT_EQ(Boxes[1], "Chyba: Odeslání e-mailu se nezdařilo. Příloha nenalezena.");
    const std::vector<fs::path> copies = Copies(WindowCalls[0].Attachments);
    ASSERT_EQ(copies.size(), 2u);
    for (const fs::path &copy : copies)
        EXPECT_TRUE(fs::exists(copy)) << copy;
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    for (const fs::path &copy : copies)
        EXPECT_FALSE(fs::exists(copy)) << copy;
    EXPECT_FALSE(fs::exists(copies.front().parent_path()));
}

// A document's stored name is only a name: whatever it holds, the message carries the SPZ
// file, the PDF and one copy of the document, each a path of its own.
TEST_F(SpzMailTest, DocumentNamesNeverNameOtherFiles)
{
    const TShowMailWindow window = ShowMailWindowHook;
    ShowMailWindowHook = [](const TQXString &to, const TQXString &cc, const TQXString &subject,
                            const std::vector<TQXString> &attachments, const TQXString &body) -> int {
        WindowCalls.clear();
        RefusingWindow(to, cc, subject, attachments, body);  // the first call is the one recorded
        return MAIL_OK;
    };
    struct TRestore {
        TShowMailWindow Window;
        ~TRestore() { ShowMailWindowHook = Window; }
    } restore{window};
    struct Case {
        const char *Name;  // as the document stores it
        const char *Copy;  // the copy's file name
    } cases[] = {
        {"x;.git-credentials", "x-.git-credentials"},
        {";", "-"},
        {"a;b;c.pdf", "a-b-c.pdf"},
        {"../../.ssh/id_rsa", "-.-.ssh-id_rsa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        auto review = spzappraisals::Appraisal(Docs(), 99, 0);
        Complete(*review);
        AddDocuments(*review, {{22, c.Name, "obsah"}});
        ASSERT_TRUE(Open(*review));
        Mail();
        ASSERT_EQ(WindowCalls.size(), 1u);
        const std::vector<std::string> &attachments = WindowCalls[0].Attachments;
        ASSERT_EQ(attachments.size(), 3u);
        const std::vector<fs::path> copies = Copies(attachments);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].filename(), c.Copy);
        EXPECT_EQ(testsupport::ReadFileBytes(copies[0]), "obsah");
        apptest::CloseDocumentWindows(*Window);
    }
}

// The desktop's mail program reads the copies after the command: they go when the program ends.
TEST_F(SpzMailTest, MailProgramsCopiesGoAtTheEnd)
{
    GetOptionsGroup(OG_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    // a mail program that notes what it was given
    const fs::path bin = FDir.Path() / "bin";
    fs::create_directories(bin);
    const fs::path noted = FDir.Path() / "xdg-email.args";
    testsupport::WriteFileBytes(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                                       noted.string() + "'\n");
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    struct TRestore {
        std::string Path;
        ~TRestore() { setenv("PATH", Path.c_str(), 1); }
    } restore{path};

    auto review = spzappraisals::Appraisal(Docs(), 99, 0);
    Complete(*review);
    AddDocuments(*review, {{21, "tabulka.xls", "excel!"}});
    ASSERT_TRUE(Open(*review));
    Mail();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění: " + QXToUtf8(MailClientNotice()));
    const std::string args = testsupport::ReadWholeFile(noted);
    std::vector<fs::path> copies;
    for (size_t at = args.find("--attach\n"); at != std::string::npos; at = args.find("--attach\n", at + 1)) {
        const size_t start = at + 9;
        copies.push_back(args.substr(start, args.find('\n', start) - start));
    }
    ASSERT_EQ(copies.size(), 3u) << args;
    EXPECT_EQ(copies[2].filename(), "tabulka.xls");
    EXPECT_EQ(copies[2].parent_path().parent_path(), fs::path(os::PrivateTempDir()));
    EXPECT_EQ(testsupport::ReadFileBytes(copies[2]), "excel!");
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(fs::exists(copies[2]));
    EXPECT_FALSE(fs::exists(copies[2].parent_path()));
    // the SPZ file and the PDF are the appraisal's and stay
    EXPECT_TRUE(fs::exists(copies[0]));
    EXPECT_TRUE(fs::exists(copies[1]));
}

// Pictures for the title page and the photo pages, as an appraiser's camera gives them.
TQXFile *Picture(TQXDataObject &owner, const char *item, const char *name, QColor colour, QSize size = QSize(160, 120))
{
    return banktest::StorePicture(owner, item, name, colour, size);
}

// A money figure as the report prints it: whole crowns ("|0") or with hellers ("|2").
std::string Figure(double value, bool hellers)
{
    const long long cents = std::llround(value * 100);
    const std::string digits = std::to_string(hellers ? cents / 100 : std::llround(value));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    if (hellers)
        out += "," + std::string(cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    return out;
}

// The whole bank report of a family house with its land, valued by each method, with risks,
// title photos and a photo page: every page's heading in the order of the document's pages,
// each method's figure in its own section (with hellers) and on the recapitulation page (whole
// crowns) the same value the document's totals, the status bar and the SPZ file carry, and the
// pictures in the PDF.
TEST_F(BankOutputCommandsTest, WholeReportFiguresAreTheRecapitulations)
{
    auto review = spzappraisals::Appraisal(Docs(), 0, 0);
    TQXDataObject &d = review->Data;
    // the property's name as the title page's "Název nemovitosti:" stores it
    d.SetString("Nemovitost.Nazev", "Rodinný dům Palackého"_cz);
    auto reasoning = CreateRichTextStore();
    reasoning->SetRtf("{\\rtf1\\ansi Cena odpovida trhu.}");
    d.SetRichText("Zduvodneni ceny", reasoning.get());
    // the house by the bank's cost approach: a house with a cellar, whose shares are typed (the
    // shipped table has no row for it), its volume and unit price
    TQXMethod *house = spzappraisals::AddBuilding(*review);
    house->Data.SetString("AdditionalBQ.Typ domku", "patrový"_cz);
    house->Data.SetDouble("AdditionalBQ.PP obytna", 142.5);
    house->Data.SetDword("AdditionalBQ.Garaz", 1);
    house->Data.SetDouble("AdditionalBQ.Zastavena plocha", 98.2);
    // the rooms' counted area: the price indicators print without the recapitulation page shown
    house->Data.SetDouble("AdditionalBQ.Prepoctena plocha", 142.5);
    Row(house->Data, "OP")->SetExpression("OP", TQXExpression(TQXString("12*10*6,5")));
    banktest::PriceByUnitPrice(house->Data);
    // the land by comparison
    TQXMethod *land = bankhouses::AddObject(*review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0);
    TQXDataObject *parcel = Row(land->Data, "Pozemky");
    parcel->SetString("Parcelní číslo.PC"_cz, "567");
    parcel->SetString("Katastrální území"_cz, "Kuřim"_cz);
    parcel->SetDouble("Rozloha", 820);
    parcel->SetDouble("Jednotková cena"_cz, 1450.5);
    // a fence among the land's other structures, valued by its row
    TQXDataObject *fence = Row(land->Data, "Ostatni stavby");
    fence->SetString("Nazev", "Oplocení"_cz);
    fence->SetString("Popis", "pletivo");
    fence->SetDouble("Mnozstvi", 60);
    fence->SetString("Jednotka", "bm");
    fence->SetDouble("JC", 1500);
    fence->SetDouble("Opotrebeni", 40);
    // the comparison with two comparables
    TQXMethod *compared = bankhouses::AddObject(*review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0);
    compared->Used = true;
    compared->Data.SetDouble("Plocha", 142.5);
    for (const auto &[price, area] : {std::pair{2900000.0, 130.0}, std::pair{3400000.0, 150.0}}) {
        TQXDataObject *c = Row(compared->Data, "Seznam");
        c->SetDouble("Cena", price);
        c->SetDouble("Plocha", area);
    }
    // the income: one yearly rent at a rate of 6,3 %
    TQXMethod *income = bankhouses::AddObject(*review, "SG_VYNOSY", false, "Výnos")->GetMethod(0);
    income->Used = true;
    income->Data.SetDouble("Urok", 6.3);
    income->Data.SetDouble("Procento pronajmuti", 95);
    // replaced by the house's reproduction cost (4 056 000 Kč) as the income is computed
    income->Data.SetDouble("Reprodukci cena", 4000000);
    income->Data.SetDouble("Udrzba P", 1.5);
    income->Data.SetBool("Is udrzba P", true);
    income->Data.SetBool("Is udrzba manual", true);
    TQXDataObject *rent = Row(income->Data, "Vynosy");
    rent->SetString("Nazev", "Nájem domu"_cz);
    rent->SetDouble("Hodnota", 215000);
    rent->SetDouble("Vymera", 100);
    rent->SetDouble("JCena", 2150);
    rent->SetDword("Typ", 0);
    // the rent analysis behind it: two observed rents of flats
    TQXDataObject *analysis = d.GetDataObject("Analyza");
    for (const auto &[name, unit] : {std::pair{"Byt Husova", 2100.0}, std::pair{"Byt Veveří", 2200.0}}) {
        TQXDataObject *observed = Row(*analysis, "Vynosy obytne");
        observed->SetString("Nazev", Utf8ToQX(name));
        observed->SetDouble("Vymera", 60);
        observed->SetDouble("JCena", unit);
        observed->SetDouble("Hodnota", unit * 60);
        observed->SetDouble("Najem", unit * 60 / 12);
    }
    analysis->SetDouble("Obvykle najemne obytne", 2150);
    // photos: two on the title page as a camera gives them (wider than half the page), and a
    // sheet of every layout the photo editor offers, each slot filled, attached with one page
    Picture(d, "Titulní obrázek"_cz, "pohled.png", Qt::darkGreen, QSize(2400, 1800));
    Picture(d, "Titulní obrázek 2"_cz, "zahrada.png", Qt::darkBlue, QSize(2400, 1800));
    TQXDataObject *source = Row(*d.GetDataObject("Podklady"), "Podklady");
    source->SetString("Text", "Fotodokumentace");
    source->SetBool("Příloha"_cz, true);
    source->SetDword("Počet stran"_cz, 1);
    std::vector<std::string> captions;
    int photos = 0;
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        TQXDataObject *set = Row(*source, "Soubory");
        set->SetByte("Druh podkladu", static_cast<uint8_t>(layout.Kind));
        for (const TPhotoSlot &slot : layout.Slots) {
            const std::string caption = "Snímek " + std::to_string(layout.Kind) + "-" + slot.Caption;
            Picture(*set, slot.File, (caption + ".png").c_str(), Qt::darkRed);
            set->SetString(slot.Caption, Utf8ToQX(caption));
            captions.push_back(caption);
            ++photos;
        }
    }
    Complete(*review);
    d.SetByte("Vytapeni", 1);
    ASSERT_TRUE(Open(*review));
    auto *opened = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
    ASSERT_TRUE(opened);

    // the command's notice is the platform's box: read and closed as the user would
    apptest::PlatformNotices notices;
    notices.Start();
    Window->Action(QStringLiteral("MPDF"))->trigger();
    notices.Stop();
    const std::string pdf = Docs() + "ZP_077@2026_123_2026.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << notices.Last() << ::testing::PrintToString(Boxes);
    const std::string text = PdfText(pdf);
    // the pages' headings, in the order of the document's pages
    size_t at = 0;
    for (const char *heading : {"ZNALECKÝ POSUDEK", "Rodinný dům Palackého", "1. Identifikace nemovitosti",
                                "Listy vlastnictví, pozemky a stavby", "Místopis", "Stav nemovitosti", "Rizika",
                                "Předpoklady platnosti tržní hodnoty", "2. Ocenění", "2.2.1 Pozemky",
                                "2.3.1 Porovnání", "2.4.1 Výnos", "Analýza tržního nájemného", "3. Rekapitulace",
                                "Zdůvodnění", "Prodejnost a kupní cena", "Cenové ukazatele", "4. Závěr",
                                "5. Fotodokumentace"}) {
        const size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << " after " << at << "\n" << text;
        at = found + 1;
    }
    // every photo of every layout with its caption, in order, then the attachments' list that
    // names the attached sheet and agrees with the page count
    for (const std::string &caption : captions) {
        const size_t found = text.find(caption, at);
        ASSERT_NE(found, std::string::npos) << caption << "\n" << text.substr(at);
        at = found + 1;
    }
    const size_t list = text.find("6. Seznam příloh", at);
    ASSERT_NE(list, std::string::npos) << text;
    const std::string attachments = text.substr(list);
    EXPECT_NE(attachments.find("Fotodokumentace počet stran 1"), std::string::npos) << attachments;
    EXPECT_NE(attachments.find("Počet stran příloh: 1"), std::string::npos) << attachments;
    EXPECT_EQ(attachments.find("nemá přílohy"), std::string::npos) << attachments;
    EXPECT_EQ(text.find("garsoniéra"), std::string::npos) << text;
    EXPECT_NE(text.find("Rodinný dům - podsklepený s 2 NP"), std::string::npos) << text;
    // no page holds only its footer (a trailing empty paragraph once pushed a blank page in)
    for (size_t from = 0, page = 1; from < text.size(); ++page) {
        const size_t end = std::min(text.find('\f', from), text.size());
        const std::string content = text.substr(from, end - from);
        const size_t footer = content.find("Znalecký posudek o ceně nemovitosti");
        EXPECT_NE(content.substr(0, footer).find_first_not_of(" \n"), std::string::npos)
            << "page " << page << " is empty";
        from = end + 1;
    }
    // the title page is one page: its last line, the place with its preposition, is on the first
    const std::string first = text.substr(0, text.find('\f'));
    EXPECT_NE(first.find("V Brně dne 15.6.2026"), std::string::npos) << first;
    // each risk answered in words on its own line, no boxes to decipher
    EXPECT_NE(text.find("Nemovitost je řádně zapsána v katastru nemovitostí bez rizika"), std::string::npos) << text;
    EXPECT_NE(text.find("Rizika: nejsou"), std::string::npos) << text;
    const size_t risks = text.find("Rizika", text.find("Stav nemovitosti"));
    const std::string riskSection = text.substr(risks, text.find("Předpoklady platnosti") - risks);
    for (const char *box : {"\xE2\x98\x90", "\xE2\x98\x92", "\xEF\x82\xA8", "\xEF\x83\xBD"})
        EXPECT_EQ(riskSection.find(box), std::string::npos) << riskSection;
    // the income computed step by step as the page shows it, and the rent analysis
    for (const char *step : {"Nájem domu Obytné prostory 100,00 2 150,00 215 000,00",
                             "Výnosy z pronajatých prostor celkem 215 000,00 Kč",
                             "Dosahované procento pronajmutí prostor 95,00 %",
                             "Upravené výnosy z pronajatých prostor 204 250,00 Kč",
                             "Náklady na údržbu, opravy a amortizaci (1,50 %) 60 840,00 Kč",
                             "Náklady celkem 60 840,00 Kč", "Čisté roční nájemné (čistý roční výnos) 143 410,00 Kč",
                             "Míra kapitalizace 6,30 %",
                             "Byt Husova 60,00 10 500,00 126 000,00 2 100,00",
                             "Byt Veveří 60,00 11 000,00 132 000,00 2 200,00",
                             "Obvyklé tržní nájemné: 2 150,00 Kč/m2/rok",
                             // the fence's row: quantity, unit price, wear and value
                             "Oplocení pletivo 60,00 bm 1 500,00 40,00 54 000,00"})
        EXPECT_NE(text.find(step), std::string::npos) << step << "\n" << text;

    // each method's figure: its section with hellers, the recapitulation in whole crowns, the
    // document's total, the status bar and the SPZ file
    Globals->DataChangedHook(nullptr);
    QCoreApplication::processEvents();
    const std::string panels = apptest::StatusPanelTexts(*Window);
    Export();
    EXPECT_EQ(Boxes, std::vector<std::string>{kDone});
    const std::string spz = testsupport::ReadFileBytes(Docs() + kMain);
    const size_t recap = text.find("3. Rekapitulace");
    const std::string body = text.substr(0, recap), recapitulation = text.substr(recap);
    TQXDataObject &od = opened->Data;
    const struct {
        const char *What, *Total, *RecapRow, *Panel, *Spz;
        TQXMethod *Method;
    } figures[] = {
        {"land", "Vecna poz SS", "Hodnota pozemků", nullptr, nullptr, land},
        {"cost", "Vecna celkem SS", "Věcná hodnota celkem", "VH celk. = ", "fd_ss_vechod", house},
        {"comparison", "Porovnavaci SS", "Porovnávací hodnota", "PH = ", "fd_ss_porhod", compared},
        {"income", "Vynosova SS", "Výnosová hodnota", "Vynos = ", "fd_ss_vynhod", income},
    };
    for (const auto &f : figures) {
        SCOPED_TRACE(f.What);
        const double value = od.GetDouble(f.Total);
        ASSERT_GT(value, 0);
        EXPECT_NE(recapitulation.find(std::string(f.RecapRow) + " " + Figure(value, false) + " Kč"), std::string::npos)
            << recapitulation;
        if (f.Method == income) {
            // the section states the computed value with hellers, the bank's total its thousands
            TQXObject *own = opened->Valuation ? opened->Valuation->FirstObjectOf("SG_VYNOSY") : nullptr;
            ASSERT_TRUE(own);
            const double computed = own->GetMethod(0)->Data.GetDouble("Cena");
            EXPECT_DOUBLE_EQ(value, RoundToThousands(computed));
            EXPECT_NE(value, computed);
            EXPECT_NE(body.find(Figure(computed, true)), std::string::npos) << Figure(computed, true) << "\n" << body;
        } else if (f.Method != land && f.Method != house) {
            // the section's own format: hellers or whole crowns, never another rounding
            EXPECT_TRUE(body.find(Figure(value, true)) != std::string::npos ||
                        body.find(Figure(value, false) + " Kč") != std::string::npos)
                << Figure(value, true) << "\n" << body;
        }
        if (f.Panel) {
            EXPECT_NE(panels.find(std::string(f.Panel) + Figure(value, false) + " Kč"), std::string::npos) << panels;
        }
        if (f.Spz) {
            const size_t tag = spz.find(f.Spz);
            ASSERT_NE(tag, std::string::npos);
            const std::string line = spz.substr(tag, spz.find("\r\n", tag) - tag);
            EXPECT_NE(line.find(std::to_string(std::llround(value))), std::string::npos) << line;
        }
    }
    // the land's section ends with the land value, with hellers
    const double landValue = od.GetDouble("Vecna poz SS");
    EXPECT_NE(body.find("Cena pozemků " + Figure(landValue, true) + " Kč"), std::string::npos) << body;
    EXPECT_DOUBLE_EQ(landValue, 820 * 1450.5);

    // the pictures: two on the title page, every slot of every layout on the photo pages
    EXPECT_EQ(testsupport::PdfImageCount(pdf), 2 + photos);
    // a risk group without a result or a comment leaves no empty lines before the next group:
    // the next heading follows the table after its own spacing only
    std::string layout;
    ASSERT_TRUE(os::ReadWholeFile(pdf + ".txt", layout));
    const size_t table = layout.find("\nExekuce"), next = layout.find("\nRizika stavby", table);
    ASSERT_NE(next, std::string::npos) << layout;
    EXPECT_LE(std::count(layout.begin() + table, layout.begin() + next, '\n'), 3) << layout.substr(table, next - table);
    if (const char *folder = std::getenv("VALMERO_SCREENSHOTS"))
        for (const std::string &file : {pdf, Docs() + "odhad.pos"})
            fs::copy_file(file, fs::path(folder) / ("figures-" + fs::path(file).filename().string()),
                          fs::copy_options::overwrite_existing);
}

}  // namespace
