// The bank's cost page "Věcná hodnota dle THU" on a display (offscreen): its layout by the
// document's cost entry, the price database, the construction sheet and the unit values, with
// the current and the future page open at once.
// VALMERO_FRAME_SHOTS=<folder> saves a picture of each tab there.
#include "../../../rules/ThuCatalogueBuilder.h"
#include "../CostTestSupport.h"
#include "CostUiTestSupport.h"
#include "HookGuard.h"
#include "MBQVecnaFrame.h"
#include "MMistnostiFrame.h"
#include "MObjekt4Multi.h"
#include "MOpotrebeniFrame.h"
#include "MPodlaziFrame.h"
#include "MVecnaTrh.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXComboBox.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXLabel.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "QXUndoStack.h"
#include "QuickValues.h"
#include "SheetColumns.h"
#include "SheetLineWays.h"
#include "ShellRegistry.h"
#include "TestSupport.h"
#include "ThuElements.h"
#include "ThuItem.h"
#include "ThuRts.h"
#include "ThuUrs.h"
#include "VecnaThu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string gFolder;
TQXString Folder()
{
    return gFolder.c_str();
}

TQXDataClass &ThuReviewClass()
{
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        Stored("Typ nemovitosti", QX_WORD),
        Stored("Typ stavby", QX_DWORD),
        Stored("Datum dokonceni", QX_STRING),
        Stored("Reprodukcni SS", QX_DOUBLE),
        Stored("Reprodukcni BS", QX_DOUBLE),
        Stored("Přehled jednotek"_cz, QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")),
        Stored("Přehled jednotek BS"_cz, QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")),
        {},
    };
    // the registry frees the methodology's default data at exit: the class outlives it
    static auto *cls = new TQXDataClass("DC_THU_FRAME_TEST_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        o->CreateDataObject("Přehled jednotek"_cz);
        o->CreateDataObject("Přehled jednotek BS"_cz);
    });
    return *cls;
}

TQXMReview *ThuMethodology()
{
    static TQXMReview *methodology = [] {
        auto *desc = new TQXMethodDesc(16, "THU_UI_VECNA", "Věcná hodnota"_cz, nullptr);
        desc->DefaultUsed = true;
        desc->AddVariant(TQXRegReviewHierarchy::FindVariant("Vecna THU"), "Vecna THU", "");
        auto *section = new TQXMSection("THU_UI_OBJEKTY", "SG_OBJEKTY", "Objekty", "");
        section->Descriptors = {desc};
        auto *m = new TQXMReview(16 + 128, "THU_UI_TEST", "Test", "", nullptr, nullptr);
        m->DataClass = &ThuReviewClass();
        m->DefaultData = std::make_unique<TQXDataClassObject>(&ThuReviewClass());
        m->Sections.push_back(section);
        return m;
    }();
    return methodology;
}

// A bank document of one property type and its cost entries, in an object window that hosts
// its cost pages.
struct ThuDocument {
    std::unique_ptr<TQXReview> Review;
    std::unique_ptr<TQXObject> Host;
    std::unique_ptr<TFObjekt4Multi> Window;
    std::vector<std::unique_ptr<QWidget>> Pages;

    ThuDocument(uint16_t type, int mode, int futureMode = 3)
    {
        costuitest::LoadRulesAndFrames();
        GetVecnaMethod();
        RegisterThuCostFrame();
        Review = std::make_unique<TQXReview>(ThuMethodology());
        Review->Data.SetWord("Typ nemovitosti", type);
        for (auto [key, m] : {std::pair{15, mode}, std::pair{16, futureMode}}) {
            TQXReviewInterfaceItem item;
            item.Key = key;
            item.Param1 = type;
            item.Param2 = m;
            Review->InterfaceItems.push_back(item);
        }
        Host = std::make_unique<TQXObject>();
        Host->Review = Review.get();
        TFObjekt4Multi::SetPendingObject(Host.get());
        Window.reset(CreateForm<TFObjekt4Multi>());
        Window->resize(1100, 800);
    }
    ~ThuDocument()
    {
        Pages.clear();
        Window.reset();
    }

    // The state's cost object (a page shown adds none; the user's first edit there would).
    TFBQVecnaFrame *Open(bool future = false)
    {
        if (Review->GetObjectCount(future) == 0) {
            auto object = std::make_unique<TQXObject>();
            object->Review = Review.get();
            object->SetSection(Review->Methodology->FindSectionByGroup("SG_OBJEKTY"));
            Review->Objects(future)->Insert(object.release());
        }
        QWidget *page = dynamic_cast<QWidget *>(future ? CreateBQVecnaFPage(Window.get(), Window->QXPanel1)
                                                       : CreateBQVecnaPage(Window.get(), Window->QXPanel1));
        auto *section = dynamic_cast<TFVecnaTrh *>(page);
        if (!section)
            return nullptr;
        Pages.emplace_back(page);
        page->resize(880, 700);
        return dynamic_cast<TFBQVecnaFrame *>(section->MethodFrame());
    }
    TQXDataObject &Input(bool future = false) { return Review->GetObject(0, future)->GetMethod(0)->Data; }
};

void SettleEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool Shown(QWidget *w)
{
    return !w->isHidden();
}

bool TabShown(TFBQVecnaFrame *f, QWidget *page)
{
    return f->QXPageControl1->isTabVisible(f->QXPageControl1->indexOf(page));
}

