// The pages of a bank document whose lines another path takes away or rebuilds while the page
// shows them: a parcel's remainder joined back, a split above the line, the ownership sheets
// imported again (the land rows rebuilt), the unit overview read from its CSV file, the
// recapitulation rebuilt by the recalculation. The page stays, shows the new lines, and what the
// user types next goes into a line of the document, never into a freed or another one (the
// sanitizer build watches). Then sequences of the main window that once crashed the program.
#include "BankHouses.h"
#include "BankWindowFixture.h"
#include "LifetimeCases.h"
#include "ScriptedDialogs.h"
#include "SheetTyping.h"

#include "Cp1250.h"
#include "IdentificationImport.h"
#include "MBQAnalyza.h"
#include "MBQPrehledJednotek.h"
#include "MBQTitulniStranaFrame.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MBQRekapitulace.h"
#include "MCSVWizard.h"
#include "MPozemkyPM.h"
#include "MVynosTrhFrame.h"
#include "MarketUi.h"
#include "QXButton.h"
#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "QXDataSeq.h"
#include "QXSelection.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXSheet.h"
#include "QXSheetModel.h"
#include "Recapitulation.h"
#include "SheetColumns.h"
#include "SheetValidation.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

using banktest::Settle;

// The numbers go into the XML as plain digits, so nothing needs escaping. {{845, 420}} gives one
// sheet, number 12, with a single Pozemek of PCKmen 845 and Vymera 420; parcels keep the order of
// the vector, which the cases later rely on as the order of the page's rows. An empty vector gives
// a sheet with an empty Pozemky element.
std::string Identification(const std::vector<std::pair<int, int>> &parcels)
{
    std::string file = "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><CisloLV>12</CisloLV>"
                       "<KodKU>600016</KodKU><Pozemky>";
    for (const auto &[number, area] : parcels)
        file += "<Pozemek><PCKmen>" + std::to_string(number) + "</PCKmen><CislovaniCode>2</CislovaniCode><Vymera>" +
                std::to_string(area) + "</Vymera></Pozemek>";
    return file + "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
}

// A bank document in its window (as the suites' fixture makes it), for one case of the table.
struct BankStage : banktest::BankWindowTest {
    using BankWindowTest::Boxes;
    using BankWindowTest::FFolders;
    using BankWindowTest::Review;
    using BankWindowTest::ShowPage;
    using BankWindowTest::Window;

    // GoogleTest declares TestBody pure virtual. The empty override lets the fixture be created as
    // an ordinary object for a table case, without a TEST_F of its own.
    void TestBody() override {}

    // Goes through the XML text and the reader, then puts the result into the open Review, so Open
    // must have run before. A second call on the same document is how the cases replace the sheets
    // under a page that is already shown.
    void Import(const std::vector<std::pair<int, int>> &parcels)
    {
        TBQIdentification identification;
        // An expectation, not an assertion: a reading error is recorded and the import still goes
        // on with whatever was read.
        EXPECT_TRUE(ReadBQIdentification(Identification(parcels), identification).IsEmpty());
        ImportBQIdentification(*Review, identification);
    }
    // The page openers below start with this call, because they fill Review and show pages of the
    // window right after it.
    void Open(uint16_t type, uint32_t state)
    {
        RegisterMarketFrames();
        OpenWindow(type, state);
        Window->resize(1600, 1000);
    }

