// The unit overview pages in the bank document's window (offscreen): their commands, rows
// typed as the user types them, the numbering of flats and units, the types and their menus,
// the garage's "Náleží k bytu" list, the copy of the current state and the CSV import wizard.
#include "BankWindowFixture.h"
#include "ScriptedDialogs.h"
#include "SheetTyping.h"

#include "BankDesktop.h"
#include "Cp1250.h"
#include "KnownFolders.h"
#include "MBQPrehledJednotek.h"
#include "MCSVWizard.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "SheetLineWays.h"
#include "System.h"
#include "QXUndoStack.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {

using banktest::AddLine;
using banktest::Settle;
using banktest::TypeCell;

// Shared steps for the tests of both overview pages. Each test opens the window, types or clicks
// in a sheet, and then reads the result from Review->Data rather than from the screen, so a value
// that was shown but not stored is caught.
class UnitOverviewPageTest : public banktest::BankWindowTest {
protected:
    // The window is opened first because ShowPage turns to a page inside it. The cast gives null
    // when the caption leads to another kind of page, so callers assert the result before using
    // it.
    TFBQPrehledJednotek *Open(const char *caption, uint32_t state = 2)
    {
        OpenWindow(6, state);
        return dynamic_cast<TFBQPrehledJednotek *>(ShowPage(caption));
    }
    // Looks the object up anew on each call; the flag picks between the two separately stored
    // overviews, current and future.
    TQXDataObject *Overview(bool future = false)
    {
        return Review->Data.GetDataObject(future ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
    }
    // The index counts from zero in the named list. The list and the item must exist, since
    // neither is checked before use; callers add the line first.
    TQXDataObject *Unit(const char *list, uint16_t i, bool future = false)
    {
        return dynamic_cast<TQXDataObject *>(Overview(future)->GetList(list)->GetItem(i));
    }
    // Asks the sheet's own selection handler for the choices of one cell and returns them as id
    // and UTF-8 text, in the order offered, so a test can compare the whole menu at once.
    std::vector<std::pair<int32_t, std::string>> Choices(TQXSheet *sheet, int32_t row, const char *role)
    {
        const SelItem *table = nullptr;
        // The handler sets the table pointer. The loop below walks it up to the SEL_TABLE_END
        // entry; if the pointer stays null, the result is an empty list.
        sheet->Events().OnSelectionSetParams(sheet, row, Column(sheet, role)->Index(), role, table);
        std::vector<std::pair<int32_t, std::string>> got;
        for (; table && table->id != SEL_TABLE_END; ++table)
            got.emplace_back(table->id, QXToUtf8(TQXString(table->text)));
        return got;
    }
};

TEST_F(UnitOverviewPageTest, BothPagesAndTheirCommands)
{
    TFBQPrehledJednotek *current = Open("Přehled jednotek - \nstávající stav");
    ASSERT_TRUE(current);
    // isVisibleTo asks whether the control would show if the page did, so the answer depends on
    // the control's own hidden state and not on whether the page is on screen.
    EXPECT_TRUE(current->QXPanel8->isVisibleTo(current));
    EXPECT_FALSE(current->QXButton1->isVisibleTo(current));
    EXPECT_TRUE(current->QXButton2->isVisibleTo(current));
    EXPECT_EQ(current->QXPageControl1->count(), 3);
    EXPECT_EQ(current->QXPageControl1->tabText(2), QString::fromUtf8("Garáže a garážová stání"));
    EXPECT_EQ(current->BytySheet->GetColCnt(), 13);
    EXPECT_EQ(current->NebytySheet->GetColCnt(), 11);
    EXPECT_EQ(current->GarazeSheet->GetColCnt(), 7);
    banktest::Shot(current, "unit_overview");
    auto *future = dynamic_cast<TFBQPrehledJednotek *>(ShowPage("Přehled jednotek - \nbudoucí stav"));
    ASSERT_TRUE(future);
    EXPECT_TRUE(future->QXButton1->isVisibleTo(future));
    EXPECT_EQ(QXToUtf8(FromQString(future->QXButton1->text())), "Přenést data ze současného stavu");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(UnitOverviewPageTest, RowsTypedAsTheUserTypesThem)
{
    TFBQPrehledJednotek *page = Open("Přehled jednotek - \nstávající stav", 2);
    ASSERT_TRUE(page);
    // The flat type has to exist before the flats are added: further down a new flat is expected
    // to carry type 1 and its coefficient 1.2 without anybody choosing them.
    AddLine(page->TypyBytuSheet);
    TypeCell(page->TypyBytuSheet, 0, "Koeficient", "1,2");
    TQXDataObject *type = dynamic_cast<TQXDataObject *>(Overview()->GetList("Typy bytu")->GetItem(0));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetWord("Id"), 1);
    // the VAT rate stays within 0 to 100 %
    TypeCell(page->TypyBytuSheet, 0, "DPH", "-100");
    // The refused -100 did not reach the data. The rate is still 14, which nothing here typed, so
    // the row has had it since it was added.
    EXPECT_DOUBLE_EQ(type->GetDouble("DPH"), 14.0);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().find("Hodnota je mimo povolené meze"), std::string::npos) << Boxes.back();
    Boxes.clear();
    // Escape goes to whatever holds the focus, which is the cell with the refused text, so that
    // the edit is over before other sheets are used.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();