void ShotTabs(TFBQVecnaFrame *f, const std::string &name)
{
    f->resize(880, 700);
    f->show();
    for (int i = 0; i < f->QXPageControl1->count(); ++i) {
        if (!f->QXPageControl1->isTabVisible(i))
            continue;
        f->QXPageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        costuitest::Shot(f, name + "_" + std::to_string(i));
    }
    f->QXPageControl1->setCurrentIndex(0);
}

struct ThuCostFrameTest : ::testing::Test {
    ThuCostFrameTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return IDOK;
          })
    {
        RegisterThuDataClasses();
        gFolder = Dir.Path().string();
        TURS::SetFolderProc(&Folder);
        TRTS::SetFolderProc(&Folder);
        TURS::ReleaseInstance();
        TRTS::ReleaseInstance();
    }
    ~ThuCostFrameTest() override
    {
        TURS::ReleaseInstance();
        TRTS::ReleaseInstance();
        TURS::SetFolderProc(nullptr);
        TRTS::SetFolderProc(nullptr);
        SetThuCataloguesFound(false, false);
    }
    void WriteCatalogues()
    {
        thutest::UrsRecord house;
        house.Name = "Rodinný dům zděný"_cz;
        house.Class = 803;
        house.Group = 61;
        house.P0 = 5000;
        house.Kinds = {1, 2};
        house.Quantities = {2500, 0};
        testsupport::WriteFileBytes(Dir / "URS.dat", thutest::BuildUrs("Ceník 2026"_cz, {house}));
        thutest::RtsRecord item;
        item.Code = "803.6";
        item.Name = "Rodinné domy"_cz;
        item.Prices = {4100, 4200, 4300, 4400, 4500, 4600, 4700, 4800, 4900, 5000};
        testsupport::WriteFileBytes(Dir / "RTSBrno.dat", thutest::BuildRts("Brno", {item}));
    }

    testsupport::HookGuard Hooks;
    testsupport::TempDir Dir;
    TQXMessageSinkGuard Sink;
    std::vector<std::string> Boxes;
};

}  // namespace

// The wear year follows the document's year of completion at every computation, whether or not
// the page was shown, until the appraiser types a year of his own.
TEST_F(ThuCostFrameTest, WearYearFollowsTheCompletionYearUnlessTyped)
{
    const struct {
        const char *Name;
        uint16_t Type;
        const char *Year;            // the wear year before
        const char *Typed;           // typed after the first computation, null: nothing
        const char *First, *Second;  // the wear year after each computation
    } cases[] = {
        {"empty year", 0, "", nullptr, "1985", "1990"},
        {"year taken before", 0, "1985", nullptr, "1985", "1990"},
        {"typed year", 0, "1970", nullptr, "1970", "1970"},
        {"typed after the first", 0, "", "1979", "1985", "1979"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ThuDocument doc(c.Type, 0);
        doc.Review->Data.SetString("Datum dokonceni", TQXString("1985"));
        ASSERT_TRUE(doc.Open());
        TQXDataObject &in = doc.Input();
        TQXMethod *house = doc.Review->GetObject(0)->GetMethod(0);
        in.SetString("Opotrebeni.Rok", TQXString(c.Year));
        // the page shown again writes nothing
        doc.Open();
        EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), c.Year);
        TQuickValues values;
        house->Calc(values);
        EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), c.First);
        if (c.Typed)
            in.SetString("Opotrebeni.Rok", TQXString(c.Typed));
        doc.Review->Data.SetString("Datum dokonceni", TQXString("1990"));
        house->Calc(values);
        EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), c.Second);
        if (std::string(c.Second) == "1990") {
            EXPECT_EQ(in.GetWord("Opotrebeni.Rok v"), 1990);
        }
    }
}

TEST_F(ThuCostFrameTest, FamilyHouseUnderConstruction)
{
    ThuDocument doc(0, 2);
    doc.Review->Data.SetDword("Typ stavby", 1);
    doc.Review->Data.SetString("Datum dokonceni", TQXString("2027"));
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    TQXDataObject &in = doc.Input();
    EXPECT_EQ(f->KindGroup(), 2);
    EXPECT_EQ(f->FPodlaziFrameVecna1->Mode(), 3);
    EXPECT_TRUE(Shown(f->FPodlaziFrameVecna1));
    EXPECT_FALSE(Shown(f->FJednotkyFrame1));
    EXPECT_STREQ(f->ReproductionTotalItem(), "Reprodukcni BS");
    EXPECT_TRUE(f->CompletionShown());
    // completion column and overall completion shown, demolition hidden
    EXPECT_FALSE(f->VSGrid1->isColumnHidden(15));
    EXPECT_TRUE(f->VSGrid1->isColumnHidden(17));
    EXPECT_TRUE(Shown(f->QXDoubleEdit9));
    // budget box hidden, its fields shown
    EXPECT_FALSE(Shown(f->QXCheckBox5));
    EXPECT_TRUE(Shown(f->QXDoubleEdit11));
    EXPECT_TRUE(Shown(f->QXRichText1));
    EXPECT_FALSE(Shown(f->QXButton3));
    EXPECT_FALSE(TabShown(f, f->UnitsPage));
    // no catalogue: only "žádná databáze", and the choice hidden
    ASSERT_EQ(f->DatabaseItems().Size(), 2u);
    EXPECT_EQ(f->DatabaseItems()[0].id, 2);
    EXPECT_FALSE(Shown(f->QXPanel1));
    // the completion date goes into the wear's year by the computation, not by the page
    EXPECT_NE(QXToUtf8(in.GetString("Opotrebeni.Rok")), "2027");
    TQuickValues values;
    doc.Review->GetObject(0)->GetMethod(0)->Calc(values);
    EXPECT_EQ(QXToUtf8(in.GetString("Opotrebeni.Rok")), "2027");
    // and the valuation kind of the document's entry
    EXPECT_EQ(in.GetDword("Typ_oceneni"), 0u);
    // the first type of the group built the house elements, under construction at 0 %
    in.SetDword("Typ", 34);
    f->QXSelection8->ReloadValue();
    f->QXSelection8ChangeData(34, false);
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 26);
    EXPECT_EQ(ListElement(in.GetList("Vybaveni"), 3)->GetDouble("Rozestavenost"), 0.0);
    EXPECT_EQ(f->VSGrid1->rowCount(), 26);
    EXPECT_EQ(f->VSGrid1->item(0, 1)->text().left(3).toStdString(), "1. ");
    ShotTabs(f, "thu_house_mode2");
}

