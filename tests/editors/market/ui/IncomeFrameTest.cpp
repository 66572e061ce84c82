// The market income frame: the layout of every bank variant, typed rents and year rows.
#include "MVynosTrhFrame.h"
#include "MarketUi.h"
#include "MarketUiTestSupport.h"
#include "QXContainers.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "Rules.h"
#include "VynosTrh.h"
#include "SheetColumns.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using marketuitest::Settle;

// Bare parent form for the frame, with the same 820 by 700 size that Open gives the frame itself.
class IncomeHost : public TQXForm {
public:
    IncomeHost() { resize(820, 700); }
};

// Holds one method and the form showing it. Open may be called repeatedly in a test: the form and
// frame are new each time, the method only when the variant changes.
struct IncomeFrameTest : ::testing::Test {
    IncomeFrameTest() { RegisterRules(); }
    // The form goes first, then the deletions Qt has deferred are flushed while Method still
    // exists, because members are destroyed only after this body has run.
    ~IncomeFrameTest() override
    {
        Frame = nullptr;
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds a fresh form and frame for the variant with this Id. It returns void because the
    // ASSERT macros need that; the result is left in Frame.
    void Open(const char *variant)
    {
        // The old form must go before Method can be replaced below, since its frame was built on
        // that method. From here until the cast, Frame points to nothing usable.
        Form.reset();
        TQXMVariant *found = nullptr;
        for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
            if (v->Id == variant)
                found = v;
        ASSERT_NE(found, nullptr) << variant;
        // the same variant again keeps the method's data
        if (!Method || Method->Variant != found) {
            // A new method starts with empty hands: whatever a test wrote into the previous
            // variant's data is gone, and the data class is that of the new variant.
            Method = std::make_unique<TQXMethod>();
            Method->Variant = found;
            Method->Data.SetDataClass(found->InputClass);
        }
        SetNextFormData(&Method->Data, nullptr);
        Form.reset(CreateForm<IncomeHost>());
        // The form is the parent and owns the frame. The cast gives null if the factory built
        // another kind of frame, which the next check catches.
        Frame = dynamic_cast<TFVynosTrhFrame *>(CreateVynosTrhFrame(Method.get(), Form.get()));
        ASSERT_NE(Frame, nullptr);
        Frame->resize(820, 700);
        Form->show();
        Settle();
        // Pictures are written only when the environment variable names a folder, one per variant,
        // such as income-VYNOSOVA_HODNOTA_VAR5.png; the checks don't depend on them.
        if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
            Frame->grab().save(QString::fromUtf8(folder) + QStringLiteral("/income-") + QString::fromLatin1(variant) +
                               QStringLiteral(".png"));
    }
    // Borrowed row at a zero-based position, null if the item is of another type. Fetch it again
    // after a deletion, as positions shift.
    TQXDataObject *Row(const char *list, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(Method->Data.GetList(list)->GetItem(i));
    }

    // Declared before Form so that it is destroyed after it, as the form works on this method's
    // data.
    std::unique_ptr<TQXMethod> Method;
    std::unique_ptr<IncomeHost> Form;
    // Not owned; valid only until the next Open or the form's end.
    TFVynosTrhFrame *Frame = nullptr;
};

TEST_F(IncomeFrameTest, EachBankVariantShowsItsPanels)
{
    const struct {
        const char *Variant;
        // One digit per panel in that order: "000101000" shows just the rate and the years.
        const char *Shown;  // rents costs income rate period years mgmt mgmtIncome insurance, 1 shown
        bool Rate, Residual;
        const char *Label41;
        double Min;
    } cases[] = {
        {"VYNOSOVA_HODNOTA_VAR_BQ06", "111100011", false, true, "% z reprodukční ceny", 1.5},
        {"VYNOSOVA_HODNOTA_BQ_VAR0", "111100011", false, true, "% z reprodukční ceny", 1.5},
        {"VYNOSOVA_HODNOTA_BQ_VAR1", "111000101", true, true, "% z hrubého nájemného", 1.0},
        {"VYNOSOVA_HODNOTA_BQ_VAR2", "111010101", true, false, "% z hrubého nájemného", 1.0},
        {"VYNOSOVA_HODNOTA_BQ_VAR3", "111010101", true, true, "% z hrubého nájemného", 1.0},
        {"VYNOSOVA_HODNOTA_BQ_VAR4", "000101000", true, true, "% z hrubého nájemného", 1.0},
        {"VYNOSOVA_HODNOTA_BQ_VAR5", "000111000", true, true, "% z hrubého nájemného", 1.0},
    };
    for (const auto &c : cases) {
        Open(c.Variant);
        std::string shown;
        // The order here must match the digits of Shown. isHidden is asked rather than isVisible,
        // so a hidden ancestor does not count against a panel.
        for (QWidget *p : {static_cast<QWidget *>(Frame->QXPanel1), static_cast<QWidget *>(Frame->QXPanel2),
                           static_cast<QWidget *>(Frame->QXPanel3), static_cast<QWidget *>(Frame->QXPanel4),
                           static_cast<QWidget *>(Frame->QXPanel5), static_cast<QWidget *>(Frame->QXPanel6),
                           static_cast<QWidget *>(Frame->QXPanel7), static_cast<QWidget *>(Frame->QXPanel8),
                           static_cast<QWidget *>(Frame->Panel19)})
            shown += p->isHidden() ? '0' : '1';
        EXPECT_EQ(shown, c.Shown) << c.Variant;
        EXPECT_EQ(Frame->RateColumn, c.Rate) << c.Variant;
        bool rateShown = false;
        // Calls the sheet's handler directly; it answers through rateShown, which starts false, so
        // a true answer has to come from the handler.
        Frame->QXSheet1->Events().OnColumnShow(Frame->QXSheet1, Column(Frame->QXSheet1, "Urok")->Index(), "Urok",
                                               rateShown);
        EXPECT_EQ(rateShown, c.Rate) << c.Variant;
        EXPECT_EQ(!Frame->ResidualRow->isHidden(), c.Residual) << c.Variant;
        EXPECT_TRUE(Frame->RemainingLifeRow->isHidden()) << c.Variant;
        EXPECT_EQ(Frame->QXLabel41->text(), QString::fromUtf8(c.Label41)) << c.Variant;
        EXPECT_EQ(Frame->QXDoubleEdit30->MinValue, c.Min) << c.Variant;
        EXPECT_TRUE(Frame->PlainPanel->isHidden()) << c.Variant;
        // the panels shown lie one below the other
        EXPECT_GE(Frame->Content->height(), Frame->QXPanel4->isHidden() ? 0 : Frame->QXPanel4->y() + 40) << c.Variant;
    }

    // a plain variant edits the cost expressions its computation reads
    Open("VYNOSOVA_HODNOTA_VAR5");
    EXPECT_FALSE(Frame->PlainPanel->isHidden());
    EXPECT_TRUE(Frame->QXPanel2->isHidden());
    EXPECT_TRUE(Frame->Panel16->isHidden());
    EXPECT_NE(Frame->PlainPanel->findChild<QWidget *>(QStringLiteral("PlainUdrzba")), nullptr);
}

TEST_F(IncomeFrameTest, BankFrameOnlyForTheBanksOwnVariants)
{
    RegisterMarketFrames();
    int bank = 0;
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants) {
        // A test for the prefix, not for any mention of the bank: VYNOSOVA_HODNOTA_VAR_BQ06 does
        // not match and so keeps the general frame.
        const bool own = QXToUtf8(v->Id).rfind("VYNOSOVA_HODNOTA_BQ_VAR", 0) == 0;
        bank += own;
        EXPECT_EQ(v->CreateFrame, own ? &CreateBQVynosTrhFrame : &CreateVynosTrhFrame) << QXToUtf8(v->Id);
    }
    // The variants VAR0 to VAR5. The count also keeps the loop from passing on an empty list.
    EXPECT_EQ(bank, 6);
}

