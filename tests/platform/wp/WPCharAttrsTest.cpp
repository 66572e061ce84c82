// A paragraph's character attributes held as runs: every edit gives what a record per character
// gives, and reading never spreads the runs out.
#include "WPCharAttrs.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

TWPCharAttr Attr(uint16_t style, uint8_t font = 0)
{
    TWPCharAttr a;
    a.Style = style;
    a.FontNr = font;
    return a;
}

std::vector<TWPCharAttr> Records(const TWPCharAttrs &attrs)
{
    return {attrs.begin(), attrs.end()};
}

size_t CountRuns(const TWPCharAttrs &attrs)
{
    size_t n = 0;
    attrs.ForEachRun([&](size_t, size_t, const TWPCharAttr &) { ++n; });
    return n;
}

// Random edits of every kind, each checked against a plain vector: on runs and on records
// spread out, inserts and erases at the edges and inside a run, ranges from another container
// and from the container itself.
TEST(WPCharAttrsTest, EditsGiveWhatOneRecordPerCharacterGives)
{
    const TWPCharAttr kinds[] = {Attr(0), Attr(afsBold), Attr(afsItalic, 1), Attr(afsBold | afsSuper)};
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "spread out" : "runs");
        std::mt19937 random(7);
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % (n + 1)); };
        TWPCharAttrs attrs;
        std::vector<TWPCharAttr> model;
        for (int step = 0; step < 3000; ++step) {
            const TWPCharAttr a = kinds[random() % 4];
            const size_t at = pick(model.size());
            const size_t n = pick(5);
            const int op = static_cast<int>(random() % 8);
            switch (op) {
            case 0:
                attrs.Append(n, a);
                model.insert(model.end(), n, a);
                break;
            case 1:
                attrs.insert(attrs.begin() + static_cast<std::ptrdiff_t>(at), n, a);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), n, a);
                break;
            case 2: {
                const size_t to = std::min(model.size(), at + n);
                attrs.erase(attrs.begin() + static_cast<std::ptrdiff_t>(at), attrs.begin() + static_cast<std::ptrdiff_t>(to));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at), model.begin() + static_cast<std::ptrdiff_t>(to));
                break;
            }
            case 3:
                attrs.resize(at + (n % 2 ? n : 0));
                model.resize(at + (n % 2 ? n : 0));
                break;
            case 4: { // a range of the container itself
                const size_t from = pick(model.size()), to = from + pick(model.size() - from);
                const std::vector<TWPCharAttr> part(model.begin() + static_cast<std::ptrdiff_t>(from),
                                                    model.begin() + static_cast<std::ptrdiff_t>(to));
                const TWPCharAttrs &self = attrs;
                attrs.insert(attrs.begin() + static_cast<std::ptrdiff_t>(at), self.begin() + static_cast<std::ptrdiff_t>(from),
                             self.begin() + static_cast<std::ptrdiff_t>(to));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), part.begin(), part.end());
                break;
            }
            case 5: { // a range of another container
                TWPCharAttrs other;
                other.Append(n, a);
                other.Append(2, kinds[0]);
                attrs.Append(other, 1, other.size());
                model.insert(model.end(), n + 1, a);
                model.back() = kinds[0];
                if (n > 0)
                    model[model.size() - 2] = kinds[0];
                break;
            }
            case 6:
                attrs.Change([](TWPCharAttr &r) { r.Style &= ~afsSuper; });
                for (TWPCharAttr &r : model)
                    r.Style &= ~afsSuper;
                break;
            default:
                if (!model.empty()) {
                    attrs[at % model.size()] = a; // spreads the records out
                    model[at % model.size()] = a;
                }
                break;
            }
            if (spread && !model.empty())
                attrs.front() = model.front();
            else if (!spread)
                attrs = TWPCharAttrs(attrs); // a copy is runs again
            ASSERT_EQ(attrs.size(), model.size()) << "step " << step << ", edit " << op;
            ASSERT_EQ(Records(attrs), model) << "step " << step << ", edit " << op;
            if (!model.empty()) {
                ASSERT_EQ(std::as_const(attrs).back(), model.back());
            }
        }
    }
}

// Equal records compare equal however they are held; a change that makes neighbours equal
// joins them, so that the edited runs equal those a reader makes.
TEST(WPCharAttrsTest, EqualityDoesNotDependOnHowTheRecordsAreHeld)
{
    TWPCharAttrs runs;
    runs.Append(3, Attr(afsBold));
    runs.Append(2, Attr(afsItalic));
    runs.Append(4, Attr(afsBold | afsItalic));
    TWPCharAttrs spread = runs;
    spread[0].Style = afsBold; // spread out, the same records
    ASSERT_TRUE(spread.IsSpread());
    EXPECT_EQ(runs, spread);
    EXPECT_EQ(spread, runs);
    spread[8].Style = 0;
    EXPECT_FALSE(runs == spread);

    runs.Change([](TWPCharAttr &a) { a.Style &= ~afsItalic; });
    TWPCharAttrs read;
    read.Append(3, Attr(afsBold));
    read.Append(2, Attr(0));
    read.Append(4, Attr(afsBold));
    EXPECT_EQ(runs, read);
    runs.Change([](TWPCharAttr &a) { a.Style = afsBold; });
    EXPECT_EQ(CountRuns(runs), 1u) << "three runs made equal are one";
}

// Reading, iterating and copying keep the runs; only a record asked for change spreads them,
// and a copy of that is runs again.
TEST(WPCharAttrsTest, OnlyAChangeableRecordSpreadsTheRunsOut)
{
    TWPDocument doc;
    ReadRtf("{\\rtf1 Plain \\b bold\\b0  plain \\i italic\\par\\pard\\fs28 Big}", doc);
    const TWPParagraph &first = *doc.Par(0);
    EXPECT_EQ(first.Text, "Plain bold plain italic");
    EXPECT_EQ(CountRuns(first.Attrs), 4u);
    EXPECT_EQ(CountRuns(doc.Par(1)->Attrs), 1u);
    int bold = 0;
    for (const TWPCharAttr &a : first.Attrs)
        bold += (a.Style & afsBold) ? 1 : 0;
    EXPECT_EQ(bold, 4);
    EXPECT_EQ(first.Attrs[6].Style, afsBold);
    EXPECT_EQ(first.Attrs.RunEnd(6), 10u);
    EXPECT_EQ(first.Attrs.back().Style, afsItalic);
    const TWPDocument copy = doc;
    EXPECT_EQ(copy, doc);
    EXPECT_FALSE(first.Attrs.IsSpread()) << "const reads keep the runs";

    TWPParagraph &changed = *doc.Par(0);
    changed.Attrs[0].Style = afsHidden;
    EXPECT_TRUE(changed.Attrs.IsSpread());
    EXPECT_EQ(changed.Attrs.RunEnd(0), 1u);
    const TWPParagraph again = changed;
    EXPECT_FALSE(again.Attrs.IsSpread());
    EXPECT_EQ(CountRuns(again.Attrs), 5u);
    EXPECT_EQ(again, changed);
    EXPECT_FALSE(again == *copy.Par(0));
}

}  // namespace