    // The family house's land page on three parcels.
    TPozemkyPMMainFrame *Land = nullptr;
    // The parcels are imported before the page is shown, so it opens with 845, 846 and 847 on rows
    // 0, 1 and 2. The result is a QPointer, which turns null if the page is destroyed; Land is a
    // plain pointer and is valid only while the page lives.
    QPointer<QWidget> OpenLand()
    {
        Open(0, 0);
        Import({{845, 420}, {846, 900}, {847, 75}});
        QWidget *page = ShowPage("Pozemky");
        Land = page ? page->findChild<TPozemkyPMMainFrame *>() : nullptr;
        Settle();
        return page;
    }
    // Leaves the sheet's current line on the given row, so that the change a case makes next hits
    // or moves the very line being edited. Rows count from 0: OpenLandOn(2) stands on parcel 847.
    QPointer<QWidget> OpenLandOn(int32_t row)
    {
        QPointer<QWidget> page = OpenLand();
        FocusPrice(row);
        return page;
    }
    TQXSheet *Parcels() { return Land->PozemkySheet; }
    // the unit prices of the page's lines, as the document holds them
    std::vector<double> Prices()
    {
        // Read from the rows' data objects and not from the cells' text, so a value counts only
        // once it has reached the document. Rows without a data object are skipped, so an index
        // here equals the sheet's row only when no such row comes before it. A price not yet
        // entered comes back as NaN.
        std::vector<double> prices;
        for (int32_t row = 0; row < Parcels()->GetLineCnt(); ++row)
            if (TQXDataObject *line = Parcels()->GetRowDataObject(row))
                prices.push_back(line->GetDouble("Jednotková cena"_cz));
        return prices;
    }
    TQXList *LandRows()
    {
        // Asked from the frame on each call and not kept, since the cases rebuild the data behind
        // it. Null when the frame has no data object.
        TQXDataObject *d = Land->GetData();
        return d ? d->GetList("Pozemky") : nullptr;
    }
    void FocusPrice(int32_t row)
    {
        // The column is found by its name, so the cases do not depend on the column order.
        // TypeAndLeave sends its keys to whatever has the focus, so this call has to come before
        // it.
        Parcels()->FocusOnColRow(Column(Parcels(), "SJC")->Index(), row);
        Settle();
    }
    static void TypeAndLeave(const char *text)
    {
        // The focused widget is looked up again for the Tab, because the first typed key may open
        // a cell editor that takes the focus. The Tab leaves the cell, and the cases check the
        // document's value after that.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }

    // The apartment building's unit overview with two flats.
    TFBQPrehledJednotek *Units = nullptr;
    QPointer<QWidget> OpenUnits()
    {
        Open(6, 2);
        TQXList *flats = Overview()->GetList("Byty");
        for (double area : {50.0, 70.0}) {
            // The row is created from the list's own class, so it has the fields the sheet
            // expects. Both flats are in the list before the page is shown: area 50 becomes row 0
            // and area 70 row 1.
            TQXDataObject *flat = TQXDataClassObject::CreateDCO(Overview()->GetListClass("Byty"));
            flat->SetDouble("Plocha", area);
            flats->Insert(flat);
        }
        // The caption contains a line break and has to be given with it. If the page is missing or
        // of another type the cast gives null, and the caller receives a null page.
        Units = dynamic_cast<TFBQPrehledJednotek *>(ShowPage("Přehled jednotek - \nstávající stav"));
        Settle();
        return Units;
    }
    TQXDataObject *Overview() { return Review->Data.GetDataObject("Přehled jednotek"_cz); }

    // A commercial property valued in parts: the window of its land object, whose parcel rows
    // follow the ownership sheets, on its last parcel.
    QPointer<TFObjekt> LandWindow;
    // Builds the land object's rows by hand, links them to the imported parcels, then opens the
    // object's window by way of the summary page. A null result means that one of these steps did
    // not find what it needed; LandWindow and Land are set only near the end.
    QPointer<QWidget> OpenLandWindow()
    {
        Open(50, 0);
        Review->Data.SetByte("Druh casti", 1);
        Import({{845, 420}, {846, 900}, {847, 75}});
        TQXObject *object = bankhouses::AddObject(*Review, "SG_POZEMKY", false, "Pozemky");
        TQXList *rows = nullptr;
        TQXDataClass *rowClass = nullptr;
        // The object may have several methods; the search stops at the first whose data holds a
        // list named "Pozemky". The row class is taken from the same method, so the new rows fit
        // the list they go into.
        for (uint16_t m = 0; m < object->GetMethodCount() && !rows; ++m)
            if (TQXDataObject &data = object->GetMethod(m)->Data; data.TestData("Pozemky") == QX_LIST) {
                rows = data.GetList("Pozemky");
                rowClass = data.GetListClass("Pozemky");
            }
        auto *sheet = dynamic_cast<TQXDataObject *>(Review->Data.GetList("Listy vlastnictvi")->GetItem(0));
        if (!rows || !sheet)
            return nullptr;
        TQXList *parcels = sheet->GetList("Pozemky");
        for (uint16_t i = 0; i < parcels->GetSize(); ++i) {
            auto *parcel = dynamic_cast<TQXDataObject *>(parcels->GetItem(i));
            // A row is tied to its parcel by the shared Index, and the parcel is marked as used.
            // Only the Index is set here, so the synchronisation below must run after the loop,
            // when all three pairs exist.
            parcel->SetBool("IsUsed", true);
            TQXDataObject *row = TQXDataClassObject::CreateDCO(rowClass);
            row->SetDword("Index", parcel->GetDword("Index"));
            rows->Insert(row);
        }
        SyncLandParcelsWithSheets(Review.get());
        auto *summary = dynamic_cast<TFOceneniFrame *>(ShowPage("Pozemky"));
        if (!summary || summary->List(0)->topLevelItemCount() < 1)
            return nullptr;
        // The signal is emitted directly, which runs the summary's double-click handling without
        // working out mouse positions.
        Q_EMIT summary->List(0)->itemDoubleClicked(summary->List(0)->topLevelItem(0), 1);
        Settle();
        // The opened window is recognised by the object it shows, not by its title or its place
        // among the windows, so another TFObjekt window cannot be taken for it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<TFObjekt *>(w); window && window->Object() == object)
                LandWindow = window;
        Land = LandWindow ? dynamic_cast<TPozemkyPMMainFrame *>(LandWindow->MainFrame()) : nullptr;
        if (!Land)
            return nullptr;
        FocusPrice(2);
        return LandWindow.data();
    }

    // The house's income page with two rent rows typed, the second the sheet's line.
    TFVynosTrhFrame *Income = nullptr;
    QPointer<QWidget> OpenIncome()
    {
        Open(0, 0);
        QWidget *page = ShowPage("Výnosová metoda");
        Income = page ? page->findChild<TFVynosTrhFrame *>() : nullptr;
        if (!Income)
            return nullptr;
        // Each pass adds a line and then names it, giving "1.NP" on row 0 and "2.NP" on row 1. The
        // focus set afterwards stays on row 1, so the line replaced later is the one the sheet is
        // on.
        for (int row = 0; row < 2; ++row) {
            banktest::AddLine(Income->QXSheet1);
            banktest::TypeCell(Income->QXSheet1, row, "Nazev", row ? "2.NP" : "1.NP");
        }
        Income->QXSheet1->FocusOnColRow(Column(Income->QXSheet1, "Vymera")->Index(), 1);
        Settle();
        return page;
    }

    // A commercial property's recapitulation with two buildings.
    TFBQRekapitulace *Recap = nullptr;
    QPointer<QWidget> OpenRecapitulation()
    {
        Open(50, 0);
        // The buildings must exist before BuildRecapitulation runs, and the page is shown last, so
        // it starts with rows already built. The case then adds a third building and builds again
        // while the page is open.
        for (const char *name : {"Hala", "Sklad"})
            bankhouses::AddObject(*Review, "SG_OBJEKTY", false, name);
        BuildRecapitulation(Review.get(), false);
        Recap = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace"));
        Settle();
        return Recap;
    }
};

}  // namespace

