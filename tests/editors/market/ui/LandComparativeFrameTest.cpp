// The land comparative frame on bank documents: its layouts by the document's kind, splitting
// and joining a parcel through the sheet's button, a first part's area, the plot dialog with its
// coefficient and refusals, removing a plot, and the unit price set by hand.
#include "BankReview.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "HookGuard.h"
#include "MBuildingFrames.h"
#include "MPorovPozemekPM2.h"
#include "MPozemkyPM.h"
#include "MSubItemsList.h"
#include "MarketUiTestSupport.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFormat.h"
#include "QXQt.h"
#include "QXLabel.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "RulesTestSupport.h"
#include "ScriptedDialogs.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"
#include "volby.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using marketuitest::Settle;

class LandHost : public TQXForm {
public:
    LandHost() { resize(820, 900); }
};

struct LandComparativeFrameTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        // the price corrections come from the cost editors, as the program registers them
        RegisterCostSubFrames();
    }
    ~LandComparativeFrameTest() override { Close(); }
    void Close()
    {
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeOptions();
    }
    // A bank document with a land object; item7: the land entry's two numbers (none when group is 0);
    // prepare sets the method's data before the frame shows it.
    TPozemkyPMMainFrame *Open(uint32_t group, int32_t second, uint8_t parts = 0,
                              const std::function<void(TQXDataObject &)> &prepare = {})
    {
        Close();
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetByte("Druh casti", parts);
        if (group != 0) {
            TQXReviewInterfaceItem item;
            item.Key = 7;
            item.Param1 = static_cast<int32_t>(group);
            item.Param2 = second;
            Review->InterfaceItems.push_back(item);
        }
        auto object = std::make_unique<TQXObject>();
        object->Review = Review.get();
        object->SetSection(Review->Methodology->FindSectionByGroup("SG_POZEMKY"));
        Method = object->GetMethod(0);
        Review->Objects()->Insert(object.release());
        if (prepare)
            prepare(Method->Data);
        SetNextFormData(&Method->Data, nullptr);
        Form.reset(CreateForm<LandHost>());
        Frame = dynamic_cast<TPozemkyPMMainFrame *>(CreatePozemkyPMMainFrame(Method, Form.get()));
        if (Frame)
            Frame->resize(820, 900);
        Form->show();
        Settle();
        return Frame;
    }
    TQXDataObject *Parcel(double area, double unit, uint32_t index)
    {
        auto *p = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Pozemky"));
        p->SetDouble("Rozloha", area);
        p->SetDouble("Jednotková cena"_cz, unit);
        p->SetDword("Index", index);
        p->SetString("Název"_cz, "zahrada");
        Method->Data.GetList("Pozemky")->Insert(p);
        return p;
    }
    TQXDataObject *Row(uint16_t i) { return dynamic_cast<TQXDataObject *>(Method->Data.GetList("Pozemky")->GetItem(i)); }
    // The dialog adding plot (a new plot of the method) to the frame's list, shown.
    std::unique_ptr<TFPorovPozemekPM2> AddPlotDialog(TPozemkyPMMainFrame *f, TQXDataObject *plot)
    {
        SetNextFormData(plot, nullptr);
        std::unique_ptr<TFPorovPozemekPM2> dialog(CreateForm<TFPorovPozemekPM2>(Form.get()));
        dialog->Setup(Method->Data.GetList("Porov_pozemky"), nullptr, f->QXListView1);
        dialog->show();
        Settle();
        return dialog;
    }
    void Shot(const char *name)
    {
        if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
            Form->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                              QStringLiteral(".png"));
    }
    std::unique_ptr<TQXForm> Form;
    std::unique_ptr<TQXReview> Review;
    TQXMethod *Method = nullptr;
    TPozemkyPMMainFrame *Frame = nullptr;
};

