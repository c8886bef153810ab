#pragma once

#include <atomic>
#include <chrono>
#include <functional>

// When a message-thread timer last ticked. The timer's callback beats; anyone may ask.
class TimerHeartbeat
{
public:
    using Clock = std::chrono::steady_clock;

    TimerHeartbeat() noexcept { beat(); }

    void beat() noexcept { last.store (Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }

    // Whether more than `patience` has passed since the last beat (or since construction).
    bool hasMissed (Clock::duration patience, Clock::time_point now) const noexcept
    {
        return now - Clock::time_point (Clock::duration (last.load (std::memory_order_relaxed))) > patience;
    }

private:
    std::atomic<Clock::rep> last { 0 };
};

// Runs a message-thread timer's work on a background thread while that timer does not tick.
// Hosts may stop the thread JUCE's timers run on (a host-driven event loop the host never
// drives) or let it end (the first instance made on a thread that has gone): the work then still
// runs, at the timer's rate, once the heartbeat has missed `missedTicks` periods, and the timer
// takes over again as soon as it beats. The work must be safe beside the timer's own run of it.
//
// One thread serves every stand-in of the process. It starts with the first stand-in and is
// joined when the last one goes, so that no thread of the plug-in outlives its instances. While
// it runs it keeps its module loaded (ModuleThread.h): a host that unloads the plug-in, or quits,
// with instances still open neither pulls the code from under it nor waits for it. Never on the
// audio thread: construction and destruction take a lock and may wait for a run of some
// stand-in's work in progress.
class TimerStandIn
{
public:
    using Clock = TimerHeartbeat::Clock;

    TimerStandIn (const TimerHeartbeat& heartbeat, std::chrono::milliseconds period, int missedTicks,
                  std::function<void()> work);
    // Once it returns, the work is not running and never runs again.
    ~TimerStandIn();

    // Whether the shared thread runs (it runs while any stand-in exists).
    static bool isThreadRunning();
    static constexpr const char* threadName = "timer stand-in"; // on Linux, at most 15 characters

    TimerStandIn (const TimerStandIn&) = delete;
    TimerStandIn& operator= (const TimerStandIn&) = delete;

private:
    friend class TimerStandInThread;
    void runIfMissed (Clock::time_point now);

    const TimerHeartbeat& heartbeat;
    const std::chrono::milliseconds period;
    const Clock::duration patience;
    const std::function<void()> work;
    Clock::time_point lastRun {}; // the shared thread's, under its lock
};
