// The identification page of a bank document in its window (offscreen), on the real lexicon:
// the sheet frame's layouts and refusals, a typed territory code, un-validation after edits,
// the whole-sheet validation against a search double, the browsing address, the read-only
// view of an imported identification, the list of sheets and the item editors.
#include "BankReview.h"
#include "BankUi.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "LVFrame.h"
#include "LVFrameStatic.h"
#include "LVItemEditors.h"
#include "LVMultiFrame.h"
#include "Lexikon.h"
#include "LexikonCodes.h"
#include "MBuildingFrames.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "ScriptedDialogs.h"
#include "SheetEditing.h"
#include "SheetFixture.h"
#include "SheetUi.h"
#include "SheetValidation.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string U(const TQXString &text) { return QXToUtf8(text); }

// VALMERO_FRAME_SHOTS=<folder> saves a picture of a window there.
void Shot(QWidget *window, const char *name)
{
    // Without the variable nothing is saved, so the pictures cost an ordinary run nothing.
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        window->grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class SheetWindowsTest : public ::testing::Test {
protected:
    SheetWindowsTest()
        : FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              // Every message box ends up here as "caption: text" and is answered with its default
              // button, so no test stops to wait for a user.
              Boxes.push_back(U(caption) + ": " + U(text));
              return QXDefaultButton(flags);
          })
    {
        RegisterValmero();
        RegisterCostFrames();
        RegisterBankWindows();
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>(VALMERO_TEST_LEXICON_DIR)); });
        // Keeps the address instead of opening it. Returning true reports success, so no notice
        // about a failed browser gets into Boxes.
        OpenCadastreBrowser.Set([this](const std::string &url) {
            Browsed.push_back(url);
            return true;
        });
        FreeOptions();
    }
    ~SheetWindowsTest() override
    {
        // The window was created on Review and has to go first. Members are destroyed after this
        // body, and Review is one of them.
        delete Window;
        FreeOptions();
    }

    // A bank document of the property type with nSheets sheets, its page 130 shown.
    QWidget *Open(uint16_t type, uint8_t multi, int sheets, bool imported = false)
    {
        Review = std::make_unique<TQXReview>(GetBQReview());
        TQXDataObject &d = Review->Data;
        d.SetWord("Typ nemovitosti", type);
        d.SetByte("Multi LV", multi);
        d.SetBool("IsXMLLoaded", imported);
        for (int i = 0; i < sheets; ++i) {
            auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
            sheet->SetDword("Id", NewSheetId(d));
            // The sheets are named 100, 101 and so on, in list order; the tests below look for
            // these names in the list of sheets and in the parcel overview.
            sheet->SetString("Název"_cz, std::to_string(100 + i).c_str());
            d.GetList("Listy vlastnictvi")->Insert(sheet);
        }
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        Window->resize(1300, 900);
        Window->show();
        TQXReviewInterfaceItem *item = Review->FindInterfaceItem(130);
        // The page has to be marked visible before RebuildPages, or the side bar would have no
        // item for it to click below.
        item->Visible = true;
        Window->RebuildPages(false);
        // The item is found by its caption, so its place in the side bar does not matter, and the
        // signal is emitted as a click of the user would do it.
        for (int i = 0; i < Window->SideBar()->count(); ++i)
            if (Window->SideBar()->item(i)->text() == ToQString("Identifikace nemovitosti"_cz))
                Q_EMIT Window->SideBar()->itemClicked(Window->SideBar()->item(i));
        QApplication::processEvents();
        // The arguments decide the class of the page: one sheet gives TFBQLVFrame, an imported
        // document TFBQLVFrameStatic, and type 3 with multi 2 TFBQLVMultiFrame. Callers cast and
        // check for null.
        return Window->CurrentPage();
    }
    TQXDataObject &Sheet(int i = 0)
    {
        // Refers to the object inside the document, not a copy, so tests can set fields through
        // it. The index must be below the number of sheets given to Open.
        return *dynamic_cast<TQXDataObject *>(Review->Data.GetList("Listy vlastnictvi")->GetItem(i));
    }
    static TQXDataObject &AddRow(TQXDataObject &sheet, const char *list)
    {
        // The row goes straight into the data and not through AddLine of a grid, so it gets no row
        // index here, and a grid already shown has to be refreshed when the test needs the row in
        // it.
        auto *row = TQXDataClassObject::CreateDCO(sheet.GetListClass(list));
        sheet.GetList(list)->Insert(row);
        return *row;
    }
    // Types the text and leaves the edit for another widget of its window (away), as the user
    // does; leaving for another window stores nothing.
    void Type(TQXWinControl *control, QWidget *widget, const char *text, QWidget *away = nullptr)
    {
        // Focus events reach the widget only in an active window, and the value is stored on
        // leaving the edit.
        widget->window()->activateWindow();
        QApplication::processEvents();
        widget->setFocus();
        dynamic_cast<QLineEdit *>(widget)->setText(ToQString(text));
        // setText() does not count as typing in Qt, so the control has to be told that the user
        // edited it; otherwise leaving it would have nothing to store.
        control->SetEdited();
        (away ? away : Window->SideBar())->setFocus();
        QApplication::processEvents();
    }

    // Declared first, so it exists before the constructor body sets the hooks and is destroyed
    // after the other members.
    testsupport::HookGuard FHooks;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes, Browsed;
    std::unique_ptr<TQXReview> Review;
    TFPosudekBar *Window = nullptr;
};

