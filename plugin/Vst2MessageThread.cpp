#include "Vst2MessageThread.h"
#include "Vst2X11Atoms.h"

#include <algorithm>
#include <atomic>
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
std::mutex& lock()
{
    static std::mutex instance;
    return instance;
}

// The thread holding lock() for its Scopes; only that thread ever finds its own id here.
std::atomic<std::thread::id> owner {};

// Under lock().
int depth = 0;   // the owner's Scopes
int holders = 0; // outermost Scopes not yet ended, those stepped out for a call to the host included
bool idling = false;
std::vector<const Vst2::AEffect*> withEditor;

#if QPA_HOST_DRIVEN_MESSAGE_THREAD
// JUCE's thread stopped while any thread has a Scope. The initialiser goes last: when the loop
// goes it restarts JUCE's thread, and after the last close it then ends it and JUCE shuts down,
// as the close of the last effect does (a message manager left behind refuses every later message).
struct HostDriven
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
};
std::optional<HostDriven> held; // under lock()
#endif

bool ownsTheLock() noexcept
{
    return owner.load (std::memory_order_relaxed) == std::this_thread::get_id();
}

void becomeOwner (int scopes)
{
    depth = scopes;
    owner.store (std::this_thread::get_id(), std::memory_order_relaxed);
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
#endif
}

// The owner's Scopes, handed back with the lock.
int stepOut() noexcept
{
    owner.store (std::thread::id(), std::memory_order_relaxed);
    const auto scopes = std::exchange (depth, 0);
    lock().unlock();
    return scopes;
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

Vst2MessageThread::Scope::Scope()
{
    if (ownsTheLock())
    {
        becomeOwner (depth + 1);
        return;
    }

    lock().lock();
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
        lock().unlock();
        throw;
    }
#endif
    ++holders;
    becomeOwner (1);
}

Vst2MessageThread::Scope::~Scope()
{
    if (--depth > 0)
        return;
    owner.store (std::thread::id(), std::memory_order_relaxed);
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    if (holders == 1)
        held.reset();
#endif
    --holders;
    lock().unlock();
}

Vst2MessageThread::HostCall::HostCall()
{
    if (ownsTheLock())
        scopes = stepOut();
}

Vst2MessageThread::HostCall::~HostCall()
{
    if (scopes == 0)
        return;
    lock().lock();
    becomeOwner (scopes);
}

Vst2MessageThread::Idle::Idle() : first (! idling) { idling = true; }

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