TEST_F(ThuCostFrameTest, ExistingFlatShowsItsFloorAreas)
{
    ThuDocument doc(3, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(Shown(f->FJednotkyFrame1));
    EXPECT_EQ(f->FJednotkyFrame1->Mode(), 1);
    EXPECT_FALSE(Shown(f->FPodlaziFrameVecna1));
    for (QWidget *w : {static_cast<QWidget *>(f->QXPanel1), static_cast<QWidget *>(f->QXPanel2),
                       static_cast<QWidget *>(f->QXPanel3), static_cast<QWidget *>(f->QXPanel13)})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(Shown(f->QXPanel8));
    EXPECT_EQ(f->QXLabel7->text().toStdString(), "m2");
    EXPECT_FALSE(f->CompletionShown());
    EXPECT_STREQ(f->ReproductionTotalItem(), "Reprodukcni SS");
    // the unit's floor areas lie directly below the unit price
    EXPECT_EQ(f->FJednotkyFrame1->y(), f->QXPanel4->y() + f->QXPanel4->height());
    // mode 0: the budget box at the left edge, the fields only once it is ticked
    EXPECT_TRUE(Shown(f->QXCheckBox5));
    EXPECT_EQ(f->QXCheckBox5->x(), 6);
    EXPECT_FALSE(Shown(f->BudgetHeading));
    EXPECT_FALSE(Shown(f->QXDoubleEdit11));
    f->QXCheckBox5->click();
    EXPECT_TRUE(Shown(f->QXDoubleEdit11));
    EXPECT_TRUE(Shown(f->QXSelection13));
    EXPECT_TRUE(doc.Input().GetBool("AdditionalBQ.IsRozpocet"));
    EXPECT_FALSE(Shown(f->QXPanel5));
    // unit type "jiný" asks for the text, another one writes its own
    f->QXSelection6->Choose(99);
    EXPECT_TRUE(Shown(f->QXStringEdit4));
    f->QXSelection6->Choose(3);
    EXPECT_FALSE(Shown(f->QXStringEdit4));
    EXPECT_EQ(QXToUtf8(doc.Input().GetString("Typ txt")), "2+kk");
    // the room-name menu of a line writes the entry's text, whatever accelerator the desktop
    // put into the caption
    TQXList *rooms = doc.Input().GetList("Jednotky");
    rooms->Insert(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_JEDNOTKA")));
    f->FJednotkyFrame1->JednotkySheet->GetData();
    f->FJednotkyFrame1->JednotkySheetButtonClick(0);
    QAction *bath = nullptr;
    for (QAction *a : f->FJednotkyFrame1->QXPopupMenu1->actions())
        if (a->text() == QStringLiteral("koupelna"))
            bath = a;
    ASSERT_TRUE(bath);
    bath->setText(QStringLiteral("&koupelna"));
    bath->trigger();
    f->FJednotkyFrame1->QXPopupMenu1->hide();
    EXPECT_EQ(QXToUtf8(ListElement(rooms, 0)->GetString("Nazev")), "koupelna");
    ShotTabs(f, "thu_flat_mode0");
}

TEST_F(ThuCostFrameTest, ApartmentBuildingSwitchesItsCalculationBasis)
{
    WriteCatalogues();
    ThuDocument doc(6, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    TQXDataObject &in = doc.Input();
    EXPECT_TRUE(Shown(f->QXPanel11));
    EXPECT_TRUE(TabShown(f, f->UnitsPage));
    // the URS source
    f->QXSelection1->Choose(1);
    EXPECT_TRUE(Shown(f->QXPanel3));
    EXPECT_FALSE(Shown(f->QXPanel2));
    EXPECT_TRUE(Shown(f->QXPanel1));

    f->QXSelection7->Choose(1);
    EXPECT_EQ(in.GetDword("Typ_vypoctuBD"), 1u);
    for (QWidget *w : {static_cast<QWidget *>(f->QXPanel1), static_cast<QWidget *>(f->QXPanel2),
                       static_cast<QWidget *>(f->QXPanel3), static_cast<QWidget *>(f->QXPanel4),
                       static_cast<QWidget *>(f->FPodlaziFrameVecna1)})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(Shown(f->QXDoubleEdit10));

    f->QXSelection7->Choose(0);
    EXPECT_EQ(in.GetDword("Typ_vypoctuBD"), 0u);
    EXPECT_TRUE(Shown(f->QXPanel1));
    EXPECT_TRUE(Shown(f->QXPanel3));
    EXPECT_TRUE(Shown(f->QXPanel4));
    EXPECT_TRUE(Shown(f->FPodlaziFrameVecna1));
    EXPECT_FALSE(Shown(f->QXPanel2));
    EXPECT_FALSE(Shown(f->QXDoubleEdit10));
    // stacked in order
    EXPECT_EQ(f->QXPanel3->y(), f->QXPanel1->y() + f->QXPanel1->height());
    EXPECT_EQ(f->QXPanel4->y(), f->QXPanel3->y() + f->QXPanel3->height());
    // mode 0: one value column in the unit sheets
    EXPECT_FALSE(Column(f->BytySheet, "VHS")->Visible);
    EXPECT_EQ(QXToUtf8(Column(f->BytySheet, "VHB")->Caption), "věcná hodnota");
    // forty flats: the sheet grows with them and its page scrolls to the last
    TQXDataObject *overview = doc.Review->Data.GetDataObject("Přehled jednotek"_cz);
    for (int i = 0; i < 40; ++i) {
        auto *flat = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_ITEM"));
        flat->SetDouble("Upravena plocha", 50.0 + i);
        overview->GetList("Byty")->Insert(flat);
    }
    f->resize(880, 700);
    f->window()->show();
    f->QXPageControl1->setCurrentWidget(f->UnitsPage);
    f->QXButton7->click();
    SettleEvents();
    QScrollArea *scroll = nullptr;
    for (QWidget *w = f->BytySheet; w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea *>(w);
    ASSERT_TRUE(scroll);
    const TGridLine *last = f->BytySheet->Model().GetLine(39);
    ASSERT_TRUE(last);
    EXPECT_GT(f->BytySheet->height(), last->Top);
    EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), last->Top + last->Height);
    ShotTabs(f, "thu_apartments_mode0");
}

TEST_F(ThuCostFrameTest, AssessmentsHiddenForTypeThirtyOneInEveryMode)
{
    for (int mode = 0; mode <= 3; ++mode) {
        ThuDocument doc(31, mode);
        TFBQVecnaFrame *f = doc.Open();
        ASSERT_TRUE(f);
        EXPECT_FALSE(Shown(f->QXPanel5)) << mode;
        EXPECT_FALSE(Shown(f->QXPanel14)) << mode;
    }
}

TEST_F(ThuCostFrameTest, ComparablesFromTheBrowserAndTheirStatistics)
{
    WriteCatalogues();
    ThuDocument doc(0, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    EXPECT_EQ(costtest::Ids(f->DatabaseItems()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Shown(f->QXPanel1));
    // the browser appends two structures
    static int calls = 0;
    calls = 0;
    ShellRegistry().UrsBrowserForList.Set([](TQXList &target, int32_t) {
        ++calls;
        for (double price : {6000.0, 9000.0}) {
            auto *item = TQXDataClassObject::CreateDCO(&DC_THU_ITEM);
            item->SetString("NAZEV", TQXString("Dum"));
            item->SetDouble("U CENA", price);
            target.Insert(item);
        }
        return 1;
    });
    f->QXSelection1->Choose(1);
    EXPECT_TRUE(Shown(f->QXPanel3));
    f->QXButton1->click();
    EXPECT_EQ(calls, 1);
    TQXDataObject &in = doc.Input();
    ASSERT_EQ(in.GetList("Urs_objekty")->GetSize(), 2);
    EXPECT_EQ(f->QXListView1->topLevelItemCount(), 2);
    EXPECT_EQ(in.GetDouble("Prum_jcena"), 7500.0);
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 7500.0);
    EXPECT_EQ(in.GetDouble("Min_jcena"), 6000.0);
    EXPECT_EQ(in.GetDouble("Max_jcena"), 9000.0);
    // "Odebrat" only with a row chosen; the last removal clears the statistics
    EXPECT_FALSE(f->QXButton2->isEnabled());
    for (int left = 2; left > 0; --left) {
        f->QXListView1->setCurrentItem(f->QXListView1->topLevelItem(0));
        ASSERT_TRUE(f->QXButton2->isEnabled());
        f->QXButton2->click();
        EXPECT_EQ(in.GetList("Urs_objekty")->GetSize(), left - 1);
    }
    EXPECT_EQ(in.GetDouble("Prum_jcena"), 0.0);
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 0.0);
    EXPECT_EQ(in.GetDouble("Max_jcena"), 0.0);
    // RTS: the first item and its default characteristic give the unit price
    f->QXSelection1->Choose(0);
    EXPECT_TRUE(Shown(f->QXPanel2));
    EXPECT_FALSE(Shown(f->QXPanel3));
    EXPECT_EQ(in.GetDword("rtsJKSOidx"), 0u);
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 4100.0 + 100.0 * in.GetByte("KMCHidx"));
}

// A URS group prices by the unit of its first item's first quantity, not a placeholder.
TEST_F(ThuCostFrameTest, UrsGroupShowsTheUnitOfItsPrice)
{
    thutest::UrsRecord area, pieces;
    area.Name = "Dům"_cz;
    area.Class = 803;
    area.Group = 61;
    area.P0 = 5000;
    area.Kinds = {20, 1};
    pieces.Name = "Garáže"_cz;
    pieces.Class = 812;
    pieces.Group = 10;
    pieces.P0 = 900;
    pieces.Kinds = {128};
    testsupport::WriteFileBytes(Dir / "URS.dat", thutest::BuildUrs("Ceník 2026"_cz, {area, pieces}, {"kusů"_cz}));
    ThuDocument doc(0, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    f->QXSelection1->Choose(1);
    EXPECT_EQ(QXToUtf8(doc.Input().GetString("Jednotka")), "m2");
    EXPECT_EQ(f->QXLabel7->text().toStdString(), "m2");
    f->QXSelection4->Choose(1);
    EXPECT_EQ(QXToUtf8(doc.Input().GetString("Jednotka")), "kusů");
    EXPECT_EQ(f->QXLabel7->text().toStdString(), "kusů");
}

TEST_F(ThuCostFrameTest, CurrentAndFuturePagesKeepTheirOwnState)
{
    WriteCatalogues();
    ThuDocument doc(6, 0, 3);
    doc.Review->Data.SetDouble("Reprodukcni SS", 1000000.0);
    doc.Review->Data.SetDouble("Reprodukcni BS", 3000000.0);
    TFBQVecnaFrame *current = doc.Open(false);
    TFBQVecnaFrame *future = doc.Open(true);
    ASSERT_TRUE(current);
    ASSERT_TRUE(future);
    EXPECT_STREQ(current->ReproductionTotalItem(), "Reprodukcni SS");
    EXPECT_STREQ(future->ReproductionTotalItem(), "Reprodukcni BS");
    EXPECT_TRUE(Shown(future->QXButton3));
    for (bool isFuture : {false, true}) {
        TQXDataObject *overview = doc.Review->Data.GetDataObject(isFuture ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
        auto *flat = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_ITEM"));
        flat->SetDouble("Upravena plocha", 100.0);
        overview->GetList("Byty")->Insert(flat);
        doc.Input(isFuture).SetDouble("Opotrebeni.Opotrebeni", 0.0);
    }
    current->QXButton7->click();
    future->QXButton7->click();
    auto unitPrice = [&](bool isFuture) {
        TQXDataObject *overview = doc.Review->Data.GetDataObject(isFuture ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
        return ListElement(overview->GetList("Byty"), 0)->GetDouble("JRC");
    };
    EXPECT_EQ(unitPrice(false), 10000.0);
    EXPECT_EQ(unitPrice(true), 30000.0);
    // a unit price typed in the flats' sheet prices the unit again
    doc.Window->show();
    doc.Window->activateWindow();
    current->QXPageControl1->setCurrentWidget(current->UnitsPage);
    TQXSheet *flats = current->BytySheet;
    flats->FocusOnColRow(Column(flats, "JRC")->Index(), 0);
    SettleEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12000,4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    SettleEvents();
    TQXDataObject *flat = ListElement(doc.Review->Data.GetDataObject("Přehled jednotek"_cz)->GetList("Byty"), 0);
    EXPECT_EQ(flat->GetDouble("RC"), 1200000.0);
    EXPECT_EQ(flat->GetDouble("VHB"), 1200000.0);
    // closing the current page leaves the future one's database choice working
    doc.Pages.front().reset();
    ASSERT_EQ(future->DatabaseItems().Size(), 4u);
    future->QXSelection1SetParams();
    EXPECT_STREQ(future->QXSelection1->Params()[1].text, "ÚRS"_cz);
    future->QXSelection1->Choose(1);
    EXPECT_EQ(doc.Input(true).GetByte("Zpusob"), 1);
    ShotTabs(future, "thu_apartments_mode3");
}

// The units' sheets of the cost page show the unit overview's lists: no key or menu adds a
// unit here or takes one away (Insert once doubled a unit, Ctrl+Delete removed one).
TEST_F(ThuCostFrameTest, UnitSheetsKeepTheOverviewsUnits)
{
    WriteCatalogues();
    ThuDocument doc(6, 0, 3);
    TFBQVecnaFrame *page = doc.Open(false);
    ASSERT_TRUE(page);
    TQXDataObject *overview = doc.Review->Data.GetDataObject("Přehled jednotek"_cz);
    const char *lists[] = {"Byty", "Nebyty", "Garaze"};
    for (const char *list : lists)
        for (int i = 0; i < 2; ++i)
            overview->GetList(list)->Insert(
                TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_ITEM")));
    doc.Window->show();
    doc.Window->activateWindow();
    page->QXPageControl1->setCurrentWidget(page->UnitsPage);
    SettleEvents();
    TQXSheet *sheets[] = {page->BytySheet, page->NebytySheet, page->QXSheet1};
    for (int k = 0; k < 3; ++k) {
        page->QXPageControl2->setCurrentIndex(k);
        SettleEvents();
        sheets[k]->GetData(); // the units were added behind its back
        for (const TSheetLineWay &way : SheetLineWays()) {
            SCOPED_TRACE(std::string(lists[k]) + " " + way.Name);
            sheets[k]->FocusOnColRow(Column(sheets[k], "JRC")->Index(), 1);
            SettleEvents();
            ASSERT_TRUE(sheets[k]->CurrentControl());
            way.Run(sheets[k]);
            SettleEvents();
            EXPECT_EQ(sheets[k]->DataLineCount(), 2);
            for (const char *list : lists)
                EXPECT_EQ(overview->GetList(list)->GetSize(), 2) << list;
        }
    }
}

// "Převzít data ze stávajícího stavu" brings the current state's price as it stands, whatever
// its source: a typed or RTS price is not replaced by the mean of the (absent) URS comparables.
TEST_F(ThuCostFrameTest, FutureStateTakesOverTheCurrentPrice)
{
    struct Case {
        const char *what;
        uint8_t source;
        double price, comparable;  // comparable 0: none
    };
    const Case cases[] = {
        {"typed price", 2, 4800, 0},
        {"RTS price", 0, 4350, 0},
        {"URS comparables", 1, 5000, 5000},
    };
    WriteCatalogues();  // a stored source names an entry of the database choice
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ThuDocument doc(0, 1, 3);
        ASSERT_TRUE(doc.Open(false));  // the current state's object comes with its page
        TQXDataObject &current = doc.Input(false);
        current.SetByte("Zpusob", c.source);
        current.SetDouble("Jedn_cena", c.price);
        if (c.comparable > 0) {
            auto *item = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_THU_ITEM"));
            item->SetDouble("U CENA", c.comparable);
            current.GetList("Urs_objekty")->Insert(item);
            current.SetDouble("Prum_jcena", c.comparable);
        }
        TFBQVecnaFrame *future = doc.Open(true);
        ASSERT_TRUE(future);
        future->QXButton3->click();
        EXPECT_EQ(doc.Input(true).GetByte("Zpusob"), c.source);
        EXPECT_EQ(doc.Input(true).GetDouble("Jedn_cena"), c.price);
        EXPECT_TRUE(doc.Input(true).GetBool("Is FullFuture"));
    }
}

// The description column offers the equipment catalogue (through the user data's hooks): the
// kind and element of the line, a chosen name marked used once, a typed one kept as the
// user's own entry.
struct TCatalogueCall {
    std::string What, Name;
    uint32_t Kind;
    unsigned Construction, Decree, Column;
    bool operator==(const TCatalogueCall &) const = default;
};
std::vector<TCatalogueCall> gCatalogueCalls;

TEST_F(ThuCostFrameTest, ConstructionDescriptionFromTheEquipmentCatalogue)
{
    gCatalogueCalls.clear();
    TEquipmentCatalogueHooks hooks;
    hooks.Fill = [](QWidget *control, uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column) {
        gCatalogueCalls.push_back({"fill", "", kind, construction, decree, column});
        auto *combo = dynamic_cast<TQXComboBox *>(control);
        ASSERT_TRUE(combo);
        combo->AddItem("Zděné"_cz, 1, 1);
        combo->AddItem("Betonové"_cz, 2, 2);
    };
    hooks.AddTyped = [](const TQXString &name, uint32_t kind, uint8_t construction) {
        gCatalogueCalls.push_back({"typed", QXToUtf8(name), kind, construction, 0, 0});
    };
    hooks.MarkUsed = [](const TQXString &name, uint32_t kind, uint8_t construction) {
        gCatalogueCalls.push_back({"used", QXToUtf8(name), kind, construction, 0, 0});
    };
    ShellRegistry().EquipmentCatalogue.Set(hooks);
    ThuDocument doc(0, 1);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    TQXDataObject &in = doc.Input();
    f->QXSelection8->Choose(34);
    const uint32_t kind = GetThuObjectTypeKind(34);
    const unsigned typeIndex = GetThuObjectTypeIndex(34);
    TQXDataObject *line = ListElement(in.GetList("Vybaveni"), 1);
    ASSERT_TRUE(line);
    line->SetString("Popis", "Vlastní"_cz);
    f->ReloadEquipment();
    f->window()->show();
    f->QXPageControl1->setCurrentWidget(f->EquipmentPage);
    SettleEvents();

    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 1));
    auto *combo = dynamic_cast<TQXComboBox *>(f->VSGrid1->Editor());
    ASSERT_TRUE(combo);
    ASSERT_EQ(gCatalogueCalls.size(), 1u);
    EXPECT_EQ(gCatalogueCalls[0], (TCatalogueCall{"fill", "", kind, 2, 13, typeIndex}));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText().toStdString(), "Vlastní") << "the cell keeps its text, not the first entry";
    // leaving the unchanged cell tells the catalogue nothing
    ASSERT_TRUE(f->VSGrid1->StoreCell());
    EXPECT_EQ(gCatalogueCalls.size(), 1u);

    // an entry chosen: stored with its number, marked used once however often it is stored
    combo->setCurrentIndex(1);
    ASSERT_TRUE(f->VSGrid1->StoreCell());
    ASSERT_TRUE(f->VSGrid1->StoreCell());
    EXPECT_EQ(QXToUtf8(line->GetString("Popis")), "Betonové");
    EXPECT_EQ(line->GetWord("Select"), 2);
    ASSERT_EQ(gCatalogueCalls.size(), 2u);
    EXPECT_EQ(gCatalogueCalls[1], (TCatalogueCall{"used", "Betonové", kind, 2, 0, 0}));

    // the chosen entry's text changed by hand: a typed name
    combo->setEditText(QStringLiteral("Betonové a zděné"));
    ASSERT_TRUE(f->VSGrid1->StoreCell());
    EXPECT_EQ(line->GetWord("Select"), 0xFFFF);
    ASSERT_EQ(gCatalogueCalls.size(), 3u);
    EXPECT_EQ(gCatalogueCalls[2], (TCatalogueCall{"typed", "Betonové a zděné", kind, 2, 0, 0}));
    EXPECT_EQ(combo->count(), 2) << "a typed name is no entry of the list";
    EXPECT_EQ(f->VSGrid1->item(1, 4)->text().toStdString(), "Betonové a zděné");
}

TEST_F(ThuCostFrameTest, ConstructionSheetQualitySplitAndAddedConstructions)
{
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    struct Reset {
        ~Reset() { Globals->UndoStack = nullptr; }
    } reset;
    ThuDocument doc(0, 1);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    TQXDataObject &in = doc.Input();
    f->QXSelection8->Choose(34);
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 26);
    EXPECT_FALSE(f->VSGrid1->isColumnHidden(17));  // mode 1: demolition shown
    // quality "C" of line 2 prices it from the computed price
    TQXDataObject *line = ListElement(in.GetList("Vybaveni"), 2);
    line->SetDouble("Computed_cena", 5000.0);
    f->VSGrid1DataChanged(10, 2);
    EXPECT_TRUE(line->GetBool("S4"));
    EXPECT_EQ(line->GetDouble("Cena"), 5000.0);
    EXPECT_EQ(f->VSGrid1->item(2, 10)->text().toStdString(), "1");
    EXPECT_EQ(f->VSGrid1->item(2, 8)->text().toStdString(), "0");
    // split
    f->VSGrid1ButtonClicked(2);
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 27);
    EXPECT_EQ(f->VSGrid1->rowCount(), 27);
    EXPECT_EQ(ListElement(in.GetList("Vybaveni"), 3)->GetByte("Podil"), 50);
    // an added construction and its removal, which the undo brings back
    auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
    extra->SetString("Název konstrukce"_cz, TQXString("Pergola"));
    AppendAddedConstruction(in, extra);
    f->ReloadEquipment();
    f->VSGrid1->setCurrentCell(27, 4);
    EXPECT_TRUE(Shown(f->DelConstButton));
    EXPECT_EQ(f->VSGrid1->item(27, 0)->text().toStdString(), "+");
    f->DelConstButton->click();
    EXPECT_EQ(in.GetList("Vybaveni")->GetSize(), 27);
    ASSERT_TRUE(stack.IsUndo());
    stack.Undo();
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 28);
    EXPECT_EQ(costtest::Name(*ListElement(in.GetList("Vybaveni"), 27)), "27. Pergola");
}