TEST_F(SheetWindowsTest, FrameLayoutsAndRefusals)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    Shot(Window, "sheet_frame");
    struct Case {
        int32_t mode;
        bool top, units, parcels, numbers, captions;
    };
    // Layouts 2 and -1 show the same panels. They differ in the number of rows they take, which is
    // tested further down.
    const Case cases[] = {
        {0, true, false, true, false, true}, {1, true, true, true, false, true}, {3, true, false, false, false, true},
        {2, false, true, true, true, false}, {-1, false, true, true, true, false},
    };
    for (const Case &c : cases) {
        // The second argument is the layout. The first is the kind of sheet list and, as the call
        // after this loop shows, 1 hides the region panel.
        frame->UpdateFrame(0, c.mode);
        EXPECT_EQ(frame->TopPanel->isVisible(), c.top) << c.mode;
        EXPECT_EQ(frame->UnitsPanel->isVisible(), c.units) << c.mode;
        EXPECT_EQ(frame->ParcelsPanel->isVisible(), c.parcels) << c.mode;
        EXPECT_EQ(frame->BuildingsNumberPanel->isVisible(), c.numbers) << c.mode;
        EXPECT_EQ(frame->BuildingsCaption->isVisible(), c.captions) << c.mode;
        // the panels are stacked in the order of the layout
        if (c.mode == 1)
            EXPECT_LT(frame->UnitsPanel->y(), frame->ParcelsPanel->y());
        if (c.mode == 2)
            EXPECT_LT(frame->UnitsNumberPanel->y(), frame->UnitsPanel->y());
    }
    frame->UpdateFrame(1, 2);
    EXPECT_FALSE(frame->RegionPanel->isVisible());
    Shot(Window, "sheet_frame_flat");
    // one building and one unit in layout 2; in any other a second is taken
    for (TQXSheet *grid : {frame->BuildingsSheet, frame->UnitsSheet}) {
        grid->AddLine();
        // The first row is accepted. Clearing here means that the single box counted below can
        // only come from the refused second row.
        Boxes.clear();
        grid->AddLine();
        EXPECT_EQ(grid->DataLineCount(), 1);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("V tomto režimu je možné zadat pouze jednu"), std::string::npos);
    }
    // Layout -1 looks like layout 2 but has no limit, so the same grid now takes the second
    // building.
    frame->UpdateFrame(0, -1);
    frame->BuildingsSheet->AddLine();
    EXPECT_EQ(frame->BuildingsSheet->DataLineCount(), 2);
    // every row got its own index from the document counter
    TQXList *buildings = Sheet().GetList("Stavby");
    // The links between buildings, units and parcels go by this index, so two rows must not share
    // one.
    EXPECT_NE(dynamic_cast<TQXDataObject *>(buildings->GetItem(0))->GetDword("Index"),
              dynamic_cast<TQXDataObject *>(buildings->GetItem(1))->GetDword("Index"));
}

// Each grid's add line invites the user in words: the text is what the line shows, so another
// text paints another line.
TEST_F(SheetWindowsTest, AddLinesShowTheirInvitation)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    // Layout 1 shows units and parcels together with the owners and buildings, so every grid in
    // the loop can be visible.
    frame->UpdateFrame(0, 1);
    QApplication::processEvents();
    for (TQXSheet *grid : {frame->OwnersSheet, frame->BuildingsSheet, frame->UnitsSheet, frame->ParcelsSheet}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_TRUE(grid->isVisible());
        // Two pictures of the same grid that differ in nothing but the text of the add line. If
        // they were equal, the line would not be painting its text.
        const QImage shown = grid->grab().toImage();
        grid->SetExtraLineText("Jiná výzva k přidání řádku"_cz);
        EXPECT_NE(grid->grab().toImage(), shown) << "the add line's text is not painted";
    }
}

