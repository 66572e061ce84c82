// Merging long paragraphs: a few edits far apart keep what lies between them; a paragraph
// retyped beyond the edit limit still comes out as the view shows it.
#include "QXRichTextMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

// Whatever the edits, the merged paragraphs show exactly what the view shows, and no hidden
// character comes out twice or out of its order.
TEST(RichTextMergeTest, RandomEditsComeOutAsTheViewShowsThem)
{
    TWPDocument doc;
    TWPCharAttr plain;
    TWPCharAttr hidden;
    hidden.Style = afsHidden;
    std::mt19937 random(18);
    for (int round = 0; round < 300; ++round) {
        std::vector<TWPParagraph> sources(1 + random() % 3);
        char next = 'A';
        for (TWPParagraph &s : sources)
            for (int i = random() % 12; i > 0; --i) {
                if (random() % 4 == 0)
                    s.Append(next++, hidden);
                else
                    s.Append(static_cast<char>('a' + random() % 3), plain);
            }
        // the view: the shown text with random deletions, insertions and paragraph ends
        std::string shown;
        for (size_t p = 0; p < sources.size(); ++p) {
            if (p > 0)
                shown += '\n';
            for (size_t i = 0; i < sources[p].Text.size(); ++i)
                if (WPShownChar(sources[p].Attrs[i]))
                    shown += sources[p].Text[i];
        }
        for (int e = random() % 4; e > 0; --e) {
            const size_t at = shown.empty() ? 0 : random() % (shown.size() + 1);
            if (random() % 2 && at < shown.size())
                shown.erase(at, 1);
            else
                shown.insert(at, 1, "ab\n"[random() % 3]);
        }
        std::vector<TWPParagraph> views(1);
        for (char c : shown) {
            if (c == '\n')
                views.emplace_back();
            else
                views.back().Append(c, plain);
        }
        std::vector<const TWPParagraph *> in, out;
        for (const TWPParagraph &s : sources)
            in.push_back(&s);
        for (const TWPParagraph &v : views)
            out.push_back(&v);
        const std::vector<TWPParagraph> merged = MergeShownEdits(doc, in, out);
        ASSERT_EQ(merged.size(), views.size()) << round;
        std::string hiddenSeen;
        for (size_t p = 0; p < merged.size(); ++p) {
            std::string text;
            for (size_t i = 0; i < merged[p].Text.size(); ++i)
                (WPShownChar(merged[p].Attrs[i]) ? text : hiddenSeen) += merged[p].Text[i];
            EXPECT_EQ(text, views[p].Text) << round << " paragraph " << p;
        }
        EXPECT_TRUE(std::is_sorted(hiddenSeen.begin(), hiddenSeen.end()) &&
                    std::adjacent_find(hiddenSeen.begin(), hiddenSeen.end()) == hiddenSeen.end())
            << round << ": " << hiddenSeen;
    }
}

} // namespace