TEST_F(IncomeFrameTest, TypedRentsConvertAndYearRowsAreNumbered)
{
    Open("VYNOSOVA_HODNOTA_BQ_VAR4");  // the years' variant
    for (int i = 0; i < 3; ++i) {
        auto *row = TQXDataClassObject::CreateDCO(Method->Data.GetListClass("Vynosy"));
        row->SetDouble("Vymera", 10);
        Method->Data.GetList("Vynosy")->Insert(row);
    }
    // Same variant, so the three rows survive and the new frame is built with them already in
    // place.
    Open("VYNOSOVA_HODNOTA_BQ_VAR4");
    TQXSheet *rents = Frame->QXSheet1;
    ASSERT_EQ(rents->DataLineCount(), 3);
    TQXDataObject *row = Row("Vynosy", 0);
    row->SetDouble("Najem", 1234.56);
    // SetDouble changes only the data, so the handler is called as after typing. 1234.56 a month
    // times 12 gives 14814.72 a year, and over an area of 10 gives 1481.472 per unit.
    Frame->QXSheet1DataChanged(0, Column(rents, "Najem")->Index());
    EXPECT_DOUBLE_EQ(row->GetDouble("Hodnota"), 14814.72);
    EXPECT_DOUBLE_EQ(row->GetDouble("JCena"), 1481.472);
    // The other direction: a typed yearly rent of 1000 is divided by 12 into the monthly one.
    row->SetDouble("Hodnota", 1000);
    Frame->QXSheet1DataChanged(0, Column(rents, "Hodnota")->Index());
    EXPECT_DOUBLE_EQ(row->GetDouble("Najem"), 1000.0 / 12);
    // With no area there is no unit price: the result must be NaN, not infinity or the earlier
    // figure.
    row->SetDouble("Vymera", 0);
    row->SetDouble("Najem", 50);
    Frame->QXSheet1DataChanged(0, Column(rents, "Najem")->Index());
    EXPECT_TRUE(std::isnan(row->GetDouble("JCena")));

    // three year rows added through the sheet, the first deleted: the others are renumbered
    TQXSheet *years = Frame->QXSheet2;
    for (int i = 0; i < 3; ++i) {
        // The last line is looked up anew on each pass because the sheet grows; the key then goes
        // to whichever widget has the focus.
        years->FocusOnColRow(0, years->GetLineCnt() - 1);
        Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        Settle();
    }
    ASSERT_EQ(Method->Data.GetList("Zisky")->GetSize(), 3);
    EXPECT_STREQ(Row("Zisky", 2)->GetString("Nazev").ToCharPtr(), "3. rok");
    Row("Zisky", 1)->SetExpression("Vynosy", TQXExpression("500"));
    // Typed with a decimal comma. Both expressions are in place before the single change report,
    // so the profit is 500 - 120.5 = 379.5.
    Row("Zisky", 1)->SetExpression("Naklady", TQXExpression("120,5"));
    Frame->QXSheet2DataChanged(1, Column(years, "Vynosy")->Index());
    years->DeleteLine(0);
    Settle();
    ASSERT_EQ(Method->Data.GetList("Zisky")->GetSize(), 2);
    EXPECT_STREQ(Row("Zisky", 0)->GetString("Nazev").ToCharPtr(), "1. rok");
    EXPECT_STREQ(Row("Zisky", 1)->GetString("Nazev").ToCharPtr(), "2. rok");
    // The former second row, now first: its figures moved with it and only its name changed.
    EXPECT_DOUBLE_EQ(Row("Zisky", 0)->GetDouble("DZisk"), 379.5);
}

