// The rent analysis page: typed rents convert and the usual rent follows the rows.
#include "HookGuard.h"
#include "MarketUiTestSupport.h"
#include "MBQAnalyza.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "RentAnalysis.h"
#include "Rules.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using marketuitest::Settle;

// Sends the keys to whichever widget has the focus, so the caller must place the focus first. The
// focus is looked up again for the Tab, which follows it if typing has moved it to another widget.
// The Tab leaves the field and so commits the value.
void Type(const char *text)
{
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
}

class AnalyzaHost : public TQXForm {
public:
    AnalyzaHost() { resize(820, 700); }
};

// Holds the data, the form showing it and the page built on that form. Data is declared first and
// thus destroyed last, so the widgets do not outlive the object they show.
struct AnalyzaPageTest : ::testing::Test {
    AnalyzaPageTest()
    {
        // The rules are registered before the data class is looked up by its name.
        RegisterRules();
        Data = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_ANALYZA"));
    }
    ~AnalyzaPageTest() override
    {
        // The page is built on the form, so it goes first. In the other order the form could
        // delete it as its child and the unique_ptr would delete it a second time.
        Page.reset();
        Form.reset();
        // Deletions put off with deleteLater wait for an event loop, and none is running here.
        // They are carried out now, while Data still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sets the area and nothing else: the rents stay without a value until a test types them.
    void AddRow(const char *list, double area)
    {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        row->SetDouble("Vymera", area);
        Data->GetList(list)->Insert(row);
    }
    // The data is announced before the form is created, because the form picks it up while it is
    // being built. The test can call this again after resetting Page and Form, and the new page
    // then works on the same Data.
    void Open()
    {
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<AnalyzaHost>());
        Page.reset(dynamic_cast<TFBQAnalyza *>(CreateBQAnalyzaPage(Form.get(), Form.get())));
        // A failed ASSERT here returns from Open, not from the test that called it.
        ASSERT_NE(Page, nullptr);
        Form->show();
        // Without an active window there is no focus widget for the simulated keys to go to.
        Form->activateWindow();
        Settle();
    }
    TQXDataObject *Row(const char *list, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(Data->GetList(list)->GetItem(i));
    }

    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<AnalyzaHost> Form;
    std::unique_ptr<TFBQAnalyza> Page;
};

TEST_F(AnalyzaPageTest, TypedRentsConvertAndTheUsualRentFollows)
{
    AddRow("Vynosy obytne", 100);
    AddRow("Vynosy obytne", 50);
    AddRow("Vynosy sklady", 10);
    Open();
    ASSERT_EQ(Page->Sheets[0]->objectName(), QStringLiteral("QXSheet3"));
    TQXSheet *living = Page->Sheets[0];
    EXPECT_TRUE(Page->UsualEdits[0]->ReadOnly);

    living->FocusOnColRow(4, 0);  // Nájem [Kč/(m2*rok)]
    Settle();
    Type("1200");
    // 1200 a year per m2 on 100 m2 is 120000 a year, and 120000 / 12 is 10000 a month.
    EXPECT_EQ(Row("Vynosy obytne", 0)->GetDouble("Hodnota"), 120000);
    EXPECT_EQ(Row("Vynosy obytne", 0)->GetDouble("Najem"), 10000);
    // The usual rent is the plain mean of the rows' rents per m2: (1200 + 0) / 2 = 600. Weighting
    // by area would give 120000 / 150 = 800.
    EXPECT_DOUBLE_EQ(Data->GetDouble("Obvykle najemne obytne"), 600);  // the second row counts 0

    living->FocusOnColRow(2, 1);  // Nájem [Kč/měsíc]
    Settle();
    Type("5000");
    // Typed by the month this time: 5000 * 12 = 60000 a year, and over 50 m2 that is 1200 per m2,
    // so the mean of the two rows becomes 1200.
    EXPECT_EQ(Row("Vynosy obytne", 1)->GetDouble("Hodnota"), 60000);
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 1)->GetDouble("JCena"), 1200);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Obvykle najemne obytne"), 1200);
    // Looks for "200" alone, so the check does not depend on whether a separator stands after the
    // thousands digit.
    EXPECT_NE(Page->UsualEdits[0]->Widget()->property("text").toString().indexOf(QStringLiteral("200")), -1);
    // another list's usual rent is not touched
    EXPECT_TRUE(std::isnan(Data->GetDouble("Obvykle najemne sklady")) ||
                Data->GetDouble("Obvykle najemne sklady") == 0);

    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        Page->grab().save(QString::fromUtf8(folder) + QStringLiteral("/analyza.png"));
    // The last row goes first, so index 0 still names the other one. One row at 1200 keeps the
    // mean at 1200; with no rows left the usual rent must be 0 and not the NaN of a division by
    // zero.
    living->DeleteLine(1);
    Settle();
    EXPECT_DOUBLE_EQ(Data->GetDouble("Obvykle najemne obytne"), 1200);
    living->DeleteLine(0);
    Settle();
    EXPECT_EQ(Data->GetDouble("Obvykle najemne obytne"), 0);
}

TEST_F(AnalyzaPageTest, TheCommentTakesTheDefaultTextOfItsCategory)
{
    testsupport::HookGuard hooks;
    // Text is returned for one category and an empty string for others, so a page asking with the
    // wrong category would show no text.
    ShellRegistry().DefaultText.Set([](uint16_t category) {
        return category == kRentAnalysisTextContext ? std::string("{\\rtf1 Analyza trhu}") : std::string();
    });
    Open();
    const TQXRichTextStore *text = Data->GetRichText("Komentar analyza");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetRtf().find("Analyza trhu"), std::string::npos);

    // a written comment is the user's: it stays
    Page.reset();
    Form.reset();
    // Now every category gets a text, so nothing but the comment already stored in Data can keep
    // it out. That comment is the one put in by the first opening.
    ShellRegistry().DefaultText.Set([](uint16_t) { return std::string("{\\rtf1 Jiny text}"); });
    Open();
    EXPECT_EQ(Data->GetRichText("Komentar analyza")->GetRtf().find("Jiny text"), std::string::npos);
}

}  // namespace

namespace {

// Tab through the page: across a row of a list, then its usual rent (read-only, but a stop to
// read it), then the next list; never the page's tab bar or its scroll box, where typing goes
// nowhere.
TEST_F(AnalyzaPageTest, TabWalksEachListThenItsUsualRent)
{
    AddRow("Vynosy obytne", 100);
    Open();
    // Starting at column 0, four Tabs stay inside the first sheet and the fifth leaves it. The
    // other two lists have no rows and take one Tab each.
    Page->Sheets[0]->FocusOnColRow(0, 0);
    Settle();
    const std::vector<std::string> chain = {"QXSheet3",      "QXSheet3", "QXSheet3",      "QXSheet3",
                                            "QXDoubleEdit16", "QXSheet1", "QXDoubleEdit1", "QXSheet2",
                                            "QXDoubleEdit2"};
    // The names are gathered and compared once at the end, so a failure shows the whole path and
    // not just the first wrong stop.
    std::vector<std::string> reached;
    for (size_t i = 0; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        reached.push_back(marketuitest::FocusedName());
    }
    EXPECT_EQ(reached, chain);
}

}  // namespace
