// The risks page in the bank document's window (offscreen): the questions per property type and
// construction state, the easement boxes, the flood insurance, the take-over of older answers and
// the conditions window whose selection goes to the price justification.
#include "BankWindowFixture.h"

#include "Cp1250.h"
#include "MBQRizika.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXGroupBox.h"
#include "QXRichText.h"
#include "QXRichTextDoc.h"
#include "QXReporter.h"
#include "QXRichTextStore.h"
#include "QXSheet.h"
#include "ReportCompose.h"
#include "ReportStartup.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the risks page the way a user does and then compares what the widgets show with what the
// document holds. Each test opens a window for a property type and a construction state, which
// together decide the questions that appear. Clicks and keys go to the page's own widgets, and the
// answers are read back from the document through two helpers, one for the byte arrays and one for
// the rich texts. Data that the page should find when it is built has to be written between
// opening the window and showing the page.
class BankRiskPageTest : public banktest::BankWindowTest {
protected:
    // A failed cast is only noted by EXPECT and null is still returned, so callers assert the
    // result before they use it.
    TFRizikaFrame *OpenRisks(uint16_t type, uint32_t state)
    {
        if (!OpenWindow(type, state))
            return nullptr;
        auto *page = dynamic_cast<TFRizikaFrame *>(ShowPage("Rizika"));
        EXPECT_TRUE(page);
        return page;
    }
    // Builds an item path such as "Rizika místo.%" and passes the index for the percent sign. The
    // joined string is a temporary that lives until the call has returned, so its c_str() is valid
    // there.
    uint8_t Element(const char *array, int i) { return Review->Data.GetByte((std::string(array) + ".%").c_str(), i); }
    // Flattens a rich text to plain text with "|" after every paragraph, so paragraph breaks and
    // empty paragraphs show in a comparison. A missing store and an empty one both give an empty
    // string.
    std::string Text(const char *item)
    {
        TQXRichTextStore *store = Review->Data.GetRichText(item);
        if (store == nullptr || store->GetRtf().empty())
            return {};
        TWPDocument doc;
        ReadRtf(store->GetRtf(), doc);
        std::string text;
        for (const auto &par : doc.Paragraphs())
            text += par->Text + "|";
        return text;
    }
    // Asks about visibility relative to the page, so the answer does not depend on whether the
    // page's own ancestors are shown.
    static bool Shown(TFRizikaFrame *page, QWidget *w) { return w->isVisibleTo(page); }
};

