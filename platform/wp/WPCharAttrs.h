// TWPCharAttrs: the attributes of a paragraph's characters, one record per character as its
// users see it.
//
// A paragraph has a handful of formatting runs and hundreds of characters, so the records are
// held as runs of equal records: a read of a large document writes and keeps a few runs per
// paragraph instead of twelve bytes per character. A caller that asks for a record it may
// change (the non-const operator[], front(), back() or a dereferenced non-const iterator) gets
// a real one: the paragraph's records are then spread out to one per character and stay so
// until the container is copied (a copy is made of runs again). References and iterators
// stay valid as a std::vector's do, except that such a first changeable access invalidates
// what was taken before through const access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

// Character style bits (TWPCharAttr::Style).
enum : uint32_t {
    afsBold = 1u << 0,
    afsItalic = 1u << 1,
    afsUnderline = 1u << 2,
    afsStrikeOut = 1u << 3,
    afsSuper = 1u << 4,
    afsSub = 1u << 5,
    afsHidden = 1u << 6,
    afsIsFootnote = 1u << 7,    // a marker; Ref = marker number
    afsIsInsertpoint = 1u << 8, // transient: removed before output
    afsIsObject = 1u << 9,      // an embedded object; Ref = object number
    afsFieldStart = 1u << 10,   // Ref = field number
    afsFieldEnd = 1u << 11,     // Ref = field number
    // TWPCharAttr::Style holds 16 bits
};

// The attributes of one character: twelve bytes, as many as a spread-out paragraph holds.
struct TWPCharAttr {
    uint32_t Ref = 0;
    uint16_t Style = 0; // afs* bits
    uint16_t Size = 20; // half points, as RTF's \fs
    uint8_t FontNr = 0;
    uint8_t Color = 0;   // 0 = automatic
    uint8_t BKColor = 0; // 0 = none
    bool operator==(const TWPCharAttr &) const = default;
};
static_assert(sizeof(TWPCharAttr) == 12);

// Characters up to End (from the previous run's End) have Attr.
struct TWPAttrRun {
    uint32_t End = 0;
    TWPCharAttr Attr;
    bool operator==(const TWPAttrRun &) const = default;
};

class TWPCharAttrs {
    template <bool Const>
    class TIterator;

public:
    using value_type = TWPCharAttr;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = TWPCharAttr &;
    using const_reference = const TWPCharAttr &;
    using iterator = TIterator<false>;
    using const_iterator = TIterator<true>;

    TWPCharAttrs() = default;
    TWPCharAttrs(const TWPCharAttrs &other);
    TWPCharAttrs &operator=(const TWPCharAttrs &other);
    TWPCharAttrs(TWPCharAttrs &&other) noexcept = default;
    TWPCharAttrs &operator=(TWPCharAttrs &&other) noexcept = default;
    // Equal when every character's record is, however either is held.
    bool operator==(const TWPCharAttrs &other) const;

    size_t size() const { return FFlat.empty() ? (FRuns.empty() ? 0 : FRuns.back().End) : FFlat.size(); }
    bool empty() const { return FFlat.empty() && FRuns.empty(); }
    const TWPCharAttr &operator[](size_t i) const { return FFlat.empty() ? RunOf(i)->Attr : FFlat[i]; }
    TWPCharAttr &operator[](size_t i) { return Spread()[i]; }
    const TWPCharAttr &front() const { return (*this)[0]; }
    const TWPCharAttr &back() const { return FFlat.empty() ? FRuns.back().Attr : FFlat.back(); }
    TWPCharAttr &front() { return Spread().front(); }
    TWPCharAttr &back() { return Spread().back(); }

    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const;
    const_iterator cend() const;
    iterator begin();
    iterator end();

    void clear();
    void reserve(size_t) {} // runs need no room per character
    void resize(size_t n);  // new characters get the default record
    void push_back(const TWPCharAttr &attr) { Append(1, attr); }
    void assign(size_t n, const TWPCharAttr &attr);
    template <class It>
    void assign(It first, It last);
    iterator insert(const_iterator pos, const TWPCharAttr &attr);
    iterator insert(const_iterator pos, size_t n, const TWPCharAttr &attr);
    template <class It>
    iterator insert(const_iterator pos, It first, It last);
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);

    // n characters of attr at the end.
    void Append(size_t n, const TWPCharAttr &attr);
    // The records of source's characters [from, to) at the end.
    void Append(const TWPCharAttrs &source, size_t from, size_t to);
    // Replaces every record by what change makes of it, without spreading the records out.
    template <class F>
    void Change(F change);
    // Calls visit(from, to, attr) for each run of equal records, in order.
    template <class F>
    void ForEachRun(F visit) const;
    // One past the last character of the run of equal records that character i is in.
    size_t RunEnd(size_t i) const;
    // Whether the records are spread out to one per character.
    bool IsSpread() const { return !FFlat.empty(); }

