// The bank's comparative and income section pages: the section object they append, the variant
// key, the use check box, the part list and the frame each hosts.
#include "BankReview.h"
#include "Cp1250.h"
#include "MHeaderFrame.h"
#include "MObjekt4Multi.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhFrame2.h"
#include "MVecnaTrh.h"
#include "MVynosTrhFrame.h"
#include "QXDoubleEdit.h"
#include "MarketUi.h"
#include "MarketUiTestSupport.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXSelection.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "SelItems.h"
#include "volby.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using marketuitest::Settle;

struct SectionPagesTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        RegisterMarketFrames();
    }
    // A bank document of the type, shown through the object window of an object of its own.
    void Open(uint16_t type)
    {
        Window.reset();
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetWord("Typ nemovitosti", type);
        Other = std::make_unique<TQXObject>();
        Other->Review = Review.get();
        TFObjekt4Multi::SetPendingObject(Other.get());
        Window.reset(CreateForm<TFObjekt4Multi>());
        Window->resize(1100, 760);
    }
    ~SectionPagesTest() override
    {
        Window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeOptions();
    }
    template <class Page> std::unique_ptr<Page> Create(TQXComponent *(*creator)(TQXComponent *, TQXComponent *))
    {
        auto *page = dynamic_cast<Page *>(creator(Window.get(), Window->QXPanel1));
        EXPECT_NE(page, nullptr);
        return std::unique_ptr<Page>(page);
    }
    static std::string LastPart(TFVecnaTrh &page)
    {
        const SelItem *entries = page.FHeaderFrame1->LVSelection->Params();
        std::string last;
        for (const SelItem *e = entries; e && e->id != SEL_TABLE_END; ++e)
            last = std::to_string(e->id) + " " + QXToUtf8(TQXString(e->text));
        return last;
    }

    std::unique_ptr<TQXReview> Review;
    std::unique_ptr<TQXObject> Other;
    std::unique_ptr<TFObjekt4Multi> Window;
};

// A section the document has no object of: the page shows a new object that joins the document
// at the user's first edit, never by being shown (a shown page adds no valuation).
TEST_F(SectionPagesTest, ComparativePageAppendsItsObjectAtTheFirstEditAndHostsTheFrame)
{
    const struct {
        uint16_t Type;
        bool UsedHidden;
        bool ByUnits;
    } cases[] = {{0, true, false}, {50, false, false}, {6, true, true}};
    for (const auto &c : cases) {
        Open(c.Type);
        auto page = Create<TFPorovTrh>(&CreateBQPorovnaniPage);
        ASSERT_TRUE(page) << c.Type;
        EXPECT_EQ(TFPorovTrh::PendingMethod, nullptr);
        EXPECT_EQ(Review->GetObjectCount(), 0) << c.Type;
        ASSERT_TRUE(page->HoldsNewObject());
        TQXObject *object = page->Method()->Object;
        ASSERT_TRUE(object);
        EXPECT_EQ(QXToUtf8(object->Section->GroupCode), "SG_POROVNANI");
        EXPECT_EQ(page->Method(), object->GetMethod(0));
        EXPECT_EQ(object->Data.GetWord("Variant index"), 0);  // the stored number became the first position
        EXPECT_FALSE(page->Method()->Data.GetBool("IsFuture"));
        EXPECT_EQ(page->FHeaderFrame1->UsedCheckBox->isHidden(), c.UsedHidden) << c.Type;
        // the page ticks nothing: outside the commercial group the recalculation keeps the
        // comparison used, whether the page was shown or not
        EXPECT_FALSE(page->Method()->Used) << c.Type;
        EXPECT_EQ(LastPart(*page), std::to_string(0xABCD) + " Pro všechny části");
        if (c.ByUnits)
            EXPECT_NE(dynamic_cast<TFPorovTrhFrame2 *>(page->MethodFrame()), nullptr);
        else if (auto *frame = dynamic_cast<TFPorovTrhFrame *>(page->MethodFrame()))
            // a new method takes its areas from the valuation: they are not typed
            EXPECT_FALSE(frame->QXDoubleEdit1->isEnabled());
        else
            ADD_FAILURE() << "no comparative frame for type " << c.Type;
        // shown again: still no edit of the user's
        page->UpdateFrame(-1, -1);
        EXPECT_FALSE(page->AdoptEditedObject());
        EXPECT_EQ(Review->GetObjectCount(), 0);
        // the first edit puts it into the document, once
        object->Data.SetString("Name", "Porovnání"_cz);
        EXPECT_TRUE(page->AdoptEditedObject());
        ASSERT_EQ(Review->GetObjectCount(), 1);
        EXPECT_EQ(Review->GetObject(0), object);
        EXPECT_FALSE(page->HoldsNewObject());
        EXPECT_FALSE(page->AdoptEditedObject());
        // a second page finds the same object
        auto again = Create<TFPorovTrh>(&CreateBQPorovnaniPage);
        EXPECT_FALSE(again->HoldsNewObject());
        EXPECT_EQ(again->Method(), object->GetMethod(0));
        EXPECT_EQ(Review->GetObjectCount(), 1);
        if (c.Type == 0) {
            page->resize(1000, 740);
            page->show();
            Settle();
            if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
                page->grab().save(QString::fromUtf8(folder) + QStringLiteral("/comparative-page.png"));
        }
    }
}

