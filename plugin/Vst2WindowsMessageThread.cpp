#include "Vst2WindowsMessageThread.h"

#include "Vst2MessageThread.h"

#ifdef _WIN32
#include <juce_events/juce_events.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <objbase.h>
#include <windows.h>

#include <mutex>

namespace juce
{
// JUCE's hidden message window, made by the message thread (juce_win32_Messaging.cpp).
extern HWND juce_messageWindowHandle;
} // namespace juce

namespace
{
std::mutex adopting;

// The window goes when its thread ends; then nothing ever reads what JUCE posts to it.
bool messageThreadHasEnded()
{
    const auto window = juce::juce_messageWindowHandle;
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr && window != nullptr && ! IsWindow (window);
}
} // namespace

void Vst2WindowsMessageThread::beforeCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value)
{
    if (! Vst2MessageThread::needsMessageThread (opcode, index, value) || ! messageThreadHasEnded())
        return;

    {
        const std::lock_guard<std::mutex> hold (adopting);
        if (! messageThreadHasEnded())
            return; // another thread took over meanwhile

        // JUCE undoes the ended thread's OLE set-up on this thread before it makes its own and its
        // new message window here: the extra set-up keeps a host's own OLE use on this thread alive.
        OleInitialize (nullptr);
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }
    // What was posted to the ended thread's window went with JUCE's old queue, the start of JUCE's
    // timer thread among it: this starts that thread again and runs the timers that are due.
    juce::Timer::callPendingTimersSynchronously();
}

Vst2WindowsMessageThread::Closing::Closing() : window (juce::juce_messageWindowHandle)
{
}

Vst2WindowsMessageThread::Closing::~Closing()
{
    const auto left = static_cast<HWND> (window);
    // JUCE still uses its window, or destroyed it (on its own thread), or its thread has ended.
    if (left == nullptr || left == juce::juce_messageWindowHandle || ! IsWindow (left))
        return;

    // Any thread of the process may replace a window's procedure, but only the owner may destroy
    // the window: the owner's message loop does that from the close posted here.
    SetWindowLongPtrW (left, GWLP_WNDPROC, reinterpret_cast<LONG_PTR> (&DefWindowProcW));
    PostMessageW (left, WM_CLOSE, 0, 0);
}
#endif
