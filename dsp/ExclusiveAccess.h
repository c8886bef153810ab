#pragma once

#include <atomic>
#include <thread>

// Hands a resource to one thread at a time without ever blocking the audio thread:
// the audio thread only tries, and does something safe when it cannot have it; other
// threads may wait, since the audio thread holds it for one block at most.
class ExclusiveAccess
{
public:
    bool tryAcquire() noexcept
    {
        bool expected = false;
        return busy.compare_exchange_strong (expected, true, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void acquire() noexcept
    {
        while (! tryAcquire())
            std::this_thread::yield();
    }

    void release() noexcept { busy.store (false, std::memory_order_release); }

    class ScopedTry
    {
    public:
        explicit ScopedTry (ExclusiveAccess& a) noexcept : access (a), held (a.tryAcquire()) {}
        ~ScopedTry()
        {
            if (held)
                access.release();
        }
        bool isHeld() const noexcept { return held; }

        ScopedTry (const ScopedTry&) = delete;
        ScopedTry& operator= (const ScopedTry&) = delete;

    private:
        ExclusiveAccess& access;
        const bool held;
    };

    class ScopedWait
    {
    public:
        explicit ScopedWait (ExclusiveAccess& a) noexcept : access (a) { access.acquire(); }
        ~ScopedWait() { access.release(); }

        ScopedWait (const ScopedWait&) = delete;
        ScopedWait& operator= (const ScopedWait&) = delete;

    private:
        ExclusiveAccess& access;
    };

private:
    std::atomic<bool> busy { false };
};
