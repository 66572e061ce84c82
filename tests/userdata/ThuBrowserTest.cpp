// The URS price-catalogue browser on a synthetic catalogue: the command, the tree, an item's
// quantities, the adjusted unit price, the totals and the adding to a list.
#include "HookGuard.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "MThuBrowser.h"

#include "../rules/ThuCatalogueBuilder.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "ThuItem.h"
#include "ThuRts.h"
#include "ThuUrs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The catalogues take the folder from a plain function, which cannot capture the fixture, so the
// path is kept in a global that SetUp fills for each test.
std::string gFolder;
TQXString Folder() { return gFolder.c_str(); }

// Gives each test its own empty folder for both catalogues, with no catalogue instance left from
// the test before. A catalogue is written only by the tests that need one, so the case without
// data can be tested too.
class CatalogueBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterThuDataClasses();
        gFolder = Dir.Path().string();
        TURS::SetFolderProc(&Folder);
        // Released after the folder is switched, so the next GetInstance starts from this test's
        // folder instead of a catalogue already loaded.
        TURS::ReleaseInstance();
        TRTS::SetFolderProc(&Folder);
        TRTS::ReleaseInstance();
    }
    void TearDown() override
    {
        // The windows go before the catalogues they show. Deleting a null pointer does nothing, so
        // tests that opened no browser need no check.
        delete WURS;
        delete WRTS;
        TURS::ReleaseInstance();
        TURS::SetFolderProc(nullptr);
        TRTS::ReleaseInstance();
        TRTS::SetFolderProc(nullptr);
    }
    void WriteCatalogue()
    {
        thutest::UrsRecord house;
        house.Name = "Rodinný dům zděný"_cz;
        house.Class = 803;
        house.Group = 61;
        house.Description = "Popis domu";
        house.P0 = 5000;
        house.Kinds = {1, 2};
        house.Quantities = {2500, 0};  // one quantity
        house.Prices[0] = 1500;
        house.Prices[1] = 3500;
        // The hall is a copy of the house, with the same prices and kinds. Its own class and group
        // give it a separate branch in the tree, and its second quantity is not zero, so the two
        // items differ in how many quantity fields they show.
        thutest::UrsRecord hall = house;
        hall.Name = "Hala";
        hall.Class = 811;
        hall.Group = 12;
        hall.Quantities = {1000, 400};
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a browser reads it. Binary mode keeps the bytes free of newline translation.
        std::ofstream(Dir / "URS.dat", std::ios::binary) << thutest::BuildUrs("Ceník 2026"_cz, {house, hall});
    }
    testsupport::HookGuard Hooks;
    testsupport::TempDir Dir;
};

TEST(CatalogueBrowserLogicTest, AdjustedPriceAndShownQuantities)
{
    // 1000 * 1.2 * 0.9 = 1080, and 5 % of secondary costs on top gives 1134. The browser test
    // below expects the same factor, 1.134.
    EXPECT_NEAR(UrsAdjustedPrice(1000, 1.2, 0.9, 5), 1134, 1e-9);
    EXPECT_NEAR(UrsAdjustedPrice(1000, 1, 1, 0), 1000, 1e-9);
    // The size counts and not the sign, so -0.002 is shown. The limit lies above 0.0004 and no
    // higher than 0.001.
    const struct {
        double Quantity;
        bool Shown;
    } rows[] = {{2.5, true}, {0.0004, false}, {0.001, true}, {-0.002, true}, {0, false}};
    for (const auto &r : rows)
        EXPECT_EQ(UrsQuantityShown(r.Quantity), r.Shown) << r.Quantity;
}

TEST_F(CatalogueBrowserTest, CommandOpensNothingWithoutACatalogueAndSaysWhy)
{
    TFMainWindow w;
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs script;
    w.Action(QStringLiteral("DUrs"))->trigger();
    EXPECT_EQ(WURS, nullptr);
    w.Action(QStringLiteral("DRts"))->trigger();
    EXPECT_EQ(WRTS, nullptr);
    std::vector<std::string> shown;
    for (const QString &m : script.Messages())
        shown.push_back(m.toStdString());
    // Each command must give exactly one message; the assert also protects the indexing below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Upozornění|Databáze dat THU ÚRS Praha není k dispozici", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("Adresář pro data ÚRS:"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Adresář pro data RTS:"), std::string::npos) << shown[1];
}