TEST(LifetimesTest, BankPagesFollowTheLinesOtherPathsRebuild)
{
    using S = BankStage;
    // A case has a name, a step that opens the page and puts the focus on a line, a step that
    // changes the lines behind it, and a check. The check reads lists and rows anew, as pointers
    // taken before the change may no longer be valid.
    const std::vector<LifetimeCase<S>> cases = {
        {"a parcel's remainder joined back while its line is the sheet's",
         [](S &s) {
             QPointer<QWidget> page = s.OpenLand();
             s.Land->PozemkySheetButtonClick(0);
             EXPECT_EQ(s.Parcels()->GetLineCnt(), 4);
             // The split has put the remainder on row 1, below 845. Standing there matters: the
             // second click takes away exactly the sheet's current line, and the count goes from 4
             // back to 3.
             s.FocusPrice(1);
             return page;
         },
         [](S &s) { s.Land->PozemkySheetButtonClick(0); }, nullptr,
         [](S &s, QWidget *) {
             ASSERT_EQ(s.Parcels()->GetLineCnt(), 3);
             ASSERT_EQ(s.LandRows()->GetSize(), 3);
             s.FocusPrice(1);
             S::TypeAndLeave("150");
             EXPECT_EQ(s.Prices()[1], 150);
             // Row 1 is parcel 846 again after the join. The NaN on both neighbours shows that the
             // 150 went into that line alone; NaN equals nothing, itself included, so isnan is
             // needed.
             EXPECT_TRUE(std::isnan(s.Prices()[0]) && std::isnan(s.Prices()[2]));
             EXPECT_TRUE(s.ShowPage("Rekapitulace"));
         }},
        {"a parcel split above the sheet's line",
         [](S &s) { return s.OpenLandOn(2); },
         [](S &s) { s.Land->PozemkySheetButtonClick(0); }, nullptr,
         [](S &s, QWidget *) {
             ASSERT_EQ(s.Parcels()->GetLineCnt(), 4);
             // the button took the focus: the user comes back to the line
             s.FocusPrice(3);
             S::TypeAndLeave("150");
             EXPECT_EQ(s.Prices()[3], 150);
             // The split adds one line above, so parcel 847 moves from row 2 to row 3. Checking
             // its number together with the price proves that the row and the document's line
             // still belong together.
             EXPECT_EQ(QXToUtf8(s.Parcels()->GetRowDataObject(3)->GetString("Parcelní číslo.Kmen"_cz)), "847");
             EXPECT_TRUE(s.ShowPage("Rekapitulace"));
         }},
        {"the ownership sheets imported again rebuild the land rows",
         [](S &s) { return s.OpenLandOn(2); },
         [](S &s) { s.Import({{845, 420}}); }, nullptr,
         [](S &s, QWidget *page) {
             // grab() paints the page at once, before any new focus is set. A line remembered from
             // before the import would be read here.
             page->grab();
             ASSERT_EQ(s.LandRows()->GetSize(), 1);
             EXPECT_EQ(s.Parcels()->GetLineCnt(), 1);
             s.FocusPrice(0);
             S::TypeAndLeave("150");
             // The focus stood on row 2, which no longer exists with one parcel left. Comparing
             // the whole vector also proves that no price of an older row remains.
             EXPECT_EQ(s.Prices(), (std::vector<double>{150}));
             EXPECT_TRUE(s.ShowPage("Rekapitulace"));
         }},
        {"the ownership sheets imported again while a land object's window shows their parcels",
         [](S &s) { return s.OpenLandWindow(); }, [](S &s) { s.Import({{845, 420}}); }, nullptr,
         [](S &s, QWidget *window) {
             // the imported parcels are new ones, none chosen yet: the rows of the old ones went
             window->grab();
             EXPECT_EQ(s.LandRows()->GetSize(), 0);
             EXPECT_EQ(s.Parcels()->GetLineCnt(), 0);
             // Recalculating with no rows left and then closing covers the frame's remaining work
             // on an emptied list.
             s.Land->Recalculate();
             s.LandWindow->CloseWindow();
             Settle();
             // Qt does not deliver deferred deletions in a plain processEvents call. They are sent
             // explicitly, so that the window is really destroyed here and the QPointer check
             // below means something.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_FALSE(s.LandWindow);
         }},
        {"the unit overview read from its CSV file while a unit is the sheet's line",
         [](S &s) {
             QPointer<QWidget> page = s.OpenUnits();
             s.Units->BytySheet->FocusOnColRow(0, 1);
             Settle();
             return page;
         },
         [](S &s) {
             const std::filesystem::path file = s.FFolders.Root / "jednotky.csv";
             // Binary mode keeps the \r\n line ends as written. The three "h" lines do not become
             // flats: the check expects the two existing flats plus one. Fields are split by
             // semicolons and decimals use a comma, as in 55,5.
             std::ofstream(file, std::ios::binary) << "h\r\nh\r\nh\r\n12;1.NP;A;B;II.;55,5;4;3,5;;;;;900;750;900\r\n";
             // The answers have to be in place before the click, because the wizard and the file
             // dialog run inside it and would otherwise wait for a user.
             testsupport::ScriptedDialogs script;
             script.Form<TFCSVWizard>([](TFCSVWizard &wizard) {
                 wizard.QXButton2->click();
                 return wizard.result();
             });
             script.ChooseFile(QString::fromStdString(file.string()));
             s.Units->QXButton2->click();
             Settle();
         },
         nullptr,
         [](S &s, QWidget *) {
             // the file's flat joins the two
             ASSERT_EQ(s.Overview()->GetList("Byty")->GetSize(), 3);
             EXPECT_EQ(s.Units->BytySheet->DataLineCount(), 3);
             // Row 0 is the first of the two original flats, so 61 replaces its 50. Reading it
             // from the document's list shows that the sheet still writes to the right object
             // after the import.
             banktest::TypeCell(s.Units->BytySheet, 0, "Plocha", "61");
             EXPECT_DOUBLE_EQ(
                 dynamic_cast<TQXDataObject *>(s.Overview()->GetList("Byty")->GetItem(0))->GetDouble("Plocha"), 61);
             EXPECT_TRUE(s.ShowPage("Rekapitulace - \nstávající stav"));
         }},
        {"the rent rows taken over again from the floors",
         [](S &s) { return s.OpenIncome(); },
         [](S &s) {
             // the rows of the house's floors replace the two typed ones
             s.Income->QXButton1Click();
         },
         nullptr,
         [](S &s, QWidget *page) {
             page->grab();
             TQXList *rows = s.Income->GetData()->GetList("Vynosy");
             EXPECT_EQ(s.Income->QXSheet1->DataLineCount(), rows->GetSize());
             for (uint16_t i = 0; i < rows->GetSize(); ++i)
                 EXPECT_NE(QXToUtf8(dynamic_cast<TQXDataObject *>(rows->GetItem(i))->GetString("Nazev")), "2.NP");
             // The number of rows taken from the floors is not fixed here. The typing is tried
             // only when there is a row; with none, the equal counts above are the check.
             if (rows->GetSize() > 0) {
                 banktest::TypeCell(s.Income->QXSheet1, 0, "Vymera", "80");
                 EXPECT_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(0))->GetDouble("Vymera"), 80);
             }
             EXPECT_TRUE(s.ShowPage("Rekapitulace"));
         }},
        {"the recalculation rebuilds the recapitulation's rows",
         [](S &s) {
             QPointer<QWidget> page = s.OpenRecapitulation();
             return page;
         },
         [](S &s) {
             bankhouses::AddObject(*s.Review, "SG_OBJEKTY", false, "Dílna");
             BuildRecapitulation(s.Review.get(), false);
         },
         nullptr,
         [](S &s, QWidget *page) {
             // the sheets read their lines as they paint
             page->grab();
             TQXList *rows = s.Review->Data.GetList("Rekapitulace.SS");
             ASSERT_GT(rows->GetSize(), 0);
             TQXSheet *shown = nullptr;
             // The page may hold several sheets. The right one is found by comparing its model's
             // list pointer with the document's current list, so a sheet still bound to another
             // list does not match and the assertion below fails.
             for (QWidget *w : page->findChildren<QWidget *>())
                 if (auto *sheet = dynamic_cast<TQXSheet *>(w); sheet && sheet->Model().List() == rows)
                     shown = sheet;
             ASSERT_TRUE(shown);
             EXPECT_EQ(shown->DataLineCount(), rows->GetSize());
             shown->FocusOnColRow(0, shown->DataLineCount() - 1);
             Settle();
             for (const char *caption : {"Věcná hodnota", "Rekapitulace"})
                 EXPECT_TRUE(s.ShowPage(caption)) << caption;
         }},
    };
    RunCases(cases);
}