TEST_F(LandComparativeFrameTest, LayoutFollowsTheDocumentsKind)
{
    struct Case {
        const char *name;
        uint32_t group;
        int32_t second;
        uint8_t mode;
        bool comparables, byHand, structures, futureStructures, futureColumns;
        const char *caption;
    };
    const Case cases[] = {
        {"land", PTG_LAND, 0, 1, true, false, true, false, true, "Popis porovnatelných nemovitostí:"},
        {"land, state 10", PTG_LAND, 10, 2, true, false, true, true, true, "Popis porovnatelných nemovitostí:"},
        {"houses", PTG_OTHER, 0, 11, true, false, true, false, false, "Stanovení a zdůvodnění jednotkové ceny pozemků:"},
        {"houses, rebuilt", PTG_OTHER, 2, 11, true, false, true, true, true,
         "Stanovení a zdůvodnění jednotkové ceny pozemků:"},
        {"flats", PTG_UNITS, 0, 12, false, false, true, false, false, "Stanovení a zdůvodnění jednotkové ceny pozemků:"},
        {"developer", PTG_DEVELOPER, 0, 1, true, true, false, false, true, "Popis porovnatelných nemovitostí:"},
    };
    for (const Case &c : cases) {
        TPozemkyPMMainFrame *f = Open(c.group, c.second);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->LayoutMode(), c.mode) << c.name;
        EXPECT_EQ(!f->ComparablesPanel->isHidden(), c.comparables) << c.name;
        EXPECT_EQ(!f->ByHandPanel->isHidden(), c.byHand) << c.name;
        EXPECT_EQ(!f->StructuresPanel->isHidden(), c.structures) << c.name;
        EXPECT_EQ(!f->FutureStructuresPanel->isHidden(), c.futureStructures) << c.name;
        EXPECT_EQ(f->FutureShown(), c.futureColumns) << c.name;
        EXPECT_EQ(Column(f->PozemkySheet, "BJC")->Width() > 0, c.futureColumns) << c.name;
        EXPECT_EQ(f->ComparisonCaption->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_TRUE(f->KorekceFrame->isHidden()) << c.name;
        Shot((std::string("PozemkyPM_") + std::to_string(c.mode) + "_" + std::to_string(c.group & 0xF)).c_str());
    }
    // without the entry the design layout stays; the cadastral area only in a divided document
    TPozemkyPMMainFrame *f = Open(0, 0, 2);
    EXPECT_EQ(f->LayoutMode(), 0);
    EXPECT_TRUE(f->PartsShown());
    EXPECT_EQ(Column(f->PozemkySheet, "KU")->Width(), 110);
    EXPECT_EQ(Column(f->PozemkySheet, "Zastaveno")->Caption, TQXString("ZHS"));
    // the parcel number's and the share's captions stand over their three columns each
    std::vector<int32_t> headed;
    for (const auto &cell : f->PozemkySheet->Model().HeaderCells())
        headed.push_back(cell.Column);
    EXPECT_EQ(headed, (std::vector<int32_t>{0, 1, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}));
    f = Open(PTG_COMMERCIAL, 0);
    EXPECT_EQ(Column(f->PozemkySheet, "KU")->Width(), 0);
    EXPECT_EQ(Column(f->PozemkySheet, "Zastaveno")->Caption, TQXString("ZS"));
}

