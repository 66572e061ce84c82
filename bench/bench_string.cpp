// Czech collation and UTF-8 conversion of TQXString.
#include "QXString.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// Deterministic pseudo-random numbers, so every run sorts the same names.
class TLcg {
public:
    uint32_t Next()
    {
        // The step is taken modulo 2^64. The shift by 33 keeps the upper 31 bits, because callers
        // take remainders and the low bits of such a generator repeat after short periods.
        FState = FState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(FState >> 33);
    }

private:
    // Each new TLcg starts from the same state, so MakeNames gives the same names for the same
    // count.
    uint64_t FState = 20240601;
};

// The names bring in the cases where Czech order differs from byte order: Chalupa belongs after
// Hrubý, as Ch is a letter of its own behind H, and Čech belongs after Cihlář.
const char *const Surnames[] = {
    "Novák"_cz,    "Svoboda",      "Novotný"_cz,  "Dvořák"_cz,     "Černý"_cz,    "Procházka"_cz, "Kučera"_cz,
    "Veselý"_cz,   "Horák"_cz,     "Němec"_cz,    "Marek",         "Pospíšil"_cz, "Pokorný"_cz,   "Hájek"_cz,
    "Král"_cz,     "Jelínek"_cz,   "Růžička"_cz,  "Beneš"_cz,      "Fiala",       "Sedláček"_cz,  "Doležal"_cz,
    "Zeman",       "Kolář"_cz,     "Navrátil"_cz, "Čermák"_cz,     "Urban",       "Vaněk"_cz,     "Blažek"_cz,
    "Kříž"_cz,     "Kovář"_cz,     "Bartoš"_cz,   "Vlček"_cz,      "Polák"_cz,    "Musil",        "Kopecký"_cz,
    "Šimek"_cz,    "Konečný"_cz,   "Malý"_cz,     "Holub",         "Štěpánek"_cz, "Chalupa",      "Čech"_cz,
    "Řezníček"_cz, "Žák"_cz,       "Šťastný"_cz,  "Ďurica"_cz,     "Chvátal"_cz,  "Cihlář"_cz,    "Hrubý"_cz,
    "Šindelář"_cz, "Ťoupal"_cz,    "Úlehla"_cz,   "Ševčík"_cz,     "Charvát"_cz,  "Richter",      "Čapek"_cz,
};
const char *const FirstNames[] = {
    "Jiří"_cz,  "Jan",      "Petr",      "Josef",      "Pavel",   "Martin",     "Tomáš"_cz, "Jaroslav",
    "Miroslav", "Zdeněk"_cz, "Václav"_cz, "Michal",     "František"_cz, "Jakub", "Milan",   "Karel",
    "Marie",    "Jana",     "Eva",       "Hana",       "Anna",    "Lenka",      "Kateřina"_cz, "Lucie",
    "Věra"_cz,  "Alena",    "Petra",     "Veronika",   "Jaroslava", "Šárka"_cz, "Řehoř"_cz, "Čestmír"_cz,
};

std::vector<TQXString> MakeNames(size_t count)
{
    TLcg rng;
    std::vector<TQXString> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Three draws per name, in separate statements, so their order is fixed and the sequence
        // can be repeated. There are 56 x 32 x 5000, or 8 960 000, combinations, so some of 100
        // 000 names can still be equal.
        TQXString name(Surnames[rng.Next() % std::size(Surnames)]);
        name += " ";
        name += FirstNames[rng.Next() % std::size(FirstNames)];
        // Street-like suffix so that most names are distinct.
        name.PrintF(name.Length(), " %u", rng.Next() % 5000);
        names.push_back(std::move(name));
    }
    return names;
}

const std::vector<TQXString> &SortedNames()
{
    // Built and sorted at the first call and then shared by all callers. The benchmarks call this
    // before their loops, so the sorting stays out of their times.
    static const std::vector<TQXString> names = [] {
        std::vector<TQXString> n = MakeNames(100000);
        std::sort(n.begin(), n.end(), [](const TQXString &a, const TQXString &b) {
            return str_cmp(a.ToCharPtr(), b.ToCharPtr()) < 0;
        });
        return n;
    }();
    return names;
}

