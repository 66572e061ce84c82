// Paragraph border styles, the line between paragraphs, border spacing and the default tab
// step: read from RTF and written back.
#include "WPPageRenderer.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TWPDocument ReadDoc(const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    return doc;
}

TEST(WPBorderStyleTest, BorderStylesAndDefaultTabTravelThroughRtf)
{
    // Every document is read, checked, written and read again, so a value that the reader knows
    // but the writer drops fails in the second half.
    struct TCase {
        const char *Rtf;
        // Spacing is whole points in a byte, while RTF gives twips, 20 to a point: brsp80 becomes
        // 4, and 99999 would be 4999, so it stops at 255. In Sides, 15 is all four sides of a box;
        // the line between paragraphs is a bit of its own.
        uint8_t Sides, Style, Spacing;
        // In twips; 720 is what a document without a usable deftab gets.
        int32_t DefaultTab;
        const char *What;
    } cases[] = {
        {"{\\rtf1\\deftab567\\pard\\box\\brdrdb\\brdrw30\\brsp80 a\\par}", 15, brsDouble, 4, 567, "double, 4 pt spacing"},
        {"{\\rtf1\\pard\\brdrt\\brdrdot\\brdrw10\\brdrbtw\\brdrs a\\par}", brdTop | brdBetween, brsDotted, 0, 720,
         "dotted top and a line between"},
        {"{\\rtf1\\pard\\brdrb\\brdrs\\brdrhair a\\par}", brdBottom, brsThin, 0, 720, "thin"},
        {"{\\rtf1\\deftab0\\pard\\brdrl\\brsp99999 a\\par}", brdLeft, 0, 255, 720,
         "a zero tab step is refused, the spacing held to a byte"},
    };
    for (const TCase &c : cases) {
        const TWPDocument doc = ReadDoc(c.Rtf);
        // A reference into doc, which therefore has to stay alive and unchanged until the second
        // reading is compared.
        const TWPBorder &b = doc.Par(0)->Props.Border;
        EXPECT_EQ(b.Sides, c.Sides) << c.What;
        EXPECT_EQ(b.Style, c.Style) << c.What;
        EXPECT_EQ(b.Spacing, c.Spacing) << c.What;
        EXPECT_EQ(doc.Page.DefaultTab, c.DefaultTab) << c.What;
        const TWPDocument again = ReadDoc(WriteRtf(doc));
        // Comparing whole borders also covers what the single checks above leave out.
        EXPECT_TRUE(again.Par(0)->Props.Border == b) << c.What;
        EXPECT_EQ(again.Page.DefaultTab, c.DefaultTab) << c.What;
    }
}

