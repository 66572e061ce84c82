// The cost pages of the bank's appraisal on a display (offscreen): the cost page of a section
// with its object and frame, the summaries of the current and future state, the land and
// farmland overviews.
// VALMERO_FRAME_SHOTS=<folder> saves a picture of each frame there.
#include "AnalytWear.h"
#include "CostUiTestSupport.h"
#include "DecreeTables.h"
#include "MBuildingFrames.h"
#include "MHeaderFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MVlozKonstr.h"
#include "KVAElements.h"
#include "MOceneniFrames.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "MVecnaTrh.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXDoubleEdit.h"
#include "QXStringEdit.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXButton.h"
#include "QXGrid.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "RichTextTyping.h"
#include "WPRtfStorage.h"
#include "QXUndoStack.h"
#include "RPForm.h"
#include "Rules.h"
#include "Vyhlaska.h"

#include <QApplication>
#include <QListWidget>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using costuitest::BuildingDocument;
using costuitest::ListHost;
using costuitest::Shot;

// (the suite's environment registers the test methodologies' data classes first)

struct CostPagesTest : ::testing::Test {
    CostPagesTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return Answer ? Answer : QXDefaultButton(flags);
          })
    {
    }

    TQXMessageSinkGuard Sink;
    std::vector<std::string> Boxes;
    int Answer = 0;
};

}  // namespace
TEST_F(CostPagesTest, CostPageAppendsTheSectionObjectAtTheFirstEditAndHostsItsFrame)
{
    BuildingDocument doc;
    // the page lives in a window of the document: here the object window of another object
    std::unique_ptr<TQXObject> other(doc.NewObject("Jiný"));
    TFObjekt4Multi::SetPendingObject(other.get());
    std::unique_ptr<TFObjekt4Multi> window(CreateForm<TFObjekt4Multi>());
    window->resize(1100, 760);
    ASSERT_EQ(doc.Review->GetObjectCount(), 0);
    auto *page = dynamic_cast<TFVecnaTrh *>(CreateBQVecnaPage(window.get(), window->QXPanel1));
    ASSERT_TRUE(page);
    EXPECT_EQ(TFVecnaTrh::PendingMethod, nullptr);
    // shown, the new object is not yet the document's
    EXPECT_EQ(doc.Review->GetObjectCount(), 0);
    TQXObject *object = page->Method()->Object;
    ASSERT_TRUE(object);
    ASSERT_EQ(object->GetMethodCount(), 1);
    EXPECT_EQ(page->Method(), object->GetMethod(0));
    EXPECT_EQ(object->Data.GetWord("Variant index"), 0);
    auto *frame = dynamic_cast<TFBuildingCostFrame *>(page->MethodFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetData(), &object->GetMethod(0)->Data);
    EXPECT_TRUE(page->FHeaderFrame1->MetSelection->isHidden());
    EXPECT_TRUE(page->FHeaderFrame1->UsedCheckBox->isHidden());
    page->resize(1000, 700);
    page->show();
    Shot(page, "vecna_trh");
    EXPECT_FALSE(page->AdoptEditedObject());

    // a variant change recreates the frame; the change is the user's edit
    page->FHeaderFrame1QXSelection2ChangeData(1, false);
    auto *hall = dynamic_cast<TFBuildingCostFrame *>(page->MethodFrame());
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->GetBuildingKind(), 1);
    EXPECT_TRUE(page->AdoptEditedObject());
    ASSERT_EQ(doc.Review->GetObjectCount(), 1);
    EXPECT_EQ(doc.Review->GetObject(0), object);
    // a second page finds the same object
    auto *again = dynamic_cast<TFVecnaTrh *>(CreateBQVecnaPage(window.get(), window->QXPanel1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Method(), object->GetMethod(0));
    EXPECT_EQ(doc.Review->GetObjectCount(), 1);
    delete again;

    // "Ocenit objekt" on a building without volumes: the error box only
    Boxes.clear();
    EXPECT_FALSE(ValueObjectWithReport(page->Method()));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Chyba: Nelze zobrazit výpočet objektu. ", 0), 0u) << Boxes[0];
    delete page;
}

