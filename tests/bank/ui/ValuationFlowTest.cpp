// The whole valuation through the program's main window (offscreen), with the bank
// methodology and the cost frames as the program registers them: a new appraisal, a family
// house added in the cost summary, its typology and structures entered with keys, the status
// bar after each commit, save, close and reopen, the report composed and written as PDF.
#include "BankUi.h"
#include "BankWindowFixture.h"
#include "ExportNames.h"
#include "MBQTitulniStranaFrame.h"
#include "Cp1250.h"
#include "MBuildingFrames.h"
#include "MCreateFileDialog.h"
#include "MHeaderFrame.h"
#include "MKindFrames.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MOpotrebeniFrame.h"
#include "MPodlaziFrame.h"
#include "MPosudek.h"
#include "MTextEditor.h"
#include "QXRichText.h"
#include "MVecnaTrh.h"
#include "PdfText.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXDataSeq.h"
#include "QXExpression.h"
#include "QXDefs.h"
#include "QXGrid.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "RulesTestSupport.h"
#include "ScriptedDialogs.h"
#include "SheetColumns.h"
#include "ProgramFolders.h"
#include "ShippedCatalogue.h"
#include "StatusPanels.h"
#include "System.h"
#include "TestSupport.h"
#include "TypeText.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QScrollArea>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <sstream>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ValuationFlowTest : public banktest::MainWindowTest {
public:
    ValuationFlowTest()
    {
        OpenMainWindow(QSize(1200, 900));
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        Files.emplace(std::initializer_list<testsupport::DialogKind>{testsupport::DialogKind::File});
    }
    ~ValuationFlowTest() override { CloseMainWindow(); }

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

    // Opens the selection with Enter and picks the entry of the id from its menu.
    static void ChooseIdByKeys(TQXSelection *selection, int64_t id)
    {
        ASSERT_TRUE(selection);
        int position = 0;
        const SelItem *item = selection->Params();
        for (; item && item->id != SEL_TABLE_END && item->id != id; ++item)
            ++position;
        ASSERT_TRUE(item && item->id == id);
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            QMenu *menu = selection->LastMenu();
            ASSERT_TRUE(menu);
            menu->actions().at(position)->trigger();
            chosen = true;
            menu->close();
        });
        selection->setFocus();
        QTest::keyClick(selection, Qt::Key_Return);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(selection->Value(), id);
    }

    // The cost page of the side bar, made anew (the first page was made for the type the
    // appraisal started with).
    TFOceneniFrame *OpenCostSummary(TFPosudekBar *posudek)
    {
        QListWidget *bar = posudek->SideBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->item(i)->text() != ToQString("Věcná hodnota"_cz)) {
                Q_EMIT bar->itemClicked(bar->item(i));
                break;
            }
        for (int i = 0; i < bar->count(); ++i)
            if (bar->item(i)->text() == ToQString("Věcná hodnota"_cz))
                Q_EMIT bar->itemClicked(bar->item(i));
        return dynamic_cast<TFOceneniFrame *>(posudek->CurrentPage());
    }

    // A menu that closes leaves no window active here.
    void Activate()
    {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 30000));
    }

    // Focus leaves the edited control, which stores what was typed.
    void Leave()
    {
        Window->MdiArea()->setFocus();
        QCoreApplication::processEvents();
    }

    // Events, and the windows closed meanwhile gone, as the program's loop would do.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
        Settle();
    }

    // A new floor in the bank floors sheet: its height, then its built-up area as a formula.
    static void TypeFloor(TQXSheet *sheet, const char *height, const char *area)
    {
        sheet->FocusOnColRow(1, sheet->GetLineCnt() - 1);
        Settle();
        Key(Qt::Key_Insert);
        sheet->FocusOnColRow(Column(sheet, "Vyska")->Index(), 0);
        Settle();
        TypeText(QApplication::focusWidget(), QString::fromUtf8(height));
        Key(Qt::Key_Tab);
        sheet->FocusOnColRow(Column(sheet, "Plocha")->Index(), 0);
        Settle();
        TypeText(QApplication::focusWidget(), QString::fromUtf8(area));
        Key(Qt::Key_Tab);
    }

    // A picture of the main window for a look by eye, when asked for.
    void Shot(const char *name)
    {
        if (const char *folder = std::getenv("VALMERO_SCREENSHOTS"))
            Window->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                                QStringLiteral(".png"));
    }

    std::string PanelTexts() { return apptest::StatusPanelTexts(*Window); }

    // The file dialogs are scripted; the other dialogs are the program's own.
    std::optional<testsupport::ScriptedDialogs> Files;
};