// An edition without the cost editors: the frame lays out its own panels without the corrections.
// In a desktop font wider than the one the sheet was laid out for (DejaVu Sans where Arial is
// missing) the button of the parcel being edited shows "Rozdělit pozemek" and, once split,
// "Spojit pozemky" whole.
TEST_F(LandComparativeFrameTest, TheSplitButtonShowsItsWholeCaptionInAWideFont)
{
    const QFont before = QApplication::font();
    QFont wide = before;
    wide.setFamilies({QStringLiteral("DejaVu Sans")});
    QApplication::setFont(wide);
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    ASSERT_NE(f, nullptr);
    Parcel(2500, 100, 7);
    f->PozemkySheet->GetData();
    for (const char *caption : {"Rozdělit pozemek", "Spojit pozemky"}) {
        SCOPED_TRACE(caption);
        f->PozemkySheet->FocusOnColRow(Column(f->PozemkySheet, "SJC")->Index(), 0);
        Settle();
        TQXButton *button = nullptr;
        for (TQXButton *b : f->PozemkySheet->findChildren<TQXButton *>())
            if (b->isVisible() && b->text() == QString::fromUtf8(caption))
                button = b;
        ASSERT_TRUE(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << "caption cut";
        f->PozemkySheetButtonClick(0);
        Settle();
    }
    Close();
    QApplication::setFont(before);
}

TEST_F(LandComparativeFrameTest, WithoutTheCostEditorsTheCorrectionsAreLeftOut)
{
    testsupport::HookGuard hooks;
    ShellRegistry().CostSubFrames.Set({});
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 10);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->KorekceFrame, nullptr);
    EXPECT_FALSE(f->FutureStructuresPanel->isHidden());
    EXPECT_EQ(f->Content->height(), f->FutureStructuresPanel->y() + f->FutureStructuresPanel->height() + 8);
}

TEST_F(LandComparativeFrameTest, SplitEditAndJoinAParcel)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    Parcel(2500, 100, 7);
    Parcel(300, 10, 8);
    f->PozemkySheet->GetData();
    f->PozemkySheetButtonClick(0);
    ASSERT_EQ(Method->Data.GetList("Pozemky")->GetSize(), 3);
    EXPECT_EQ(f->PozemkySheet->DataLineCount(), 3);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Rozloha"), 1000);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Rozloha"), 1500);
    // the whole parcel is still priced: both lines count
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("Celkova cena"), 100000 + 150000 + 3000);
    EXPECT_TRUE(f->PriceEdit->text().startsWith(QStringLiteral("253"))) << f->PriceEdit->text().toStdString();

    Row(0)->SetDouble("Rozloha", 3000);
    f->PozemkySheetDataChanged(0, pcArea);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Rozloha"), 2500);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Rozloha"), 0);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Cena"), 250000);

    // the sheet itself cannot insert or delete a line
    bool can = true;
    f->PozemkySheet->Events().OnCanDeleteLine(f->PozemkySheet, 1, can);
    EXPECT_FALSE(can);

    f->PozemkySheetButtonClick(0);
    ASSERT_EQ(Method->Data.GetList("Pozemky")->GetSize(), 2);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Rozloha"), 2500);
    EXPECT_EQ(Row(0)->GetByte("KindOfPart"), 0);
    EXPECT_EQ(Row(1)->GetDword("Index"), 8u);
    Shot("PozemkyPM_parcels");
}

