#include "TimerStandIn.h"

#include "HangWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#ifdef __linux__
#include <dirent.h>
#include <fstream>
#include <string>
#endif

using namespace std::chrono_literals;

namespace
{
constexpr auto period = 10ms;

// Counts the runs of a stand-in's work.
struct CountedWork
{
    TimerHeartbeat heartbeat;
    std::atomic<int> runs { 0 };
    std::unique_ptr<TimerStandIn> standIn;

    // Twenty missed ticks, so that a sleep that oversleeps on a busy machine is no missed tick.
    explicit CountedWork (int missedTicks = 20)
        : standIn (std::make_unique<TimerStandIn> (heartbeat, period, missedTicks, [this] { ++runs; }))
    {
    }
};

#ifdef __linux__
// The threads of this process that carry the stand-in's name.
int standInThreads()
{
    int count = 0;
    if (auto* dir = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (dir))
        {
            std::string name;
            std::getline (std::ifstream (std::string ("/proc/self/task/") + entry->d_name + "/comm"), name);
            count += name == TimerStandIn::threadName;
        }
        closedir (dir);
    }
    return count;
}
#endif
} // namespace

TEST (TimerStandIn, KeepsOutOfTheWayWhileTheTimerBeats)
{
    CountedWork work;
    for (int i = 0; i < 40; ++i)
    {
        work.heartbeat.beat();
        std::this_thread::sleep_for (period / 2);
    }
    EXPECT_EQ (work.runs.load(), 0);
}

TEST (TimerStandIn, RunsTheWorkAtTheTimersRateOnceTheTimerHasMissedTicks)
{
    const HangWatchdog watchdog (std::chrono::seconds (30), "waiting for the stand-in");
    CountedWork work;
    while (work.runs.load() < 5)
        std::this_thread::sleep_for (1ms);
    const auto start = std::chrono::steady_clock::now();
    const int before = work.runs.load();
    std::this_thread::sleep_for (20 * period);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LE (work.runs.load() - before, elapsed / period + 1) << "no faster than the timer";

    // The timer ticks again: the stand-in steps back (after a run that may have begun).
    for (int i = 0; i < 5; ++i)
    {
        work.heartbeat.beat();
        std::this_thread::sleep_for (period / 2);
    }
    const int whileBeating = work.runs.load();
    for (int i = 0; i < 20; ++i)
    {
        work.heartbeat.beat();
        std::this_thread::sleep_for (period / 2);
    }
    EXPECT_EQ (work.runs.load(), whileBeating);
}

// Instances come and go on several threads while the shared thread runs their work; a work
// that ran after its stand-in was gone would touch freed memory.
TEST (TimerStandIn, NeverRunsWorkWhoseStandInIsGone)
{
    const HangWatchdog watchdog (std::chrono::seconds (120), "stand-ins made and destroyed on several threads");
    std::atomic<int> lateRuns { 0 }, runs { 0 };
    std::vector<std::thread> hosts;
    for (int h = 0; h < 3; ++h)
        hosts.emplace_back ([&] {
            for (int round = 0; round < 100; ++round)
            {
                TimerHeartbeat heartbeat;
                auto gone = std::make_shared<std::atomic<bool>> (false);
                {
                    const TimerStandIn standIn (heartbeat, 1ms, 1, [&, gone] {
                        if (gone->load())
                            ++lateRuns;
                        ++runs;
                        std::this_thread::sleep_for (100us);
                    });
                    std::this_thread::sleep_for (std::chrono::microseconds (500 * (round % 8)));
                }
                gone->store (true);
            }
        });
    for (auto& host : hosts)
        host.join();
    EXPECT_EQ (lateRuns.load(), 0);
    EXPECT_GT (runs.load(), 0) << "the work never ran: the check checked nothing";
}

TEST (TimerStandIn, OneThreadServesAllAndEndsWithTheLast)
{
    EXPECT_FALSE (TimerStandIn::isThreadRunning());
    {
        std::vector<std::unique_ptr<CountedWork>> works;
        for (int i = 0; i < 20; ++i)
            works.push_back (std::make_unique<CountedWork>());
        EXPECT_TRUE (TimerStandIn::isThreadRunning());
        const HangWatchdog watchdog (std::chrono::seconds (30), "waiting for every stand-in");
        for (const auto& work : works)
            while (work->runs.load() == 0)
                std::this_thread::sleep_for (1ms);
#ifdef __linux__
        EXPECT_EQ (standInThreads(), 1); // named by now: it has run the work
#endif
    }
    EXPECT_FALSE (TimerStandIn::isThreadRunning()) << "the thread must not outlive the last stand-in";
#ifdef __linux__
    EXPECT_EQ (standInThreads(), 0);
#endif
    CountedWork again;
    EXPECT_TRUE (TimerStandIn::isThreadRunning()) << "a new stand-in starts it again";
}
