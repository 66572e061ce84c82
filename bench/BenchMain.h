// The benchmarks' own main, for the programs that also run as a tool with arguments of their own.
#pragma once

#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