TEST_F(SheetWindowsTest, TypedTerritoryCodeFillsThePickersOnTheRealLexicon)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    TQXDataObject &sheet = Sheet();
    TQXDataObject &building = AddRow(sheet, "Stavby");
    // Building and sheet start as validated, and the part of the municipality is filled, so that
    // the resets at the end can be seen.
    building.SetBool("IsValidated", true);
    building.SetDword("CastObceCode", 5);
    sheet.SetBool("IsValidated", true);
    // an unknown code is refused with the lexicon's own text
    Type(frame->RegionPanel->TerritoryCode, frame->RegionPanel->TerritoryCode, "1");
    // The refused 1 must not reach the sheet.
    EXPECT_EQ(sheet.GetDword("Kód KU"_cz), 727121u);
    EXPECT_FALSE(Boxes.empty());
    Boxes.clear();
    Type(frame->RegionPanel->TerritoryCode, frame->RegionPanel->TerritoryCode, "610372");
    EXPECT_EQ(sheet.GetDword("KU"), 610372u);
    EXPECT_EQ(sheet.GetDword("Kód KU"_cz), 610372u);
    ILexikon &lexicon = *Review->Lexicon;
    // SetKodKU moves the lexicon to one territory, and the calls without arguments then answer for
    // it. The expected values are read from the lexicon itself, so the test does not repeat its
    // data.
    lexicon.SetKodKU(610372);
    EXPECT_EQ(sheet.GetByte("Region"), lexicon.KodKraje());
    EXPECT_EQ(sheet.GetDword("Obec"), lexicon.KodObce());
    EXPECT_EQ(U(sheet.GetString("KU TXT")), U(lexicon.NazevKU()));
    EXPECT_EQ(U(sheet.GetString("Kód region"_cz)), U(RegionCodeText(lexicon.KodKraje())));
    EXPECT_EQ(frame->RegionPanel->TerritoryPicker->text().toStdString(), U(lexicon.NazevKU()));
    // the territory un-validates the sheet and its buildings
    EXPECT_FALSE(sheet.GetBool("IsValidated"));
    EXPECT_FALSE(building.GetBool("IsValidated"));
    // A part of the municipality belongs to the old territory, so it is emptied and not merely
    // marked as unverified.
    EXPECT_EQ(building.GetDword("CastObceCode"), kSheetNoValue);
    EXPECT_EQ(Review->Data.GetDword("Počet obyvatel"_cz), lexicon.PocetObyvatel());
    EXPECT_GT(sheet.GetDouble("Koeficient K5"), 0.8);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SheetWindowsTest, RegionCascadeFromAChosenRegion)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    ILexikon &lexicon = *Review->Lexicon;
    // One choice must fill every level below it. The expected values are found the same way: the
    // first district of the region, its first municipality and that one's first territory.
    const TLexikonItem region = lexicon.GetKraje().back();
    frame->RegionPanel->RegionPicker->Choose(region.Code);
    TQXDataObject &sheet = Sheet();
    const TLexikonItem district = lexicon.GetOkresy(static_cast<uint8_t>(region.Code)).front();
    const TLexikonItem municipality =
        lexicon.GetObce(static_cast<uint8_t>(region.Code), static_cast<uint8_t>(district.Code)).front();
    const TLexikonItem territory = lexicon.GetKUForObec(static_cast<uint32_t>(municipality.Code)).front();
    EXPECT_EQ(sheet.GetByte("Okres"), district.Code);
    EXPECT_EQ(sheet.GetDword("Obec"), static_cast<uint32_t>(municipality.Code));
    EXPECT_EQ(sheet.GetDword("KU"), static_cast<uint32_t>(territory.Code));
    EXPECT_EQ(sheet.GetDword("Kód KU"_cz), static_cast<uint32_t>(territory.Code));
    EXPECT_EQ(U(sheet.GetString("Kód region"_cz)), U(RegionCodeText(static_cast<uint8_t>(region.Code))));
    EXPECT_EQ(U(sheet.GetString("Kód okres"_cz)),
              U(DistrictCodeText(static_cast<uint8_t>(region.Code), static_cast<uint8_t>(district.Code))));
    EXPECT_EQ(U(sheet.GetString("Okres TXT")), U(district.Text));
    EXPECT_EQ(U(sheet.GetString("KU TXT")), U(territory.Text));
    EXPECT_LE(Review->Data.GetDword("Demograficky vyvoj"), 2u);
    // choosing the territory leaves the K5 coefficient alone
    EXPECT_DOUBLE_EQ(sheet.GetDouble("Koeficient K5"), 1.0);
}

TEST_F(SheetWindowsTest, BuildingNumberErrorsAreShownAndPartsKept)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    frame->BuildingsSheet->AddLine();
    TQXDataObject &building = *dynamic_cast<TQXDataObject *>(Sheet().GetList("Stavby")->GetItem(0));
    TQXDataObject &unit = AddRow(Sheet(), "Jednotky");
    // The unit points to its building by index. That is how a change of the building's number
    // finds the units it has to un-validate.
    unit.SetDword("StavbaIdx", building.GetDword("Index"));
    unit.SetBool("IsValidated", true);
    building.SetString("CPAll", "12,13a");
    // The text was set in the data directly, so the event of the grid is raised by hand, with the
    // column and field that an edit by the user would give.
    frame->BuildingsSheet->Events().OnDataChanged(frame->BuildingsSheet, 0, 2, "CPAll");
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Chyba: Chybně zadané číslo:13a"}));
    // Of "12,13a" the part 12 is valid and kept, while 13a is reported. One wrong part does not
    // throw away the rest.
    EXPECT_EQ(U(building.GetString("CP")), "12");
    EXPECT_FALSE(unit.GetBool("IsValidated"));
}