TEST_F(SectionPagesTest, FuturePagesUseTheFutureObjects)
{
    Open(0);
    auto comparative = Create<TFPorovTrh>(&CreateBQPorovnaniFPage);
    ASSERT_TRUE(comparative);
    EXPECT_TRUE(comparative->Method()->Data.GetBool("IsFuture"));
    comparative->Method()->Object->Data.SetString("Name", "Porovnání"_cz);
    ASSERT_TRUE(comparative->AdoptEditedObject());
    EXPECT_EQ(Review->GetObjectCount(false), 0);
    ASSERT_EQ(Review->GetObjectCount(true), 1);

    auto income = Create<TFVynosTrh>(&CreateBQVynosyPage);
    ASSERT_TRUE(income);
    TQXObject *object = income->Method()->Object;
    ASSERT_TRUE(object);
    EXPECT_EQ(QXToUtf8(object->Section->GroupCode), "SG_VYNOSY");
    EXPECT_FALSE(object->Data.GetBool("Is used"));  // a new income object starts unused
    EXPECT_NE(dynamic_cast<TFVynosTrhFrame *>(income->MethodFrame()), nullptr);
    // the income page keys its variants by number
    const uint16_t number = income->Method()->Variant->Number;
    EXPECT_EQ(object->Data.GetWord("Variant index"), number);
    EXPECT_EQ(LastPart(*income), std::to_string(0xABCD) + " Pro všechny části");
    // the use box sets the method's flag
    income->FHeaderFrame1->UsedCheckBox->setChecked(false);
    income->FHeaderFrame1QXCheckBox1ChangeData(false);
    EXPECT_FALSE(income->Method()->Used);
    income->FHeaderFrame1->UsedCheckBox->setChecked(true);
    income->FHeaderFrame1QXCheckBox1ChangeData(true);
    EXPECT_TRUE(income->Method()->Used);
    // the use is an edit: the object joins the current state
    ASSERT_TRUE(income->AdoptEditedObject());
    ASSERT_EQ(Review->GetObjectCount(false), 1);
    EXPECT_EQ(Review->GetObject(0), object);
    auto future = Create<TFVynosTrh>(&CreateBQVynosyFPage);
    ASSERT_TRUE(future);
    EXPECT_TRUE(future->Method()->Data.GetBool("IsFuture"));
    EXPECT_EQ(Review->GetObjectCount(true), 1);
    future->Method()->Object->Data.SetString("Name", "Výnos"_cz);
    ASSERT_TRUE(future->AdoptEditedObject());
    EXPECT_EQ(Review->GetObjectCount(true), 2);
}

}  // namespace
