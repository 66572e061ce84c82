// Paragraph border styles, the line between paragraphs, border spacing and the default tab
// step: read from RTF and written back.
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

namespace {

TWPDocument Read(const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    return doc;
}

TEST(WPBorderStyleTest, BorderStylesAndDefaultTabTravelThroughRtf)
{
    struct TCase {
        const char *Rtf;
        uint8_t Sides, Style, Spacing;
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
        const TWPDocument doc = Read(c.Rtf);
        const TWPBorder &b = doc.Par(0)->Props.Border;
        EXPECT_EQ(b.Sides, c.Sides) << c.What;
        EXPECT_EQ(b.Style, c.Style) << c.What;
        EXPECT_EQ(b.Spacing, c.Spacing) << c.What;
        EXPECT_EQ(doc.Page.DefaultTab, c.DefaultTab) << c.What;
        const TWPDocument again = Read(WriteRtf(doc));
        EXPECT_TRUE(again.Par(0)->Props.Border == b) << c.What;
        EXPECT_EQ(again.Page.DefaultTab, c.DefaultTab) << c.What;
    }
}

}  // namespace