namespace {

// Two appraisals and the object windows in the program's main window.
class WindowSequencesTest : public banktest::MainWindowTest {
protected:
    WindowSequencesTest() : MainWindowTest()
    {
        OpenMainWindow();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
        // no dialog is expected; one that comes is named and closed, not waited for
        QObject::connect(&FCloser, &QTimer::timeout, [this] {
            // The timer also fires inside a modal dialog's own event loop, which is why it can
            // close a dialog that blocks the test. The title is stored before reject(), and the
            // test fails later if any was collected.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                Dialogs.push_back(dialog->windowTitle().toStdString());
                dialog->reject();
            }
        });
        FCloser.start(50);
    }
    ~WindowSequencesTest() override
    {
        // The timer stops first, so no tick can look for dialogs or add to the list while the main
        // window is being taken down.
        FCloser.stop();
        CloseMainWindow();
    }

    TQXAppStatus &Status() { return Window->ValApplication(); }

    // A new bank appraisal of the property type; its window.
    TFPosudekBar *NewAppraisal(uint16_t type)
    {
        Window->NewBQ();
        Settle();
        auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
        if (!posudek)
            return nullptr;
        // Type 0 means "leave the type a new appraisal starts with". Another type is chosen only
        // if the title page is the current page; otherwise the appraisal is returned with its type
        // unchanged.
        if (auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(posudek->CurrentPage()); title && type)
            title->QXSelection1->Choose(type);
        Settle();
        return posudek;
    }