// Neighbours in a sorted list share long prefixes: the comparisons a sorted view repeats.
void BM_StrCmpSortedNeighbours(benchmark::State &state)
{
    const std::vector<TQXString> &names = SortedNames();
    for (auto _ : state) {
        int sum = 0;
        // Starts at 1 because each name is compared with the one before it: 100 000 names make 99
        // 999 pairs, the number reported as items. Summing the results keeps the calls from being
        // optimized away.
        for (size_t i = 1; i < names.size(); ++i)
            sum += str_cmp(names[i - 1].ToCharPtr(), names[i].ToCharPtr());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size() - 1));
}
BENCHMARK(BM_StrCmpSortedNeighbours)->Unit(benchmark::kMillisecond);

// Binary search of every name in the sorted list.
void BM_StrCmpLookupInSortedList(benchmark::State &state)
{
    const std::vector<TQXString> &names = SortedNames();
    // Must order names just as the sort in SortedNames does; a binary search by another order
    // could miss names that are in the list.
    const auto less = [](const TQXString &a, const TQXString &b) { return str_cmp(a.ToCharPtr(), b.ToCharPtr()) < 0; };
    for (auto _ : state) {
        size_t found = 0;
        for (const TQXString &name : names)
            found += std::binary_search(names.begin(), names.end(), name, less) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    // An item is one whole lookup, not one comparison. A lookup among 100 000 names takes about 17
    // comparisons.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_StrCmpLookupInSortedList)->Unit(benchmark::kMillisecond);

void BM_SortNames(benchmark::State &state)
{
    // The same names as in SortedNames, still in the order they were drawn.
    const std::vector<TQXString> shuffled = MakeNames(100000);
    for (auto _ : state) {
        state.PauseTiming();
        // The sort works in place, so each iteration takes a new copy with the clock stopped.
        // Otherwise every run after the first would sort a list already in order.
        std::vector<TQXString> names = shuffled;
        state.ResumeTiming();
        std::sort(names.begin(), names.end(),
                  [](const TQXString &a, const TQXString &b) { return str_cmp(a.ToCharPtr(), b.ToCharPtr()) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_SortNames)->Unit(benchmark::kMillisecond);

// About 2 MB of Czech text: every name on its own line.
TQXString JoinedNames()
{
    // Taking the names in sorted order makes the text the same on every run. The line ends are
    // counted in its length too.
    TQXString text;
    for (const TQXString &name : SortedNames()) {
        text += name;
        text += '\n';
    }
    return text;
}

void BM_ToUTF8(benchmark::State &state)
{
    const TQXString source = JoinedNames();
    for (auto _ : state) {
        state.PauseTiming();
        // The conversion changes the string itself, so each run needs an unconverted copy, made
        // outside the clock.
        TQXString text(source);
        state.ResumeTiming();
        text.ToUTF8();
        benchmark::DoNotOptimize(text.ToCharPtr());
    }
    // Throughput is counted in bytes of the input, before the conversion lengthens the accented
    // letters.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.Length()));
}
BENCHMARK(BM_ToUTF8)->Unit(benchmark::kMillisecond);

void BM_FromUTF8(benchmark::State &state)
{
    // The input is the output of ToUTF8 on the same text, so both benchmarks convert the same
    // names in opposite directions.
    TQXString utf8 = JoinedNames();
    utf8.ToUTF8();
    for (auto _ : state) {
        state.PauseTiming();
        TQXString text(utf8);
        state.ResumeTiming();
        text.FromUTF8();
        benchmark::DoNotOptimize(text.ToCharPtr());
    }
    // Here the input is the UTF-8 text, where an accented Czech letter takes two bytes. The byte
    // count is therefore higher than in BM_ToUTF8, and for the two directions it is the times, not
    // the rates, that compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8.Length()));
}
BENCHMARK(BM_FromUTF8)->Unit(benchmark::kMillisecond);

}  // namespace
