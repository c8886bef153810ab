#include "Vst2MessageThread.h"
#include "Vst2X11Atoms.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__) || defined(__FreeBSD__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// JUCE's own message thread and host-driven loop, the ones its VST2 client shares.
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#define QPA_HOST_DRIVEN_MESSAGE_THREAD 1
#endif

namespace
{
// Whose turn it is. The turn is waited for on a condition, not held as a mutex: a thread that
// gets it back after a call to the host may hold a lock of JUCE's, which the holder of a turn
// takes as well (a parameter's listener lock), and no mutex is ever held across a call.
struct Turns
{
    std::mutex mutex; // held only to read and change the fields below
    std::condition_variable changed;
    // Effects whose calls to the host are under way, stepped out of Scopes, and on which thread.
    std::vector<std::pair<const Vst2::AEffect*, std::thread::id>> inHostCalls;
};

Turns& turns()
{
    static Turns instance;
    return instance;
}

// The thread whose turn it is, written under turns().mutex; only that thread finds its own id.
std::atomic<std::thread::id> owner {};

// The turn's, used only by the thread whose turn it is.
int depth = 0;   // its Scopes
int holders = 0; // outermost Scopes not yet ended, those stepped out of included
bool idling = false;
std::vector<const Vst2::AEffect*> withEditor;

#if QPA_HOST_DRIVEN_MESSAGE_THREAD
// JUCE's thread stopped while any Scope is under way. The initialiser goes last: when the loop
// goes it restarts JUCE's thread, and after the last close it then ends it and JUCE shuts down,
// as the close of the last effect does (a message manager left behind refuses every later message).
struct HostDriven
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
};
std::optional<HostDriven> held;
#endif

bool isMyTurn() noexcept
{
    return owner.load (std::memory_order_relaxed) == std::this_thread::get_id();
}

// Under turns().mutex.
bool inHostCallElsewhere (const Vst2::AEffect* effect, bool anyEffect)
{
    const auto me = std::this_thread::get_id();
    const auto& calls = turns().inHostCalls;
    return std::any_of (calls.begin(), calls.end(), [&] (const auto& call) {
        return call.second != me && (anyEffect || (effect != nullptr && call.first == effect));
    });
}

void becomeMessageThread()
{
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
#endif
}

void takeTurn (const Vst2::AEffect* effect)
{
    auto& t = turns();
    std::unique_lock<std::mutex> hold (t.mutex);
    t.changed.wait (hold, [effect] {
        return owner.load (std::memory_order_relaxed) == std::thread::id() && ! inHostCallElsewhere (effect, false);
    });
    owner.store (std::this_thread::get_id(), std::memory_order_relaxed);
}

void giveTurn()
{
    auto& t = turns();
    {
        const std::lock_guard<std::mutex> hold (t.mutex);
        owner.store (std::thread::id(), std::memory_order_relaxed);
    }
    t.changed.notify_all();
}
} // namespace

bool Vst2MessageThread::needsMessageThread (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value) noexcept
{
    // The vendor call that sets the editor's scale ('PreS', 'AeCs'); the others read values.
    constexpr Vst2::VstInt32 scaleIndex = 0x50726553;
    constexpr Vst2::VstIntPtr scaleValue = 0x41654373;
    switch (opcode)
    {
        case Vst2::effEditGetRect:
        case Vst2::effEditOpen:
        case Vst2::effEditClose:
        case Vst2::effEditIdle:
            return true;
        case Vst2::effVendorSpecific:
            return index == scaleIndex && value == scaleValue;
        default:
            return false;
    }
}

bool Vst2MessageThread::isItsCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value) noexcept
{
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    return opcode == Vst2::effClose || needsMessageThread (opcode, index, value);
#else
    (void) index;
    (void) value;
    return opcode == Vst2::effClose;
#endif
}

Vst2MessageThread::Scope::Scope (const Vst2::AEffect* effect)
{
    if (isMyTurn())
    {
        ++depth;
        becomeMessageThread();
        return;
    }

    takeTurn (effect);
    depth = 1;
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    try
    {
        // JUCE's thread opens JUCE's display when it first starts, here or in the call.
        if (holders == 0)
        {
            Vst2X11Atoms::createBeforeJuceLooksThemUp();
            held.emplace();
        }
    }
    catch (...)
    {
        depth = 0;
        giveTurn();
        throw;
    }
#endif
    ++holders;
    becomeMessageThread();
}

Vst2MessageThread::Scope::~Scope()
{
    if (--depth > 0)
        return;
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    if (holders == 1)
        held.reset();
#endif
    --holders;
    giveTurn();
}

Vst2MessageThread::HostCall::HostCall (const Vst2::AEffect* effectCalling) : effect (effectCalling)
{
    if (! isMyTurn() || depth == 0) // outside every Scope, or ending the last one
        return;
    scopes = std::exchange (depth, 0);
    auto& t = turns();
    {
        const std::lock_guard<std::mutex> hold (t.mutex);
        t.inHostCalls.emplace_back (effect, std::this_thread::get_id());
        owner.store (std::thread::id(), std::memory_order_relaxed);
    }
    t.changed.notify_all();
}

Vst2MessageThread::HostCall::~HostCall()
{
    if (scopes == 0)
        return;
    auto& t = turns();
    {
        // The effect stays marked until the turn is back: its own calls wait meanwhile.
        std::unique_lock<std::mutex> hold (t.mutex);
        t.changed.wait (hold, [] { return owner.load (std::memory_order_relaxed) == std::thread::id(); });
        owner.store (std::this_thread::get_id(), std::memory_order_relaxed);
        const auto mine = std::find (t.inHostCalls.begin(), t.inHostCalls.end(),
                                     std::make_pair (effect, std::this_thread::get_id()));
        if (mine != t.inHostCalls.end())
            t.inHostCalls.erase (mine);
    }
    depth = scopes;
    becomeMessageThread();
}

Vst2MessageThread::Idle::Idle() : first (! idling)
{
    if (first)
    {
        const std::lock_guard<std::mutex> hold (turns().mutex);
        first = ! inHostCallElsewhere (nullptr, true);
    }
    if (first)
        idling = true;
}

Vst2MessageThread::Idle::~Idle()
{
    if (first)
        idling = false;
}

bool Vst2MessageThread::hasEditor (const Vst2::AEffect& effect) noexcept
{
    return std::find (withEditor.begin(), withEditor.end(), &effect) != withEditor.end();
}

void Vst2MessageThread::setHasEditor (const Vst2::AEffect& effect, bool has)
{
    withEditor.erase (std::remove (withEditor.begin(), withEditor.end(), &effect), withEditor.end());
    if (has)
        withEditor.push_back (&effect);
}
