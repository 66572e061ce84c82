// What the screen's own painting of a QTextDocument from the bridge walks.
#include "WPQtDocument.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <set>
#include <string>

namespace {

// A paint walks the blocks it shows and a few around them: each key typed into a text of
// tens of thousands of paragraphs repaints, and a walk of every block made typing slow.
TEST(WPQtScreenTest, APaintWalksOnlyTheBlocksInItsArea)
{
    std::string lines, table;
    for (int i = 0; i < 1500; ++i)
        lines += "\\pard Odstavec " + std::to_string(i) + "\\par ";
    // the first cell of each row has two paragraphs, so the row's later cell starts above
    // where the first cell ends
    for (int i = 0; i < 200; ++i)
        table += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Radek " + std::to_string(i) +
                 "\\par dal\\'9a\\'ed\\cell B\\cell\\row ";
    const struct {
        const char *What;
        std::string Body;
        double From; // the area's top, as a share of the text's height
    } cases[] = {
        {"lines, middle", lines, 0.5},
        {"lines, start", lines, 0.0},
        {"lines, end", lines, 0.99},
        {"table in parts, middle", lines.substr(0, lines.size() / 10) + table + lines.substr(0, lines.size() / 10), 0.5},
    };
    for (const auto &c : cases) {
        TWPDocument doc;
        ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + c.Body + "}", doc);
        QTextDocument q;
        TWPScreenLook look;
        look.TableRowsPerPart = 20;
        WPToQTextDocument(doc, q, nullptr, {}, 0, look);
        q.setTextWidth(9000);
        QAbstractTextDocumentLayout *layout = q.documentLayout();
        const double height = layout->documentSize().height();
        const QRectF area(0, height * c.From, 9000, 6000);
        std::set<int> inArea;
        int blocks = 0;
        for (QTextBlock b = q.begin(); b.isValid(); b = b.next(), ++blocks)
            if (layout->blockBoundingRect(b).intersects(area))
                inArea.insert(b.blockNumber());
        ASSERT_FALSE(inArea.empty()) << c.What;
        std::set<int> visited;
        WPForBlocksIn(q, area, [&](const QTextBlock &b) { visited.insert(b.blockNumber()); });
        for (const int n : inArea)
            EXPECT_TRUE(visited.count(n)) << c.What << ": block " << n << " in the area was not visited";
        EXPECT_LT(visited.size(), inArea.size() + 100) << c.What << ", of " << blocks << " blocks";
    }
}

} // namespace
