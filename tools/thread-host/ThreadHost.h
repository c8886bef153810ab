#pragma once

// The Win32 pieces of qpa-thread-host: a plug-in loaded with LoadLibrary, threads that end, a GUI
// thread's message loop, a watchdog that turns a hang into a failure, and real-time playback.
#include "Vst2Interface.h"

#include <windows.h>

#include <functional>
#include <string>

namespace threadhost
{
// Each step of a run has a time limit of its own, counted from its start, so that neither wine's
// start-up nor the steps before count against it.
constexpr double stepLimitSeconds = 30.0;
// Loading the plug-in, creating the first effect and making its editor load and start much of
// wine (its window system, OLE, fonts), which takes long on a loaded machine.
constexpr double startUpLimitSeconds = 120.0;

// What the host is doing from now on, and on which thread, with the time it may take.
void step (const char* what, double limitSeconds = stepLimitSeconds);
// Ends the process with exit code 3 when a step is not done within its limit, after reporting
// the step and where every thread is; reports a crash (exit code 4) with its code, address and
// thread.
void startWatchdog();

class Library
{
public:
    explicit Library (const std::wstring& path);
    ~Library() { unload(); }
    Library (const Library&) = delete;
    Library& operator= (const Library&) = delete;

    Vst2::AEffect* createEffect() const; // null when the plug-in makes none
    void unload();

private:
    HMODULE module = nullptr;
};

Vst2::VstIntPtr dispatch (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0,
                          Vst2::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

// Runs `job` on a thread started for it and waits for that thread to end.
void onEndedThread (const std::function<void()>& job);

// A thread that runs `job`, while the calling thread runs its message loop until it ends.
void whilePumping (const std::function<void()>& job);
// Runs this thread's message loop for `milliseconds`.
void pump (int milliseconds);

// A plain top-level window of this thread for the editor to open in; destroyed with the object.
class HostWindow
{
public:
    HostWindow();
    ~HostWindow();
    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;
    HWND handle() const { return window; }

private:
    HWND window = nullptr;
};

// Calls every window this thread still has (WM_NULL) and runs its message loop for a while;
// returns the class names of the plug-in's windows (JUCE_...) that are left after that.
std::string callEveryWindowThenPump();

// Starts an audio thread that plays a stereo sine at 48 kHz in 256-sample blocks at real-time
// pace till the process ends, and returns once it has played a few blocks.
void playInTheBackground (Vst2::AEffect* effect);

// Plays a stereo sine at 48 kHz in 256-sample blocks at real-time pace on an audio thread while
// this thread pumps messages; the oversampling parameter goes to 2x after 1 s. Returns the
// seconds after the change until the output is audible again for good, or a negative value when
// it is silent at the end (3.5 s after the change).
double playOversamplingChange (Vst2::AEffect* effect);
} // namespace threadhost
