/*
 * Counts, for each call of a plug-in's audio callback, the allocations, releases, locks and
 * blocking calls made inside it, and keeps the call stacks of the first events of a recording.
 * install() swaps an effect's processReplacing for a wrapper. Between start() and stop(), that
 * wrapper claims a record from fixed static storage and marks the thread through thread-locals.
 * The interposed C library functions read those thread-locals through watching() and report to
 * note(). stop() copies the used records and events out, and moduleOf() and describe() turn
 * addresses into file paths and symbol names. Without the probe compiled in, every operation is an
 * empty stub.
 */
#include "RealTimeProbe.h"
#include "RealTimeProbeHooks.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>

#if QPA_RT_PROBE
#include <cstdio>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace qpavalid::rt
{
#if QPA_RT_PROBE
namespace
{
// What the calling thread is inside of. Thread-locals of the executable live in static TLS,
// so reading them never allocates.
thread_local CallRecord* current = nullptr;
// The value -1 marks work run through runProbed rather than a recorded callback.
thread_local int currentCall = -1;
thread_local bool insideHook = false;

// Room for 16384 callbacks per recording; later ones all share overflowRecord.
constexpr int maxCalls = 1 << 14;
constexpr int maxEvents = 48;
CallRecord callStore[maxCalls];
// Absorbs the counts of callbacks past the store, so note() always has a record to write to.
CallRecord overflowRecord;
Event eventStore[maxEvents];
std::atomic<int> nextCall { 0 };
std::atomic<int> nextEvent { 0 };
std::atomic<bool> recording { false };

// Pairs an effect with its own processReplacing. There are 16 slots, and an empty slot has a null
// effect.
struct WrappedEffect
{
    std::atomic<Vst2::AEffect*> effect { nullptr };
    std::atomic<Vst2::AEffectProcessProc> original { nullptr };
};
WrappedEffect wrapped[16];

// The wrapper receives only the effect pointer, so it finds the original function by searching the
// slots. It aborts if the effect was never installed.
void probeProcessReplacing (Vst2::AEffect* effect, float** inputs, float** outputs, Vst2::VstInt32 numSamples)
{
    Vst2::AEffectProcessProc original = nullptr;
    for (auto& slot : wrapped)
        if (slot.effect.load() == effect)
            original = slot.original.load();
    if (original == nullptr)
        std::abort();

    // Outside a recording the thread is never marked, so nothing inside the call is counted.
    if (! recording.load())
    {
        original (effect, inputs, outputs, numSamples);
        return;
    }

    // The call index is claimed before the record is reset, so concurrent callbacks get distinct
    // records. For example, the 16385th call gets index 16384 and goes to overflowRecord.
    const int index = nextCall.fetch_add (1);
    CallRecord& record = index < maxCalls ? callStore[index] : overflowRecord;
    record = CallRecord {};
    record.numSamples = numSamples;
    enterCallback (record, index);
    original (effect, inputs, outputs, numSamples);
    leaveCallback();
}

// Loads the unwinder now rather than inside the first recorded event.
const int unwinderLoaded = [] {
    void* frames[2];
    return backtrace (frames, 2);
}();
} // namespace

// Callers reach this only when watching() is true, so current is non-null. insideHook stays set
// for the whole body so that any allocation or lock made by backtrace is not counted. Locks past
// 16 are counted but not kept: after 20 locks, locks is 20 and lockRecords holds the first 16.
void note (Kind kind, const char* function, const void* object, std::size_t bytes, const void* caller) noexcept
{
    insideHook = true;
    CallRecord& record = *current;
    switch (kind)
    {
        case Kind::allocation: ++record.allocations; break;
        case Kind::release: ++record.releases; break;
        case Kind::blockingCall: ++record.blockingCalls; break;
        case Kind::lock:
            if (record.locks < CallRecord::maxLocks)
                record.lockRecords[record.locks] = { object, caller };
            ++record.locks;
            break;
    }

    if (recording.load (std::memory_order_relaxed))
    {
        // The index keeps rising past 48, so only the first 48 events of a recording keep a stack.
        const int index = nextEvent.fetch_add (1, std::memory_order_relaxed);
        if (index < maxEvents)
        {
            Event& event = eventStore[index];
            event.kind = kind;
            event.function = function;
            event.object = object;
            event.bytes = bytes;
            event.call = currentCall;
            event.numFrames = backtrace (event.frames, Event::maxFrames);
        }
    }
    insideHook = false;
}

bool watching() noexcept { return current != nullptr && ! insideHook; }

// Resolved on first use: the lock functions run before any static initialiser of ours.
void* nextDefinition (std::atomic<void*>& slot, const char* name) noexcept
{
    // Two threads may both find the slot empty; each looks up the same address, so the second
    // store changes nothing.
    void* address = slot.load (std::memory_order_relaxed);
    if (address == nullptr)
    {
        // RTLD_NEXT skips this executable's own definition and finds the next one, normally the C
        // library's.
        address = dlsym (RTLD_NEXT, name);
        if (address == nullptr)
            std::abort();
        slot.store (address, std::memory_order_relaxed);
    }
    return address;
}

// Reading the static makes the unwinder load part of initialisation.
bool available() { return unwinderLoaded >= 0; }

void enterCallback (CallRecord& record, int call)
{
    currentCall = call;
    current = &record;
}

void leaveCallback()
{
    current = nullptr;
    currentCall = -1;
}

void install (Vst2::AEffect& effect)
{
    for (auto& slot : wrapped)
    {
        Vst2::AEffect* expected = nullptr;
        // The first empty slot is claimed atomically. The original function is stored before
        // processReplacing is swapped, so the wrapper can always find it. When all 16 slots are
        // taken, the process aborts.
        if (slot.effect.compare_exchange_strong (expected, &effect))
        {
            slot.original = effect.processReplacing;
            effect.processReplacing = probeProcessReplacing;
            return;
        }
    }
    std::abort();
}

void uninstall (Vst2::AEffect& effect)
{
    for (auto& slot : wrapped)
        if (slot.effect.load() == &effect)
        {
            effect.processReplacing = slot.original.load();
            slot.original = nullptr;
            slot.effect = nullptr;
        }
}

// Storage is reused, not cleared: each wrapped callback resets its own record as it claims it.
void start()
{
    nextCall = 0;
    nextEvent = 0;
    recording = true;
}

Recording stop()
{
    recording = false;
    Recording result;
    const int calls = nextCall.load();
    // With 16400 calls, 16384 records are copied and droppedCalls is 16.
    result.calls.assign (callStore, callStore + std::min (calls, maxCalls));
    result.droppedCalls = std::max (0, calls - maxCalls);
    result.events.assign (eventStore, eventStore + std::min (nextEvent.load(), maxEvents));
    return result;
}

std::string moduleOf (const void* address)
{
    Dl_info info {};
    if (address == nullptr || dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

// Hidden symbols are not in the dynamic table; the file's own symbol table may still have them.
std::string symbolFromFile (const char* file, std::ptrdiff_t offset)
{
    std::ostringstream command;
    // With -f, addr2line prints the function name on its first line and the file and line on its
    // second; only the first line is read.
    command << "addr2line -f -C -e '" << file << "' 0x" << std::hex << offset << " 2>/dev/null";
    FILE* pipe = popen (command.str().c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[512] = {};
    const bool found = std::fgets (line, sizeof (line), pipe) != nullptr;
    pclose (pipe);
    std::string name = found ? line : "";
    while (! name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name == "??" ? std::string() : name;
}

std::string describe (const Event& event)
{
    std::ostringstream text;
    for (int i = 0; i < event.numFrames; ++i)
    {
        Dl_info info {};
        text << "    #" << i << ' ';
        if (dladdr (event.frames[i], &info) != 0)
        {
            // Only the part after the last '/' is shown; a path without one is shown as "?".
            const char* file = info.dli_fname != nullptr ? std::strrchr (info.dli_fname, '/') : nullptr;
            text << (file != nullptr ? file + 1 : "?") << ' ';
            if (info.dli_sname != nullptr)
            {
                int status = -1;
                char* demangled = abi::__cxa_demangle (info.dli_sname, nullptr, nullptr, &status);
                text << (status == 0 ? demangled : info.dli_sname);
                std::free (demangled);
            }
            else
            {
                // A return address points just past its call instruction, so the lookup uses one
                // byte earlier, inside the call. For example, a frame at base+0x1a40 prints
                // "+0x1a40" and looks up 0x1a3f.
                const auto offset = reinterpret_cast<const char*> (event.frames[i]) - static_cast<const char*> (info.dli_fbase);
                text << "+0x" << std::hex << offset << std::dec;
                if (info.dli_fname != nullptr)
                    text << ' ' << symbolFromFile (info.dli_fname, offset - 1);
            }
        }
        else
        {
            text << event.frames[i];
        }
        text << '\n';
    }
    return text.str();
}

#else // QPA_RT_PROBE

// Without the probe, tests see it as unavailable and every operation does nothing.
bool available()
{
    return false;
}
void enterCallback (CallRecord&, int) {}
void leaveCallback() {}
void install (Vst2::AEffect&) {}
void uninstall (Vst2::AEffect&) {}
void start() {}
Recording stop() { return {}; }
std::string moduleOf (const void*) { return {}; }
std::string describe (const Event&) { return {}; }

#endif
} // namespace qpavalid::rt
