#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#include <vector>

namespace benchDetail
{
inline double threadCpuNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e9 + (double) t.tv_nsec;
}

// Reading the thread's processor clock is a system call costing around a microsecond, part of
// which lands inside every interval: the median of many empty intervals, taken once.
inline double clockOverheadNanoseconds()
{
    static const double overhead = [] {
        std::vector<double> empty (2001);
        for (auto& e : empty)
        {
            const double start = threadCpuNanoseconds();
            e = threadCpuNanoseconds() - start;
        }
        std::nth_element (empty.begin(), empty.begin() + 1000, empty.end());
        return empty[1000];
    }();
    return overhead;
}
} // namespace benchDetail

// Times one callable in nanoseconds of this thread's processor time, for benchmarks that compare
// two implementations per run: on a shared machine, time spent preempted would otherwise land
// on whichever side happened to be running. The clock's own cost is taken off.
template <typename Fn>
double timeNanoseconds (Fn&& fn)
{
    const double overhead = benchDetail::clockOverheadNanoseconds();
    const double start = benchDetail::threadCpuNanoseconds();
    fn();
    return benchDetail::threadCpuNanoseconds() - start - overhead;
}

// Block times per position of a repeating cycle of blocks (e.g. one partition of a partitioned
// convolution at small blocks): the median per position over many cycles (a maximum would
// measure preemption on a shared machine), the mean over the positions and the worst position
// against that mean.
template <typename ProcessOneBlock>
void timeCyclePositions (benchmark::State& state, int positions, ProcessOneBlock&& processOneBlock)
{
    std::vector<std::vector<double>> times ((size_t) positions);
    for (auto _ : state)
        for (auto& atPosition : times)
            atPosition.push_back (timeNanoseconds (processOneBlock));

    double sum = 0.0, worst = 0.0;
    for (auto& atPosition : times)
    {
        auto middle = atPosition.begin() + (std::ptrdiff_t) (atPosition.size() / 2);
        std::nth_element (atPosition.begin(), middle, atPosition.end());
        sum += *middle;
        worst = std::max (worst, *middle);
    }
    const double mean = sum / positions;
    state.counters["positions"] = positions;
    state.counters["mean_block_ns"] = mean;
    state.counters["worst_position_ns"] = worst;
    state.counters["worst_to_mean"] = worst / mean;
}
