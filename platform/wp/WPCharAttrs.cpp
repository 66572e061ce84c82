/*
 * Keeps one attribute per character of a text in one of two forms: runs, each with an attribute
 * and the index just past its last character, or a flat vector with an entry for each character. A
 * flat vector that is not empty is the form in force, which is why the methods test FFlat before
 * they choose a way. Spread goes from runs to the flat form, and copying a flat object packs it
 * into runs again. Changes at the end go through Append or resize, those in the middle of runs
 * through Replace.
 */
#include "WPCharAttrs.h"

#include <algorithm>

TWPCharAttrs::TWPCharAttrs(const TWPCharAttrs &other)
{
    *this = other;
}

TWPCharAttrs &TWPCharAttrs::operator=(const TWPCharAttrs &other)
{
    // Without this test, assigning a flat object to itself would clear the attributes it is about
    // to read.
    if (this == &other)
        return *this;
    FFlat.clear();
    FFlat.shrink_to_fit();
    if (other.FFlat.empty()) {
        FRuns = other.FRuns;
        return *this;
    }
    // a copy is made of runs again: what was spread out for a change is not kept twice
    std::vector<TWPAttrRun> runs;
    wpattrs::TRunSink sink{runs};
    other.PutRange(sink, 0, other.size());
    FRuns = runs; // at its exact size
    return *this;
}

bool TWPCharAttrs::operator==(const TWPCharAttrs &other) const
{
    if (FFlat.empty() && other.FFlat.empty())
        return FRuns == other.FRuns; // both without neighbours alike: one way to hold each text
    if (!FFlat.empty() && !other.FFlat.empty())
        return FFlat == other.FFlat;
    // Equal sizes keep the index into flat within bounds below.
    if (size() != other.size())
        return false;
    const TWPCharAttrs &runs = FFlat.empty() ? *this : other;
    const std::vector<TWPCharAttr> &flat = FFlat.empty() ? other.FFlat : FFlat;
    uint32_t start = 0;
    // Runs ending at 3 and 5 compare entries 0 to 2 with the first attribute and 3 and 4 with the
    // second.
    for (const TWPAttrRun &r : runs.FRuns) {
        for (uint32_t i = start; i < r.End; ++i)
            if (!(flat[i] == r.Attr))
                return false;
        start = r.End;
    }
    return true;
}

// Only for the run form and an i below size(); otherwise there is no run to point to. With runs
// ending at 3 and 5, index 3 belongs to the second.
const TWPAttrRun *TWPCharAttrs::RunOf(size_t i) const
{
    // a paragraph has few runs: the first whose end lies beyond i
    return &*std::upper_bound(FRuns.begin(), FRuns.end(), i,
                              [](size_t index, const TWPAttrRun &r) { return index < r.End; });
}

size_t TWPCharAttrs::RunEnd(size_t i) const
{
    if (FFlat.empty())
        return RunOf(i)->End;
    size_t j = i + 1;
    while (j < FFlat.size() && FFlat[j] == FFlat[i])
        ++j;
    return j;
}

std::vector<TWPCharAttr> &TWPCharAttrs::Spread()
{
    // Does nothing when the flat form is already in force or the text is empty.
    if (FFlat.empty() && !FRuns.empty()) {
        FFlat.reserve(FRuns.back().End);
        wpattrs::TFlatSink sink{FFlat};
        uint32_t start = 0;
        for (const TWPAttrRun &r : FRuns) {
            sink.Put(r.End - start, r.Attr);
            start = r.End;
        }
        // The runs must go, as only one form may hold the text.
        FRuns.clear();
        FRuns.shrink_to_fit();
    }
    return FFlat;
}

void TWPCharAttrs::clear()
{
    FRuns.clear();
    FFlat.clear();
}

void TWPCharAttrs::resize(size_t n)
{
    const size_t old = size();
    if (n >= old) {
        Append(n - old, TWPCharAttr());
    } else if (!FFlat.empty()) {
        FFlat.resize(n);
    } else {
        // With runs ending at 3, 5 and 9, a cut to 4 finds the run ending at 5, shortens it to 4
        // and drops the last. A cut to 3 finds the same run, but the one before already ends at 3,
        // so it is dropped whole.
        auto keep = std::upper_bound(FRuns.begin(), FRuns.end(), n,
                                     [](size_t index, const TWPAttrRun &r) { return index < r.End; });
        // the run that character n - 1 is in ends at n, the runs after it go
        if ((keep == FRuns.begin() ? 0 : (keep - 1)->End) < n) {
            keep->End = static_cast<uint32_t>(n);
            ++keep;
        }
        FRuns.erase(keep, FRuns.end());
    }
}

void TWPCharAttrs::assign(size_t n, const TWPCharAttr &attr)
{
    clear();
    Append(n, attr);
}

TWPCharAttrs::iterator TWPCharAttrs::insert(const_iterator pos, const TWPCharAttr &attr)
{
    return insert(pos, 1, attr);
}

TWPCharAttrs::iterator TWPCharAttrs::insert(const_iterator pos, size_t n, const TWPCharAttr &attr)
{
    const size_t at = pos.Index();
    if (at == size())
        Append(n, attr);
    else if (!FFlat.empty())
        FFlat.insert(FFlat.begin() + static_cast<std::ptrdiff_t>(at), n, attr);
    else
        Replace(at, at, [&](auto &sink) { sink.Put(n, attr); });
    // The iterator is made from the index, so it holds even when the storage was reallocated.
    return {this, at};
}

TWPCharAttrs::iterator TWPCharAttrs::erase(const_iterator pos)
{
    return erase(pos, pos + 1);
}

TWPCharAttrs::iterator TWPCharAttrs::erase(const_iterator first, const_iterator last)
{
    const size_t from = first.Index(), to = last.Index();
    if (from >= to)
        return {this, from};
    // Removing up to the end is a plain cut, which resize does in either form.
    if (to == size())
        resize(from);
    else if (!FFlat.empty())
        FFlat.erase(FFlat.begin() + static_cast<std::ptrdiff_t>(from), FFlat.begin() + static_cast<std::ptrdiff_t>(to));
    else
        Replace(from, to, [](auto &) {});
    return {this, from};
}

void TWPCharAttrs::Append(const TWPCharAttrs &source, size_t from, size_t to)
{
    // Appending to the storage being read could move it during the walk, so an object added to
    // itself is copied first.
    if (&source == this) {
        const TWPCharAttrs copy(source);
        Append(copy, from, to);
        return;
    }
    // The target's form decides which sink is filled.
    if (FFlat.empty()) {
        wpattrs::TRunSink sink{FRuns};
        source.PutRange(sink, from, to);
    } else {
        wpattrs::TFlatSink sink{FFlat};
        source.PutRange(sink, from, to);
    }
}
