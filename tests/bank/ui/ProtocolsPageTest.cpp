// The page "Dohlídky" in the bank document's window (offscreen): a new protocol from the last
// line, its line, opening it in the protocol window the program hands in, and deleting or
// cutting a protocol whose window is open.
#include "BankWindowFixture.h"

#include "Cp1250.h"
#include "MBQProtokoly.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "RPForm.h"

#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class BankProtocolsPageTest : public banktest::BankWindowTest {
protected:
    TFBQProtokoly *OpenProtocols()
    {
        OpenWindow(0, 1);
        return dynamic_cast<TFBQProtokoly *>(ShowPage("Dohlídky"));
    }
    // The program's protocol window: a plain form on the pending protocol.
    void HandInWindow()
    {
        TFBQProtokoly::CreateProtocolWindow.Set([this](TQXDataSeq *, QTreeWidgetItem *line, uint8_t m, uint8_t t) {
            Lines.push_back(line);
            SetUp = {m, t};
            return CreateForm<TQXForm>();
        });
    }
    TQXList *Protocols() { return Review->Data.GetList("Protokoly"); }
    TQXDataObject *Protocol(uint16_t i) { return dynamic_cast<TQXDataObject *>(Protocols()->GetItem(i)); }

    std::vector<QTreeWidgetItem *> Lines;
    std::pair<int, int> SetUp{-1, -1};
};

TEST_F(BankProtocolsPageTest, NewProtocolAndItsLine)
{
    TFBQProtokoly *page = OpenProtocols();
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    ASSERT_EQ(seq->columnCount(), 4);
    EXPECT_EQ(seq->headerItem()->text(2), QString::fromUtf8("obvyklá cena"));
    EXPECT_EQ(seq->topLevelItem(0)->text(1), QString::fromUtf8("Vložte další protokol ..."));
    seq->InsertOneItem(-1, nullptr);
    seq->InsertOneItem(-1, nullptr);
    ASSERT_EQ(Protocols()->GetSize(), 2);
    // no building valued by cost: the default rows
    EXPECT_EQ(Protocol(1)->GetList("Konstrukce")->GetSize(), 23);
    Protocol(1)->SetDouble("Obvyklá cena"_cz, 123456789.5);
    Protocol(1)->SetString("Poznámka"_cz, "hrubá stavba"_cz);
    seq->UpdateLine(seq->topLevelItem(1));
    QTreeWidgetItem *line = seq->topLevelItem(1);
    EXPECT_EQ(line->text(0), QStringLiteral("2."));
    EXPECT_EQ(line->text(1), ToQString(Protocol(1)->GetString("Datum vyhotovení P"_cz)));
    EXPECT_EQ(line->text(2), QString::fromUtf8("123 456 789,50 Kč"));
    EXPECT_EQ(line->text(3), QString::fromUtf8("hrubá stavba"));
    banktest::Shot(page, "protocols");
}

// "Vložte další protokol ..." is longer than its date column: it is drawn on over the empty
// cells of its line rather than cut short.
TEST_F(BankProtocolsPageTest, NewProtocolLineIsNotCutAtItsColumn)
{
    TFBQProtokoly *page = OpenProtocols();
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    QTreeWidgetItem *last = seq->topLevelItem(seq->topLevelItemCount() - 1);
    ASSERT_TRUE(last);
    const QRect cell = seq->visualItemRect(last).intersected(
        QRect(seq->header()->sectionViewportPosition(1), 0, seq->header()->sectionSize(1), seq->viewport()->height()));
    const int text = seq->fontMetrics().horizontalAdvance(last->text(1));
    ASSERT_GT(text + 8, cell.width());  // the case: the text is wider than its column
    const QImage shown = seq->viewport()->grab().toImage();
    // the text's blue beyond the column's right edge
    int beyond = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.right() + 1; x < std::min(shown.width(), cell.left() + text); ++x) {
            const QColor c = shown.pixelColor(x, y);
            beyond += c.blue() > 150 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(beyond, 10);
}

TEST_F(BankProtocolsPageTest, OpeningRefreshesThePriceAndRegistersOneWindow)
{
    TFBQProtokoly *page = OpenProtocols();
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    seq->InsertOneItem(-1, nullptr);
    Review->Data.SetDouble("Obvykla cena BS", 2500000);
    // without the protocol window only the price and the line
    TFBQProtokoly::CreateProtocolWindow.Set(nullptr);
    seq->OnCreateInterface(seq, Protocol(0));
    EXPECT_EQ(Protocol(0)->GetDouble("Obvyklá cena B"_cz), 2500000);
    EXPECT_EQ(page->ProtocolWindow(Protocol(0)), nullptr);

    HandInWindow();
    Review->Data.SetDouble("Obvykla cena BS", NAN);
    seq->OnCreateInterface(seq, Protocol(0));
    EXPECT_EQ(Protocol(0)->GetDouble("Obvyklá cena B"_cz), 0);
    TQXForm *window = page->ProtocolWindow(Protocol(0));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetData(), Protocol(0));
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0], seq->topLevelItem(0));
    EXPECT_EQ(SetUp, (std::pair<int, int>{static_cast<uint8_t>(Review->Data.GetDword("Metodika")), 0}));
    // again: the same window
    seq->OnCreateInterface(seq, Protocol(0));
    EXPECT_EQ(Lines.size(), 1u);
    EXPECT_EQ(page->ProtocolWindow(Protocol(0)), window);
    delete window;
}

TEST_F(BankProtocolsPageTest, DeletingOrCuttingAProtocolClosesItsWindowFirst)
{
    TFBQProtokoly *page = OpenProtocols();
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    HandInWindow();
    seq->InsertOneItem(-1, nullptr);
    seq->InsertOneItem(-1, nullptr);
    TQXDataObject *first = Protocol(0);
    TQXDataObject *second = Protocol(1);
    // the window reads its protocol as it closes
    int readsOnClose = 0;
    for (TQXDataObject *p : {first, second}) {
        seq->OnCreateInterface(seq, p);
        page->ProtocolWindow(p)->OnClose = [&readsOnClose](TQXForm *f, TCloseAction &) {
            readsOnClose += f->GetData()->GetList("Konstrukce")->GetSize() == 23;
        };
    }
    QPointer<TQXForm> firstWindow = page->ProtocolWindow(first);
    QPointer<TQXForm> secondWindow = page->ProtocolWindow(second);

    seq->setCurrentItem(seq->topLevelItem(0));
    seq->DeleteObject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(firstWindow.isNull() || firstWindow->isHidden());
    EXPECT_FALSE(secondWindow.isNull());
    EXPECT_EQ(readsOnClose, 1);
    ASSERT_EQ(Protocols()->GetSize(), 1);
    EXPECT_EQ(Protocol(0), second);

    seq->setCurrentItem(seq->topLevelItem(0));
    seq->CutObject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(secondWindow.isNull() || secondWindow->isHidden());
    EXPECT_EQ(readsOnClose, 2);
    EXPECT_EQ(Protocols()->GetSize(), 0);
}

}  // namespace