// A family house with a cellar: the shipped share table lacks its row, so the frame says which
// row at the choice, keeps saying it under the sheet, and takes the shares typed; a house
// with its row says nothing and keeps the shares locked.
TEST_F(ThuCostFrameTest, HouseTypeWithoutItsShareRowAsksForTypedShares)
{
    ThuDocument doc(0, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    TQXDataObject &in = doc.Input();
    const auto shareCell = [f](int32_t row) {
        eEnableCell state = eEnableCell(1);
        f->VSGrid1->OnEnableCell(f->VSGrid1, 2, row, state);
        return static_cast<int>(state);
    };
    Boxes.clear();
    f->QXSelection8->Choose(37);
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 26);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Upozornění: Pro zvolený typ stavby neuvádí cenový předpis podíly konstrukčních prvků."),
              std::string::npos)
        << Boxes[0];
    EXPECT_TRUE(Shown(f->SharesMissingLabel));
    EXPECT_EQ(f->SharesMissingLabel->text().toStdString(), Boxes[0].substr(std::string("Upozornění: ").size()));
    EXPECT_EQ(shareCell(0), 0);
    EXPECT_EQ(ListElement(in.GetList("Vybaveni"), 0)->GetDouble("ZP"), 0.0);

    Boxes.clear();
    f->QXSelection8->Choose(34);
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    EXPECT_FALSE(Shown(f->SharesMissingLabel));
    EXPECT_EQ(shareCell(0), 1);
    EXPECT_GT(ListElement(in.GetList("Vybaveni"), 0)->GetDouble("ZP"), 0.0);
}

