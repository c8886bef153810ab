#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#include <vector>

// Times one callable in nanoseconds of this thread's processor time, for benchmarks that compare
// two implementations per run: on a shared machine, time spent preempted would otherwise land
// on whichever side happened to be running.
template <typename Fn>
double timeNanoseconds (Fn&& fn)
{
    const auto now = []
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1.0e9 + (double) t.tv_nsec;
    };
    const double start = now();
    fn();
    return now() - start;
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
