// The photo editor's heavy picture work on camera-sized pictures, one thread: Lanczos-3 from
// 4000 × 3000 to the 1003 × 752 of a photo page, the fill of a uniform 24-megapixel picture
// (with the memory it takes beside the picture) and a quarter turn of 24 megapixels.
#include "PictureOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <sys/resource.h>

namespace
{

// Smooth gradients with noise: neither uniform (which a filter could skip) nor random
// (which no photograph is).
TDibGraphic PhotoLike(int32_t w, int32_t h)
{
    TDibGraphic p(w, h);
    std::mt19937 dice(7);
    uint32_t *c = p.Colours();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t n = dice() % 16;
            *c++ = Rgb((uint32_t(x) * 255 / uint32_t(w) + n) & 0xFF, (uint32_t(y) * 255 / uint32_t(h) + n) & 0xFF,
                       ((uint32_t(x + y) / 16) % 2 ? 200u : 40u) + n);
        }
    return p;
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Lanczos4000x3000To1003x752(benchmark::State &state)
{
    const TDibGraphic source = PhotoLike(4000, 3000);
    TDibGraphic out;
    for (auto _ : state) {
        Resize(source, out, 1003, 752, true);
        benchmark::DoNotOptimize(out.Colours());
    }
}
BENCHMARK(BM_Lanczos4000x3000To1003x752)->Unit(benchmark::kMillisecond);

void BM_FillUniform24Megapixels(benchmark::State &state)
{
    TDibGraphic picture(6000, 4000);
    uint32_t colour = Rgb(200, 200, 200);
    std::fill(picture.Colours(), picture.Colours() + 6000 * 4000, colour);
    const long before = MaxRssKb();
    for (auto _ : state) {
        const uint32_t fill = colour == Rgb(200, 200, 200) ? Rgb(20, 40, 60) : Rgb(200, 200, 200);
        FloodFill(picture, 3000, 2000, colour, fill, 10);
        colour = fill;
        benchmark::DoNotOptimize(picture.Colours());
    }
    state.counters["extra_MB"] = double(MaxRssKb() - before) / 1024;
}
BENCHMARK(BM_FillUniform24Megapixels)->Unit(benchmark::kMillisecond);

void BM_Turn24MegapixelsBy90(benchmark::State &state)
{
    const TDibGraphic source = PhotoLike(6000, 4000);
    TDibGraphic out;
    Rotate(source, out, 90); // the destination's pages are touched before timing
    for (auto _ : state) {
        Rotate(source, out, 90);
        benchmark::DoNotOptimize(out.Colours());
    }
}
BENCHMARK(BM_Turn24MegapixelsBy90)->Unit(benchmark::kMillisecond);

} // namespace