// The headings of the construction sheet stand over their columns and never over each other,
// whichever columns the valuation mode shows; the grid starts below them.
TEST_F(ThuCostFrameTest, ConstructionHeadingsNeverOverlap)
{
    for (int mode = 0; mode <= 3; ++mode) {
        ThuDocument doc(0, mode);
        TFBQVecnaFrame *f = doc.Open();
        ASSERT_TRUE(f);
        f->QXSelection8->Choose(34);
        std::vector<QLabel *> shown;
        for (QLabel *h : f->EquipmentHeadings)
            if (Shown(h))
                shown.push_back(h);
        ASSERT_GE(shown.size(), 10u) << mode;
        const int left = f->VSGrid1->x() + f->VSGrid1->viewport()->x();
        for (size_t i = 0; i < shown.size(); ++i) {
            const QRect r = shown[i]->geometry();
            const int col = shown[i]->property("Column").toInt();
            EXPECT_FALSE(f->VSGrid1->isColumnHidden(col)) << mode;
            EXPECT_GE(r.left(), left + f->VSGrid1->columnViewportPosition(col)) << mode << " " << col;
            EXPECT_GE(r.width(), shown[i]->sizeHint().width()) << "the whole text: " << mode << " " << col;
            EXPECT_FALSE(r.intersects(f->VSGrid1->geometry())) << mode << " " << col;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(r.intersects(shown[j]->geometry()))
                    << "mode " << mode << ": " << shown[i]->text().toStdString() << " / "
                    << shown[j]->text().toStdString();
        }
    }
}