namespace {

// A bank document shown through the object window of one of its objects, which hosts the
// pages and summaries the way the document window would.
struct SummaryHost {
    costtest::SummaryDocument Doc;
    std::unique_ptr<TQXObject> Other;
    std::unique_ptr<TFObjekt4Multi> Window;

    explicit SummaryHost(uint16_t propertyType) : Doc(propertyType)
    {
        costuitest::LoadRulesAndFrames();
        Other.reset(doubles::AddObject(Doc.Review, "SG_POZEMKY", false, "Hostitel"));
        Doc.Review.Objects()->Extract(Other.get());
        TFObjekt4Multi::SetPendingObject(Other.get());
        Window.reset(CreateForm<TFObjekt4Multi>());
        Window->resize(1000, 700);
    }
    TQXPanel *Parent() const { return Window->QXPanel1; }
};

std::vector<std::string> RowTexts(TQXDataSeq *seq, int row)
{
    std::vector<std::string> out;
    for (int c = 0; c < seq->columnCount(); ++c)
        out.push_back(seq->topLevelItem(row)->text(c).toStdString());
    return out;
}

std::vector<std::string> Headers(TQXDataSeq *seq)
{
    std::vector<std::string> out;
    for (int c = 0; c < seq->columnCount(); ++c)
        out.push_back(seq->headerItem()->text(c).toStdString());
    return out;
}

TFObjekt *OpenObjectWindowOf(TQXObject *object)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<TFObjekt *>(w); window && window->Object() == object)
            return window;
    return nullptr;
}

}  // namespace

TEST_F(CostPagesTest, CostSummaryShowsValuesTogglesUseAndOpensObjects)
{
    SummaryHost host(55);  // a commercial property
    TQXObject *hala = doubles::AddObject(host.Doc.Review, "SG_OBJEKTY", false, "Hala A");
    hala->GetMethod(0)->Data.SetDouble("Cena", 1234567.5);
    hala->GetMethod(1)->Data.SetDouble("Cena", 50.0);
    hala->GetMethod(1)->Used = false;
    doubles::AddObject(host.Doc.Review, "SG_OSTATNI", false, "Studna")->GetMethod(0)->Data.SetDouble("Cena", -1.0);
    doubles::AddObject(host.Doc.Review, "SG_OBJEKTY", true, "Budoucí hala");

    auto *summary = dynamic_cast<TFOceneniVecnaFrame *>(CreateBQVecnaPage(host.Window.get(), host.Parent()));
    ASSERT_TRUE(summary) << "a commercial property gets the summary instead of the page";
    std::unique_ptr<TFOceneniVecnaFrame> owned(summary);
    ASSERT_EQ(summary->ListCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(summary->Panel(i)->isHidden()) << i;
    TQXDataSeq *buildings = summary->List(0);
    EXPECT_EQ(Headers(buildings), (std::vector<std::string>{"Číslo", "Název", "Věcná hodnota", "Výnosová hodnota"}));
    EXPECT_EQ(buildings->ColumnTick(2), -1);  // mandatory: no tick box
    EXPECT_EQ(buildings->ColumnTick(3), 0);
    ASSERT_EQ(buildings->topLevelItemCount(), 2);  // the current object and the last line
    EXPECT_EQ(RowTexts(buildings, 0), (std::vector<std::string>{"1.", "Hala A", "1 234 568 Kč", " "}));
    EXPECT_EQ(buildings->topLevelItem(1)->text(1).toStdString(), "Vložte další stavbu ...");
    // its check fails, yet the totals count it: the row shows what they count
    EXPECT_EQ(RowTexts(summary->List(1), 0), (std::vector<std::string>{"1.", "Studna", "-1 Kč"}));
    EXPECT_EQ(summary->List(2)->topLevelItemCount(), 1);
    summary->resize(900, 500);
    summary->show();
    Shot(summary, "oceneni_vecna");

    // the tick of the income column uses the method in every object of the list, and back
    buildings->ColumnClicked(3);
    EXPECT_TRUE(hala->GetMethod(1)->Used);
    EXPECT_EQ(RowTexts(buildings, 0)[3], "50 Kč");
    buildings->ColumnClicked(3);
    EXPECT_FALSE(hala->GetMethod(1)->Used);

    // the last line adds an object of the list's section and opens its window
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(1), 1);
    ASSERT_EQ(host.Doc.Review.GetObjectCount(), 3);
    TQXObject *added = host.Doc.Review.GetObject(2);
    EXPECT_EQ(added->Section, host.Doc.Review.Methodology->FindSectionByGroup("SG_OBJEKTY"));
    ASSERT_EQ(buildings->topLevelItemCount(), 3);
    EXPECT_EQ(buildings->RowElement(buildings->topLevelItem(1)), added);
    QPointer<TFObjekt> window = OpenObjectWindowOf(added);
    ASSERT_TRUE(window);
    // it opens with the caret in the name, its side bar's commands with their pictures; a new
    // name shows in the row at once
    TQXStringEdit *name = window->Header().Name;
    ASSERT_TRUE(name);
    EXPECT_EQ(window->focusWidget(), name);
    for (int i = 0; i < window->SideBar()->count(); ++i)
        EXPECT_FALSE(window->SideBar()->item(i)->icon().isNull()) << i;
    const TQXString renamed("Dílna"_cz);
    name->SetData(&renamed, sopUser);
    EXPECT_EQ(RowTexts(buildings, 1)[1], "Dílna");
    // what the window leaves in the object shows once it is closed
    added->Data.SetString("Name", "Sklad"_cz);
    added->GetMethod(0)->Data.SetDouble("Cena", 10.0);
    window->CloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(RowTexts(buildings, 1), (std::vector<std::string>{"2.", "Sklad", "10 Kč", "0 Kč"}));

    // a developer project: the buildings list only
    host.Doc.Review.Data.SetWord("Typ nemovitosti", 81);
    std::unique_ptr<QWidget> developer(
        dynamic_cast<QWidget *>(CreateBQVecnaPage(host.Window.get(), host.Parent())));
    auto *dev = dynamic_cast<TFOceneniVecnaFrame *>(developer.get());
    ASSERT_TRUE(dev);
    EXPECT_FALSE(dev->Panel(0)->isHidden());
    EXPECT_TRUE(dev->Panel(1)->isHidden());
    EXPECT_TRUE(dev->Panel(2)->isHidden());
}

