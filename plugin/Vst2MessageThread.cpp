#include "Vst2MessageThread.h"
#include "Vst2X11Atoms.h"

#include <algorithm>
#include <mutex>
#include <optional>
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
std::recursive_mutex& lock()
{
    static std::recursive_mutex instance;
    return instance;
}

// Under lock().
std::vector<const Vst2::AEffect*> withEditor;

#if QPA_HOST_DRIVEN_MESSAGE_THREAD
// JUCE's thread stopped for the outermost Scope. The initialiser goes last: when the loop goes it
// restarts JUCE's thread, and after the last close it then ends it and JUCE shuts down, as the
// close of the last effect does (a message manager left behind refuses every later message).
struct HostDriven
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
};
int depth = 0;                  // under lock()
std::optional<HostDriven> held; // under lock()
#endif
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
    lock().lock();
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    try
    {
        // JUCE's thread opens JUCE's display when it first starts, here or in the call.
        if (depth == 0)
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
    ++depth;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
#endif
}

Vst2MessageThread::Scope::~Scope()
{
#if QPA_HOST_DRIVEN_MESSAGE_THREAD
    if (--depth == 0)
        held.reset();
#endif
    lock().unlock();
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