    // Flats and non-residential units draw from one counter. Adding flat, non-residential, flat
    // gives 1, 2, 3, so the second flat has number 3 although it is at index 1 of its list.
    AddLine(page->BytySheet);
    page->QXPageControl1->setCurrentIndex(1);
    AddLine(page->NebytySheet);
    page->QXPageControl1->setCurrentIndex(0);
    AddLine(page->BytySheet);
    ASSERT_EQ(Overview()->GetList("Byty")->GetSize(), 2);
    EXPECT_EQ(Unit("Byty", 0)->GetDword("Idx jednotka"), 1u);
    EXPECT_EQ(Unit("Nebyty", 0)->GetDword("Idx jednotka"), 2u);
    EXPECT_EQ(Unit("Byty", 1)->GetDword("Idx jednotka"), 3u);
    EXPECT_EQ(Unit("Byty", 1)->GetWord("Typ prostoru"), 1);
    EXPECT_DOUBLE_EQ(Unit("Byty", 1)->GetDouble("Koef typu"), 1.2);

    TypeCell(page->BytySheet, 0, "Cislo", "12");
    TypeCell(page->BytySheet, 0, "Plocha", "50");
    TypeCell(page->BytySheet, 0, "Sklep", "5,25");
    // The adjusted area is the flat plus the cellar, 50 + 5.25 = 55.25; the type's coefficient 1.2
    // is not part of it. The other area is expected already rounded to two decimals, hence the
    // tight tolerance.
    EXPECT_DOUBLE_EQ(Unit("Byty", 0)->GetDouble("Upravena plocha"), 55.25);
    EXPECT_NEAR(Unit("Byty", 0)->GetDouble("Zapocitatelna plocha"), 52.63, 1e-9);
    // the garage coefficient is stored and rewrites no area
    page->QXPageControl1->setCurrentIndex(2);
    Settle();
    banktest::BankWindowTest::TypeAndLeave(page->QXDoubleEdit7, "0,5", Window->SideBar());
    EXPECT_DOUBLE_EQ(Overview()->GetDouble("Koef garaz"), 0.5);
    EXPECT_DOUBLE_EQ(Unit("Byty", 0)->GetDouble("Upravena plocha"), 55.25);

    // the floor menu of a row and the type names' menu
    page->SheetButtonClick(page->BytySheet, 0, "PodlaziMenu");
    // The click on the cell's button must precede the trigger: it notes the sheet for which the
    // menu is open, and the chosen action then changes the row whose button was clicked.
    EXPECT_EQ(page->PopupSheet, page->BytySheet);
    page->QXPopupMenu1->actions()[1]->trigger();
    EXPECT_EQ(Unit("Byty", 0)->GetInt8("Podlazi"), -1);
    page->SheetButtonClick(page->BytySheet, 1, "KategorieMenu");
    page->QXPopupMenu2->actions()[3]->trigger();
    EXPECT_EQ(QXToUtf8(Unit("Byty", 1)->GetString("Kategorie")), "IV.");
    page->SheetButtonClick(page->TypyBytuSheet, 0, "Menu");
    page->QXPopupMenu5->actions()[2]->trigger();
    EXPECT_EQ(QXToUtf8(type->GetString("Nazev")), "pronajaté s tržním nájemným");

