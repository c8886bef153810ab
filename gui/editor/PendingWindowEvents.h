#pragma once

#include <juce_events/juce_events.h>

// The plug-in's copy of JUCE reads X events only when the X connection's socket turns readable.
// A request that waits for the server's answer (the pointer position, which a popup menu asks
// for twenty times a second, a window's geometry) reads every event that has arrived meanwhile
// into Xlib's own queue, and no socket activity is left to announce them: a click on a menu
// then waits for the next pointer move, or for ever. Under load such a request catches events
// in flight more often. This timer hands queued events to JUCE's handler on every tick, which
// the host's idle calls drive. Elsewhere than on X11 it does nothing.
class PendingWindowEvents : private juce::Timer
{
public:
    PendingWindowEvents();
    ~PendingWindowEvents() override;

    // Hands on whatever Xlib holds queued; the timer calls it.
    static void dispatchQueued();

private:
    void timerCallback() override;
};
