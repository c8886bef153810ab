#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// How many times slower the build runs than a plain release build: the sanitizer builds set it
// (tests/CMakeLists.txt), and every limit here stretches by it.
#ifndef QPA_TEST_TIME_SCALE
#define QPA_TEST_TIME_SCALE 1
#endif

// A hang check: ends the process with a message when the scope it guards has not finished
// within the limit (a deadlock, or work that grows faster than its input), instead of hanging
// the whole run. Not a timing assertion: the limit is far beyond what the work should take in a
// release build on a busy machine, and stretches for the sanitizer builds.
class HangWatchdog
{
public:
    HangWatchdog (std::chrono::seconds releaseLimit, std::string what) : state (std::make_shared<State>())
    {
        std::thread ([s = state, limit = releaseLimit * QPA_TEST_TIME_SCALE, what = std::move (what)] {
            std::unique_lock<std::mutex> lock (s->mutex);
            if (! s->done.wait_for (lock, limit, [&] { return s->finished; }))
            {
                std::cerr << "\nWATCHDOG: " << what << " did not finish within " << limit.count() << " s; aborting" << std::endl;
                std::abort();
            }
        }).detach();
    }

    ~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (state->mutex);
            state->finished = true;
        }
        state->done.notify_all();
    }

    HangWatchdog (const HangWatchdog&) = delete;
    HangWatchdog& operator= (const HangWatchdog&) = delete;

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    std::shared_ptr<State> state;
};
