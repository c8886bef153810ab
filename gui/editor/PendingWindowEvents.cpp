/*
 * Polls for X events that Xlib has already queued, 50 times a second, and runs the event loop's
 * callback for the connection's socket whenever any are waiting.
 */
#include "PendingWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>
#endif

PendingWindowEvents::PendingWindowEvents() { startTimerHz (50); }

PendingWindowEvents::~PendingWindowEvents() { stopTimer(); }

void PendingWindowEvents::timerCallback() { dispatchQueued(); }

void PendingWindowEvents::dispatchQueued()
{
#if JUCE_LINUX || JUCE_BSD
    // This never creates the window system, so without a display there is nothing to hand on.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    // QueuedAlready: no request to the server, only a look at Xlib's queue.
    if (juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
#endif
}