TEST_F(CostPagesTest, FutureCostSummaryTakesOverAndUndoes)
{
    SummaryHost host(60);
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    struct Reset {
        ~Reset() { Globals->UndoStack = nullptr; }
    } reset;
    doubles::AddObject(host.Doc.Review, "SG_OSTATNI", false, "Studna");
    doubles::AddObject(host.Doc.Review, "SG_OSTATNI", false, "Plot");
    doubles::AddObject(host.Doc.Review, "SG_OBJEKTY", true, "Dům");
    doubles::AddObject(host.Doc.Review, "SG_OSTATNI", true, "Stará studna");
    const std::vector<std::string> before = costtest::FutureNames(host.Doc.Review);

    std::unique_ptr<QWidget> owned(dynamic_cast<QWidget *>(CreateBQVecnaFPage(host.Window.get(), host.Parent())));
    auto *summary = dynamic_cast<TFOceneniVecnaFFrame *>(owned.get());
    ASSERT_TRUE(summary);
    ASSERT_TRUE(summary->Button(1));
    EXPECT_EQ(summary->Button(1)->text().toStdString(), "Převzít data ze stávajícho stavu");
    TQXDataSeq *others = summary->List(1);
    EXPECT_EQ(others->topLevelItem(0)->text(1).toStdString(), "Stará studna");

    const std::vector<std::string> replaced{"Dům", "Studna", "Plot"};
    summary->Button(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), replaced);
    ASSERT_EQ(others->topLevelItemCount(), 3);
    EXPECT_EQ(others->topLevelItem(1)->text(1).toStdString(), "Plot");
    // the newest undo item is the take-over's, delivered to its list
    const int afterClick = stack.UndoCount();
    ASSERT_GE(afterClick, 1);
    EXPECT_EQ(stack.UndoItem(afterClick - 1).Window, static_cast<TQXUndoWindow *>(others));
    summary->resize(900, 560);
    summary->show();
    Shot(summary, "oceneni_vecna_budouci");

    // F5 in the list does the same; undo twice returns the old future objects
    QTest::keyClick(others, Qt::Key_F5);
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), replaced);
    EXPECT_EQ(stack.UndoCount(), afterClick + 1);
    stack.Undo();
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), replaced);
    stack.Undo();
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), before);
    ASSERT_EQ(others->topLevelItemCount(), 2);
    EXPECT_EQ(others->topLevelItem(0)->text(1).toStdString(), "Stará studna");
    stack.Redo();
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), replaced);
    EXPECT_EQ(others->topLevelItemCount(), 3);
}

