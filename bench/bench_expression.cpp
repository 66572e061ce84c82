// The formula evaluator over 100 000 formulas of the kinds appraisers type into input fields:
// areas as sums of rooms, lengths times widths, thousands with blanks, roots and powers.
#include "QXExpression.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Generates a repeatable mix of formula texts and times Evaluate over the whole list. Eight
// patterns take turns, so a list of 100 000 holds 12 500 of each. The texts are built before
// timing starts, and the results are summed so that the calls cannot be optimised away.
std::vector<std::string> TypicalFormulas(std::size_t count)
{
    std::vector<std::string> out;
    out.reserve(count);
    unsigned seed = 12345;
    // The fixed seed gives the same formulas on each run. Unsigned overflow wraps by definition,
    // and the shift takes the upper bits because the low bits of such a generator repeat quickly.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    char buf[128];
    for (std::size_t i = 0; i < count; ++i) {
        // Ranges are a 10 to 99, b 0 to 98, c 2 to 41 and d 1 to 9; c is a divisor below, so it
        // must not become zero.
        const unsigned a = next(90) + 10, b = next(99), c = next(40) + 2, d = next(9) + 1;
        switch (i % 8) {
        case 0: std::snprintf(buf, sizeof buf, "%u,%02u*%u,%u", a, b, c, d); break;
        case 1: std::snprintf(buf, sizeof buf, "%u,%u+%u,%u+%u,%02u+%u", a, d, c, d, a, b, c); break;
        case 2: std::snprintf(buf, sizeof buf, "(%u+%u)*%u,%u", a, c, d, b % 10); break;
        // Thousands split by blanks: d 4, b 25 and a 50 give "4 250 350".
        case 3: std::snprintf(buf, sizeof buf, "%u %03u %03u", d, b * 10 % 1000, a * 7 % 1000); break;
        // The radicand is a perfect square: a 12 gives "2v144".
        case 4: std::snprintf(buf, sizeof buf, "2v%u", a * a); break;
        case 5: std::snprintf(buf, sizeof buf, "PI*%u,%u^2/4", d, b % 10); break;
        case 6: std::snprintf(buf, sizeof buf, "[%u,5*%u - %u,25*%u]/%u", a, c, d, d, c); break;
        default: std::snprintf(buf, sizeof buf, "%u,%02u", a, b); break;
        }
        out.emplace_back(buf);
    }
    return out;
}

void BM_Evaluate100k(benchmark::State &state)
{
    const std::vector<std::string> formulas = TypicalFormulas(100000);
    for (auto _ : state) {
        double sum = 0;
        for (const std::string &f : formulas) {
            const char *pos = nullptr;
            const char *message = nullptr;
            sum += Evaluate(f.c_str(), pos, message);
        }
        benchmark::DoNotOptimize(sum);
    }
    // The factor must match the count passed to TypicalFormulas.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_Evaluate100k)->Unit(benchmark::kMillisecond);

}  // namespace