    // the garage belongs to "žádný" or to a flat or unit by its number
    AddLine(page->GarazeSheet);
    // A new garage gets the "no number" value instead of the next one, so the counter stays at 3,
    // the last number given to a flat or unit.
    EXPECT_EQ(Unit("Garaze", 0)->GetDword("Idx jednotka"), 0xFFFFFFFFu);
    EXPECT_EQ(Overview()->GetDword("Base index"), 3u);
    // The entries follow the lists and not the numbers: "none" first, then flats 1 and 3, then
    // non-residential unit 2. Only the first flat had a number typed, so the other texts end after
    // "č. ".
    EXPECT_EQ(Choices(page->GarazeSheet, 0, "Ref"),
              (std::vector<std::pair<int32_t, std::string>>{
                  {0, "žádný"}, {1, "byt č. 12"}, {3, "byt č. "}, {2, "nebytový prostor č. "}}));
    // The type is offered under the name picked from the menu just above, with its Id 1 as the
    // value.
    EXPECT_EQ(Choices(page->BytySheet, 0, "Typ"),
              (std::vector<std::pair<int32_t, std::string>>{{1, "pronajaté s tržním nájemným"}}));
    banktest::Shot(page, "unit_overview_garages");

    // deleting the only flat type leaves the flats without one
    page->QXPageControl1->setCurrentIndex(0);
    Settle();
    page->TypyBytuSheet->DeleteLine(0);
    Settle();
    EXPECT_EQ(Unit("Byty", 0)->GetWord("Typ prostoru"), kBQNoUnitType);
    EXPECT_EQ(Unit("Byty", 1)->GetWord("Typ prostoru"), kBQNoUnitType);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// An area being typed is undone keystroke by keystroke, as in every other field: the live
// figures of the row do not take the typed steps away.
TEST_F(UnitOverviewPageTest, AnAreaBeingTypedIsUndoneKeystrokeByKeystroke)
{
    TFBQPrehledJednotek *page = Open("Přehled jednotek - \nstávající stav", 2);
    ASSERT_TRUE(page);
    // the program's undo stack, which the main window keeps
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    // Clears the global pointer on every way out, including the early return of a failed ASSERT.
    // It is declared after the stack and so destroyed before it, and the pointer never outlives
    // the stack.
    struct TUnset {
        ~TUnset() { Globals->UndoStack = nullptr; }
    } unset;
    AddLine(page->BytySheet);
    page->BytySheet->FocusOnColRow(Column(page->BytySheet, "Plocha")->Index(), 0);
    Settle();
    // The editor is found through the focus, so the focus change has to be settled first; a null
    // here means that the focus is not in a text field.
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    QTest::keyClicks(cell, QStringLiteral("52"));
    Settle();
    ASSERT_EQ(cell->text(), QStringLiteral("52"));
    // QLineEdit drops its undo history when its text is set from code, so this fails if
    // recalculating the row writes the text back into the cell being typed in.
    EXPECT_TRUE(cell->isUndoAvailable()) << "\"Zpět\" is offered";
    // One undo takes back one character: "52" becomes "5", not an empty cell. Leaving with Tab
    // then stores 5, the text after the undo.
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(cell->text(), QStringLiteral("5"));
    QTest::keyClick(cell, Qt::Key_Tab);
    Settle();
    EXPECT_DOUBLE_EQ(Unit("Byty", 0)->GetDouble("Plocha"), 5.0);
}

// A unit type taken away by any key or menu leaves its units without a type (else they would
// be valued by a type that is gone).
TEST_F(UnitOverviewPageTest, ATypeTakenAwayAnyWayLeavesItsUnitsWithoutOne)
{
    TFBQPrehledJednotek *page = Open("Přehled jednotek - \nstávající stav", 2);
    ASSERT_TRUE(page);
    const struct {
        TQXSheet *Types, *Units;
        const char *UnitList;
    } kinds[] = {{page->TypyBytuSheet, page->BytySheet, "Byty"},
                 {page->TypNebytuSheet, page->NebytySheet, "Nebyty"},
                 {page->TypyGaraziSheet, page->GarazeSheet, "Garaze"}};
    for (int k = 0; k < 3; ++k) {
        page->QXPageControl1->setCurrentIndex(k);
        Settle();
        // One unit per kind serves all the ways of removal; only the type is added again in each
        // pass.
        AddLine(kinds[k].Units);
        for (const TSheetLineWay &way : SheetLineWays()) {
            if (way.Adds)
                continue;
            SCOPED_TRACE(std::string(kinds[k].UnitList) + " " + way.Name);
            AddLine(kinds[k].Types);
            TQXDataObject *type = dynamic_cast<TQXDataObject *>(kinds[k].Types->GetRowDataObject(0));
            ASSERT_TRUE(type);
            // The type is written straight into the unit's data in every pass, because the pass
            // before left the unit without one. The Id is read from the new row and not assumed to
            // be 1.
            Unit(kinds[k].UnitList, 0)->SetWord("Typ prostoru", type->GetWord("Id"));
            // The ways work on the line being edited, so a cell of the type's row must have the
            // focus and an open editor before one is run.
            kinds[k].Types->FocusOnColRow(0, 0);
            Settle();
            ASSERT_TRUE(kinds[k].Types->CurrentControl());
            way.Run(kinds[k].Types);
            Settle();
            // An empty sheet is also what the next pass relies on: its new type is again looked
            // for in row 0.
            EXPECT_EQ(kinds[k].Types->DataLineCount(), 0);
            EXPECT_EQ(Unit(kinds[k].UnitList, 0)->GetWord("Typ prostoru"), kBQNoUnitType);
        }
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(UnitOverviewPageTest, CopyOfTheCurrentState)
{
    OpenWindow(6, 2);
    // The flat is put into the data directly, before the future page is shown. Its adjusted area
    // is 50 + 10 + 10 = 70, set by hand, and the copy must carry it over.
    TQXDataObject *flat = TQXDataClassObject::CreateDCO(Overview()->GetListClass("Byty"));
    flat->SetDouble("Plocha", 50);
    flat->SetDouble("Plocha sklep", 10);
    flat->SetDouble("Plocha balkon", 10);
    flat->SetDouble("Upravena plocha", 70);
    Overview()->GetList("Byty")->Insert(flat);
    auto *future = dynamic_cast<TFBQPrehledJednotek *>(ShowPage("Přehled jednotek - \nbudoucí stav"));
    ASSERT_TRUE(future);
    // GetLineCnt is one higher than the number of stored units: 1 for the empty list, 2 after one
    // flat has been copied.
    EXPECT_EQ(future->BytySheet->GetLineCnt(), 1);
    future->QXButton1->click();
    Settle();
    ASSERT_EQ(Overview(true)->GetList("Byty")->GetSize(), 1);
    EXPECT_DOUBLE_EQ(Unit("Byty", 0, true)->GetDouble("Upravena plocha"), 70.0);
    EXPECT_EQ(future->BytySheet->GetLineCnt(), 2);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(UnitOverviewPageTest, ImportThroughTheWizard)
{
    TFBQPrehledJednotek *page = Open("Přehled jednotek - \nstávající stav", 2);
    ASSERT_TRUE(page);
    const std::filesystem::path file = FFolders.Root / "jednotky.csv";
    std::ofstream(file, std::ios::binary) << "h\r\nh\r\nh\r\n12;1.NP;A;B;II.;55,5;4;3,5;;;;;900;750;900\r\n"
                                             "G1;-1;A;G;;18;;;;12\r\n3;PP1;A;N;;40\r\n";
    // The answers are queued before the click, since the dialogs come up while the click is being
    // handled. The first runs inside the wizard and starts the import, the second supplies the
    // file.
    testsupport::ScriptedDialogs script;
    bool opened = false;
    script.Form<TFCSVWizard>([&](TFCSVWizard &wizard) {
        opened = wizard.ImportTarget == Overview();
        wizard.QXButton2->click();
        return wizard.result();
    });
    script.ChooseFile(QString::fromStdString(file.string()));
    page->QXButton2->click();
    Settle();
    EXPECT_TRUE(opened);
    const auto asked = script.Asked(testsupport::DialogKind::File);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].File.Title, QString::fromUtf8("Načíst přehled jednotek"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění: Na řádce 5 se nepodařilo načíst položku podlaží. Položka neobsahuje platný "
                        "číselný údaj.");
    EXPECT_EQ(page->BytySheet->GetLineCnt(), 2);
    EXPECT_EQ(page->NebytySheet->GetLineCnt(), 2);
    EXPECT_EQ(page->GarazeSheet->GetLineCnt(), 2);
    // The last field of the garage's line, 12, is a flat's number as the user knows it. The import
    // turns it into that flat's internal index.
    EXPECT_EQ(Unit("Garaze", 0)->GetDword("Ref jednotka"), Unit("Byty", 0)->GetDword("Idx jednotka"));

    // a cancelled dialog closes the wizard and changes nothing
    Boxes.clear();
    script.Form<TFCSVWizard>([](TFCSVWizard &wizard) {
        wizard.QXButton2->click();
        return wizard.result();
    });
    script.Cancel();
    page->QXButton2->click();
    Settle();
    EXPECT_EQ(Overview()->GetList("Byty")->GetSize(), 1);
    EXPECT_TRUE(Boxes.empty());

    // a file over the wizard's bound: the reason in Czech, not the system's "File too large"
    const std::filesystem::path large = FFolders.Root / "velky.csv";
    std::ofstream(large, std::ios::binary) << "h\r\n";
    // Growing the file to 16 × 1048576 + 1 = 16777217 bytes puts it one byte over the bound
    // without writing that much data.
    std::filesystem::resize_file(large, (16u << 20) + 1);
    script.Form<TFCSVWizard>([](TFCSVWizard &wizard) {
        wizard.QXButton2->click();
        return wizard.result();
    });
    script.ChooseFile(QString::fromStdString(large.string()));
    page->QXButton2->click();
    Settle();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Chyba: Soubor " + large.string() +
                                              " nelze načíst: soubor je větší než 16 MB"});
    EXPECT_EQ(Overview()->GetList("Byty")->GetSize(), 1);
}

TEST_F(UnitOverviewPageTest, TemplateOpensAsACopy)
{
    const char *old = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", (FFolders.Root).c_str(), 1);
    // the program's folder holds the shipped template
    const std::filesystem::path shippedPath = FFolders.Root / "program" / "bank" / "Přehled jednotek.csv";
    std::filesystem::create_directories(shippedPath.parent_path());
    std::filesystem::copy_file(std::filesystem::path(VALMERO_TEST_DATA_DIR) / "bank" / "Přehled jednotek.csv", shippedPath);
    std::string openedPath;
    // Stands in for the system's opener: it keeps the path it is given and reports success, so no
    // real program is started.
    BankOpenFile().Set([&](const std::string &path) {
        openedPath = path;
        return true;
    });
    TFCSVWizard wizard;
    wizard.QXButton1->click();
    EXPECT_TRUE(Boxes.empty());
    ASSERT_FALSE(openedPath.empty());
    // rfind with position 0 tests for a prefix. The opened file must lie in the temporary folder
    // set above; the comparison below then shows that its content equals the template's.
    EXPECT_EQ(openedPath.rfind(FFolders.Root.string(), 0), 0u) << openedPath;
    std::string copy, shipped;
    ASSERT_TRUE(os::ReadWholeFile(openedPath, copy));
    ASSERT_TRUE(os::ReadWholeFile(shippedPath.string(), shipped));
    EXPECT_EQ(copy, shipped);
    // Three line ends, as many as the heading lines that the import test puts before its first
    // unit.
    EXPECT_EQ(std::count(shipped.begin(), shipped.end(), '\n'), 3);

    // no program took the file: without xdg-open the message names it, with it no spreadsheet
    // program is the likely cause
    BankOpenFile().Set([](const std::string &) { return false; });
    const std::filesystem::path opener = FFolders.Root / "s-openerem";
    std::filesystem::create_directories(opener);
    std::ofstream(opener / "xdg-open") << "#!/bin/sh\nexit 0\n";
    // A file written through a stream is not executable, and a search of PATH for a program passes
    // over such a file.
    std::filesystem::permissions(opener / "xdg-open", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(FFolders.Root / "bez-openeru");
    const struct {
        const char *Path, *Box;
    } failures[] = {
        {"s-openerem", "Chyba: Tabulku se vzrovým přehledem jednotek nelze zobrazit. Pravděpodobně není \n"
                       "nainstalován Microsoft Excel."},
        {"bez-openeru", "Chyba: Tabulku se vzorovým přehledem jednotek nelze zobrazit: program xdg-open, který "
                        "soubor předává tabulkovému procesoru, není nainstalován (balíček xdg-utils)."},
    };
    for (const auto &f : failures) {
        // PATH is narrowed to a single folder for this pass, so an xdg-open installed on the
        // machine cannot decide which of the two messages appears.
        const testsupport::EnvGuard path("PATH", (FFolders.Root / f.Path).c_str());
        Boxes.clear();
        wizard.QXButton1->click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], f.Box);
    }
    // A variable that was not set before is removed again, as an empty TMPDIR is not the same as
    // none.
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

}  // namespace