TEST_F(CostPagesTest, OneListSummariesAppendOnlyInTheFuture)
{
    SummaryHost host(60);
    doubles::AddObject(host.Doc.Review, "SG_POZEMKY", false, "Parcela");
    std::unique_ptr<QWidget> owned(
        dynamic_cast<QWidget *>(CreateOceneniPozemkyTrhFrame(host.Window.get(), host.Parent())));
    auto *land = dynamic_cast<TFOceneniPozemkyTrhFrame *>(owned.get());
    ASSERT_TRUE(land);
    land->AttachCurrent(&host.Doc.Review);
    EXPECT_TRUE(land->Button(0)->isHidden());
    QTest::keyClick(land->List(0), Qt::Key_F5);
    EXPECT_EQ(host.Doc.Review.GetObjectCount(true), 0);
    land->AttachFuture(&host.Doc.Review);
    EXPECT_FALSE(land->Button(0)->isHidden());
    QTest::keyClick(land->List(0), Qt::Key_F5);
    land->Button(0)->click();
    QApplication::processEvents();
    EXPECT_EQ(costtest::FutureNames(host.Doc.Review), (std::vector<std::string>{"Parcela", "Parcela"}));
    EXPECT_EQ(land->List(0)->topLevelItemCount(), 3);
}

TEST_F(CostPagesTest, FarmlandOverviewShowsCurrencyImagesAndNumbersObjects)
{
    SummaryHost host(99);
    TQXObject *field = doubles::AddObject(host.Doc.Review, "SG_ORNA_PUDA", false, "Pole u lesa");
    field->GetMethod(0)->Data.SetDouble("Cena", 1234567.891);
    doubles::AddObject(host.Doc.Review, "SG_LESY", false, "Les")->GetMethod(0)->Data.SetDouble("Cena", -5.0);
    std::unique_ptr<QWidget> owned(dynamic_cast<QWidget *>(CreateBQOceneniZemPage(host.Window.get(), host.Parent())));
    auto *overview = dynamic_cast<TFBQOceneniZemFrame *>(owned.get());
    ASSERT_TRUE(overview);
    ASSERT_EQ(overview->ListCount(), 7);
    TQXDataSeq *arable = overview->List(0);
    EXPECT_EQ(RowTexts(arable, 0), (std::vector<std::string>{"1.", "Pole u lesa", "1 234 568 Kč"}));
    EXPECT_TRUE(arable->topLevelItem(0)->icon(0).isNull());
    TQXDataSeq *forests = overview->List(5);
    EXPECT_EQ(RowTexts(forests, 0)[2], "-5 Kč");
    EXPECT_FALSE(forests->topLevelItem(0)->icon(0).isNull());  // the error image
    EXPECT_EQ(arable->ColumnTick(2), -1);

    Q_EMIT arable->itemDoubleClicked(arable->topLevelItem(1), 1);
    ASSERT_EQ(host.Doc.Review.GetObjectCount(), 3);
    TQXObject *added = host.Doc.Review.GetObject(2);
    EXPECT_EQ(added->Data.GetDword("UID"), 7u);
    EXPECT_EQ(host.Doc.Review.Data.GetDword("Object UID"), 8u);
    QPointer<TFObjekt> window = OpenObjectWindowOf(added);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle().toStdString(), "ORNA_PUDA");  // the section's caption
    delete window.data();
    overview->resize(900, 700);
    overview->show();
    Shot(overview, "oceneni_zem");
}
