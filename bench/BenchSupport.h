#pragma once

#include <time.h>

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