// Each entry of the description list shows the picture of its quality (substandard, standard,
// above standard, missing, the user's own), each quality its own picture; the closed box shows
// the text alone.
TEST_F(ThuCostFrameTest, DescriptionEntriesShowTheirQualityPictures)
{
    TEquipmentCatalogueHooks hooks;
    hooks.Fill = [](QWidget *control, uint8_t, uint32_t, uint8_t, uint8_t) {
        auto *combo = dynamic_cast<TQXComboBox *>(control);
        ASSERT_TRUE(combo);
        for (uint16_t quality : {0, 1, 2, 3, 8})
            combo->AddItem(TQXString(("Popis " + std::to_string(quality)).c_str()), quality, quality);
    };
    ShellRegistry().EquipmentCatalogue.Set(hooks);
    ThuDocument doc(0, 0);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    f->QXSelection8->Choose(34);
    f->window()->show();
    f->QXPageControl1->setCurrentWidget(f->EquipmentPage);
    SettleEvents();
    ASSERT_TRUE(f->VSGrid1->NewSelection(4, 1));
    auto *combo = dynamic_cast<TQXComboBox *>(f->VSGrid1->Editor());
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 5);
    ASSERT_TRUE(combo->Images());
    EXPECT_EQ(combo->width(), f->VSGrid1->visualRect(f->VSGrid1->model()->index(1, 4)).width())
        << "the list's box fills its cell";

    // each entry drawn as the list draws it: its picture at the entry's left, then the text
    std::vector<QImage> drawn;
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = combo->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, combo->ItemHeight());
        option.state = QStyle::State_Enabled;
        QImage entry(200, combo->ItemHeight(), QImage::Format_ARGB32);
        entry.fill(Qt::white);
        {
            QPainter painter(&entry);
            combo->view()->itemDelegate()->paint(&painter, option, index);
        }
        const QImage picture = entry.copy(0, 0, combo->IconWidth(), combo->ItemHeight());
        EXPECT_GT(picture.width(), 0) << row;
        for (const QImage &other : drawn)
            EXPECT_TRUE(picture != other) << "entry " << row << " has the picture of another quality";
        // a drawn picture: the list's background and the entries' text have no colour
        bool coloured = false;
        for (int y = 0; y < picture.height() && !coloured; ++y)
            for (int x = 0; x < picture.width() && !coloured; ++x)
                coloured = QColor(picture.pixel(x, y)).hsvSaturation() > 100;
        EXPECT_TRUE(coloured) << "entry " << row << " drawn without its picture";
        drawn.push_back(picture);
    }
    // the closed box: the text alone
    EXPECT_FALSE(ComboEntryLook(combo->Type(), combo->itemData(0).toUInt(), true, combo->IconWidth(), true).DrawImage);
}

