// The municipality lexicon on the whole register (goals: building the database from the CSV
// files under 5 s, opening at start-up under 20 ms, a name-prefix search under 1 ms).
#include "KnownFolders.h"
#include "Lexikon.h"
#include "LexikonBuilder.h"
#include "LexikonSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_BuildLexicon(benchmark::State &state)
{
    const std::string target = os::PrivateTempDir() + "/bench-lexikon.db";
    for (auto _ : state)
        BuildLexikon(os::ProgramDataDir() + "/lexicon", target);
    std::remove(target.c_str());
}
BENCHMARK(BM_BuildLexicon)->Unit(benchmark::kMillisecond);

// What a new document does: open the lexicon and stand on its territory.
void BM_OpenLexicon(benchmark::State &state)
{
    for (auto _ : state) {
        Lexikon lex;
        lex.SetKodKU(677655);
        benchmark::DoNotOptimize(lex.PocetObyvatel());
    }
}
BENCHMARK(BM_OpenLexicon)->Unit(benchmark::kMillisecond);

// The lexicon window's name list, fetched once when the window opens.
void BM_NameList(benchmark::State &state)
{
    Lexikon lex;
    for (auto _ : state)
        benchmark::DoNotOptimize(lex.GetSeznamObci());
}
BENCHMARK(BM_NameList)->Unit(benchmark::kMillisecond);

// Every change of the search field: the typed beginning found among all names.
void BM_NamePrefixSearch(benchmark::State &state)
{
    Lexikon lex;
    const auto names = lex.GetSeznamObci();
    const TQXString typed[] = {Utf8ToQX("k"), Utf8ToQX("kuř"), Utf8ToQX("Chrud"), Utf8ToQX("Ústí nad L"),
                               Utf8ToQX("Žďár nad Sázavou")};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LexikonSearch(lex, names, typed[i++ % 5]));
    state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(BM_NamePrefixSearch)->Unit(benchmark::kMicrosecond);

// The address frame's look-up of a typed town among all parts and municipalities.
void BM_FindObec(benchmark::State &state)
{
    Lexikon lex;
    const TQXString town = Utf8ToQX("nová ves");
    for (auto _ : state)
        benchmark::DoNotOptimize(lex.FindObec(town));
}
BENCHMARK(BM_FindObec)->Unit(benchmark::kMicrosecond);

}  // namespace
