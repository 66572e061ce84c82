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

// One to three paragraphs of a, b and c with the hidden A, B, C, … in a quarter of the places.
std::vector<TWPParagraph> RandomSources(std::mt19937 &random)
{
    TWPCharAttr plain;
    TWPCharAttr hidden;
    hidden.Style = afsHidden;
    std::vector<TWPParagraph> sources(1 + random() % 3);
    char next = 'A';
    for (TWPParagraph &s : sources)
        for (int i = random() % 12; i > 0; --i) {
            if (random() % 4 == 0)
                s.Append(next++, hidden);
            else
                s.Append(static_cast<char>('a' + random() % 3), plain);
        }
    return sources;
}

std::vector<const TWPParagraph *> Pointers(const std::vector<TWPParagraph> &pars)
{
    std::vector<const TWPParagraph *> out;
    for (const TWPParagraph &p : pars)
        out.push_back(&p);
    return out;
}

// Whatever the edits, the merged paragraphs show exactly what the view shows, and no hidden
// character comes out twice or out of its order.
TEST(RichTextMergeTest, RandomEditsComeOutAsTheViewShowsThem)
{
    TWPDocument doc;
    TWPCharAttr plain;
    std::mt19937 random(18);
    for (int round = 0; round < 300; ++round) {
        const std::vector<TWPParagraph> sources = RandomSources(random);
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
        const std::vector<TWPParagraph> merged = MergeShownEdits(doc, Pointers(sources), Pointers(views));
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

// A paragraph written with its hidden characters in brackets: "ab[IF]cd".
TWPParagraph Marked(const std::string &marked)
{
    TWPParagraph p;
    TWPCharAttr a;
    for (const char c : marked) {
        if (c == '[' || c == ']')
            a.Style = c == '[' ? afsHidden : 0;
        else
            p.Append(c, a);
    }
    return p;
}

std::string Marks(const TWPParagraph &p)
{
    std::string out;
    bool hidden = false;
    for (size_t i = 0; i < p.Text.size(); ++i) {
        const bool h = (p.Attrs[i].Style & afsHidden) != 0;
        if (h != hidden)
            out += h ? '[' : ']';
        hidden = h;
        out += p.Text[i];
    }
    return hidden ? out + ']' : out;
}

// A view that shows the hidden text: edited as any text, or protected from the user's
// deletions and from becoming part of what is typed next to it.
TEST(RichTextMergeTest, ShownHiddenTextIsEditedOrProtected)
{
    TWPDocument doc;
    const TWPParagraph source = Marked("ab[IF]cd");
    const struct {
        const char *What;
        const char *View;
        const char *Shown;
        const char *Protected;
    } cases[] = {
        {"typed after the command, as text", "ab[IF]Xcd", "ab[IF]Xcd", "ab[IF]Xcd"},
        {"typed after the command in its look", "ab[IFX]cd", "ab[IFX]cd", "ab[IF]Xcd"},
        {"typed before the command", "abX[IF]cd", "abX[IF]cd", "abX[IF]cd"},
        {"a selection across it deleted", "ad", "ad", "a[IF]d"},
        {"a selection across it typed over", "aXd", "aXd", "aX[IF]d"},
        {"a selection from it typed over", "abXd", "abXd", "ab[IF]Xd"},
        {"only the command deleted", "abcd", "abcd", "ab[IF]cd"},
        {"part of the command deleted", "ab[I]cd", "ab[I]cd", "ab[IF]cd"},
    };
    for (const auto &c : cases) {
        const TWPParagraph view = Marked(c.View);
        EXPECT_EQ(Marks(MergeShownEdits(doc, {&source}, {&view}, TWPHiddenInView::Shown).at(0)), c.Shown) << c.What;
        EXPECT_EQ(Marks(MergeShownEdits(doc, {&source}, {&view}, TWPHiddenInView::Protected).at(0)), c.Protected)
            << c.What;
    }
}

// Protected: whatever the view lost, every hidden character comes out once and in order, and
// the rest is what the view shows.
TEST(RichTextMergeTest, ProtectedHiddenTextSurvivesRandomEdits)
{
    TWPDocument doc;
    TWPCharAttr plain;
    TWPCharAttr hidden;
    hidden.Style = afsHidden;
    std::mt19937 random(46);
    for (int round = 0; round < 300; ++round) {
        const std::vector<TWPParagraph> sources = RandomSources(random);
        std::string allHidden;
        for (const TWPParagraph &p : sources)
            for (size_t i = 0; i < p.Text.size(); ++i)
                if (p.Attrs[i].Style & afsHidden)
                    allHidden += p.Text[i];
        // the view shows everything; its edits may take hidden characters too
        std::vector<std::pair<char, bool>> shown;
        for (size_t p = 0; p < sources.size(); ++p) {
            if (p > 0)
                shown.emplace_back('\n', false);
            for (size_t i = 0; i < sources[p].Text.size(); ++i)
                shown.emplace_back(sources[p].Text[i], (sources[p].Attrs[i].Style & afsHidden) != 0);
        }
        for (int e = random() % 5; e > 0; --e) {
            const size_t at = shown.empty() ? 0 : random() % (shown.size() + 1);
            if (random() % 2 && at < shown.size())
                shown.erase(shown.begin() + static_cast<ptrdiff_t>(at));
            else
                shown.insert(shown.begin() + static_cast<ptrdiff_t>(at), {"ab\n"[random() % 3], false});
        }
        std::vector<TWPParagraph> views(1);
        for (const auto &[c, h] : shown) {
            if (c == '\n')
                views.emplace_back();
            else
                views.back().Append(c, h ? hidden : plain);
        }
        const std::vector<TWPParagraph> merged =
            MergeShownEdits(doc, Pointers(sources), Pointers(views), TWPHiddenInView::Protected);
        ASSERT_EQ(merged.size(), views.size()) << round;
        std::string hiddenSeen;
        for (size_t p = 0; p < merged.size(); ++p) {
            std::string text, viewText;
            for (size_t i = 0; i < merged[p].Text.size(); ++i)
                ((merged[p].Attrs[i].Style & afsHidden) ? hiddenSeen : text) += merged[p].Text[i];
            for (size_t i = 0; i < views[p].Text.size(); ++i)
                if (!(views[p].Attrs[i].Style & afsHidden))
                    viewText += views[p].Text[i];
            EXPECT_EQ(text, viewText) << round << " paragraph " << p << ": " << Marks(merged[p]);
        }
        EXPECT_EQ(hiddenSeen, allHidden) << round;
    }
}

} // namespace