TEST_F(IncomeFrameTest, ManualMaintenanceUnlocksItsEdits)
{
    Open("VYNOSOVA_HODNOTA_BQ_VAR1");
    // A marker value that must survive both clicks; the last check reads it back.
    Method->Data.SetDouble("Udrzba P", 4.0);
    Frame->QXCheckBox1->click();
    Settle();
    EXPECT_TRUE(Frame->QXDoubleEdit30->isEnabled());
    EXPECT_FALSE(Frame->QXRichText1->isHidden());
    Frame->QXCheckBox1->click();
    Settle();
    EXPECT_FALSE(Frame->QXDoubleEdit30->isEnabled());
    EXPECT_TRUE(Frame->QXRichText1->isHidden());
    // the rate is the document's computation's (by the building's age); a method outside a
    // document keeps its own, and the window sets none
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("Udrzba P"), 4.0);
}

// Opening the page computes nothing: the rates, their sources and the reproduction cost stay as
// the document's computation left them, and no change is reported.
TEST_F(IncomeFrameTest, OpeningThePageChangesNoFigure)
{
    marketuitest::ReportedChanges reported;

    Open("VYNOSOVA_HODNOTA_BQ_VAR0");
    // Stays valid across the second Open only because the same variant keeps the method; another
    // variant would replace it.
    TQXDataObject &d = Method->Data;
    d.SetBool("Is udrzba manual", false);
    // The figures do not follow from one another, 5 percent of 123 being 6.15 and not 1000, so
    // recomputing one from another would show.
    const std::pair<const char *, double> figures[] = {
        {"Udrzba P", 5.0}, {"Udrzba H", 1000}, {"Provoz P", 2.0}, {"Provoz H", 700}, {"Reprodukci cena", 123}};
    for (const auto &[item, value] : figures)
        d.SetDouble(item, value);
    for (const char *flag : {"Is udrzba P", "Is provoz P", "Is pojisteni P"})
        d.SetBool(flag, false);
    // Drops what the first opening and the setup reported, leaving only the second opening to be
    // counted.
    reported.Clear();
    Open("VYNOSOVA_HODNOTA_BQ_VAR0");
    for (const auto &[item, value] : figures)
        EXPECT_DOUBLE_EQ(d.GetDouble(item), value) << item;
    for (const char *flag : {"Is udrzba P", "Is provoz P", "Is pojisteni P"})
        EXPECT_FALSE(d.GetBool(flag)) << flag;
    // the form's activation reports itself; the frame reports nothing
    EXPECT_EQ(reported.By(Frame), 0);
}

}  // namespace
