// Samples of one benchmark's iterations: the thread's processor time and a percentile of them,
// for the figures whose goal is a percentile rather than the mean.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace programbench {

// The thread's processor time: the wall time of a loaded machine says little.
inline double ThreadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline double Percentile(std::vector<double> &samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[static_cast<size_t>(p * (samples.size() - 1))];
}

}  // namespace programbench