TEST_F(SheetWindowsTest, ValidationOfTheSheetAndUnvalidationAfterEdits)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    sheettest::TSearchDouble search;
    sheettest::TEvalDouble eval;
    // The frame now searches in the double and shows its problems in the other double, so neither
    // a service nor a waiting window is involved.
    KatastrSearchService.Set([&search] { return static_cast<IKatastrSearch *>(&search); });
    KatastrEvalWindow.Set([&eval] { return static_cast<IKatastrEval *>(&eval); });
    TQXDataObject &owner = AddRow(Sheet(), "Vlastnici");
    owner.SetDword("TypVlastnictviCode", 0);
    owner.SetString("Vlastnik.ICO", "7001011234");
    owner.SetDword("Podil 1", 1);
    owner.SetDword("Podil 2", 1);
    // Shows the row added above in the grids before the validation is started.
    frame->UpdateFrame(0, 0);

    frame->ValidateSheetClick();  // the owner is not found: the problem list is shown
    ASSERT_EQ(eval.Problems.size(), 1u);
    EXPECT_FALSE(eval.Problems[0].empty());
    // ValidateImage is 2 while the sheet is not validated and 0 once it is.
    EXPECT_EQ(frame->ValidateImage, 2);
    EXPECT_FALSE(Sheet().GetBool("IsValidated"));
    // The key is the number, a bar and the kind of person. The person is now known to the double,
    // so the next click succeeds.
    search.Persons["7001011234|0"] = {sheettest::Person("P1", "OFO")};
    frame->ValidateSheetClick();
    // Still the one list from the first click; a successful run shows no problems.
    EXPECT_EQ(eval.Problems.size(), 1u);
    // Both runs have to end the window, the failed one as well as the successful one.
    EXPECT_EQ(std::count(eval.Lines.begin(), eval.Lines.end(), "end"), 2);
    EXPECT_TRUE(owner.GetBool("IsValidated"));
    EXPECT_TRUE(Sheet().GetBool("IsValidated"));
    EXPECT_EQ(frame->ValidateImage, 0);
    EXPECT_EQ(U(FromQString(frame->ValidateButton->text())), "Úspěšně ověřeno v katastru nemovitostí");
    const size_t searches = search.Calls.size();
    frame->ValidateSheetClick();  // a validated sheet is not checked again
    EXPECT_EQ(search.Calls.size(), searches);

    // each listed edit takes the validation back, on the sheet and on the document
    const std::function<void()> edits[] = {
        [&] { frame->OwnersSheet->AddLine(); },
        [&] { frame->ParcelsSheet->AddLine(); },
        [&] { frame->ParcelsSheet->DeleteLine(0); },
        [&] {
            frame->OwnersSheet->Events().OnDataChanged(frame->OwnersSheet, 0, 1, "Vlastnik.ICO");
        },
        [&] { frame->OwnersSheet->Events().OnDataChanged(frame->OwnersSheet, 0, 6, "Podil 2"); },
        [&] { frame->BuildingsSheet->AddLine(); },
        [&] { frame->BuildingsSheet->Events().OnDataChanged(frame->BuildingsSheet, 0, 1, "TypStavbyCode"); },
        [&] { frame->UnitsSheet->AddLine(); },
        [&] { frame->UnitsSheet->Events().OnDataChanged(frame->UnitsSheet, 0, 3, "SPodil 1"); },
        [&] { frame->BuildingsSheet->DeleteLine(0); },
    };
    // The order of the edits matters: a line must have been added before it can be changed or
    // deleted, so the parcel is deleted after it is added and the building last of all.
    for (const auto &edit : edits) {
        // Both flags are set again for each edit, so every edit has to take them back by itself
        // and cannot pass on the work of the one before.
        Sheet().SetBool("IsValidated", true);
        Review->Data.SetBool("IsValidated", true);
        edit();
        EXPECT_FALSE(Sheet().GetBool("IsValidated"));
        EXPECT_FALSE(Review->Data.GetBool("IsValidated"));
        EXPECT_EQ(frame->ValidateImage, 2);
    }
    frame->UpdateFrame(0, 0);
    Shot(Window, "sheet_frame_rows");
}

TEST_F(SheetWindowsTest, RowButtonsValidateOrBrowse)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    TQXDataObject &building = AddRow(Sheet(), "Stavby");
    // The ampersand would start a new parameter in an address, so the id must appear as 12%2634
    // below.
    building.SetString("Id", "12&34");
    frame->BuildingsSheet->Refresh();
    building.SetDword("TypStavbyCode", 0);
    sheettest::TSearchDouble search;
    KatastrSearchService.Set([&search] { return static_cast<IKatastrSearch *>(&search); });
    // Not validated yet, so the button tries to validate. The building has no number, which is
    // refused before anything is searched or opened.
    frame->BuildingsSheet->Events().OnButtonClick(frame->BuildingsSheet, 0, 6, "");
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Ověření v KN: Stavbu nelze ověřit, protože není zadáno číslo popisné."}));
    EXPECT_TRUE(Browsed.empty());
    // For a validated row the same button opens the page of the building. The search double must
    // still have no calls.
    building.SetBool("IsValidated", true);
    frame->BuildingsSheet->Events().OnButtonClick(frame->BuildingsSheet, 0, 6, "");
    EXPECT_TRUE(search.Calls.empty());
    EXPECT_EQ(Browsed, (std::vector<std::string>{
                           "https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=budova&id=12%2634"}));
    building.SetBool("IsManual", true);
    frame->BuildingsSheet->Events().OnButtonClick(frame->BuildingsSheet, 0, 6, "");
    // A manual row has nothing to open, even while IsValidated is set: the count stays at the one
    // page opened before.
    EXPECT_EQ(Browsed.size(), 1u);
}

TEST_F(SheetWindowsTest, ImportedIdentificationIsShownReadOnly)
{
    auto *view = dynamic_cast<TFBQLVFrameStatic *>(Open(0, 0, 1, true));
    ASSERT_TRUE(view);
    Sheet().SetDword("Kód KU"_cz, 610372);
    Sheet().SetString("KU TXT", "Podolí"_cz);
    view->UpdateFrame(0, 0);
    // Only the territory code and the name of the territory were set, so region, district and
    // municipality are printed as empty.
    EXPECT_EQ(view->DefinitionMemo->toPlainText().toStdString(),
              "LV: 100\n  Kód katastrálního území: 610372\n  Kraj: , Okres: , Obec: , Katastrální území: Podolí\n");
    EXPECT_EQ(view->InstructionsMemo->toPlainText().toStdString(),
              "Pokud načtená identifikace předmětu ocenění nesouhlasí se skutečností, vraťte ocenění v systému KRT  "
              "zadavateli k upřesnění.\n");
    // owners stay editable; adding one numbers it and keeps no sheet state
    view->OwnersSheet->AddLine();
    EXPECT_EQ(Sheet().GetList("Vlastnici")->GetSize(), 1u);
    Shot(Window, "sheet_static");
}

