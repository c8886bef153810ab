// qpa-thread-host <plugin.dll> <scenario>: runs one scenario of ThreadHostScenarios.h as a
// Windows host would, and exits 0 when the plug-in came through it; 1 when it misbehaved, 3 when
// a call hung, 4 on a crash. Every hang is reported on stderr ("hang: ..."): a host that hangs
// while it quits may keep the exit code it quit with.
#include "HangReport.h"
#include "ThreadHost.h"
#include "ThreadHostScenarios.h"
#include "ThreadsMeet.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace threadhost;

namespace
{
// The editor open gets the long start-up limit. Then 20 idle calls, each followed by 20 ms of
// pumping, about 0.4 s in all, run under one ordinary step.
void openEditorAndIdle (Vst2::AEffect* effect, const HostWindow& window)
{
    step ("opening the editor", startUpLimitSeconds);
    dispatch (effect, Vst2::effEditOpen, 0, 0, window.handle());
    step ("idling the editor");
    for (int i = 0; i < 20; ++i)
    {
        dispatch (effect, Vst2::effEditIdle);
        pump (20);
    }
}

// Ends the process as the scenario's host does, or returns when it ends by returning from main.
void quit (const Scenario& scenario, int result)
{
    // Flushed now, because ExitProcess ends the process without the C runtime's exit handling.
    std::printf ("%s: %s so far, quitting with the effect open\n", scenario.name, result == 0 ? "passed" : "failed");
    std::fflush (stdout);
    // The watchdog covers the quit while this process's threads still run. The watching process
    // started next covers the time after main returns.
    step ("quitting with the effect open", quitWithinSeconds);
    watchTheExit (quitWithinSeconds);
    // For returnFromMainWithItOpen this returns, and run hands result back to wmain.
    if (scenario.end == End::exitProcessWithItOpen)
        ExitProcess ((UINT) result);
}

// Each step re-arms the watchdog. Failing checks only ever set result to 1, never back to 0. The
// early returns leave unloading to the Library destructor.
int run (const Scenario& scenario, const std::wstring& pluginPath)
{
    step ("loading the plug-in", startUpLimitSeconds);
    Library library (pluginPath);
    Vst2::AEffect* effect = nullptr;
    step ("creating the effect", startUpLimitSeconds);
    // Creates the effect on a thread that ends right after.
    if (scenario.createdOn == On::endedThread)
        onEndedThread ([&] { effect = library.createEffect(); });
    else
        effect = library.createEffect();
    if (effect == nullptr)
    {
        std::printf ("no effect\n");
        return 1;
    }

    if (scenario.editorSizeAsked)
    {
        step ("asking for the editor's size", startUpLimitSeconds);
        Vst2::ERect* rect = nullptr;
        // effEditGetRect fills a pointer to the plug-in's own rectangle; a 0 result or a null
        // pointer counts as failure.
        if (dispatch (effect, Vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        {
            std::printf ("no editor size\n");
            return 1;
        }
        std::printf ("editor size %dx%d\n", rect->right - rect->left, rect->bottom - rect->top);
    }

    if (scenario.editorOpenedAndClosed)
    {
        // The window is destroyed when this block ends, after effEditClose.
        const HostWindow window;
        openEditorAndIdle (effect, window);
        step ("closing the editor");
        dispatch (effect, Vst2::effEditClose);
    }

    int result = 0;
    if (scenario.playsOversamplingChange)
    {
        step ("playing an oversampling change");
        const double back = playOversamplingChange (effect);
        if (back < 0.0)
            std::printf ("silent for good after the oversampling change\n");
        else
            std::printf ("sound back %.2f s after the oversampling change\n", back);
        // Fails when the sound never comes back, or comes back later than soundBackWithinSeconds.
        if (back < 0.0 || back > soundBackWithinSeconds)
            result = 1;
    }

    if (scenario.threadsMeetSeconds > 0.0)
    {
        step ("audio, parameter and GUI threads meeting on the effect");
        if (playWhileThreadsMeet (effect, scenario.threadsMeetSeconds) != 0)
            result = 1;
    }

    // Left open when the host quits or unloads: the process's till it ends.
    static std::unique_ptr<HostWindow> editorWindow;
    if (scenario.editorLeftOpen)
    {
        editorWindow = std::make_unique<HostWindow>();
        openEditorAndIdle (effect, *editorWindow);
    }
    if (scenario.playsToTheEnd)
    {
        step ("starting to play till the end");
        playInTheBackground (effect);
    }

    // Three of the ends quit with the effect still open; only closeThenUnload goes on to close and
    // unload it.
    switch (scenario.end)
    {
        case End::exitProcessWithItOpen:
        case End::returnFromMainWithItOpen:
            quit (scenario, result);
            return result;
        case End::unloadWithItOpen:
            step ("unloading the plug-in with the effect open");
            library.unload();
            step ("calling the GUI thread's windows and running its message loop after the unload");
            // The names returned are not checked here; the call only shows whether any remaining
            // window crashes when called after the unload.
            callEveryWindowThenPump();
            quit (scenario, result);
            return result;
        case End::closeThenUnload: break;
    }

    step ("closing the effect");
    if (scenario.lastClosedOn == On::endedThread)
        onEndedThread ([&] { dispatch (effect, Vst2::effClose); });
    else
        dispatch (effect, Vst2::effClose);

    step ("unloading the plug-in");
    library.unload();
    // With a full path, GetModuleHandleW finds the DLL only while it is still mapped, which means
    // something still holds a reference to it.
    if (GetModuleHandleW (pluginPath.c_str()) != nullptr)
    {
        std::printf ("the plug-in is still loaded after its last close and the unload\n");
        result = 1;
    }
    step ("calling the GUI thread's windows and running its message loop after the unload");
    const auto left = callEveryWindowThenPump();
    if (! left.empty())
    {
        std::printf ("windows of the plug-in left after the unload: %s\n", left.c_str());
        result = 1;
    }
    std::printf ("%s: %s\n", scenario.name, result == 0 ? "passed" : "failed");
    std::fflush (stdout);
    return result;
}
} // namespace

// The --watch-exit form is the child started by watchTheExit. It is checked first, so the child
// never starts a watchdog of its own. The watchdog starts only once a scenario has matched.
int wmain (int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring (argv[1]) == L"--watch-exit")
        return watchExit (argv[2], argv[3]);
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: qpa-thread-host <plugin.dll> <scenario>\n");
        return 2;
    }
    const std::wstring wanted (argv[2]);
    for (const auto& scenario : scenarios)
    {
        // Scenario names are char strings, widened byte by byte for the comparison.
        if (wanted != std::wstring (scenario.name, scenario.name + std::strlen (scenario.name)))
            continue;
        startWatchdog();
        return run (scenario, argv[1]);
    }
    std::fprintf (stderr, "no scenario %ls\n", argv[2]);
    return 2;
}