TEST_F(LandComparativeFrameTest, ThePlotDialogAdjustsAndRefuses)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    TQXList *plots = Method->Data.GetList("Porov_pozemky");
    auto *plot = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
    std::unique_ptr<TFPorovPozemekPM2> dialog = AddPlotDialog(f, plot);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Přidat porovnávací pozemek"));

    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned flags) {
        const bool error = (flags & MB_ICONMASK) == MB_ICONERROR;
        shown.push_back(QXToUtf8(caption) + (error ? "|error|" : "|") + QXToUtf8(text));
        return IDOK;
    });
    double unit = 1200, krc = 0.9, kmp = 1.2, zero = 0;
    ASSERT_TRUE(dialog->QXDoubleEdit4->SetData(&unit, sopUser));
    ASSERT_TRUE(dialog->Coefficients[0]->SetData(&krc, sopUser));
    ASSERT_TRUE(dialog->Coefficients[1]->SetData(&kmp, sopUser));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Kp"), 0.75);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 900.00);
    EXPECT_EQ(dialog->AdjustedLabel->text().toStdString(), "900,00");
    // a price: its thousands stand apart, as everywhere else
    double dear = 4070.17;
    ASSERT_TRUE(dialog->QXDoubleEdit4->SetData(&dear, sopUser));
    EXPECT_NEAR(plot->GetDouble("Uprav_jedn_cena"), 3052.6275, 1e-9);
    EXPECT_EQ(dialog->AdjustedLabel->text(), ToQString(FormatFloat(3052.63, 2)));
    EXPECT_EQ(dialog->AdjustedLabel->text().toStdString().substr(0, 2), "3 ");
    ASSERT_TRUE(dialog->QXDoubleEdit4->SetData(&unit, sopUser));
    // KRC above 1 is refused by its edit
    double high = 1.1;
    EXPECT_FALSE(dialog->Coefficients[0]->SetData(&high, sopUser));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(plot->GetDouble("KRC"), 0.9);
    shown.clear();

    dialog->QXButton1Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Chyba|error|Nelze přidat porovnávací pozemek. Musí být zadán název.");
    EXPECT_EQ(plots->GetSize(), 0);

    plot->SetString("Nazev", "Horní louka");
    ASSERT_TRUE(dialog->Coefficients[2]->SetData(&zero, sopUser));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Kp"), 0);
    dialog->QXButton1Click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Chyba|error|Nelze přidat porovnávací pozemek. Musí být zadán koeficient prodejnosti.");

    double one = 1;
    ASSERT_TRUE(dialog->Coefficients[2]->SetData(&one, sopUser));
    dialog->QXButton1Click();
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(plots->GetSize(), 1);
    EXPECT_EQ(plots->GetItem(0), plot);
    dialog.reset();  // the plot now belongs to the list
    f->Recalculate();
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("PJC"), 900);
    EXPECT_EQ(f->QXListView1->topLevelItemCount(), 2);  // the plot and "Přidat"

    // typing the unit price clears the price and the area
    auto *copy = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
    copy->Assign(plot);
    copy->SetDouble("Realiz_cena", 1000000);
    copy->SetDouble("Vymera", 1000);
    SetNextFormData(copy, nullptr);
    dialog.reset(CreateForm<TFPorovPozemekPM2>(Form.get()));
    dialog->Setup(plots, plot, f->QXListView1);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Upravit srovnávací pozemek"));
    double typed = 1000;
    ASSERT_TRUE(dialog->QXDoubleEdit4->SetData(&typed, sopUser));
    EXPECT_TRUE(std::isnan(copy->GetDouble("Realiz_cena")));
    EXPECT_TRUE(std::isnan(copy->GetDouble("Vymera")));
    EXPECT_DOUBLE_EQ(copy->GetDouble("Uprav_jedn_cena"), 750);
    dialog->QXButton1Click();
    dialog.reset();  // the copy goes with the dialog; the plot took its values
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 750);
    EXPECT_EQ(plots->GetSize(), 1);
}

// The plot dialog typed through as the user does: Tab walks its fields top down, never onto the
// derived values beside them, and every typed figure lands in its item.
TEST_F(LandComparativeFrameTest, ThePlotDialogIsTypedThroughWithTab)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    auto *plot = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
    std::unique_ptr<TFPorovPozemekPM2> dialog = AddPlotDialog(f, plot);
    TQXMessageSinkGuard sink([](const TQXString &text, const TQXString &, unsigned) {
        ADD_FAILURE() << QXToUtf8(text);
        return IDOK;
    });

    const std::vector<std::string> chain = {
        "QXStringEdit2",  "QXDoubleEdit2",  "QXDoubleEdit3",  "QXDoubleEdit4",  "QXRichText1",
        "QXDoubleEdit10", "QXDoubleEdit11", "QXDoubleEdit12", "QXDoubleEdit13", "QXDoubleEdit14",
        "QXDoubleEdit15", "QXDoubleEdit16", "QXDoubleEdit17", "QXButton1",      "QXButton2"};
    EXPECT_EQ(marketuitest::TabChain(dialog->QXStringEdit1, static_cast<int>(chain.size())), chain);

    // Lokalita, Parcelní číslo, Realizovaná cena, Výměra: each typed and left with Tab
    dialog->QXStringEdit1->setFocus();
    Settle();
    for (const char *typed : {"Za humny", "123/4", "1800000", "900"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }
    EXPECT_EQ(QXToUtf8(plot->GetString("Nazev")), "Za humny");
    EXPECT_EQ(QXToUtf8(plot->GetString("PC")), "123/4");
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_cena"), 1800000);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Vymera"), 900);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 2000);
    EXPECT_EQ(marketuitest::FocusedName(), "QXDoubleEdit4");
    EXPECT_EQ(dialog->QXDoubleEdit4->text().toStdString(), "2 000,00");
}

