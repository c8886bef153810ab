#pragma once

// The scenarios of qpa-thread-host: hosts that create, use and close the plug-in on threads of
// their own choosing, each run in a process of its own. Plain data, read by the host and by the
// tests that run it under wine.
namespace threadhost
{
// Where an effect is created or closed: on the host's GUI thread, which pumps window messages,
// or on a thread started for that call alone, which ends right after it.
enum class On
{
    guiThread,
    endedThread
};

// How a run ends.
enum class End
{
    // Closes the effect, unloads the plug-in, then calls every window its GUI thread still has and
    // runs that thread's message loop, and expects no window of the plug-in's left.
    closeThenUnload,
    // Quits with the effect open, as hosts and crash handlers do: ExitProcess, or a return from
    // main. The process must end promptly.
    exitProcessWithItOpen,
    returnFromMainWithItOpen,
    // Unloads the plug-in with the effect open, against the interface's rule, then calls every
    // window of its GUI thread and runs its message loop, and returns from main.
    unloadWithItOpen
};

struct Scenario
{
    const char* name;
    On createdOn;
    bool editorSizeAsked;         // the GUI thread asks for the editor's size, as scanners do
    bool editorOpenedAndClosed;   // the GUI thread opens the editor in a window of its own and closes it
    bool playsOversamplingChange; // played at real-time pace, with an oversampling change after 1 s
    On lastClosedOn;
    End end = End::closeThenUnload;
    bool editorLeftOpen = false;     // the GUI thread opens the editor and idles it, and leaves it open
    bool playsToTheEnd = false;      // an audio thread plays at real-time pace till the process ends
    double threadsMeetSeconds = 0.0; // audio, parameter and GUI threads on one effect (ThreadsMeet.h)
};

constexpr Scenario scenarios[] = {
    { "EditorSizeAfterCreationOnAnEndedThread", On::endedThread, true, false, false, On::guiThread },
    { "OversamplingChangeAfterEditorSizeAfterCreationOnAnEndedThread", On::endedThread, true, false, true,
      On::guiThread },
    { "OversamplingChangeAfterCreationOnAnEndedThread", On::endedThread, false, false, true, On::guiThread },
    { "LastCloseOnAnotherThreadThenUnload", On::guiThread, false, false, false, On::endedThread },
    { "LastCloseOnAnotherThreadAfterTheEditorThenUnload", On::guiThread, true, true, false, On::endedThread },
    { "LastCloseOnAnotherThreadAfterEditorSizeAfterCreationOnAnEndedThread", On::endedThread, true, false, false,
      On::endedThread },
    { "QuitWithTheEffectOpen", On::guiThread, false, false, false, On::guiThread, End::exitProcessWithItOpen },
    { "QuitWithTheEditorOpen", On::guiThread, false, false, false, On::guiThread, End::exitProcessWithItOpen, true },
    { "QuitWhileItPlays", On::guiThread, false, false, false, On::guiThread, End::returnFromMainWithItOpen, false,
      true },
    { "UnloadWithTheEffectOpenThenRunTheMessageLoop", On::guiThread, false, false, false, On::guiThread,
      End::unloadWithItOpen },
    { "UnloadWhileItPlaysWithTheEditorOpenThenRunTheMessageLoop", On::guiThread, false, false, false, On::guiThread,
      End::unloadWithItOpen, true, true },
    { "ThreeThreadsMeetOnOneEffect", On::guiThread, false, false, false, On::guiThread, End::closeThenUnload,
      false, false, 4.0 },
};

// A host that quits has ended within this time.
constexpr double quitWithinSeconds = 20.0;

// After the oversampling change the sound is back within this time, as when the GUI thread
// creates the effect (1.5 s).
constexpr double soundBackWithinSeconds = 2.0;
} // namespace threadhost
