#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// A private Xvfb server for the lifetime of the object, bare: no window manager ever runs on it.
// Wine needs a display even for windowless programs (without one its timers never fire); the
// host needs one for the editor's window.
class VirtualDisplay
{
public:
    // By default the server keeps its state when its last client leaves; asked to, it resets as
    // an X server does by default, forgetting every atom its clients made.
    enum class LastClientLeaving
    {
        keepsState,
        resets
    };
    explicit VirtualDisplay (LastClientLeaving = LastClientLeaving::keepsState);
    ~VirtualDisplay();
    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    bool isRunning() const { return number >= 0; }
    juce::String name() const { return ":" + juce::String (number); } // for DISPLAY
    const juce::String& error() const { return failure; }

private:
    bool start (int display, LastClientLeaving);

    pid_t pid = -1;
    int number = -1;
    juce::String failure;
};