// What the page shows as a user sees it: the floors' sheets are not cut off at the design
// width, the construction sheet fills its page with every column in sight when the page is
// wide enough, and when it is not, the headings scroll with their columns.
TEST_F(ThuCostFrameTest, SheetsAreNotCutOffAndHeadingsFollowTheScroll)
{
    ThuDocument doc(0, 1);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    f->QXSelection8->Choose(34);
    f->window()->show();
    f->resize(1400, 800);
    SettleEvents();
    ASSERT_TRUE(Shown(f->FPodlaziFrameVecna1));
    EXPECT_LE(f->FPodlaziFrameVecna1->geometry().right(), f->ClassificationContent->width() - 1);

    f->QXPageControl1->setCurrentWidget(f->EquipmentPage);
    SettleEvents();
    TQXGrid *grid = f->VSGrid1;
    EXPECT_EQ(grid->width(), f->EquipmentPage->width());
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column in sight";
    EXPECT_GT(grid->height(), 420) << "the sheet takes the page's height";
    EXPECT_GE(f->AddConstButton->y(), grid->geometry().bottom());
    EXPECT_LE(f->AddConstButton->geometry().bottom(), f->EquipmentPage->height());

    f->resize(700, 600);
    SettleEvents();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    SettleEvents();
    const int left = grid->x() + grid->viewport()->x();
    int shown = 0;
    for (QLabel *h : f->EquipmentHeadings) {
        const int col = h->property("Column").toInt();
        const int at = grid->columnViewportPosition(col);
        if (at < 0 || at >= grid->viewport()->width()) {
            EXPECT_FALSE(Shown(h)) << h->text().toStdString() << " over a column out of sight";
            continue;
        }
        ++shown;
        EXPECT_TRUE(Shown(h)) << h->text().toStdString();
        EXPECT_GE(h->x(), left + at) << h->text().toStdString() << " stands left of its column";
    }
    EXPECT_GT(shown, 0);

    // an editor fills its cell, however wide the column
    for (int col : {4, 5, 19}) {
        ASSERT_TRUE(grid->NewSelection(col, 1)) << col;
        ASSERT_TRUE(grid->Editor()) << col;
        EXPECT_EQ(grid->Editor()->Widget()->width(), grid->visualRect(grid->model()->index(1, col)).width()) << col;
    }
}

// The unit sheets of an apartment building take their page: on a wide page every column is in
// sight without scrolling sideways.
TEST_F(ThuCostFrameTest, UnitSheetsTakeTheirPage)
{
    ThuDocument doc(6, 1);
    TFBQVecnaFrame *f = doc.Open();
    ASSERT_TRUE(f);
    f->window()->show();
    f->resize(1400, 800);
    f->QXPageControl1->setCurrentWidget(f->UnitsPage);
    SettleEvents();
    EXPECT_EQ(f->QXPageControl2->width(), f->UnitsPage->width());
    EXPECT_EQ(f->QXPageControl2->geometry().bottom(), f->UnitsPage->height() - 1);
    auto *box = dynamic_cast<QScrollArea *>(f->QXPageControl2->currentWidget());
    ASSERT_TRUE(box);
    EXPECT_LE(f->BytySheet->width(), box->viewport()->width());
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "every column in sight";
}
