#pragma once

// Watches the plug-in's audio callback for work that can stall an audio thread: heap
// allocation and release, mutex and other lock acquisition, and blocking system calls.
//
// How: this executable defines malloc, calloc, realloc, free, memalign, aligned_alloc,
// posix_memalign, the pthread lock and wait functions, and a few blocking calls (sleeps, yield,
// poll, select, read, write). The plug-in is loaded with dlopen; its calls to these functions
// are resolved through the global scope, where the executable comes first, so they land here
// (operator new and delete in libstdc++ call malloc and free, so they land here too). Each
// definition forwards to the C library. What it counts is decided by a thread-local pointer
// that only the probe's processReplacing wrapper sets: install() swaps the AEffect's
// processReplacing for a wrapper that marks the calling thread as "inside the plug-in's
// audio callback" for the duration of the call. Calls from other threads, from the host
// around the callback, and from the probe itself are not counted.
//
// Not seen: user-space spin locks without a system call (an uncontended juce::SpinLock), and
// system calls made directly rather than through the C library's wrappers.
#include "Vst2Interface.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qpavalid::rt
{
// False in sanitizer builds and on other systems, where the probe is not compiled in.
bool available();

enum class Kind
{
    allocation,
    release,
    lock,
    blockingCall
};

struct LockRecord
{
    const void* object = nullptr; // the mutex
    const void* caller = nullptr; // return address of the lock call
};

struct CallRecord
{
    int numSamples = 0;
    int allocations = 0;
    int releases = 0;
    int locks = 0;
    int blockingCalls = 0;
    static constexpr int maxLocks = 16;
    LockRecord lockRecords[maxLocks];
};

struct Event
{
    Kind kind = Kind::allocation;
    const char* function = "";
    const void* object = nullptr; // the lock, or the block released
    std::size_t bytes = 0;
    int call = -1; // index of the callback in the recording
    static constexpr int maxFrames = 24;
    void* frames[maxFrames] = {};
    int numFrames = 0;
};

// Wraps the effect's processReplacing; uninstall() puts the original back.
void install (Vst2::AEffect& effect);
void uninstall (Vst2::AEffect& effect);

// Recording covers every wrapped callback from start() to stop(). Records and events live in
// storage allocated before start(), so recording itself never allocates.
void start();
struct Recording
{
    std::vector<CallRecord> calls;
    std::vector<Event> events; // the first events with their call stacks
    int droppedCalls = 0;
};
Recording stop();

// Runs f on this thread as if it were inside a wrapped callback and returns what it did (for
// calibration and for proving that the probe sees the plug-in's calls). Events are recorded
// with call index -1 while a recording runs.
template <typename Function>
CallRecord runProbed (Function&& f);
void enterCallback (CallRecord& record, int call);
void leaveCallback();

// The file of the loaded object an address belongs to ("" when unknown).
std::string moduleOf (const void* address);

// Symbolised call stack, one frame a line.
std::string describe (const Event& event);

template <typename Function>
CallRecord runProbed (Function&& f)
{
    CallRecord record;
    enterCallback (record, -1);
    f();
    leaveCallback();
    return record;
}
} // namespace qpavalid::rt
