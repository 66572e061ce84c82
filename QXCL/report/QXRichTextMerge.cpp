#include "QXRichTextMerge.h"

#include <algorithm>
#include <utility>

bool WPShownChar(const TWPCharAttr &a, TWPHiddenInView hidden)
{
    const uint32_t leftOut = afsIsFootnote | afsIsInsertpoint | afsFieldStart | afsFieldEnd;
    return !(a.Style & (hidden == TWPHiddenInView::LeftOut ? leftOut | afsHidden : leftOut));
}

namespace
{

constexpr uint32_t kVisibleStyle = afsBold | afsItalic | afsUnderline | afsStrikeOut | afsSuper | afsSub;

// Beyond this many changed characters the middle of a paragraph counts as retyped whole (the
// edit script's memory grows with the square of it).
constexpr int kMaxEdits = 1000;

// Whether a character read back from the view is the document's character, perhaps
// formatted anew (a picture: the same picture; a shown hidden character: a hidden one).
bool SameChar(const TWPParagraph &s, size_t i, const TWPParagraph &b, size_t k)
{
    const TWPCharAttr &x = s.Attrs[i];
    const TWPCharAttr &y = b.Attrs[k];
    if ((x.Style | y.Style) & afsIsObject)
        return (x.Style & y.Style & afsIsObject) && x.Ref == y.Ref;
    return s.Text[i] == b.Text[k] && (x.Style & afsHidden) == (y.Style & afsHidden);
}

// The document's attributes of a kept character with what the view shows of it: the view
// can change only its visible style, size, font and colour.
TWPCharAttr KeptAttr(const TWPDocument &doc, const TWPCharAttr &x, const TWPCharAttr &y)
{
    if (x.Style & afsIsObject)
        return x;
    TWPCharAttr a = x;
    a.Style = (x.Style & ~kVisibleStyle) | (y.Style & kVisibleStyle);
    a.Size = y.Size;
    if (doc.FontName(x.FontNr) != doc.FontName(y.FontNr))
        a.FontNr = y.FontNr;
    if (doc.ColorOf(x.Color) != doc.ColorOf(y.Color))
        a.Color = y.Color;
    return a;
}

// A character of a paragraph; Index -1 is the end of paragraph Par.
struct TPlace {
    int Par;
    int Index;
    bool IsEnd() const { return Index < 0; }
};

// The pairs (i, j) of a[i] == b[j] kept by a shortest edit script of a into b (Myers' greedy
// algorithm), in order. Empty when more than maxEdits changes are needed.
template <typename Eq>
std::vector<std::pair<int, int>> KeptPairs(int n, int m, Eq eq, int maxEdits)
{
    std::vector<std::pair<int, int>> kept;
    if (n == 0 || m == 0)
        return kept;
    const int limit = std::min(n + m, maxEdits);
    const int off = limit + 1;
    std::vector<int> v(static_cast<size_t>(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace; // trace[d][k + d]: furthest x on diagonal k after d edits
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1] : v[off + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && eq(x, y))
                ++x, ++y;
            v[off + k] = x;
            if (x >= n && y >= m)
                found = d;
        }
        trace.emplace_back(v.begin() + off - d, v.begin() + off + d + 1);
    }
    if (found < 0)
        return kept;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int> &prev = trace[static_cast<size_t>(d - 1)];
        const int k = x - y;
        auto at = [&](int kk) { return prev[static_cast<size_t>(kk + d - 1)]; };
        const int prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int prevX = at(prevK);
        const int startX = prevK == k + 1 ? prevX : prevX + 1;
        while (x > startX) {
            --x, --y;
            kept.emplace_back(x, y);
        }
        x = prevX;
        y = prevX - prevK;
    }
    while (x > 0 && y > 0) {
        --x, --y;
        kept.emplace_back(x, y);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace

std::vector<TWPParagraph> MergeShownEdits(const TWPDocument &doc, const std::vector<const TWPParagraph *> &sources,
                                          const std::vector<const TWPParagraph *> &views, TWPHiddenInView hidden)
{
    const bool protect = hidden == TWPHiddenInView::Protected;
    // Every character of the sources in order with the paragraph ends between them, and which
    // of them the view shows (the ends count as shown).
    std::vector<TPlace> raw;
    std::vector<int> shown; // indexes into raw
    for (size_t p = 0; p < sources.size(); ++p) {
        if (p > 0) {
            shown.push_back(static_cast<int>(raw.size()));
            raw.push_back({static_cast<int>(p - 1), -1});
        }
        const TWPParagraph &s = *sources[p];
        for (size_t i = 0; i < s.Text.size(); ++i) {
            if (WPShownChar(s.Attrs[i], hidden))
                shown.push_back(static_cast<int>(raw.size()));
            raw.push_back({static_cast<int>(p), static_cast<int>(i)});
        }
    }
    std::vector<TPlace> view;
    for (size_t p = 0; p < views.size(); ++p) {
        if (p > 0)
            view.push_back({static_cast<int>(p - 1), -1});
        for (size_t i = 0; i < views[p]->Text.size(); ++i)
            view.push_back({static_cast<int>(p), static_cast<int>(i)});
    }

    auto eq = [&](int a, int b) {
        const TPlace &x = raw[static_cast<size_t>(shown[static_cast<size_t>(a)])];
        const TPlace &y = view[static_cast<size_t>(b)];
        if (x.IsEnd() || y.IsEnd())
            return x.IsEnd() && y.IsEnd();
        return SameChar(*sources[static_cast<size_t>(x.Par)], static_cast<size_t>(x.Index),
                        *views[static_cast<size_t>(y.Par)], static_cast<size_t>(y.Index));
    };
    const int n = static_cast<int>(shown.size()), m = static_cast<int>(view.size());
    std::vector<std::pair<int, int>> kept;
    // The kept pairs of shown items [a0, a1) and view items [b0, b1): the common head and
    // tail first, typing mostly touches a small middle.
    auto keepRange = [&](int a0, int a1, int b0, int b1) {
        int head = 0;
        while (a0 + head < a1 && b0 + head < b1 && eq(a0 + head, b0 + head))
            ++head;
        int tail = 0;
        while (tail < a1 - a0 - head && tail < b1 - b0 - head && eq(a1 - 1 - tail, b1 - 1 - tail))
            ++tail;
        for (int i = 0; i < head; ++i)
            kept.emplace_back(a0 + i, b0 + i);
        const int from = a0 + head, viewFrom = b0 + head;
        for (const auto &[a, b] : KeptPairs(
                 a1 - a0 - head - tail, b1 - b0 - head - tail, [&](int a, int b) { return eq(from + a, viewFrom + b); },
                 kMaxEdits))
            kept.emplace_back(from + a, viewFrom + b);
        for (int i = tail; i > 0; --i)
            kept.emplace_back(a1 - i, b1 - i);
    };
    auto isHiddenItem = [&](const TPlace &at, const std::vector<const TWPParagraph *> &pars) {
        return !at.IsEnd() && (pars[static_cast<size_t>(at.Par)]->Attrs[static_cast<size_t>(at.Index)].Style & afsHidden);
    };
    if (protect) {
        // Protected characters are where the view shows them: they are matched first, and the
        // rest between them.
        std::vector<int> hiddenShown, hiddenView;
        for (int a = 0; a < n; ++a)
            if (isHiddenItem(raw[static_cast<size_t>(shown[static_cast<size_t>(a)])], sources))
                hiddenShown.push_back(a);
        for (int b = 0; b < m; ++b)
            if (isHiddenItem(view[static_cast<size_t>(b)], views))
                hiddenView.push_back(b);
        int a0 = 0, b0 = 0;
        for (const auto &[i, j] : KeptPairs(
                 static_cast<int>(hiddenShown.size()), static_cast<int>(hiddenView.size()),
                 [&](int i, int j) { return eq(hiddenShown[static_cast<size_t>(i)], hiddenView[static_cast<size_t>(j)]); },
                 kMaxEdits)) {
            const int a = hiddenShown[static_cast<size_t>(i)], b = hiddenView[static_cast<size_t>(j)];
            keepRange(a0, a, b0, b);
            kept.emplace_back(a, b);
            a0 = a + 1;
            b0 = b + 1;
        }
        keepRange(a0, n, b0, m);
    } else {
        keepRange(0, n, 0, m);
    }
    kept.emplace_back(n, m);

    std::vector<TWPParagraph> out(1);
    auto emitSource = [&](const TPlace &at) {
        if (at.IsEnd()) {
            out.emplace_back();
            return;
        }
        const TWPParagraph &s = *sources[static_cast<size_t>(at.Par)];
        out.back().Append(s.Text[static_cast<size_t>(at.Index)], s.Attrs[static_cast<size_t>(at.Index)]);
    };
    auto emitRaw = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            emitSource(raw[static_cast<size_t>(r)]);
    };
    auto emitTyped = [&](int from, int to) {
        for (int j = from; j < to;) {
            const TPlace &at = view[static_cast<size_t>(j)];
            if (at.IsEnd()) {
                out.emplace_back();
                ++j;
                continue;
            }
            const TWPParagraph &b = *views[static_cast<size_t>(at.Par)];
            if (protect) {
                TWPCharAttr a = b.Attrs[static_cast<size_t>(at.Index)];
                a.Style &= ~afsHidden;
                out.back().Append(b.Text[static_cast<size_t>(at.Index)], a);
                ++j;
                continue;
            }
            // the typed characters of one shown paragraph follow each other: one piece (a paste
            // of megabytes went in a character at a time)
            int k = j + 1;
            while (k < to && view[static_cast<size_t>(k)].Par == at.Par && !view[static_cast<size_t>(k)].IsEnd())
                ++k;
            const auto first = static_cast<size_t>(at.Index), count = static_cast<size_t>(k - j);
            out.back().Text.append(b.Text, first, count);
            out.back().Attrs.Append(b.Attrs, first, first + count);
            j = k;
        }
    };
    auto rawOf = [&](int item) { return item < n ? shown[static_cast<size_t>(item)] : static_cast<int>(raw.size()); };
    auto emitKept = [&](int a, int b) {
        const TPlace &at = raw[static_cast<size_t>(shown[static_cast<size_t>(a)])];
        if (at.IsEnd()) {
            out.emplace_back();
            return;
        }
        const TWPParagraph &s = *sources[static_cast<size_t>(at.Par)];
        const TPlace &in = view[static_cast<size_t>(b)];
        const TWPCharAttr &shownAttr = views[static_cast<size_t>(in.Par)]->Attrs[static_cast<size_t>(in.Index)];
        out.back().Append(s.Text[static_cast<size_t>(at.Index)],
                          KeptAttr(doc, s.Attrs[static_cast<size_t>(at.Index)], shownAttr));
    };
    int a0 = -1, b0 = -1;
    for (const auto &[a1, b1] : kept) {
        if (a0 >= 0)
            emitKept(a0, b0);
        const int from = a0 >= 0 ? shown[static_cast<size_t>(a0)] + 1 : 0;
        const int to = rawOf(a1);
        if (a1 == a0 + 1) {
            // Nothing deleted: typing goes after the hidden run, before a field's start.
            int fieldStart = to;
            while (fieldStart > from) {
                const TPlace &at = raw[static_cast<size_t>(fieldStart - 1)];
                if (at.IsEnd() || !(sources[static_cast<size_t>(at.Par)]->Attrs[static_cast<size_t>(at.Index)].Style &
                                    afsFieldStart))
                    break;
                --fieldStart;
            }
            emitRaw(from, fieldStart);
            emitTyped(b0 + 1, b1);
            emitRaw(fieldStart, to);
        } else if (protect) {
            // Protected characters stay; what else lies between two deleted characters goes
            // with them.
            emitRaw(from, shown[static_cast<size_t>(a0 + 1)]);
            bool typed = false;
            for (int a = a0 + 1; a < a1; ++a) {
                const int r = shown[static_cast<size_t>(a)];
                if (isHiddenItem(raw[static_cast<size_t>(r)], sources)) {
                    emitSource(raw[static_cast<size_t>(r)]);
                } else if (!typed) {
                    emitTyped(b0 + 1, b1);
                    typed = true;
                }
            }
            if (!typed)
                emitTyped(b0 + 1, b1);
            emitRaw(shown[static_cast<size_t>(a1 - 1)] + 1, to);
        } else {
            // What lies between two deleted characters goes with them.
            emitRaw(from, shown[static_cast<size_t>(a0 + 1)]);
            emitTyped(b0 + 1, b1);
            emitRaw(shown[static_cast<size_t>(a1 - 1)] + 1, to);
        }
        a0 = a1;
        b0 = b1;
    }
    return out;
}