// Nothing of the dialog lies on or under another: the wrapped caption above the coefficients,
// the derived values beside their captions.
TEST_F(LandComparativeFrameTest, ThePlotDialogsTextsDoNotOverlap)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    auto *plot = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
    plot->SetDouble("Kp", 0.75);
    plot->SetDouble("Uprav_jedn_cena", 1234567.89);
    std::unique_ptr<TFPorovPozemekPM2> dialog = AddPlotDialog(f, plot);
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        dialog->grab().save(QString::fromUtf8(folder) + QStringLiteral("/PorovPozemekPM2.png"));
    // what each shows: a label the extent of its text (a wrapped one its lines), a control its box
    std::vector<std::pair<std::string, QRect>> shown;
    for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden())
            continue;
        QRect r = w->geometry();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, r.width(), 10000),
                                                                 int(label->alignment()) |
                                                                     (label->wordWrap() ? int(Qt::TextWordWrap) : 0),
                                                                 label->text());
            const QMargins m = label->contentsMargins();
            r = QRect(r.topLeft() + QPoint(m.left(), m.top()), text.size());
        }
        auto *label = qobject_cast<QLabel *>(w);
        const QString name = !w->objectName().isEmpty() ? w->objectName() : label ? label->text() : QString();
        shown.emplace_back(name.toStdString(), r);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                << shown[i].first << " and " << shown[j].first;
    // and all of it inside the dialog
    for (const auto &[name, r] : shown)
        EXPECT_TRUE(dialog->rect().contains(r)) << name;
}

// The blue "Přidat" line of the comparable plots adds as "Přidat nový" does, through the dialog
// that refuses a plot without its price: cancelled, no empty plot joins the list, and none counts
// at 0 Kč in the mean.
TEST_F(LandComparativeFrameTest, TheBlueAddLineAddsThroughThePlotDialog)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    TQXList *plots = Method->Data.GetList("Porov_pozemky");
    for (double price : {1400.0, 1600.0}) {
        auto *plot = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
        plot->SetString("Nazev", "Louka");
        plot->SetDouble("Uprav_jedn_cena", price);
        plots->Insert(plot);
    }
    f->QXListView1->GetData();
    f->Recalculate();
    ASSERT_DOUBLE_EQ(Method->Data.GetDouble("PJC"), 1500);
    testsupport::ScriptedDialogs dialogs;
    dialogs.Form<TFPorovPozemekPM2>([](TFPorovPozemekPM2 &dialog) { dialog.QXButton2Click(); });
    QTreeWidgetItem *add = f->QXListView1->topLevelItem(f->QXListView1->topLevelItemCount() - 1);
    ASSERT_EQ(add->text(0), QString::fromUtf8("Přidat"));
    f->QXListView1->setCurrentItem(add);
    Q_EMIT f->QXListView1->itemDoubleClicked(add, 0);
    Settle();
    EXPECT_EQ(dialogs.Asked(testsupport::DialogKind::Form).size(), 1u);
    EXPECT_EQ(plots->GetSize(), 2);
    f->Recalculate();
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("PJC"), 1500);
}