TEST_F(CatalogueBrowserTest, CommandOpensOneBrowserShowingTheChosenItem)
{
    WriteCatalogue();
    TFMainWindow w;
    w.Action(QStringLiteral("DUrs"))->trigger();
    ASSERT_NE(WURS, nullptr);
    TFURS *browser = WURS;
    // A second trigger must keep the open window and not make another.
    w.Action(QStringLiteral("DUrs"))->trigger();
    EXPECT_EQ(WURS, browser);
    // isVisibleTo() tells whether the button would show along with its window, so the check does
    // not depend on the window being on screen. Opened from the menu, the browser has no list to
    // add to.
    EXPECT_FALSE(browser->AddButton->isVisibleTo(browser));
    // class, group, item for each of the two items
    ASSERT_EQ(browser->Tree->topLevelItemCount(), 2);
    QTreeWidgetItem *hallNode = browser->Tree->topLevelItem(1)->child(0)->child(0);
    ASSERT_NE(hallNode, nullptr);
    EXPECT_EQ(hallNode->text(0), QStringLiteral("Hala"));
    // A class node carries -1 in place of an item index, which keeps it apart from the items.
    EXPECT_EQ(browser->Tree->topLevelItem(1)->data(0, Qt::UserRole).toInt(), -1);
    browser->Tree->setCurrentItem(hallNode);
    EXPECT_EQ(browser->NameLabel->text(), QStringLiteral("Hala"));
    // The hall has quantities 1000 and 400, so the second field shows; the house has 2500 and 0,
    // so its second field is hidden.
    EXPECT_TRUE(browser->Quantity[1]->isVisibleTo(browser));
    browser->Tree->setCurrentItem(browser->Tree->topLevelItem(0)->child(0)->child(0));
    EXPECT_EQ(browser->NameLabel->text(), QString::fromUtf8("Rodinný dům zděný"));
    EXPECT_TRUE(browser->Quantity[0]->isVisibleTo(browser));
    EXPECT_FALSE(browser->Quantity[1]->isVisibleTo(browser));
    EXPECT_EQ(browser->StatusShares->text(), QString::fromUtf8(" Součet objemových podílů: 100 %"));
    EXPECT_EQ(browser->StatusTotal->text(), QString::fromUtf8(" Celková cena: 5 000 000 Kč"));
    EXPECT_EQ(browser->StatusCatalogue->text(), QString::fromUtf8("Ceník 2026"));

    // the indexes adjust the first unit price
    const double unitPrice = browser->Data().GetDouble("JC", 0);
    browser->PriceIndex->setValue(1.2);
    browser->PositionIndex->setValue(0.9);
    browser->SecondaryCosts->setValue(5);
    EXPECT_NEAR(browser->Data().GetDouble("U CENA"), unitPrice * 1.134, 1e-6);
    // The tolerance is wider than for the stored value because a spin box rounds to its decimals.
    EXPECT_NEAR(browser->AdjustedPrice->value(), unitPrice * 1.134, 0.01);
    if (const char *dir = std::getenv("VALMERO_SHOT"))
        browser->grab().save(QString::fromUtf8(dir) + QStringLiteral("/urs.png"));
}

TEST_F(CatalogueBrowserTest, AddingItemsToAListUntilTheAnswerIsNo)
{
    WriteCatalogue();
    TQXList list;
    testsupport::ScriptedDialogs script;
    // Answers are used up in order, one for each press of the add button.
    script.Answer(IDYES).Answer(IDNO);
    // the window as the cost frame opens it: modal, for its list, on its item
    const auto opened = [] {
        // The modal window is created inside ShowUrsForList, which hands out no pointer, so it is
        // looked up among the visible top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<TFURS *>(w); b && b->isVisible())
                return b;
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<TFURS *>(nullptr);
    };
    std::vector<QString> shown;
    // Set up before the call because ShowUrsForList does not return until the window ends; the
    // timer fires in the window's own event loop and presses the buttons from there.
    QTimer::singleShot(0, [&] {
        TFURS *browser = opened();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->AddButton->isVisible());
        shown.push_back(browser->NameLabel->text());
        browser->AddButton->click();  // Yes: the window stays
        EXPECT_TRUE(browser->isVisible());
        browser->AddButton->click();  // No: it ends with OK
    });
    EXPECT_EQ(ShowUrsForList(list, 0), 1);
    EXPECT_EQ(shown, std::vector<QString>{QString::fromUtf8("Rodinný dům zděný")});  // item 0 chosen
    // Both presses added the item: the answer decides whether the window stays open, not whether
    // the item goes in.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(static_cast<TQXDataObject *>(list.GetItem(1))->GetString("NAZEV"), TQXString("Rodinný dům zděný"_cz));

    // "Uzavřít databázi" ends it with Cancel and adds nothing
    QTimer::singleShot(0, [&] {
        ASSERT_NE(opened(), nullptr);
        opened()->CloseButton->click();
    });
    // The result is 2 for Cancel, against 1 for OK above. The list still holds the two items from
    // the first window.
    EXPECT_EQ(ShowUrsForList(list, -1), 2);
    EXPECT_EQ(list.GetSize(), 2);

    // a window shown without waiting closes itself after "No"
    script.Answer(IDNO);
    WURS = new TFURS(TURS::GetInstance()->GetItemData(0, 1));
    WURS->Prepare(1, &list, -1);
    WURS->show();
    WURS->AddButton->click();
    EXPECT_EQ(list.GetSize(), 3);
    // The window is deleted later, through a posted event, and no event loop is running here to
    // deliver it. Sending it by hand destroys the window, which must also clear WURS.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WURS, nullptr);
    const auto asked = script.Asked(testsupport::DialogKind::Message);
    // Two questions come from the modal window and one from the window shown without waiting;
    // closing with the button asks nothing.
    ASSERT_EQ(asked.size(), 3u);
    for (const testsupport::AskedDialog &a : asked) {
        EXPECT_EQ(a.Caption, QString::fromUtf8("Zpráva - dotaz"));
        EXPECT_TRUE(a.Text.endsWith(QStringLiteral("ze seznamu URS Praha?"))) << a.Text.toStdString();
    }
}

