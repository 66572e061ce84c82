// The page "Přehl. RD" of a development (offscreen) and the unit-type price dialogs: rows
// numbered per list, the house and type choices, the objects rebuilt after the question, the
// parcels taken from the identification; the dialogs' KC, UC/UJC and the type's average.
#include "BankWindowFixture.h"
#include "ScriptedDialogs.h"
#include "SheetTyping.h"

#include "Cp1250.h"
#include "MBQPrehledJednotekTypy.h"
#include "MBQPrehledRD.h"
#include "MPorovTrhFrame2.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXSheet.h"
#include "SheetColumns.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using banktest::AddLine;
using banktest::Settle;
using banktest::TypeCell;

// Types into the sheets and clicks the buttons as a user would, then reads the data objects behind
// them, so the widgets and the stored values are checked together. Element fetches a list item for
// that reading and gives null when the item is not a TQXDataObject. The first two tests work on
// the "Develop" object of an opened appraisal; the third opens no appraisal and runs the price
// dialogs on data objects it owns. Boxes gathers the message boxes and Answer is the reply they
// get, so Answer is set before the click that asks.
TQXDataObject *Element(TQXList *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list->GetItem(i)); }

class DevelopOverviewPageTest : public banktest::BankWindowTest {
protected:
    // Gives null when the page shown is of another class, so callers assert the result before
    // using it.
    TFBQPrehledRD *Open(uint32_t state)
    {
        OpenWindow(81, state);
        return dynamic_cast<TFBQPrehledRD *>(ShowPage("Přehled RD"));
    }
    // Reads through Review, so an appraisal must be open before the call.
    TQXDataObject *Develop() { return Review->Data.GetDataObject("Develop"); }
};

TEST_F(DevelopOverviewPageTest, TypesHousesAndTheObjectsOfEachType)
{
    TFBQPrehledRD *page = Open(1);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Column(page->Domy, "Rozestavenost")->Visible);
    AddLine(page->TypyRD);
    TypeCell(page->TypyRD, 0, "Nazev", "Bungalov");
    AddLine(page->TypyRD);
    TypeCell(page->TypyRD, 1, "Nazev", "Patrovy");
    // A rate of -100 is out of range: one message box appears and the value is not stored.
    TypeCell(page->TypyRD, 1, "DPH", "-100");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Hodnota je mimo povolené meze"), std::string::npos) << Boxes[0];
    // Emptied so that the count after the cancelled question below starts from zero.
    Boxes.clear();
    // Leaves the refused entry, so that the next steps do not start from a cell still being
    // edited.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
    TQXList *types = Develop()->GetList("TypyRD");
    ASSERT_EQ(types->GetSize(), 2);
    // Index counts from 1 while Element counts from 0, so the second row holds 2.
    EXPECT_EQ(Element(types, 1)->GetDword("Index"), 2u);
    // The refused -100 has left the row's rate at 14.
    EXPECT_DOUBLE_EQ(Element(types, 1)->GetDouble("SazbaDPH"), 14.0);

    page->QXPageControl1->setCurrentIndex(1);
    Settle();
    AddLine(page->Domy);
    const SelItem *table = nullptr;
    // The handler is called directly to get the choices without opening the list. Ids start at 1
    // in the order of the types: two types give two entries and then SEL_TABLE_END.
    page->Domy->Events().OnSelectionSetParams(page->Domy, 0, Column(page->Domy, "Typ")->Index(), "Typ", table);
    ASSERT_TRUE(table);
    EXPECT_EQ(table[0].id, 1);
    EXPECT_EQ(QXToUtf8(TQXString(table[1].text)), "Patrovy");
    EXPECT_EQ(table[2].id, SEL_TABLE_END);
    banktest::Shot(page, "develop_overview");

    // the question cancelled changes nothing; confirmed, six objects
    Answer = IDCANCEL;
    // Compared after the cancelled click, so the check does not depend on how many objects a new
    // appraisal starts with.
    const uint16_t before = Review->Objects()->GetSize();
    page->QXButton3->click();
    EXPECT_EQ(Review->Objects()->GetSize(), before);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění: Tato akce připraví zbytek ocenění pro ocenění tohoto souboru RD a pozemků. "
                        "Pokud jsou dále vyplněny některé hodnoty, múže dojít k jejich smazání.");
    Answer = IDOK;
    page->QXButton3->click();
    // An assertion, as the item at index 3 is read next. With the two types entered, that item
    // carries the second type's name.
    ASSERT_EQ(Review->Objects()->GetSize(), 6);
    auto *fourth = dynamic_cast<TQXObject *>(Review->Objects()->GetItem(3));
    EXPECT_EQ(QXToUtf8(fourth->Data.GetString("Name")), "Patrovy");
    EXPECT_EQ(QXToUtf8(fourth->Section->GroupCode), "SG_OBJEKTY");
}