    // Every entry of "Okno" that names a window, chosen in turn.
    void ChooseEveryWindow()
    {
        // Built anew so that the entries match the windows open now, after others were closed or
        // deleted.
        Window->RebuildWindowMenu();
        QMenu *menu = Window->Menu(QStringLiteral("Okno1"));
        ASSERT_TRUE(menu);
        const QList<QAction *> actions = menu->actions();
        bool listed = false;
        for (QAction *action : actions) {
            // Entries before the first separator are passed over; those after it are taken as
            // windows, and further separators are skipped.
            if (action->isSeparator()) {
                listed = true;
                continue;
            }
            if (listed) {
                action->trigger();
                Settle();
            }
        }
    }

    QTimer FCloser;
    std::vector<std::string> Dialogs;

    static TQXSheet *FirstRentSheet(QWidget *page)
    {
        // The page may be the analysis frame itself or only contain it, so both are tried. A null
        // page or a missing frame gives null, which the callers assert on.
        auto *analysis = page ? (dynamic_cast<TFBQAnalyza *>(page) ? dynamic_cast<TFBQAnalyza *>(page)
                                                                      : page->findChild<TFBQAnalyza *>())
                              : nullptr;
        return analysis ? analysis->Sheets[0] : nullptr;
    }
};

}  // namespace