TEST_F(CatalogueBrowserTest, ReadOnlyModeAndQuantitiesKeptWithTheItem)
{
    WriteCatalogue();
    TQXList list;
    // Kept in WURS so that TearDown deletes the window.
    WURS = new TFURS(TURS::GetInstance()->GetItemData(0, 1));
    // Mode 2 is the read-only one, where mode 1 above allowed adding. Index 1 is the hall, the
    // item with a second quantity to change.
    WURS->Prepare(2, &list, 1);
    EXPECT_FALSE(WURS->Tree->isEnabled());
    EXPECT_FALSE(WURS->CatalogueBox->isEnabled());
    EXPECT_FALSE(WURS->AddButton->isVisibleTo(WURS));
    EXPECT_EQ(WURS->NameLabel->text(), QStringLiteral("Hala"));
    // a changed quantity is the item's and changes neither the price nor the totals
    const double price = WURS->Data().GetDouble("U CENA");
    const QString total = WURS->StatusTotal->text();
    WURS->Quantity[1]->setValue(12.5);
    EXPECT_DOUBLE_EQ(WURS->Data().GetDouble("MN", 1), 12.5);
    EXPECT_DOUBLE_EQ(WURS->Data().GetDouble("U CENA"), price);
    EXPECT_EQ(WURS->StatusTotal->text(), total);
}

TEST_F(CatalogueBrowserTest, RtsItemIsPricedByTheChosenMaterial)
{
    thutest::RtsRecord group;
    group.Code = "801";
    group.Name = "Budovy";
    thutest::RtsRecord item;
    item.Code = "8016";
    item.Level = 1;
    item.Name = "Rodinný dům"_cz;
    item.Kind = 0;
    item.ShareTable = 0;
    item.Prices[1] = 4567;  // brick
    item.Prices[2] = 0;     // wood named, but no price
    item.Prices[9] = 4000;
    // Shares are in tenths of a percent, with the material as the first index: for material 1, 125
    // + 875 = 1000, the whole price.
    thutest::RtsShares shares{};
    shares[1][0] = 125;  // 12.5 % of the earthworks
    shares[1][1] = 875;
    thutest::RtsNames names{};
    names[0] = "Kamen";
    names[1] = "Cihla";
    names[2] = "Drevo";
    std::ofstream(Dir / "RTSBrno.dat", std::ios::binary) << thutest::BuildRts("RTS 2026", {group, item}, {shares}, {names});

    TFMainWindow w;
    w.Action(QStringLiteral("DRts"))->trigger();
    ASSERT_NE(WRTS, nullptr);
    TFRTS *browser = WRTS;
    browser->ShowItem(1);
    EXPECT_EQ(browser->NameLabel->text(), QString::fromUtf8("Rodinný dům"));
    // A price is what enables a button. Material 2 has a name but a zero price and is off, while 9
    // has a price without a name, so it is on with a substitute caption.
    const struct {
        int Kmch;
        bool Enabled;
        const char *Caption;
    } buttons[] = {{0, false, "Nepoužito"}, {1, true, "Cihla"}, {2, false, "Nepoužito"}, {3, false, "Nepoužito"},
                   {9, true, "Neuvedeno"}};
    for (const auto &b : buttons) {
        EXPECT_EQ(browser->Kmch[b.Kmch]->isEnabled(), b.Enabled) << b.Kmch;
        EXPECT_EQ(browser->Kmch[b.Kmch]->text(), QString::fromUtf8(b.Caption)) << b.Kmch;
    }
    EXPECT_EQ(browser->UnitLabel->text(), QString::fromUtf8("Kč/m3"));
    browser->Kmch[1]->click();
    TQXDataObject &d = browser->Data();
    EXPECT_EQ(d.GetByte("KMCH"), 1);
    EXPECT_DOUBLE_EQ(d.GetDouble("JC", 0), 4567);
    EXPECT_DOUBLE_EQ(d.GetDouble("U CENA"), 4567);
    EXPECT_DOUBLE_EQ(d.GetDouble("OP", 0), 12.5);
    // Each part is cut to whole crowns on its own: 4567 * 0.125 = 570.875 gives 570 and 4567 *
    // 0.875 = 3996.125 gives 3996, so the parts add up to 4566, one less than the unit price.
    EXPECT_EQ(d.GetDword("PC", 0), 570u);  // 570.875 cut
    EXPECT_EQ(d.GetDword("PC", 1), 3996u);
    EXPECT_EQ(browser->Elements->item(0, 3)->text(), QString::fromUtf8("570,00"));
    // The indexes were not touched, so the adjusted price equals the unit price of the chosen
    // material.
    EXPECT_EQ(browser->AdjustedPrice->value(), 4567);
    if (const char *dir = std::getenv("VALMERO_SHOT"))
        browser->grab().save(QString::fromUtf8(dir) + QStringLiteral("/rts.png"));
}

}  // namespace