TEST_F(DevelopOverviewPageTest, ParcelsFromTheIdentification)
{
    OpenWindow(81, 0);
    // The identification is filled straight in the data, before the page is opened and its button
    // takes the parcels over.
    TQXDataObject *sheet = TQXDataClassObject::CreateDCO(Review->Data.GetListClass("Listy vlastnictvi"));
    Review->Data.GetList("Listy vlastnictvi")->Insert(sheet);
    for (const char *number : {"123", "124"}) {
        TQXDataObject *parcel = TQXDataClassObject::CreateDCO(sheet->GetListClass("Pozemky"));
        parcel->SetString("PCKmen", TQXString(number));
        parcel->SetString("PCPoddeleni", TQXString("4"));
        parcel->SetDword("Vymera", 640);
        sheet->GetList("Pozemky")->Insert(parcel);
    }
    auto *page = dynamic_cast<TFBQPrehledRD *>(ShowPage("Přehled RD"));
    ASSERT_TRUE(page);
    // only the existing state: no degree of completion
    EXPECT_FALSE(Column(page->Domy, "Rozestavenost")->Visible);
    page->QXPageControl1->setCurrentIndex(2);
    Settle();
    // One parcel stands in the list beforehand, which shows that the button appends: 1 own and 2
    // taken over make 3, numbered on without a gap.
    AddLine(page->Pozemky);
    page->QXButton4->click();
    Settle();
    TQXList *parcels = Develop()->GetList("Pozemky");
    ASSERT_EQ(parcels->GetSize(), 3);
    EXPECT_EQ(Element(parcels, 0)->GetDword("Index"), 1u);
    EXPECT_EQ(Element(parcels, 1)->GetDword("Index"), 2u);
    EXPECT_EQ(Element(parcels, 2)->GetDword("Index"), 3u);
    // The number joins PCKmen and PCPoddeleni with a slash: 124 and 4 give 124/4.
    EXPECT_EQ(QXToUtf8(Element(parcels, 2)->GetString("PC")), "124/4");
    // The sheet has one line more than the list has parcels: 4 against 3.
    EXPECT_EQ(page->Pozemky->GetLineCnt(), 4);
    banktest::Shot(page, "develop_parcels");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DevelopOverviewPageTest, TypePriceDialogs)
{
    RegisterBankWindows();
    // The test owns both data objects and they outlive the dialogs, so the results can be read
    // after the dialogs have closed.
    std::unique_ptr<TQXDataObject> garages(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_TYP")));
    std::unique_ptr<TQXDataObject> offices(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_TYP_N")));
    int shown = 0;
    testsupport::ScriptedDialogs script;
    // Plays the user in both dialogs. Which one is open is told by comparing the dialog's Data
    // pointer with the garages object.
    const auto price = [&](TFBQPrehledJednotekTypy &dialog) {
        ++shown;
        dialog.show();
        Settle();
        TQXSheet *sheet = dialog.JednotkySheet;
        const bool forGarages = dialog.Data == garages.get();
        EXPECT_EQ(QXToUtf8(FromQString(dialog.windowTitle())),
                  forGarages ? "Stanovení ceny garáží" : "Stanovení ceny nebytových jednotek");
        EXPECT_EQ(sheet->GetColCnt(), forGarages ? 12 : 14);
        // Three lines in each dialog, not all of them priced below, so the average is also tested
        // with lines that have no price.
        AddLine(sheet);
        AddLine(sheet);
        AddLine(sheet);
        if (forGarages) {
            TypeCell(sheet, 0, "Cena", "200000");
            TypeCell(sheet, 0, "K1", "1,1");
            TypeCell(sheet, 0, "K2", "0,9");
        } else {
            // An area of 0,005 is treated as none: the unit price comes out as 0, not as 1 000 000
            // / 0,005.
            TypeCell(sheet, 0, "Plocha", "0,005");
            TypeCell(sheet, 0, "Cena", "1000000");
            TypeCell(sheet, 1, "Plocha", "40");
            TypeCell(sheet, 1, "Cena", "1200000");
        }
        banktest::Shot(&dialog, forGarages ? "type_price_garages" : "type_price_offices");
        dialog.QXButton1->click();
        return dialog.result();
    };
    // One entry for each of the two dialogs opened below.
    script.Form<TFBQPrehledJednotekTypy>(price).Form<TFBQPrehledJednotekTypy>(price);
    (*UnitTypePriceDialog())(nullptr, *garages, true);
    (*UnitTypePriceDialog())(nullptr, *offices, false);
    // Shows that the script really ran in both dialogs; its expectations would otherwise be
    // skipped unnoticed.
    EXPECT_EQ(shown, 2);
    TQXDataObject *first = Element(garages->GetList("Jednotky"), 0);
    // KC is the product of the coefficients, 1,1 x 0,9 = 0,99, and UJC is 200 000 x 0,99 = 198
    // 000, while JC keeps the price as typed.
    EXPECT_NEAR(first->GetDouble("KC"), 0.99, 1e-9);
    EXPECT_NEAR(first->GetDouble("UJC"), 198000, 1e-6);
    EXPECT_NEAR(first->GetDouble("JC"), 200000, 1e-6);
    // three comparables, two never priced: 198 000 / 3
    EXPECT_NEAR(garages->GetDouble("UJC"), 66000, 1e-6);
    EXPECT_NEAR(Element(offices->GetList("Jednotky"), 0)->GetDouble("JC"), 0, 1e-9);
    // 1 200 000 / 40 = 30 000.
    EXPECT_NEAR(Element(offices->GetList("Jednotky"), 1)->GetDouble("JC"), 30000, 1e-6);
    // The lines at zero count in the divisor: (0 + 30 000 + 0) / 3 = 10 000.
    EXPECT_NEAR(offices->GetDouble("UJC"), 10000, 1e-6);
}

}  // namespace
