#include "TimerStandIn.h"

#include "ModuleThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#endif

// The one thread of the process. `lifecycle` serialises starting and joining it; `lock` guards
// the list, which the thread holds while it runs work, so that removing a stand-in waits for a
// run in progress.
class TimerStandInThread
{
public:
    static TimerStandInThread& get();

    void add (TimerStandIn& standIn)
    {
        const std::lock_guard<std::mutex> serialised (lifecycle);
        const bool first = ! thread.joinable();
        {
            const std::lock_guard<std::mutex> guard (lock);
            standIns.push_back (&standIn);
            if (first)
                stopping = false;
        }
        if (first)
        {
            running.store (true, std::memory_order_release);
            try
            {
                thread.start ([this] { run(); });
            }
            catch (...)
            {
                running.store (false, std::memory_order_release);
                const std::lock_guard<std::mutex> guard (lock);
                standIns.pop_back();
                throw;
            }
        }
    }

    void remove (TimerStandIn& standIn)
    {
        const std::lock_guard<std::mutex> serialised (lifecycle);
        bool last = false;
        {
            const std::lock_guard<std::mutex> guard (lock);
            standIns.erase (std::remove (standIns.begin(), standIns.end(), &standIn), standIns.end());
            last = standIns.empty();
            stopping = last;
        }
        if (last && thread.joinable())
        {
            wake.notify_all();
            thread.join();
            running.store (false, std::memory_order_release);
        }
    }

    bool isRunning()
    {
        const std::lock_guard<std::mutex> serialised (lifecycle);
        return thread.joinable();
    }

private:
    friend struct TimerStandInKeeper;
    TimerStandInThread() = default;
    ~TimerStandInThread() = default;

    void run()
    {
#ifdef __linux__
        pthread_setname_np (pthread_self(), TimerStandIn::threadName); // for debuggers and tests
#endif
        std::unique_lock<std::mutex> guard (lock);
        while (! stopping)
        {
            auto tick = std::chrono::milliseconds (100);
            for (auto* s : standIns)
                tick = std::min (tick, s->period);
            wake.wait_for (guard, tick, [this] { return stopping; });
            const auto now = TimerStandIn::Clock::now();
            for (auto* s : standIns)
                s->runIfMissed (now);
        }
    }

    std::mutex lifecycle, lock;
    std::condition_variable wake;
    std::vector<TimerStandIn*> standIns;
    bool stopping = false;
    ModuleThread thread;
    std::atomic<bool> running { false }; // read without the locks, which a killed thread may hold
};

// Destroys the instance when the module goes, unless the thread still runs. That happens only
// at process exit with instances never closed (the thread keeps the module loaded otherwise):
// on Windows the thread has been killed by then, perhaps inside a wait or holding the lock,
// so waiting for it, or destroying what it waits on, would hang the exit for good. Nothing is
// then touched, and the process takes it all.
struct TimerStandInKeeper
{
    union
    {
        TimerStandInThread instance;
    };

    TimerStandInKeeper() : instance() {}
    ~TimerStandInKeeper()
    {
        if (! instance.running.load (std::memory_order_acquire))
            instance.~TimerStandInThread();
    }
};

TimerStandInThread& TimerStandInThread::get()
{
    static TimerStandInKeeper keeper;
    return keeper.instance;
}

TimerStandIn::TimerStandIn (const TimerHeartbeat& h, std::chrono::milliseconds p, int missedTicks, std::function<void()> w)
    : heartbeat (h), period (p), patience (p * std::max (1, missedTicks)), work (std::move (w))
{
    TimerStandInThread::get().add (*this);
}

TimerStandIn::~TimerStandIn() { TimerStandInThread::get().remove (*this); }

bool TimerStandIn::isThreadRunning() { return TimerStandInThread::get().isRunning(); }

void TimerStandIn::runIfMissed (Clock::time_point now)
{
    // At the timer's rate, however often the thread wakes for stand-ins of shorter periods.
    if (! heartbeat.hasMissed (patience, now) || now - lastRun < period)
        return;
    lastRun = now;
    work();
}
