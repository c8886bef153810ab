#pragma once

#include <chrono>

// Times one callable in nanoseconds, for benchmarks that compare two implementations per run.
template <typename Fn>
double timeNanoseconds (Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return (double) std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - start).count();
}