TEST_F(BankRiskPageTest, FlatShowsUseAndTechnicalStateWithUnitCaptions)
{
    TFRizikaFrame *page = OpenRisks(3, 0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->IsUnit);
    EXPECT_EQ(page->QXRadioButton2->text(), QString::fromUtf8("Jednotka je řádně zapsána v katastru nemovitostí"));
    EXPECT_EQ(page->QXRadioButton1->text(), QString::fromUtf8("Jednotka není řádně zapsána v katastru nemovitostí"));
    EXPECT_EQ(page->QXRadioButton5->text(),
              QString::fromUtf8("Skutečné užívání jednotky není v rozporu s její kolaudací"));
    EXPECT_TRUE(Shown(page, page->QXGroupBox3));
    // This icon goes with the use question: it shows here together with the group, and the land
    // test expects both hidden.
    EXPECT_TRUE(Shown(page, page->Images[1]));
    EXPECT_FALSE(Shown(page, page->QXGroupBox4));
    EXPECT_FALSE(Shown(page, page->QXCheckBox1));
    EXPECT_TRUE(Shown(page, page->QXCheckBox4));
    EXPECT_FALSE(Shown(page, page->PrevzitRizika));
    // the access parcels' row is as tall as their sheet
    QWidget *access = page->QXSheet1->parentWidget();
    EXPECT_EQ(access->height(), page->QXSheet1->y() + page->QXSheet1->height() + 4);
    // a hidden question leaves no gap: the access question follows the use question
    EXPECT_EQ(page->QXGroupBox5->parentWidget()->y(),
              page->QXGroupBox3->parentWidget()->y() + page->QXGroupBox3->parentWidget()->height());
    banktest::Shot(page, "risks_flat");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankRiskPageTest, ACommentGrowsWithItsTextUpToItsLimit)
{
    TFRizikaFrame *page = OpenRisks(0, 0);
    ASSERT_TRUE(page);
    TQXRichText *law = page->QXRichText2;
    QWidget *below = page->QXGroupBox6->parentWidget();  // the first question of the location
    // Measures the space between the bottom of the comment's row and the next question. It reads
    // the geometry anew at each call, so an unchanged result after typing means the rows below
    // moved by just as much as the comment grew.
    const auto gap = [&] { return below->y() - (law->parentWidget()->y() + law->parentWidget()->height()); };
    const int startGap = gap();
    // empty: the least height
    EXPECT_EQ(law->height(), 60);
    law->setFocus();
    // Puts the cursor at the end of the text so that the typed lines are appended.
    QTest::keyClick(law, Qt::Key_End, Qt::ControlModifier);
    const auto typeLines = [&](int n) {
        for (int i = 0; i < n; ++i) {
            QTest::keyClicks(law, QStringLiteral("Pravo chuze a jizdy"));
            QTest::keyClick(law, Qt::Key_Return);
        }
        // Lets the pending layout events run; heights read before that could still be the old
        // ones.
        QCoreApplication::processEvents();
    };
    typeLines(6);
    const int grown = law->height();
    // Six lines have to land strictly between the least height of 60 and the limit of 300,
    // otherwise the checks that follow would not be about a growing comment.
    EXPECT_GT(grown, 60);
    EXPECT_LT(grown, 300);
    // the whole text shows, nothing to scroll; what follows moved down with it
    EXPECT_FALSE(law->verticalScrollBar()->isVisible());
    EXPECT_EQ(gap(), startGap);
    // With 36 lines in all the text needs more than the limit, so the height stops at 300.
    typeLines(30);
    EXPECT_EQ(law->height(), 300);
    EXPECT_EQ(gap(), startGap);
    // the others keep their height
    EXPECT_EQ(page->QXRichText3->height(), 60);
    banktest::Shot(page, "risks_comment_grown");
    EXPECT_TRUE(Boxes.empty());
}