TEST_F(SheetWindowsTest, ListOfSheetsColumnsIdsAndDialog)
{
    auto *list = dynamic_cast<TFBQLVMultiFrame *>(Open(3, 2, 3));
    ASSERT_TRUE(list);
    Sheet(1).SetString("KU TXT", "Podolí"_cz);
    Sheet(1).SetBool("IsValidated", true);
    // Kind 2 has five columns and no region panel, since each sheet can lie in another territory.
    // Kind 1 further down has three columns and one shared region panel.
    list->UpdateFrame(2, 0);
    list->SheetList->UpdateAllLines();
    EXPECT_EQ(list->SheetList->columnCount(), 5);
    EXPECT_FALSE(list->RegionPanel->isVisible());
    QTreeWidgetItem *second = list->SheetList->topLevelItem(1);
    // The first column is the position in the list counted from one; the second is the name, 101
    // for the sheet at index 1.
    EXPECT_EQ(second->text(0).toStdString(), "2.");
    EXPECT_EQ(second->text(1).toStdString(), "101");
    EXPECT_EQ(second->text(2).toStdString(), "Podolí");
    EXPECT_EQ(second->text(4).toStdString(), "ano");
    Shot(Window, "sheet_list");

    // a new sheet and a copy each get an Id no sheet has
    TQXBasic *made = nullptr;
    // The third argument is the item to copy, or null for a new one. The result comes back in made
    // and is not in the document, so the test deletes it.
    list->SheetList->OnCreateItem(list->SheetList, nullptr, &Sheet(1), made);
    auto *copy = dynamic_cast<TQXDataObject *>(made);
    ASSERT_TRUE(copy);
    EXPECT_EQ(U(copy->GetString("Název"_cz)), "101");
    // Three sheets exist, so the copy must not keep the Id of its source and gets 4.
    EXPECT_EQ(copy->GetDword("Id"), 4u);
    delete made;
    made = nullptr;
    list->SheetList->OnCreateItem(list->SheetList, nullptr, nullptr, made);
    // The copy with Id 4 was deleted without being inserted, and still the next Id is 5: numbers
    // are counted on and not reused.
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(made)->GetDword("Id"), 5u);
    delete made;

    // a flat on several sheets in one territory: layout 1, the territory copied
    list->UpdateFrame(1, 0);
    EXPECT_EQ(list->SheetList->columnCount(), 3);
    EXPECT_TRUE(list->RegionPanel->isVisible());
    // Fills the territory on the document, where a flat on several sheets keeps it. OpenSheet must
    // copy it to the sheet, as the dialog hides its own region panel.
    Review->Lexicon->SetKodKU(610372);
    Review->Data.SetByte("Region", Review->Lexicon->KodKraje());
    Review->Data.SetByte("Okres", Review->Lexicon->KodOkresu());
    Review->Data.SetDword("Obec", Review->Lexicon->KodObce());
    Review->Data.SetDword("KU", 610372);
    Review->Data.SetString("Kód region"_cz, "CZ010");
    // Layout -2 and a shown region panel are both wrong on purpose, so the checks fail if the
    // dialog does not open.
    int32_t layout = -2;
    bool regionShown = true;
    testsupport::ScriptedDialogs script;
    // Registered before OpenSheet, because the function runs while the dialog is open inside that
    // call.
    script.Form<TFBQLV>([&](TFBQLV &dialog) {
        layout = dialog.Frame->LayoutMode;
        regionShown = dialog.Frame->RegionPanel->isVisibleTo(&dialog);
        EXPECT_TRUE(dialog.Frame->OkButton->isVisibleTo(&dialog));
        dialog.resize(1040, 720);
        Shot(&dialog, "sheet_dialog");
    });
    list->OpenSheet(&Sheet(0));
    EXPECT_EQ(layout, 1);
    EXPECT_FALSE(regionShown);
    EXPECT_EQ(Sheet(0).GetDword("KU"), 610372u);
    EXPECT_EQ(U(Sheet(0).GetString("Kód region"_cz)), "CZ010");
    EXPECT_FALSE(Review->Data.GetBool("IsValidated"));
}

TEST_F(SheetWindowsTest, ItemEditorsRefuseToCloseAndUnvalidate)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    TQXDataObject &owner = AddRow(Sheet(), "Vlastnici");
    // A share of 2/1 is more than the whole, so the editor must refuse to close until it is
    // corrected to 1/1.
    owner.SetDword("Podil 1", 2);
    owner.SetDword("Podil 2", 1);
    owner.SetString("Vlastnik.Jmeno", "Jan");
    owner.SetString("Vlastnik.Prijmeni", "Novák"_cz);
    // The next form created takes this row as its data, so the call has to come directly before
    // CreateForm. The other editors are opened in the same way.
    SetNextFormData(&owner, nullptr);
    std::unique_ptr<TFLVVlastnik> ownerEditor(CreateForm<TFLVVlastnik>(Window));
    ownerEditor->show();
    Shot(ownerEditor.get(), "editor_owner");
    // names and addresses come from the cadastre unless entered by hand
    for (TQXStringEdit *edit : ownerEditor->CadastreEdits)
        EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(ownerEditor->CloseQuery());
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Upozornění: Hodnota vlastnického podílu musí být nejvýše 1/1"}));
    owner.SetDword("Podil 1", 1);
    // OK composes the name shown in the grid from the first name and surname, here "Jan Novák".
    ownerEditor->Buttons.Ok->OnClick(ownerEditor->Buttons.Ok);
    EXPECT_EQ(U(owner.GetString("Nazev")), "Jan Novák");

    TQXDataObject &building = AddRow(Sheet(), "Stavby");
    building.SetBool("IsManual", true);
    // The type decides which number is required. With type 1 both the message and the label speak
    // of the číslo evidenční, while type 0 in the test of row buttons asks for the číslo popisné.
    building.SetDword("TypStavbyCode", 1);
    SetNextFormData(&building, nullptr);
    std::unique_ptr<TFLVStavba> buildingEditor(CreateForm<TFLVStavba>(Window));
    buildingEditor->SetSheetFrame(frame);
    buildingEditor->show();
    Shot(buildingEditor.get(), "editor_building");
    Boxes.clear();
    EXPECT_FALSE(buildingEditor->CloseQuery());
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Upozornění: Číslo evidenční musí být zadáno."}));
    EXPECT_EQ(U(FromQString(buildingEditor->NumberLabel->text())), "Číslo evidenční:");

    TQXDataObject &unit = AddRow(Sheet(), "Jednotky");
    unit.SetBool("IsValidated", true);
    unit.SetDword("TypJednotkyCode", 0);
    Sheet().SetBool("IsValidated", true);
    SetNextFormData(&unit, nullptr);
    std::unique_ptr<TFLVJednotka> unitEditor(CreateForm<TFLVJednotka>(Window));
    // The editor needs the frame to pass the change on: un-validating the unit must also
    // un-validate the sheet it lies on.
    unitEditor->SetSheetFrame(frame);
    unitEditor->show();
    Shot(unitEditor.get(), "editor_unit");
    unitEditor->UnValidate();
    EXPECT_FALSE(unit.GetBool("IsValidated"));
    // The type came from the cadastre, so it is emptied together with the validation.
    EXPECT_EQ(unit.GetDword("TypJednotkyCode"), kSheetNoValue);
    EXPECT_FALSE(Sheet().GetBool("IsValidated"));
    EXPECT_EQ(U(FromQString(unitEditor->Buttons.Verify->text())), "Ověřit");

    TQXDataObject &parcel = AddRow(Sheet(), "Pozemky");
    // With numbering code 1 the origin of the parcel has no meaning, so its label and picker are
    // hidden.
    parcel.SetDword("CislovaniCode", 1);
    SetNextFormData(&parcel, nullptr);
    std::unique_ptr<TFLVPozemek> parcelEditor(CreateForm<TFLVPozemek>(Window));
    parcelEditor->show();
    EXPECT_FALSE(parcelEditor->StLabel->isVisible());
    EXPECT_FALSE(parcelEditor->OriginPicker->isVisible());
    Shot(parcelEditor.get(), "editor_parcel");
    EXPECT_TRUE(parcelEditor->CloseQuery());
}