TEST_F(LandComparativeFrameTest, SelectingRemovingAndPricingByHand)
{
    TPozemkyPMMainFrame *f = Open(PTG_DEVELOPER, 0);
    TQXList *plots = Method->Data.GetList("Porov_pozemky");
    for (double price : {100.0, 300.0}) {
        auto *plot = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Porov_pozemky"));
        plot->SetDouble("Uprav_jedn_cena", price);
        plots->Insert(plot);
    }
    f->QXListView1->GetData();
    f->Recalculate();
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("PJC"), 200);
    EXPECT_FALSE(f->QXButton3->isEnabled());
    EXPECT_FALSE(f->QXButton2->isEnabled());
    f->QXListView1->setCurrentItem(f->QXListView1->topLevelItem(0));
    Settle();
    EXPECT_TRUE(f->QXButton3->isEnabled());
    EXPECT_TRUE(f->QXButton4->isEnabled());
    f->QXButton4Click();
    ASSERT_EQ(plots->GetSize(), 1);
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("PJC"), 300);

    // by hand the unit price is the user's; cleared, it follows the comparables again
    EXPECT_FALSE(f->UJCEdit->isEnabled());
    QTest::mouseClick(f->QXCheckBox1, Qt::LeftButton, {}, QPoint(6, f->QXCheckBox1->height() / 2));
    Settle();
    EXPECT_TRUE(Method->Data.GetBool("IsUJC"));
    EXPECT_TRUE(f->UJCEdit->isEnabled());
    double own = 555;
    ASSERT_TRUE(f->UJCEdit->SetData(&own, sopUser));
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("UJC"), 555);
    QTest::mouseClick(f->QXCheckBox1, Qt::LeftButton, {}, QPoint(6, f->QXCheckBox1->height() / 2));
    Settle();
    EXPECT_FALSE(f->UJCEdit->isEnabled());
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("UJC"), 300);
}

// Opening the page computes nothing: a unit price left as the document's computation left it
// (here one the comparables no longer give) is shown, not replaced.
TEST_F(LandComparativeFrameTest, OpeningThePageKeepsTheUnitPrice)
{
    TPozemkyPMMainFrame *f = Open(0, 0, 0, [](TQXDataObject &d) {
        d.SetBool("IsUJC", false);
        d.SetDouble("PJC", 300);
        d.SetDouble("UJC", 250);
    });
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->UJCEdit->isEnabled());
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("UJC"), 250);
}

TEST_F(LandComparativeFrameTest, TheParcelManagerOffersTheSheetsParcelsNotYetValued)
{
    TPozemkyPMMainFrame *f = Open(PTG_LAND, 0);
    auto *sheet = TQXDataClassObject::CreateDCO(Review->Data.GetListClass("Listy vlastnictvi"));
    Review->Data.GetList("Listy vlastnictvi")->Insert(sheet);
    sheet->SetString("KU TXT", "Brno");
    for (uint32_t index : {1u, 2u}) {
        auto *p = TQXDataClassObject::CreateDCO(sheet->GetListClass("Pozemky"));
        p->SetDword("Index", index);
        p->SetDword("Vymera", 100 * index);
        p->SetString("PCKmen", "15");
        p->SetBool("IsUsed", true);
        sheet->GetList("Pozemky")->Insert(p);
    }
    Parcel(200, 10, 2);
    int offered = -1;
    QTimer::singleShot(0, [&] {
        auto *manager = qobject_cast<TFSubItemsList *>(QApplication::activeModalWidget());
        ASSERT_NE(manager, nullptr);
        offered = Method->Data.GetList("Pozemky tmp")->GetSize();
        manager->ButtonPozDelClick();
        manager->done(mrOk);
    });
    f->QXButton7Click();
    EXPECT_EQ(offered, 1);
    ASSERT_EQ(Method->Data.GetList("Pozemky")->GetSize(), 2);
    EXPECT_EQ(f->PozemkySheet->DataLineCount(), 2);
    EXPECT_EQ(Row(1)->GetDword("Index"), 1u);
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("Plocha celkem"), 300);
}

}  // namespace