// The house tables of the decree data the test ships ("hodnoty.csv"), rows of the edition.
std::map<std::string, std::map<int, double>> DecreeValues(int edition)
{
    std::string text;
    EXPECT_TRUE(os::ReadWholeFile(std::string(VALMERO_TEST_DATA_DIR) + "/decree/hodnoty.csv", text));
    std::map<std::string, std::map<int, double>> tables;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            f.push_back(cell);
        if (f.size() < 5 || !std::isdigit(static_cast<unsigned char>(f[0][0])))
            continue;
        if (std::stoi(f[0]) <= edition && edition <= std::stoi(f[1]))
            tables[f[2]][std::stoi(f[3])] = std::stod(f[4]);
    }
    return tables;
}

std::string Crowns(double value);

// Crowns and hellers with a blank between thousands, as the report prints them.
std::string Amount(double value)
{
    const long long cents = std::llround(value * 100);
    std::string whole = Crowns(static_cast<double>(cents / 100));
    whole.resize(whole.size() - std::string(" Kč").size());
    const int rest = static_cast<int>(cents % 100);
    return whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Whole crowns with a blank between thousands, as the status bar shows them.
std::string Crowns(double value)
{
    std::string digits = std::to_string(std::llround(value)), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out + " Kč";
}

using testsupport::PdfText;

std::string NoBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

double RoundTo4(double x) { return std::round(x * 10000) / 10000; }

void ShowTab(QWidget *frame, const char *caption)
{
    for (QTabWidget *tabs : frame->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == ToQString(caption)) {
                tabs->setCurrentIndex(i);
                return;
            }
    ADD_FAILURE() << "no tab " << caption;
}

TEST_F(ValuationFlowTest, FamilyHouseFromNewAppraisalToPdf)
{
    auto decree = DecreeValues(13);  // the bank values under edition 13
    const std::map<int, double> &unitPrice = decree["JC domek"];
    ASSERT_EQ(unitPrice.size(), 32u);

    // a new appraisal under its own name: the bank methodology
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", true);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", true);
    QTimer::singleShot(0, [] {
        auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->NameEdit()->setText(QStringLiteral("rodinny-dum"));
        dialog->OKButtonClick();
    });
    Window->Action(QStringLiteral("BNew"))->trigger();
    const std::string path = Docs() + "rodinny-dum.pos";
    Activate();
    auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    ASSERT_TRUE(posudek);
    TQXReview *review = posudek->Review();
    ASSERT_EQ(review->Methodology->Id, TQXString("KRT_TREVANKA"));
    EXPECT_EQ(QXToUtf8(review->FileName), path);

    // the first page fills the visible part of its scroll box
    auto *scroll = posudek->findChild<QScrollArea *>(QStringLiteral("QXScrollBox1"));
    ASSERT_TRUE(scroll && posudek->CurrentPage());
    // (the title page, 780 by 1010 as designed)
    EXPECT_EQ(posudek->CurrentPage()->size(), scroll->viewport()->size().expandedTo(QSize(780, 1010)));
    Window->resize(1300, 950);
    Settle();
    EXPECT_EQ(posudek->CurrentPage()->width(), scroll->viewport()->width());

    // A set of family houses, picked on the title page: the cost page lists the buildings.
    auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(posudek->CurrentPage());
    ASSERT_TRUE(title);
    title->QXSelection1->Choose(81);
    EXPECT_EQ(review->Data.GetWord("Typ nemovitosti"), 81);
    TFOceneniFrame *summary = OpenCostSummary(posudek);
    ASSERT_TRUE(summary);
    TQXDataSeq *buildings = summary->List(0);
    // only the line that adds a building; opening it makes the first
    ASSERT_EQ(buildings->topLevelItemCount(), 1);
    EXPECT_EQ(buildings->topLevelItem(0)->text(1), ToQString("Vložte další stavbu ..."_cz));
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    auto *objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
    ASSERT_TRUE(objekt);
    TQXObject *object = objekt->Object();
    const TObjectHeader &header = objekt->Header();

    // the name and the variant, by keys
    header.Name->setFocus();
    TypeText(header.Name, ToQString("Rodinný dům"_cz));
    Leave();
    EXPECT_EQ(object->Data.GetString("Name"), TQXString("Rodinný dům"_cz));
    EXPECT_EQ(objekt->windowTitle(), ToQString("Rodinný dům"_cz));
    ChooseByKeys(header.Variant, "Rodinný a rekreační dům, rekreační chalupa"_cz);
    TQXMethod *method = objekt->GetMethod();
    ASSERT_TRUE(method && method->Variant);
    EXPECT_EQ(method->Variant->Id, TQXString("Domek BQK"));
    auto *house = dynamic_cast<TFBuildingKindFrame *>(objekt->MainFrame());
    ASSERT_TRUE(house);
    Settle();
    {
        // the panels of "Zatřídění" lie one below the other, all inside its content
        int bottom = 0;
        std::vector<QWidget *> panels;
        for (QWidget *w : house->ClassificationContent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w->height() > 0)
                panels.push_back(w);
        std::sort(panels.begin(), panels.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (QWidget *w : panels) {
            EXPECT_GE(w->y(), bottom) << w->objectName().toStdString();
            bottom = std::max(bottom, w->y() + w->height());
        }
        EXPECT_LE(bottom, house->ClassificationContent->height());
    }
    // a new house: walled, pitched roof, one storey, no cellar, no attic (type 0)
    EXPECT_EQ(QuickValues.ZC, unitPrice.at(0));
    EXPECT_NE(PanelTexts().find("ZC = " + Crowns(unitPrice.at(0)) + "|"), std::string::npos) << PanelTexts();
    const double rate = QuickValues.ZCU / QuickValues.ZC;  // K4 x K5 x Ki of this house
    EXPECT_GT(rate, 0);

    // The typology: each choice commits and the unit price follows the decree's table, by
    // the type index roof x 16 + cellar x 8 + storeys x 4 + walls.
    struct Step {
        int selection;  // QXSelection<n>
        const char *item;
        int value, type;
    } steps[] = {
        {2, "D konstrukce", 3, 3},  // timber
        {4, "Patrovy", 1, 7},       // two storeys
        {1, "Strecha", 1, 23},      // flat roof
        {1, "Strecha", 0, 7},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.item);
        ChooseIdByKeys(house->Selection(step.selection), step.value);
        EXPECT_EQ(method->Data.GetByte(step.item), step.value);
        EXPECT_EQ(QuickValues.ZC, unitPrice.at(step.type));
        EXPECT_NE(PanelTexts().find("ZC = " + Crowns(unitPrice.at(step.type)) + "|"), std::string::npos)
            << PanelTexts();
    }

    // An attic over a third to two thirds of a two-storey house: the decree's coefficient
    // raises the adjusted unit price, the unit price stays.
    const double plain = QuickValues.ZCU;
    ChooseIdByKeys(house->Selection(6), 2);
    EXPECT_EQ(QuickValues.ZC, unitPrice.at(7));
    const double attic = decree["K podkrovi domek 2NP"].at(2) / 1000;
    EXPECT_NEAR(QuickValues.ZCU, plain * attic, 0.01);
    EXPECT_NE(PanelTexts().find("ZCU = " + Crowns(QuickValues.ZCU) + "|"), std::string::npos) << PanelTexts();

    // The structures: the first one marked above standard (coefficient 1.54) by a key in
    // its cell; K4 grows by its share times 0.54 and the adjusted price with it.
    ShowTab(house, "Vybavení"_cz);
    Activate();
    TQXList *structures = method->Data.GetList("Vybaveni");
    ASSERT_TRUE(structures && structures->GetSize() > 0);
    auto *first = dynamic_cast<TQXDataObject *>(structures->GetItem(0));
    const double share = first->GetDouble("ZP"), part = first->GetByte("Podil");
    ASSERT_GT(share, 0);
    const double k4 = QuickValues.K4, beforeK4 = QuickValues.ZCU;
    ASSERT_TRUE(house->VSGrid1->NewSelection(9, 0));  // the column of "S3"
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->GetBool("S3"));
    EXPECT_FALSE(first->GetBool("S2"));
    const double raised = k4 + RoundTo4(0.0001 * part * 1.54 * share) - RoundTo4(0.0001 * part * share);
    EXPECT_NEAR(QuickValues.K4, raised, 1e-9);
    EXPECT_NEAR(QuickValues.ZCU, beforeK4 * raised / k4, 0.01);

    // The floors, typed in the bank floors sheet: one floor of 12 x 10 m, 3 m high; its
    // volume through the button, then corrected in the volume sheet. The price follows the
    // volume: adjusted unit price x volume (no wear entered).
    ShowTab(house, "Zatřídění"_cz);
    Activate();
    TFPodlaziFrameVecna *floors = house->FPodlaziFrameVecna1;
    ASSERT_TRUE(floors);
    TQXSheet *sheet = floors->QXSheet1;
    TypeFloor(sheet, "3", "12*10");
    ASSERT_EQ(method->Data.GetList("Podlazi")->GetSize(), 1);
    EXPECT_EQ(method->Data.GetDouble("AdditionalBQ.Zastavena plocha"), 120);
    EXPECT_EQ(QuickValues.CC, 0);  // no volume yet
    QTest::mouseClick(floors->QXButton3, Qt::LeftButton);
    Settle();
    EXPECT_EQ(QuickValues.JM, 360);
    EXPECT_NE(PanelTexts().find("OP = 360 m3|"), std::string::npos) << PanelTexts();
    EXPECT_NEAR(QuickValues.CC, QuickValues.ZCU * 360, 0.006);
    EXPECT_NE(PanelTexts().find("CC = " + Crowns(QuickValues.CC) + "|"), std::string::npos) << PanelTexts();
    const double perCubicMetre = QuickValues.ZCU;

    TQXSheet *volumes = floors->QXSheet2;
    volumes->FocusOnColRow(Column(volumes, "OP")->Index(), 0);
    Settle();
    Key(Qt::Key_A, Qt::ControlModifier);
    TypeText(QApplication::focusWidget(), QStringLiteral("12*10*3+20"));
    Key(Qt::Key_Tab);
    EXPECT_STREQ(dynamic_cast<TQXDataObject *>(method->Data.GetList("OP")->GetItem(0))->GetExpression("OP").ToCharPtr(),
                 "12*10*3+20");
    EXPECT_EQ(QuickValues.JM, 380);
    EXPECT_EQ(QuickValues.ZCU, perCubicMetre);
    EXPECT_NEAR(QuickValues.CC, perCubicMetre * 380, 0.006);
    EXPECT_NE(PanelTexts().find("CC = " + Crowns(QuickValues.CC) + "|"), std::string::npos) << PanelTexts();
    EXPECT_EQ(method->Data.GetDouble("Cena"), std::round(perCubicMetre) * 380);

    // The wear: 20 years old with 80 more to go is 20 % off the price (linear).
    const double undepreciated = QuickValues.CC;
    TFOpotrebeniFrame *wear = house->FOpotrebeniFrame1;
    ASSERT_TRUE(wear);
    wear->QXIntEdit1->setFocus();
    TypeText(wear->QXIntEdit1, QStringLiteral("20"));
    Key(Qt::Key_Tab);
    wear->QXIntEdit2->setFocus();
    TypeText(wear->QXIntEdit2, QStringLiteral("80"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(method->Data.GetWord("Opotrebeni.Celkova zivotnost"), 100);
    EXPECT_NE(PanelTexts().find("OL = 20,00 %|"), std::string::npos) << PanelTexts();
    EXPECT_NEAR(QuickValues.CC, undepreciated * 0.8, 0.006);
    EXPECT_NE(PanelTexts().find("CC = " + Crowns(QuickValues.CC) + "|"), std::string::npos) << PanelTexts();
    // the bank's value: the adjusted unit price in whole crowns times the volume, less the wear
    const double price = std::round(perCubicMetre) * 380 * 0.8;
    EXPECT_EQ(method->Data.GetDouble("Cena"), price);
    const double quick = QuickValues.CC;
    const std::string panels = PanelTexts();

    // "OK-Zavřít": the summary row shows the object with its price
    Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(0));
    Settle();
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(buildings->topLevelItem(0)->text(1), ToQString("Rodinný dům"_cz));
    EXPECT_EQ(NoBlanks(buildings->topLevelItem(0)->text(2).toStdString()), NoBlanks(Crowns(price)));
    Shot("summary");

    // saved (F2), closed, opened again from its file: the same price on the same inputs
    Status().ChangeActiveWnd(posudek);
    Window->Action(QStringLiteral("BSave"))->trigger();
    EXPECT_TRUE(review->Saved);
    ASSERT_TRUE(fs::exists(path));
    posudek->CloseWindow();
    Settle();
    ASSERT_EQ(Status().GetDocumentCount(), 0) << ::testing::PrintToString(Boxes);
    Files->ChooseFile(QString::fromStdString(path), 1);
    Window->Action(QStringLiteral("BOpen"))->trigger();
    posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    ASSERT_TRUE(posudek);
    review = posudek->Review();
    Activate();
    summary = OpenCostSummary(posudek);
    ASSERT_TRUE(summary);
    buildings = summary->List(0);
    ASSERT_EQ(buildings->topLevelItemCount(), 2);
    EXPECT_EQ(buildings->topLevelItem(0)->text(1), ToQString("Rodinný dům"_cz));
    EXPECT_EQ(NoBlanks(buildings->topLevelItem(0)->text(2).toStdString()), NoBlanks(Crowns(price)));
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
    ASSERT_TRUE(objekt);
    EXPECT_EQ(objekt->GetMethod()->Variant->Id, TQXString("Domek BQK"));
    QuickValues = TQuickValues();
    Globals->DataChangedHook(nullptr);  // the recomputation of every edit in the window
    EXPECT_EQ(QuickValues.CC, quick);
    EXPECT_EQ(PanelTexts(), panels);
    EXPECT_EQ(objekt->GetMethod()->Data.GetDouble("Cena"), price);

    // The report composed and written as PDF beside the appraisal: the object and its price.
    Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(0));
    Settle();
    Status().ChangeActiveWnd(posudek);
    apptest::PlatformNotices notices;
    notices.Start();
    // the bank's name needs the estimate number
    posudek->Review()->Data.SetString("Číslo odhadu"_cz, Utf8ToQX("7/2026"));
    Window->Action(QStringLiteral("MPDF"))->trigger();
    notices.Stop();
    // named for the bank beside the appraisal; the notice names the file written
    const std::string pdf = QXToUtf8(MakeExportFileName(posudek->Review(), TQXString(), ".pdf", true));
    EXPECT_EQ(pdf.rfind(Docs() + "ZP_", 0), 0u) << pdf;
    EXPECT_NE(notices.Last().find(pdf + " do formátu PDF byl úspěšně dokončen"), std::string::npos) << notices.Last();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("2.1.1 Rodinný dům"), std::string::npos) << text;
    // the object's computation: its volume, the adjusted unit price and the price
    EXPECT_NE(text.find("Obestavěný prostor celkem 380,00 m3"), std::string::npos) << text;
    // the section ends with the object's one price, the bank's figure in whole crowns the window
    // lists; where the decree's chain ends on another figure the bank's line leads to it
    EXPECT_NE(text.find("Cena objektu " + Amount(price)), std::string::npos) << text;
    if (Amount(price) != Amount(quick)) {
        EXPECT_NE(text.find("Cena podle metodiky banky"), std::string::npos) << text;
    }
    // the recapitulation lists the same price; without a usual price neither it nor the
    // conclusion adds the values of the approaches up: its table totals the cost value alone, and
    // the conclusion says that none is given
    EXPECT_NE(text.find("Rodinný dům " + Amount(price)), std::string::npos) << text;
    EXPECT_NE(text.find("Cena celkem " + Amount(price)), std::string::npos) << text;
    EXPECT_NE(text.find("Obvyklá cena oceňované nemovitosti nebyla stanovena."), std::string::npos) << text;
    EXPECT_EQ(text.find("po zaokrouhlení"), std::string::npos) << text;

    // The program closed while a typed name is still in its edit: the edit's last step goes
    // to the undo stack before that goes.
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
    ASSERT_TRUE(objekt);
    Activate();
    objekt->Header().Name->setFocus();
    TypeText(objekt->Header().Name, QStringLiteral(" 2"));
    Window->Timer()->stop();
    Window->ValApplication().WaitForAutoSave();
    Window.reset();
}