private:
    const TWPAttrRun *RunOf(size_t i) const;
    std::vector<TWPCharAttr> &Spread();
    // Replaces the characters [from, to) by what put(sink) puts.
    template <class F>
    void Replace(size_t from, size_t to, F put);
    template <class Sink>
    void PutRange(Sink &sink, size_t from, size_t to) const;

    // Exactly one of the two holds the records; both are empty for no characters.
    std::vector<TWPAttrRun> FRuns; // ascending ends, no empty run, neighbours differ
    std::vector<TWPCharAttr> FFlat;
};

// Indexes into the container: a const iterator reads the records as they are held, a non-const
// one spreads them out when it is dereferenced.
template <bool Const>
class TWPCharAttrs::TIterator {
    using Owner = std::conditional_t<Const, const TWPCharAttrs, TWPCharAttrs>;

public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TWPCharAttr;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const TWPCharAttr *, TWPCharAttr *>;
    using reference = std::conditional_t<Const, const TWPCharAttr &, TWPCharAttr &>;

    TIterator() = default;
    TIterator(Owner *owner, size_t index) : FOwner(owner), FIndex(index) {}
    // A changeable position is also a readable one.
    operator TIterator<true>() const
        requires(!Const)
    {
        return {FOwner, FIndex};
    }

    reference operator*() const { return (*FOwner)[FIndex]; }
    pointer operator->() const { return &(*FOwner)[FIndex]; }
    reference operator[](difference_type n) const { return (*FOwner)[FIndex + static_cast<size_t>(n)]; }
    TIterator &operator++() { return ++FIndex, *this; }
    TIterator operator++(int) { return {FOwner, FIndex++}; }
    TIterator &operator--() { return --FIndex, *this; }
    TIterator operator--(int) { return {FOwner, FIndex--}; }
    TIterator &operator+=(difference_type n) { return FIndex += static_cast<size_t>(n), *this; }
    TIterator &operator-=(difference_type n) { return FIndex -= static_cast<size_t>(n), *this; }
    friend TIterator operator+(TIterator it, difference_type n) { return it += n; }
    friend TIterator operator+(difference_type n, TIterator it) { return it += n; }
    friend TIterator operator-(TIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const TIterator &a, const TIterator &b)
    {
        return static_cast<difference_type>(a.FIndex) - static_cast<difference_type>(b.FIndex);
    }
    friend bool operator==(const TIterator &a, const TIterator &b) { return a.FIndex == b.FIndex; }
    friend auto operator<=>(const TIterator &a, const TIterator &b) { return a.FIndex <=> b.FIndex; }

    Owner *Container() const { return FOwner; }
    size_t Index() const { return FIndex; }

private:
    Owner *FOwner = nullptr;
    size_t FIndex = 0;
};

inline TWPCharAttrs::const_iterator TWPCharAttrs::begin() const { return {this, 0}; }
inline TWPCharAttrs::const_iterator TWPCharAttrs::end() const { return {this, size()}; }
inline TWPCharAttrs::const_iterator TWPCharAttrs::cbegin() const { return {this, 0}; }
inline TWPCharAttrs::const_iterator TWPCharAttrs::cend() const { return {this, size()}; }
inline TWPCharAttrs::iterator TWPCharAttrs::begin() { return {this, 0}; }
inline TWPCharAttrs::iterator TWPCharAttrs::end() { return {this, size()}; }

inline void TWPCharAttrs::Append(size_t n, const TWPCharAttr &attr)
{
    if (n == 0)
        return;
    if (!FFlat.empty()) {
        FFlat.insert(FFlat.end(), n, attr);
    } else if (!FRuns.empty() && FRuns.back().Attr == attr) {
        FRuns.back().End += static_cast<uint32_t>(n);
    } else {
        FRuns.push_back({static_cast<uint32_t>(size() + n), attr});
    }
}

