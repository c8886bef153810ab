#pragma once

#include <atomic>
#include <thread>

// Hands a set of prepared responses from the thread that loads them to the audio thread, which
// takes one of them over at the start of a block, without a lock.
//
// Threads: withdraw() and publish() run on the loading thread, one load at a time (the owner
// serialises loads); takeOver() runs on the audio thread only. withdraw() clears the ready flag
// and then waits while a take-over that has already begun finishes its copy; a take-over raises
// its running flag and then reads the ready flag again. Both sides use sequentially consistent
// operations, so either the audio thread sees the flag cleared or the loader sees the take-over
// running: a load never writes what the audio thread is copying. publish() releases every write
// of the load to the take-over that acquires the flag.
class ResponseHandOver
{
public:
    // Loading thread, before it writes anything that a take-over copies.
    void withdraw()
    {
        ready.store (false, std::memory_order_seq_cst);
        while (takeOverRunning.load (std::memory_order_seq_cst))
            std::this_thread::yield();
    }

    // Loading thread, after the last write of a load: the new set is ready.
    void publish()
    {
        generation.fetch_add (1);
        ready.store (true, std::memory_order_seq_cst);
    }

    // Audio thread: calls activate (response) when a set is ready and that response is not the
    // one already taken from it. A negative response takes nothing over.
    template <typename Activate>
    void takeOver (int response, Activate&& activate)
    {
        if (response < 0 || ! ready.load (std::memory_order_acquire))
            return;
        if (response == takenResponse && generation.load (std::memory_order_relaxed) == takenGeneration)
            return;

        takeOverRunning.store (true, std::memory_order_seq_cst);
        if (ready.load (std::memory_order_seq_cst))
        {
            activate (response);
            takenResponse = response;
            takenGeneration = generation.load (std::memory_order_relaxed);
        }
        takeOverRunning.store (false, std::memory_order_release);
    }

private:
    std::atomic<bool> ready { false };
    std::atomic<bool> takeOverRunning { false };
    std::atomic<int> generation { 0 };
    int takenResponse = -1, takenGeneration = -1; // audio thread: what the convolver holds
};