// Appraisals without an estimate number would all get the bank's name "ZP_<expert>@<year>_.pdf":
// each proposes its own name in the save dialog instead, and no report replaces another's.
TEST_F(ValuationFlowTest, AppraisalsWithoutEstimateNumbersGetTheirReportsUnderTheirOwnNames)
{
    // named at once: the program asks for a new appraisal's name when it saves by itself
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", true);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", true);
    Files->ChooseProposed().ChooseProposed();
    apptest::PlatformNotices notices;
    for (const char *name : {"prvni", "druhy"}) {
        QTimer::singleShot(0, [name] {
            auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->NameEdit()->setText(QString::fromLatin1(name));
            dialog->OKButtonClick();
        });
        Window->Action(QStringLiteral("BNew"))->trigger();
        Activate();
        auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
        ASSERT_TRUE(posudek);
        EXPECT_TRUE(posudek->Review()->Data.GetString("Číslo odhadu"_cz).IsEmpty());
        notices.Start();
        Window->Action(QStringLiteral("MPDF"))->trigger();
        notices.Stop();
    }
    const auto asked = Files->Asked();
    ASSERT_EQ(asked.size(), 2u) << "each report's name is asked for";
    for (size_t i = 0; i < 2; ++i) {
        const std::string pdf = Docs() + (i == 0 ? "prvni.pdf" : "druhy.pdf");
        EXPECT_TRUE(asked[i].File.Save);
        EXPECT_EQ(asked[i].File.Title.toStdString(), "Výstup do PDF");
        EXPECT_EQ((asked[i].File.Folder + QStringLiteral("/") + asked[i].File.FileName).toStdString(),
                  fs::path(pdf).lexically_normal().string());
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
    }
    // a new appraisal's risks are open: each report warns of them first, and goes on as a draft
    std::vector<std::string> done;
    for (const std::string &t : notices.Texts)
        if (t.find("Posudek není úplný") == std::string::npos)
            done.push_back(t);
    ASSERT_EQ(done.size(), 2u) << ::testing::PrintToString(notices.Texts);
    EXPECT_NE(done[1].find("druhy.pdf do formátu PDF byl úspěšně dokončen"), std::string::npos) << done[1];
    for (const auto &entry : fs::directory_iterator(Docs()))
        EXPECT_NE(entry.path().filename().string().rfind("ZP_", 0), 0u) << entry.path();
}

