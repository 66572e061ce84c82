// SHA-1 throughput on a 64 MiB buffer.
#include "SHA1.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// The fixed seed gives the same bytes on every run. Each byte is the top one of the state, since
// the low bits of such a generator repeat after short periods.
std::vector<uint8_t> MakeBuffer()
{
    std::vector<uint8_t> buf(64u << 20);
    uint32_t x = 0x12345678;
    for (auto &b : buf) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return buf;
}

void BM_SHA1_64MiB(benchmark::State &state)
{
    static const std::vector<uint8_t> buf = MakeBuffer();
    uint8_t hash[20];
    for (auto _ : state) {
        CSHA1 sha;
        // The length goes in as 32 bits: 64 << 20 is 67 108 864 and fits.
        sha.Update(buf.data(), static_cast<uint32_t>(buf.size()));
        sha.Final();
        sha.GetHash(hash);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}
BENCHMARK(BM_SHA1_64MiB)->Unit(benchmark::kMillisecond);

}  // namespace