// Page 1 painted at four pixels a point (a pixel is 5 twips).
QImage Paint(const TWPDocument &doc)
{
    const TWPPageLayout layout(doc);
    QImage image(doc.Page.Width / 5, doc.Page.Height / 5, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, which DarkRuns could take for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The layout paints in twips; the scale brings them down to the pixels of the image.
    painter.scale(1 / 5.0, 1 / 5.0);
    layout.PaintPage(painter, 1);
    return image;
}

struct TRun {
    int Start, Length;
};

// The dark stretches of a column (vertical) or of a row.
std::vector<TRun> DarkRuns(const QImage &image, int at, bool column)
{
    std::vector<TRun> runs;
    const int n = column ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        // The cut at mid-gray leaves out the faint edge pixels of a smoothed line, which would
        // make it look thicker.
        const bool dark = qGray(column ? image.pixel(at, i) : image.pixel(i, at)) < 128;
        if (!dark)
            continue;
        // A pixel directly after the last stretch lengthens it, any other starts a new one: dark
        // pixels at 3, 4 and 7 give {3, 2} and {7, 1}.
        if (!runs.empty() && runs.back().Start + runs.back().Length == i)
            ++runs.back().Length;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

TEST(WPBorderStyleTest, PageRendererDrawsTheBorderStyles)
{
    // Text only at the left: the middle column crosses nothing but the horizontal rules.
    const std::string head = "{\\rtf1\\margl1440\\margr1440\\margt1440\\margb1440\\pard";
    struct TCase {
        const char *Border;
        size_t Runs;      // dark stretches down the middle column
        // A width of 30 twips is 6 pixels at this scale; the limit of 7 leaves one for rounding.
        int MaxThickness; // pixels of each
        const char *What;
    } cases[] = {
        {"\\box\\brdrs\\brdrw30", 2, 7, "solid: top and bottom, 1.5 pt"},
        {"\\box\\brdrdb\\brdrw30", 4, 7, "double: two lines each"},
        {"\\box\\brdrs\\brdrhair\\brdrw30", 2, 3, "thin: a hairline whatever the width"},
        {"\\brdrt\\brdrs\\brdrw30", 1, 7, "the top only"},
    };
    for (const TCase &c : cases) {
        TWPDocument doc;
        // head opens the RTF group and this tail closes it, so a case holds nothing but the
        // border's control words.
        ReadRtf(head + c.Border + " a\\par}", doc);
        const QImage image = Paint(doc);
        // VALMERO_WP_PDF_DIR keeps the pages to look at
        if (const char *dir = std::getenv("VALMERO_WP_PDF_DIR"))
            image.copy(0, 0, image.width(), image.height() / 4)
                .save(QString::fromUtf8(dir) + QStringLiteral("/border%1.png").arg(&c - cases));
        const std::vector<TRun> runs = DarkRuns(image, image.width() / 2, true);
        ASSERT_EQ(runs.size(), c.Runs) << c.What;
        for (const TRun &r : runs)
            EXPECT_LE(r.Length, c.MaxThickness) << c.What;
    }

    // dotted: the top rule is dots along its row; solid: one stretch
    for (const char *style : {"\\brdrs", "\\brdrdot"}) {
        TWPDocument doc;
        ReadRtf(head + "\\box" + style + "\\brdrw30 a\\par}", doc);
        const QImage image = Paint(doc);
        // the topmost dark row is the top rule (dots start at its corner)
        int top = 0;
        // Rows are searched from the top because the exact place of the rule depends on the
        // layout; the bound ends the search on a blank page, which the assertion then reports.
        while (top < image.height() && DarkRuns(image, top, false).empty())
            ++top;
        ASSERT_LT(top, image.height());
        // Two rows further down is inside the rule, 6 pixels thick, and away from its edge, where
        // dots may be only partly dark.
        const std::vector<TRun> along = DarkRuns(image, top + 2, false);
        if (std::string(style) == "\\brdrs")
            EXPECT_EQ(along.size(), 1u);
        else
            EXPECT_GT(along.size(), 50u) << "dots";
    }
}

TEST(WPBorderStyleTest, PageRendererSpacesAndJoinsBorderedParagraphs)
{
    const std::string head = "{\\rtf1\\margl1440\\margr1440\\margt1440\\margb1440";
    // Gives the dark stretches down the middle of the page, where the one-letter texts at the left
    // margin do not reach, so only horizontal rules are counted.
    auto runs = [&](const std::string &body) {
        TWPDocument doc;
        ReadRtf(head + body + "}", doc);
        const QImage image = Paint(doc);
        return DarkRuns(image, image.width() / 2, true);
    };
    const std::vector<TRun> plain = runs("\\pard\\box\\brdrs\\brdrw20 a\\par");
    // brsp200 is 200 twips, or 10 points. The box grows by that much at the top and at the bottom,
    // so the distance between its rules is compared with that of the plain box.
    const std::vector<TRun> spaced = runs("\\pard\\box\\brdrs\\brdrw20\\brsp200 a\\par");
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(spaced.size(), 2u);
    // 10 points (40 pixels) above and below the text
    EXPECT_NEAR((spaced[1].Start - spaced[0].Start) - (plain[1].Start - plain[0].Start), 80, 2);

    // Neighbours with equal borders share one box: two rules, or three with the line between. A
    // different width (20 against 40) separates them into two boxes with two rules each. The sb240
    // there puts 12 points, or 48 pixels, between the boxes; without the gap, touching rules would
    // be counted as one stretch.
    struct TCase {
        const char *Body;
        size_t Runs;
        const char *What;
    } cases[] = {
        {"\\pard\\box\\brdrs\\brdrw20 a\\par\\pard\\box\\brdrs\\brdrw20 b\\par", 2, "one box round both"},
        {"\\pard\\box\\brdrs\\brdrw20\\brdrbtw\\brdrs\\brdrw20 a\\par"
         "\\pard\\box\\brdrs\\brdrw20\\brdrbtw\\brdrs\\brdrw20 b\\par",
         3, "a line between"},
        {"\\pard\\box\\brdrs\\brdrw20 a\\par\\pard\\box\\brdrs\\brdrw40\\sb240 b\\par", 4, "different borders: two boxes"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(runs(c.Body).size(), c.Runs) << c.What;
}

}  // namespace
