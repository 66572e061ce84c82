// Merging long paragraphs: a few edits far apart keep what lies between them; a paragraph
// retyped beyond the edit limit still comes out as the view shows it.
#include "QXRichTextMerge.h"

#include <gtest/gtest.h>

namespace {

TEST(RichTextMergeTest, LongParagraphsMergeByTheirEdits)
{
    TWPDocument doc;
    TWPCharAttr plain;
    TWPCharAttr hidden;
    hidden.Style = afsHidden;
    TWPParagraph source;
    source.Append(std::string(3000, 'a'), plain);
    source.Append("skryto", hidden);
    source.Append(std::string(3000, 'b'), plain);

    TWPParagraph edited;
    edited.Append("X" + std::string(2999, 'a') + std::string(3000, 'b') + "Y", plain);
    std::vector<TWPParagraph> merged = MergeShownEdits(doc, {&source}, {&edited});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Text, "X" + std::string(2999, 'a') + "skryto" + std::string(3000, 'b') + "Y");
    EXPECT_TRUE(merged[0].Attrs[3000].Style & afsHidden);

    TWPParagraph retyped;
    for (int i = 0; i < 3000; ++i)
        retyped.Append(i % 2 ? "ab" : "ba", plain);
    merged = MergeShownEdits(doc, {&source}, {&retyped});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Text, retyped.Text) << "beyond the limit the view's text, hidden run gone with its sides";
}

} // namespace