// The owner's name and address come from the cadastre until "Zadat údaje manuálně" is ticked:
// until then the fields look disabled (not white) and a click on one says how to type into it.
TEST_F(SheetWindowsTest, OwnerFieldsLookClosedUntilManualEntry)
{
    ASSERT_TRUE(Open(0, 0, 1));
    TQXDataObject &owner = AddRow(Sheet(), "Vlastnici");
    SetNextFormData(&owner, nullptr);
    std::unique_ptr<TFLVVlastnik> editor(CreateForm<TFLVVlastnik>(Window));
    editor->show();
    QApplication::processEvents();
    ASSERT_FALSE(editor->CadastreEdits.empty());
    // the colour inside the field, away from its frame and text
    const auto inside = [](TQXStringEdit *edit) {
        // Four pixels from the right edge at half height, where a short text does not reach.
        return edit->grab().toImage().pixelColor(edit->width() - 4, edit->height() / 2);
    };
    const QColor closed = ToQColor(Globals->DisabledColor);
    // If the disabled colour were white, the comparison below could not tell a closed field from
    // an open one.
    ASSERT_NE(closed, QColor(Qt::white));
    for (TQXStringEdit *edit : editor->CadastreEdits) {
        // The editor has a panel for each owner type, and the fields on the hidden ones cannot be
        // judged by their picture.
        if (!edit->isVisibleTo(editor.get()))
            continue;
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(inside(edit), closed);
    }
    TQXStringEdit *name = editor->findChild<TQXStringEdit *>(QStringLiteral("Jmeno"));
    ASSERT_TRUE(name);
    // Clears an earlier tip, so the text read below comes from this click.
    QToolTip::hideText();
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(10, name->height() / 2));
    EXPECT_EQ(FromQString(QToolTip::text()), TQXString(TFLVItemEditor::ManualFieldReason));

    // The click goes six pixels from the left edge, onto the box of the check box.
    QTest::mouseClick(editor->Buttons.Manual, Qt::LeftButton, Qt::NoModifier, QPoint(6, editor->Buttons.Manual->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(owner.GetBool("IsManual"));
    EXPECT_TRUE(name->isEnabled());
    EXPECT_NE(inside(name), closed);
}

// The country is the owner's own (the cadastre never gives it): a birth number typed, which
// forgets what the cadastre filled, and then "Zadat údaje manuálně" leave "Stát" as it was.
TEST_F(SheetWindowsTest, ManualEntryKeepsTheOwnersCountry)
{
    ASSERT_TRUE(Open(0, 0, 1));
    TQXDataObject &owner = AddRow(Sheet(), "Vlastnici");
    const std::string country = QXToUtf8(owner.GetString("Vlastnik.Stat"));
    // A new owner row already holds this country, so the test has something that could be lost.
    ASSERT_EQ(country, "ČR");
    SetNextFormData(&owner, nullptr);
    std::unique_ptr<TFLVVlastnik> editor(CreateForm<TFLVVlastnik>(Window));
    editor->show();
    QApplication::processEvents();
    auto *birthNumber = editor->findChild<TQXStringEdit *>(QStringLiteral("Rc1Edit"));
    ASSERT_TRUE(birthNumber);
    // Focus moves to OK in the editor's own window. Going to the side bar, the default, would be
    // another window and would store nothing.
    Type(birthNumber, birthNumber, "7801011234", editor->Buttons.Ok);
    QTest::mouseClick(editor->Buttons.Manual, Qt::LeftButton, Qt::NoModifier, QPoint(6, editor->Buttons.Manual->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(owner.GetBool("IsManual"));
    EXPECT_EQ(QXToUtf8(owner.GetString("Vlastnik.Stat")), country);
    TQXStringEdit *shown = nullptr;
    // Each owner panel can have its own edit named Stat, so the one on the panel now shown is
    // taken.
    for (TQXStringEdit *edit : editor->findChildren<TQXStringEdit *>(QStringLiteral("Stat")))
        if (edit->isVisibleTo(editor.get()))
            shown = edit;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text().toStdString(), country);
    EXPECT_TRUE(shown->isEnabled());
}

TEST_F(SheetWindowsTest, EditorsFollowTheUsersEdits)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    // a unit with "dtto": the land share follows the share on the common parts
    TQXDataObject &unit = AddRow(Sheet(), "Jednotky");
    unit.SetBool("IsValidated", true);
    Sheet().SetBool("IsValidated", true);
    SetNextFormData(&unit, nullptr);
    std::unique_ptr<TFLVJednotka> unitEditor(CreateForm<TFLVJednotka>(Window));
    unitEditor->SetSheetFrame(frame);
    unitEditor->show();
    // While the land share follows the share on the common parts it cannot be typed separately.
    EXPECT_FALSE(unitEditor->LandShare1->isEnabled());
    QWidget *away = unitEditor->EntranceEdit;
    // The lower number goes in first, so 35 is entered against 1000.
    Type(unitEditor->Share2, unitEditor->Share2, "1000", away);
    Type(unitEditor->Share1, unitEditor->Share1, "35", away);
    // The land share was not typed; it follows the 35 and 1000 entered for the common parts.
    EXPECT_EQ(unit.GetDword("SPodil P1"), 35u);
    EXPECT_EQ(unit.GetDword("SPodil P2"), 1000u);
    EXPECT_FALSE(unit.GetBool("IsValidated"));
    EXPECT_FALSE(Sheet().GetBool("IsValidated"));
    Boxes.clear();
    Type(unitEditor->Share1, unitEditor->Share1, "0", away);
    // Loads the stored value into the edit again after the refusal. The data still has 35, so the
    // 0 got no further than the edit.
    unitEditor->Share1->ReloadValue();
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Upozornění: Zadaná hodnota musí být větší než 1."}));
    EXPECT_EQ(unit.GetDword("SPodil 1"), 35u);

    // a validated parcel whose number changes loses what the cadastre filled, not its texts
    TQXDataObject &parcel = AddRow(Sheet(), "Pozemky");
    parcel.SetBool("IsValidated", true);
    parcel.SetDword("Vymera", 500);
    parcel.SetDword("DruhPozemkuCode", 2);
    SetNextFormData(&parcel, nullptr);
    std::unique_ptr<TFLVPozemek> parcelEditor(CreateForm<TFLVPozemek>(Window));
    parcelEditor->show();
    const std::string landKind = U(parcel.GetString("DruhPozemku"));  // the code's name
    EXPECT_FALSE(landKind.empty());
    // The caption follows the validation: a validated row offers the browsing page, any other
    // offers to verify. It changes back below when the number is edited.
    EXPECT_EQ(U(FromQString(parcelEditor->Buttons.Verify->text())), "Nahlížení do KN");
    Type(parcelEditor->StemEdit, parcelEditor->StemEdit, "45", parcelEditor->SubdivisionEdit);
    EXPECT_FALSE(parcel.GetBool("IsValidated"));
    // Area and kind code came from the cadastre for the old number, so they must not stay with the
    // new one.
    EXPECT_EQ(parcel.GetDword("Vymera"), kSheetNoValue);
    EXPECT_EQ(parcel.GetDword("DruhPozemkuCode"), kSheetNoValue);
    EXPECT_EQ(U(parcel.GetString("DruhPozemku")), landKind);
    EXPECT_EQ(U(FromQString(parcelEditor->Buttons.Verify->text())), "Ověřit");

    // the manual switch clears the cadastre's identifiers both ways; leaving it registers again
    TQXDataObject &building = AddRow(Sheet(), "Stavby");
    building.SetBool("IsValidated", true);
    building.SetString("Id", "st1");
    building.SetString("CPAll", "12,14");
    // Splits "12,14" into the parts of the building, as an edit in the grid would. The parts are
    // what closes the number field below and what unregistering has to remove.
    ApplyBuildingNumber(building);
    SetNextFormData(&building, nullptr);
    std::unique_ptr<TFLVStavba> buildingEditor(CreateForm<TFLVStavba>(Window));
    buildingEditor->show();
    EXPECT_FALSE(buildingEditor->NumberEdit->isEnabled());  // the parts give the number
    buildingEditor->Buttons.Manual->SetChecked(true);
    EXPECT_FALSE(building.GetBool("IsValidated"));
    // The id belongs to the record found in the cadastre, and data entered by hand must not keep
    // pointing to it.
    EXPECT_EQ(U(building.GetString("Id")), "");
    EXPECT_TRUE(buildingEditor->RegisteredCheckBox->isEnabled());
    // A building that is not registered has no number, so the number and its parts go and the
    // auxiliary description takes their place.
    buildingEditor->RegisteredCheckBox->SetChecked(false);
    EXPECT_EQ(U(building.GetString("CP")), "");
    EXPECT_EQ(building.GetList("CastiBudovy")->GetSize(), 0u);
    EXPECT_TRUE(buildingEditor->AuxiliaryEdit->isVisibleTo(buildingEditor.get()));
    buildingEditor->Buttons.Manual->SetChecked(false);
    // Bit 0 stands for a registered building. Only that bit is compared, so other bits may be set.
    EXPECT_EQ(building.GetByte("IsPomocnaIdent") & 1, 1);
    EXPECT_FALSE(buildingEditor->AuxiliaryEdit->isVisibleTo(buildingEditor.get()));

    // the owner type chosen anew starts the owner afresh
    TQXDataObject &owner = AddRow(Sheet(), "Vlastnici");
    owner.SetString("Vlastnik.ICO", "7001011234");
    owner.SetDword("Podil 1", 1);
    owner.SetDword("Podil 2", 2);
    SetNextFormData(&owner, nullptr);
    std::unique_ptr<TFLVVlastnik> ownerEditor(CreateForm<TFLVVlastnik>(Window));
    ownerEditor->show();
    EXPECT_TRUE(ownerEditor->PersonsPanel->isVisibleTo(ownerEditor.get()));
    // Type 1 is a company. The birth number must go, and the share 1/2 becomes one with 1 below
    // the line.
    ownerEditor->TypePicker->Choose(1);
    EXPECT_EQ(U(owner.GetString("Vlastnik.ICO")), "");
    EXPECT_EQ(owner.GetDword("Podil 2"), 1u);
    EXPECT_TRUE(ownerEditor->CompanyPanel->isVisibleTo(ownerEditor.get()));
    EXPECT_FALSE(ownerEditor->PersonsPanel->isVisibleTo(ownerEditor.get()));
    // Type 2 is a married couple, which needs its own panel and the fields of a second person.
    ownerEditor->TypePicker->Choose(2);
    EXPECT_TRUE(ownerEditor->SjmPanel->isVisibleTo(ownerEditor.get()));
    EXPECT_TRUE(ownerEditor->SecondPerson->isVisibleTo(ownerEditor.get()));
    Shot(ownerEditor.get(), "editor_owner_sjm");
}

TEST_F(SheetWindowsTest, ParcelOverviewLinksAParcelToTheBuilding)
{
    auto *frame = dynamic_cast<TFBQLVFrame *>(Open(0, 0, 1));
    ASSERT_TRUE(frame);
    TQXDataObject &document = Review->Data;
    const auto row = [&](const char *list, const char *number) -> TQXDataObject & {
        TQXDataObject &r = AddRow(Sheet(), list);
        // The links below go by index, so each row needs its own from the counter of the document.
        r.SetDword("Index", NewRowIndex(document));
        r.SetString("PCKmen", number);
        return r;
    };
    TQXDataObject &a = row("Stavby", "");
    TQXDataObject &b = row("Stavby", "");
    TQXDataObject &mine = row("Pozemky", "10");
    TQXDataObject &theirs = row("Pozemky", "11");
    theirs.SetString("PCPoddeleni", "2");
    // The building comes first and the parcel second: parcel 10 belongs to building a and parcel
    // 11/2 to building b.
    SetParcelBuildingLink(&document, a.GetDword("Index"), mine.GetDword("Index"));
    SetParcelBuildingLink(&document, b.GetDword("Index"), theirs.GetDword("Index"));

    TFLVPrehledParcel overview(Window);
    // The overview is filled for building a and offers the parcels it does not have yet. Parcel 10
    // is already linked to it, so 11/2 is the single row.
    overview.Fill(Review.get(), a.GetDword("Index"));
    ASSERT_EQ(overview.List->topLevelItemCount(), 1);
    EXPECT_EQ(overview.List->topLevelItem(0)->text(1).toStdString(), "11/2");
    // The first column is the name of the sheet the parcel lies on.
    EXPECT_EQ(overview.List->topLevelItem(0)->text(0).toStdString(), "100");
    EXPECT_FALSE(overview.OkButton->isEnabled());
    overview.show();
    Shot(&overview, "parcel_overview");
    // Minus one means nothing chosen; the result becomes the index of the parcel when OK is
    // pressed with a row selected.
    EXPECT_EQ(overview.Result(), -1);
    overview.List->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(overview.OkButton->isEnabled());
    overview.OkButton->OnClick(overview.OkButton);
    EXPECT_EQ(overview.Result(), theirs.GetDword("Index"));

    // chosen in the building editor, the parcel's link moves to this building
    testsupport::ScriptedDialogs script;
    // Answers the chooser that AddParcelButton opens, so it must be registered before that button
    // is pressed.
    script.Form<TFLVPrehledParcel>([&](TFLVPrehledParcel &chooser) {
        for (int i = 0; i < chooser.List->topLevelItemCount(); ++i)
            chooser.List->topLevelItem(i)->setSelected(true);
        chooser.OkButton->OnClick(chooser.OkButton);
        EXPECT_EQ(chooser.Result(), theirs.GetDword("Index"));
    });
    a.SetBool("IsManual", true);
    SetNextFormData(&a, nullptr);
    std::unique_ptr<TFLVStavba> editor(CreateForm<TFLVStavba>(Window));
    editor->show();
    EXPECT_EQ(editor->ParcelList->count(), 1);
    editor->AddParcelButton->OnClick(editor->AddParcelButton);
    // A parcel belongs to one building, so linking 11/2 to a takes it away from b. The result is
    // signed because -1 stands for no building.
    EXPECT_EQ(FindBuildingOfParcel(&document, theirs.GetDword("Index")), int64_t(a.GetDword("Index")));
    EXPECT_EQ(editor->ParcelList->count(), 2);
    // Item 0 is parcel 10, which was linked first. Removing it deletes the link and leaves 11/2 in
    // the list.
    editor->ParcelList->item(0)->setSelected(true);
    editor->RemoveParcelButton->OnClick(editor->RemoveParcelButton);
    EXPECT_EQ(FindBuildingOfParcel(&document, mine.GetDword("Index")), -1);
    EXPECT_EQ(editor->ParcelList->count(), 1);
}

}  // namespace