namespace wpattrs {

// Where Replace and Append put records: runs (merged with the run before when equal) or one
// record per character.
struct TRunSink {
    std::vector<TWPAttrRun> &Out;
    void Put(size_t n, const TWPCharAttr &attr)
    {
        if (n == 0)
            return;
        if (!Out.empty() && Out.back().Attr == attr)
            Out.back().End += static_cast<uint32_t>(n);
        else
            Out.push_back({static_cast<uint32_t>((Out.empty() ? 0 : Out.back().End) + n), attr});
    }
};

struct TFlatSink {
    std::vector<TWPCharAttr> &Out;
    void Put(size_t n, const TWPCharAttr &attr) { Out.insert(Out.end(), n, attr); }
};

template <class It>
constexpr bool IsOwnIterator =
    std::is_same_v<It, TWPCharAttrs::iterator> || std::is_same_v<It, TWPCharAttrs::const_iterator>;

}  // namespace wpattrs

template <class Sink>
void TWPCharAttrs::PutRange(Sink &sink, size_t from, size_t to) const
{
    if (from >= to)
        return;
    if (!FFlat.empty()) {
        for (size_t i = from; i < to; ++i)
            sink.Put(1, FFlat[i]);
        return;
    }
    for (const TWPAttrRun *r = RunOf(from); from < to; ++r) {
        const size_t end = r->End < to ? r->End : to;
        sink.Put(end - from, r->Attr);
        from = end;
    }
}

template <class F>
void TWPCharAttrs::Replace(size_t from, size_t to, F put)
{
    const size_t n = size();
    if (FFlat.empty()) {
        std::vector<TWPAttrRun> out;
        out.reserve(FRuns.size() + 2);
        wpattrs::TRunSink sink{out};
        PutRange(sink, 0, from);
        put(sink);
        PutRange(sink, to, n);
        FRuns.swap(out);
    } else {
        std::vector<TWPCharAttr> out;
        out.reserve(n - (to - from) + 16);
        wpattrs::TFlatSink sink{out};
        PutRange(sink, 0, from);
        put(sink);
        PutRange(sink, to, n);
        FFlat.swap(out);
    }
}

template <class It>
TWPCharAttrs::iterator TWPCharAttrs::insert(const_iterator pos, It first, It last)
{
    const size_t at = pos.Index();
    if constexpr (wpattrs::IsOwnIterator<It>) {
        // read through the source's own runs: neither container is spread out for it
        const TWPCharAttrs *source = first.Container();
        TWPCharAttrs copy;
        if (source == this) {
            copy = *this;
            source = &copy;
        }
        Replace(at, at, [&](auto &sink) { source->PutRange(sink, first.Index(), last.Index()); });
    } else {
        Replace(at, at, [&](auto &sink) {
            for (It it = first; it != last; ++it)
                sink.Put(1, *it);
        });
    }
    return {this, at};
}

template <class It>
void TWPCharAttrs::assign(It first, It last)
{
    TWPCharAttrs result;
    result.insert(result.end(), first, last);
    *this = std::move(result);
}

template <class F>
void TWPCharAttrs::Change(F change)
{
    if (!FFlat.empty()) {
        for (TWPCharAttr &a : FFlat)
            change(a);
        return;
    }
    // neighbours made equal are joined, so that the runs stay as a read would give them
    std::vector<TWPAttrRun> out;
    out.reserve(FRuns.size());
    wpattrs::TRunSink sink{out};
    uint32_t start = 0;
    for (TWPAttrRun r : FRuns) {
        change(r.Attr);
        sink.Put(r.End - start, r.Attr);
        start = r.End;
    }
    FRuns.swap(out);
}

template <class F>
void TWPCharAttrs::ForEachRun(F visit) const
{
    if (FFlat.empty()) {
        uint32_t start = 0;
        for (const TWPAttrRun &r : FRuns) {
            visit(size_t{start}, size_t{r.End}, r.Attr);
            start = r.End;
        }
        return;
    }
    for (size_t i = 0; i < FFlat.size();) {
        size_t j = i + 1;
        while (j < FFlat.size() && FFlat[j] == FFlat[i])
            ++j;
        visit(i, j, FFlat[i]);
        i = j;
    }
}