// Leaving a grown comment rebuilds its view: the page neither shrinks for that moment nor
// moves under the pointer of a user who scrolled it with the wheel.
TEST_F(BankRiskPageTest, LeavingACommentKeepsThePageWhereItWasScrolled)
{
    TFRizikaFrame *page = OpenRisks(0, 0);
    ASSERT_TRUE(page);
    TQXRichText *law = page->QXRichText2;
    law->setFocus();
    for (int i = 0; i < 8; ++i) {
        QTest::keyClicks(law, QStringLiteral("Pravo chuze a jizdy"));
        QTest::keyClick(law, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    const int grown = law->height();
    ASSERT_GT(grown, 60);
    QScrollArea *area = nullptr;
    // The scroll area is not the direct parent, as its viewport lies between, so the search climbs
    // until it meets one or runs out of parents.
    for (QWidget *w = page->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea *>(w);
    ASSERT_TRUE(area);
    QScrollBar *bar = area->verticalScrollBar();
    // The far end is the most sensitive position: if the page shrank even briefly, the bar's
    // maximum would drop, Qt would pull the value down with it, and growing back would not restore
    // it.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    // Records the height at each resize, because a shrink that is undone at once would not show in
    // the final height. Returning false lets the event go on to the widget.
    struct THeights : QObject {
        std::vector<int> Seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                Seen.push_back(static_cast<QWidget *>(watched)->height());
            return false;
        }
    } heights;
    law->installEventFilter(&heights);
    page->QXRichText3->setFocus();
    QCoreApplication::processEvents();
    law->removeEventFilter(&heights);
    // No resize at all passes too; a resize to another height does not.
    for (int h : heights.Seen)
        EXPECT_EQ(h, grown);
    EXPECT_EQ(law->height(), grown);
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(BankRiskPageTest, LandInReconstructionHidesUseAndTechnicalState)
{
    TFRizikaFrame *page = OpenRisks(5, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->QXRadioButton2->text(), QString::fromUtf8("Pozemek je řádně zapsán v katastru nemovitostí"));
    EXPECT_EQ(page->QXRadioButton1->text(), QString::fromUtf8("Pozemek není řádně zapsán v katastru nemovitostí"));
    EXPECT_FALSE(Shown(page, page->QXGroupBox3));
    EXPECT_FALSE(Shown(page, page->Images[1]));
    for (TQXCheckBox *box : {page->QXCheckBox4, page->QXCheckBox46, page->QXCheckBox47, page->QXCheckBox49})
        EXPECT_FALSE(Shown(page, box));
    EXPECT_TRUE(Shown(page, page->QXGroupBox4));
    EXPECT_TRUE(Shown(page, page->QXCheckBox1));
    EXPECT_EQ(page->QXCheckBox1->text(), QString::fromUtf8("Právní zánik stavby"));
    banktest::Shot(page, "risks_land");
}

TEST_F(BankRiskPageTest, EasementBoxesAndFloodZoneAsTheUserClicks)
{
    TFRizikaFrame *page = OpenRisks(0, 0);
    ASSERT_TRUE(page);
    const char *easements = "Rizika břemeno"_cz;
    // showing the page answers nothing: the easements and the insurance stay unanswered
    EXPECT_EQ(Element(easements, 0), 0);
    EXPECT_FALSE(page->QXCheckBox14->isChecked());
    EXPECT_FALSE(page->QXCheckBox12->isChecked());
    EXPECT_EQ(Review->Data.GetByte("Pojisteni povoden"), 0xFF);  // no value
    // The element is a bit mask: 0 is unanswered, 1 is no easement, and this box adds 4. Clearing
    // the last box gives 1 and not 0, since the user has now answered. With the next box, worth 2,
    // the sum is 4 + 2 = 6, and the "none" box replaces it all with 1.
    page->QXCheckBox12->SetChecked(true);
    EXPECT_EQ(Element(easements, 0), 4);
    EXPECT_FALSE(page->QXCheckBox14->isChecked());
    page->QXCheckBox12->SetChecked(false);
    EXPECT_EQ(Element(easements, 0), 1);
    page->QXCheckBox12->SetChecked(true);
    page->QXCheckBox13->SetChecked(true);
    EXPECT_EQ(Element(easements, 0), 6);
    page->QXCheckBox14->SetChecked(true);
    EXPECT_EQ(Element(easements, 0), 1);
    EXPECT_FALSE(page->QXCheckBox12->isChecked());
    EXPECT_FALSE(page->QXCheckBox13->isChecked());

    // a question's box sets bit 1 of its element
    page->QXCheckBox15->SetChecked(true);
    EXPECT_EQ(Element("Rizika právo"_cz, 12), 2);

    const char *place = "Rizika místo"_cz;
    QWidget *insurance = page->QXGroupBox7->parentWidget();
    EXPECT_FALSE(Shown(page, insurance));
    page->QXGroupBox6->SelectChange(8);  // zone III
    EXPECT_EQ(Element(place, 0), 8);
    EXPECT_TRUE(Shown(page, insurance));
    EXPECT_EQ(Review->Data.GetByte("Pojisteni povoden"), 1);
    page->QXGroupBox6->SelectChange(2);  // zone I
    EXPECT_EQ(Review->Data.GetByte("Pojisteni povoden"), 2);
    EXPECT_TRUE(Shown(page, insurance));
    // Leaving the zones hides the insurance question but keeps its last value, 2, in the document.
    page->QXGroupBox6->SelectChange(1);  // none
    EXPECT_FALSE(Shown(page, insurance));
    EXPECT_EQ(Review->Data.GetByte("Pojisteni povoden"), 2);
    banktest::Shot(page, "risks_house");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankRiskPageTest, TakeOverOnceAcrossVisits)
{
    // The window is opened without OpenRisks, because the older answers must be in the document
    // before the page is shown.
    OpenWindow(0, 0);
    Review->Data.SetBool("Check zaplavova oblast", true);
    std::unique_ptr<TQXRichTextStore> old = CreateRichTextStore();
    old->SetRtf("{\\rtf1\\ansi Obec u reky.\\par}");
    Review->Data.SetRichText("Zaplavova oblast", old.get());
    auto *page = dynamic_cast<TFRizikaFrame *>(ShowPage("Rizika"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(Shown(page, page->PrevzitRizika));
    page->PrevzitRizika->click();
    EXPECT_EQ(Element("Rizika místo"_cz, 0), 2);
    // Two paragraphs, the second one empty, hence the two bars at the end.
    EXPECT_EQ(Text("Popis rizik místo"_cz), "Obec u reky.||");
    EXPECT_FALSE(page->PrevzitRizika->isEnabled());
    // the flood zone I shows the insurance question
    EXPECT_TRUE(Shown(page, page->QXGroupBox7->parentWidget()));

    ShowPage("Místopis");
    // The page is fetched again after the visit elsewhere. Its button is enabled once more, so a
    // second click is possible and must not append the old text again.
    page = dynamic_cast<TFRizikaFrame *>(ShowPage("Rizika"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->PrevzitRizika->isEnabled());
    page->PrevzitRizika->click();
    EXPECT_EQ(Text("Popis rizik místo"_cz), "Obec u reky.||");
}

// The risk page opens at its top, wherever the page before it was scrolled to.
TEST_F(BankRiskPageTest, OpensAtItsTopAfterAScrolledPage)
{
    ASSERT_TRUE(OpenWindow(0, 0));
    // A low window makes the pages taller than their view, so there is something to scroll.
    Window->resize(1100, 500);
    ASSERT_TRUE(ShowPage("Místopis"));
    auto *box = Window->findChild<QScrollArea *>(QStringLiteral("QXScrollBox1"));
    ASSERT_TRUE(box);
    QScrollBar *bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(ShowPage("Rizika"));
    // The zero counts only together with the next check: a page that fits its view would give it
    // anyway.
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);  // the risk page scrolls too
}

TEST_F(BankRiskPageTest, ConditionsWindowHandsTheSelectionToThePriceJustification)
{
    TFRizikaFrame *page = OpenRisks(0, 0);
    ASSERT_TRUE(page);
    bool shown = false;
    // Queued before the click, because the click returns only after the modal window has closed;
    // the timer fires in that window's event loop. If no such window is active, the flag stays
    // false and the check after the click fails.
    QTimer::singleShot(0, [&] {
        auto *window = dynamic_cast<TFPPTHEdit *>(QApplication::activeModalWidget());
        if (window == nullptr)
            return;
        shown = true;
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Podmínky platnosti tržní hodnoty"));
        EXPECT_TRUE(window->QXRichText1->toPlainText().contains(QString::fromUtf8("záplavovém území")));
        window->QXRichText1->selectAll();
        window->QXButton2->click();
        window->QXButton1->click();
    });
    page->Images[3]->click();  // the location's icon: "PPTH Záplava"
    EXPECT_TRUE(shown);
    // The searched text is converted with _cz because the document's text is not in UTF-8.
    EXPECT_NE(Text("Zduvodneni ceny").find("pojištěna pro případ povodně"_cz), std::string::npos)
        << Text("Zduvodneni ceny");
}

TEST_F(BankRiskPageTest, CatalogueHoldsEveryConditionsTemplateThePagesName)
{
    OpenWindow(3, 0);
    TQXReporter reporter;
    LoadReportCatalogue(reporter);
    for (const char *name : {"PPTH KN Jednotka", "PPTH KN Stavba", "PPTH Využití", "PPTH Přístup", "PPTH Záplava",
                             "PPTH Břemena", "PPTH Zástava", "PPTH Vlastník", "PPTH Pronájem", "PPTH Ostatní"}) {
        TWPDocument text;
        // Kept in a string of its own, so the pointer passed on does not refer to the temporary
        // conversion result. The UTF-8 name stays for the failure messages.
        const std::string cp1250 = Utf8ToQX(name).ToCharPtr();
        ASSERT_TRUE(ComposeTemplate(reporter, Review.get(), cp1250.c_str(), text)) << name;
        std::string all;
        for (const auto &par : text.Paragraphs())
            all += par->Text;
        // The length shows that the template brought real text; an empty result would pass the
        // bracket check below.
        EXPECT_GT(all.size(), 100u) << name;
        // every field of the text was merged
        EXPECT_EQ(all.find('['), std::string::npos) << name;
    }
    // An unknown name has to be refused; the document here only fills the parameter and is gone
    // after the statement.
    EXPECT_FALSE(ComposeTemplate(reporter, Review.get(), "PPTH Neznámá"_cz, *std::make_unique<TWPDocument>()));
}

}  // namespace
