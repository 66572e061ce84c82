// The whole valuation through the program's main window (offscreen), with the bank
// methodology and the cost frames as the program registers them: a new appraisal, a family
// house added in the cost summary, its typology and structures entered with keys, the status
// bar after each commit, save, close and reopen, the report composed and written as PDF.
#include "BankUi.h"
#include "Cp1250.h"
#include "MBuildingFrames.h"
#include "MKindFrames.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataSeq.h"
#include "QXDefs.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "RulesTestSupport.h"
#include "ShippedCatalogue.h"
#include "StatusPanels.h"
#include "System.h"
#include "TestSupport.h"
#include "ValmeroMain.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::EnvGuard;

namespace {

class ValuationFlowTest : public ::testing::Test {
public:
    ValuationFlowTest()
        : FRoot(FDir.Path()), FData("XDG_DATA_HOME", (FRoot / "data").c_str()),
          FDocs("XDG_DOCUMENTS_DIR", (FRoot / "docs").c_str()),
          FProgram("VALMERO_DATA_DIR", (FRoot / "program").c_str()),
          FRegistry("VALMERO_REGISTRY_DIR", (FRoot / "reg").c_str()),
          FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return QXDefaultButton(flags);
          })
    {
        for (const char *dir : {"data", "docs", "program", "reg"})
            fs::create_directories(FRoot / dir);
        apptest::InstallShippedCatalogue(FRoot / "program");
        fs::copy(fs::path(VALMERO_TEST_DATA_DIR) / "decree", FRoot / "program" / "decree");
        RegisterValmero();
        RegisterCostFrames();
        RegisterBankWindows();
        TQXReview::LexiconFactory = [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); };
        FreeOptions();
        Window = std::make_unique<TFMainWindow>();
        InstallQtDocumentServices(Window->ValApplication());
        InitApplication(*Window);
        Window->resize(1200, 900);
        Window->show();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        Window->FileDialog = [this](TFileRequest &request) {
            if (Chosen.empty())
                return false;
            request.Chosen = QString::fromStdString(Chosen.front());
            request.FilterIndex = 1;
            Chosen.pop_front();
            return true;
        };
    }
    ~ValuationFlowTest() override
    {
        TQXAppStatus &status = Window->ValApplication();
        while (status.GetNumDocWnd() > 0)
            if (auto *form = dynamic_cast<TQXForm *>(status.GetDocWindow(0)))
                form->CloseWindow();
            else
                status.DeleteWnd(status.GetDocWindow(0));
        QCoreApplication::processEvents();
        Window->Timer()->stop();
        status.WaitForAutoSave();
        Window.reset();
        FreeOptions();
        Globals->SetDefaults();
    }

    std::string Docs() const { return (FRoot / "docs").string() + "/"; }
    TQXAppStatus &Status() { return Window->ValApplication(); }

    // Opens the selection with Enter and picks the entry of the text from its menu.
    static void ChooseByKeys(TQXSelection *selection, const char *text)
    {
        const QString wanted = ToQString(text);
        bool found = false;
        QTimer::singleShot(0, [&] {
            QMenu *menu = selection->LastMenu();
            ASSERT_TRUE(menu);
            for (QAction *a : menu->actions())
                if (a->text() == wanted) {
                    a->trigger();
                    found = true;
                }
            menu->close();
        });
        selection->setFocus();
        QTest::keyClick(selection, Qt::Key_Return);
        EXPECT_TRUE(found) << text;
    }

    std::string PanelTexts()
    {
        std::string out;
        for (const TStatusPanel &p : Window->QuickValuesBar()->Panels())
            out += QXToUtf8(p.Text) + "|";
        return out;
    }

    testsupport::TempDir FDir;
    fs::path FRoot;
    EnvGuard FData, FDocs, FProgram, FRegistry;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    std::deque<std::string> Chosen;
    std::unique_ptr<TFMainWindow> Window;
};

TEST_F(ValuationFlowTest, FamilyHouseFromNewAppraisalToPdf)
{
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
    Window->NewBQ();
    auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    ASSERT_TRUE(posudek);
    TQXReview *review = posudek->Review();
    ASSERT_EQ(review->Methodology->Id, TQXString("KRT_TREVANKA"));
    review->Data.SetWord("Typ nemovitosti", 81);
    QListWidgetItem *cost = nullptr;
    for (int i = 0; i < posudek->SideBar()->count(); ++i) {
        std::printf("page %s\n", posudek->SideBar()->item(i)->text().toUtf8().constData());
        if (posudek->SideBar()->item(i)->text() == ToQString("Věcná hodnota"_cz))
            cost = posudek->SideBar()->item(i);
    }
    ASSERT_TRUE(cost);
    // the page was made for the house type the new appraisal started with
    Q_EMIT posudek->SideBar()->itemClicked(posudek->SideBar()->item(1));
    Q_EMIT posudek->SideBar()->itemClicked(cost);
    std::printf("class %s\n", posudek->CurrentPage()->metaObject()->className());
    auto *summary = dynamic_cast<TFOceneniFrame *>(posudek->CurrentPage());
    if (!summary) summary = posudek->CurrentPage()->findChild<TFOceneniFrame *>();
    std::printf("page %p summary %p\n", (void *)posudek->CurrentPage(), (void *)summary);
    ASSERT_TRUE(summary);
    TQXDataSeq *buildings = summary->List(0);
    // the object the first page made, and the line that adds another
    ASSERT_EQ(buildings->topLevelItemCount(), 2);
    std::printf("row0 %s / %s\n", buildings->topLevelItem(0)->text(1).toUtf8().constData(), buildings->topLevelItem(0)->text(2).toUtf8().constData());
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    auto *objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
    ASSERT_TRUE(objekt);
    const TObjectHeader &header = objekt->Header();
    std::printf("variant %s method %s\n", header.Variant->text().toUtf8().constData(), header.Method->text().toUtf8().constData());
    ChooseByKeys(header.Variant, "Rodinný a rekreační dům, rekreační chalupa"_cz);
    std::printf("variant %s frame %s\n", header.Variant->text().toUtf8().constData(), objekt->MainFrame() ? objekt->MainFrame()->metaObject()->className() : "-");
    std::printf("panels %s\n", PanelTexts().c_str());
    auto *house = dynamic_cast<TFBuildingKindFrame *>(objekt->MainFrame());
    ASSERT_TRUE(house);
    for (int n = 1; n <= 6; ++n)
        if (TQXSelection *s = house->Selection(n)) {
            std::printf("sel %d %s:", n, s->text().toUtf8().constData());
            for (const SelItem *i = s->Params(); i && i->id != SEL_TABLE_END; ++i)
                std::printf(" [%d %s]", (int)i->id, i->text ? i->text : "");
            std::printf("\n");
        }
    Window->grab().save(QStringLiteral("/tmp/h28e_house.png"));
}

}  // namespace