// A family house valued on the single-object page of the appraisal window: every commit
// recomputes the document through the bank's report data, so the status bar shows the
// document's cost value while the user types.
TEST_F(ValuationFlowTest, FamilyHouseOnTheAppraisalPageShowsItsPriceWhileTyping)
{
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
    Window->Action(QStringLiteral("BNew"))->trigger();
    Activate();
    auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    ASSERT_TRUE(posudek);
    TQXReview *review = posudek->Review();
    ASSERT_EQ(review->Data.GetWord("Typ nemovitosti"), 0);
    // the title page comes first; the cost page is the side bar's "Věcná hodnota"
    QListWidget *bar = posudek->SideBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->item(i)->text() == ToQString("Věcná hodnota"_cz))
            Q_EMIT bar->itemClicked(bar->item(i));
    auto *page = dynamic_cast<TFVecnaTrh *>(posudek->CurrentPage());
    ASSERT_TRUE(page);
    ChooseByKeys(page->FHeaderFrame1->VarSelection, "Rodinný a rekreační dům, rekreační chalupa"_cz);
    TQXMethod *method = page->Method();
    ASSERT_TRUE(method && method->Variant);
    EXPECT_EQ(method->Variant->Id, TQXString("Domek BQK"));
    auto *house = dynamic_cast<TFBuildingKindFrame *>(page->MethodFrame());
    ASSERT_TRUE(house);
    Settle();
    ShowTab(house, "Zatřídění"_cz);
    Activate();

    // one floor of 12 x 10 m, 3 m high, its volume through the button
    TypeFloor(house->FPodlaziFrameVecna1->QXSheet1, "3", "12*10");
    EXPECT_NE(PanelTexts().find("VH celk. = 0 Kč|"), std::string::npos) << PanelTexts();
    QTest::mouseClick(house->FPodlaziFrameVecna1->QXButton3, Qt::LeftButton);
    Settle();
    const double price = method->Data.GetDouble("Cena");
    ASSERT_GT(price, 0);
    EXPECT_EQ(review->Data.GetDouble("Vecna celkem SS"), price);
    EXPECT_NE(PanelTexts().find("VH celk. = " + Crowns(price) + "|"), std::string::npos) << PanelTexts();
    Shot("house-page");

    // the volume corrected by hand: the price on the bar follows at once
    TQXSheet *volumes = house->FPodlaziFrameVecna1->QXSheet2;
    volumes->FocusOnColRow(Column(volumes, "OP")->Index(), 0);
    Settle();
    Key(Qt::Key_A, Qt::ControlModifier);
    TypeText(QApplication::focusWidget(), QStringLiteral("400"));
    Key(Qt::Key_Tab);
    const double larger = method->Data.GetDouble("Cena");
    EXPECT_NEAR(larger, price / 360 * 400, 1);
    EXPECT_NE(PanelTexts().find("VH celk. = " + Crowns(larger) + "|"), std::string::npos) << PanelTexts();
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);

    // F9 values the house from its page: its computation in a text window of its own (with the
    // age and lifetimes its check asks for)
    method->Data.SetWord("Opotrebeni.Stari", 10);
    method->Data.SetWord("Opotrebeni.Dalsi zivotnost", 90);
    method->Data.SetWord("Opotrebeni.Celkova zivotnost", 100);
    Leave();
    Window->FormActivated();
    QAction *value = Window->Action(QStringLiteral("MObject"));
    ASSERT_TRUE(value->isEnabled());
    value->trigger();
    Settle();
    auto *report = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
    ASSERT_TRUE(report) << ::testing::PrintToString(Boxes);
    const std::string text = report->Editor()->toPlainText().toStdString();
    EXPECT_NE(text.find("Cena stavby 400,00 m3"), std::string::npos) << text;
    EXPECT_NE(text.find("Cena objektu"), std::string::npos) << text;
    // the house's Ki class is one its list offers (111), not "242 ostatní inženýrská díla"
    EXPECT_EQ(text.find("2,3510"), std::string::npos) << text;
    Shot("house-page-f9");
}

}  // namespace