// What was seen to crash the program once, run in the sanitizer build: nothing may report.
TEST_F(WindowSequencesTest, ClosedAndEmptiedWindowsLeaveTheOthersWhole)
{
    const struct {
        const char *Name;
        std::function<void()> Run;
    } sequences[] = {
        {"Escape closes a house's window on its rent analysis; the other appraisal's sheet takes the focus",
         [this] {
             TFPosudekBar *other = NewAppraisal(0);
             ASSERT_TRUE(other);
             TQXSheet *otherSheet = FirstRentSheet(banktest::ShowSideBarPage(other, "Analýza tržního nájemného"));
             ASSERT_TRUE(otherSheet) << ::testing::PrintToString(other->SideBar()->count());
             banktest::AddLine(otherSheet);
             TFPosudekBar *house = NewAppraisal(0);
             ASSERT_TRUE(house);
             ASSERT_NE(house, other);
             TQXSheet *sheet = FirstRentSheet(banktest::ShowSideBarPage(house, "Analýza tržního nájemného"));
             ASSERT_TRUE(sheet);
             // a rent begun on the add line: the first Escape drops it, the next closes the window
             sheet->FocusOnColRow(0, 0);
             Settle();
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Byt"));
             Answer = IDNO;  // not saved
             // Stops as soon as one document window is left, so that a further Escape cannot reach
             // the other appraisal. Three tries cover the dropped entry and the closing, with one
             // to spare.
             for (int i = 0; i < 3 && Status().GetNumDocWnd() > 1; ++i) {
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
                 Settle();
             }
             // (in the program Escape closes it; keys sent to a widget reach no shortcut of the
             // window system, so the test closes it the same way when they did not)
             if (Status().GetNumDocWnd() > 1)
                 house->CloseWindow();
             Settle();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             ASSERT_EQ(Status().GetNumDocWnd(), 1);
             EXPECT_EQ(Status().ActiveWindow(), dynamic_cast<TQXAppWindow *>(other));
             // The house's window is already destroyed at this point, so the focus change and the
             // typing run with only the other appraisal left.
             otherSheet->FocusOnColRow(0, 0);
             Settle();
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sklad"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             Settle();
         }},
        {"a building deleted in the cost summary while its window is open; every window then chosen from \"Okno\"",
         [this] {
             TFPosudekBar *posudek = NewAppraisal(81);
             ASSERT_TRUE(posudek);
             bankhouses::AddObject(*posudek->Review(), "SG_OBJEKTY", false, "Hala");
             auto *summary = dynamic_cast<TFOceneniFrame *>(banktest::ShowSideBarPage(posudek, "Věcná hodnota"));
             ASSERT_TRUE(summary);
             TQXDataSeq *buildings = summary->List(0);
             // Only one building was added, so the list holds at least one further item besides
             // it.
             ASSERT_GE(buildings->topLevelItemCount(), 2);
             Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
             Settle();
             QPointer<TFObjekt> objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
             ASSERT_TRUE(objekt);
             buildings->setCurrentItem(buildings->topLevelItem(0));
             buildings->setFocus();
             // Set before the key press, because the question about deleting is answered while the
             // key is handled.
             Answer = IDYES;
             QTest::keyClick(buildings, Qt::Key_Delete);
             Settle();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_FALSE(objekt);
             EXPECT_EQ(posudek->Review()->GetObjectCount(), 0);
             // The deleted building's window must not be reachable from the menu any more. The
             // appraisal's window is the one left, so it has to be active at the end.
             ChooseEveryWindow();
             EXPECT_EQ(Status().ActiveWindow(), dynamic_cast<TQXAppWindow *>(posudek));
         }},
    };
    for (const auto &sequence : sequences) {
        SCOPED_TRACE(sequence.Name);
        // An ASSERT that fails inside a sequence returns from its lambda only, so the cleanup
        // below still runs and the next sequence starts without leftover windows.
        sequence.Run();
        apptest::CloseDocumentWindows(*Window);
        // Reset only after the windows are closed, so that the sequence's answer still serves
        // questions asked while closing.
        Answer = 0;
        EXPECT_EQ(Dialogs, std::vector<std::string>{});
        Dialogs.clear();
    }
}
