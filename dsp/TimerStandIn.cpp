#include "TimerStandIn.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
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
    static TimerStandInThread& get()
    {
        static TimerStandInThread instance;
        return instance;
    }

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
            thread = std::thread ([this] { run(); });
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
        }
    }

    bool isRunning()
    {
        const std::lock_guard<std::mutex> serialised (lifecycle);
        return thread.joinable();
    }

    ~TimerStandInThread()
    {
        // Only instances that were never closed leave it running at exit.
        {
            const std::lock_guard<std::mutex> guard (lock);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

private:
    TimerStandInThread() = default;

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
    std::thread thread;
};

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
