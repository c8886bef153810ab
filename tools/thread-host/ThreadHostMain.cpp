// qpa-thread-host <plugin.dll> <scenario>: runs one scenario of ThreadHostScenarios.h as a
// Windows host would, and exits 0 when the plug-in came through it; 1 when it misbehaved, 3 when
// a call hung, 4 on a crash.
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
constexpr double timeLimitSeconds = 30.0;

int run (const Scenario& scenario, const std::wstring& pluginPath)
{
    Library library (pluginPath);
    Vst2::AEffect* effect = nullptr;
    step ("creating the effect");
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
        step ("asking for the editor's size");
        Vst2::ERect* rect = nullptr;
        if (dispatch (effect, Vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        {
            std::printf ("no editor size\n");
            return 1;
        }
        std::printf ("editor size %dx%d\n", rect->right - rect->left, rect->bottom - rect->top);
    }

    if (scenario.editorOpenedAndClosed)
    {
        step ("opening the editor");
        const HostWindow window;
        dispatch (effect, Vst2::effEditOpen, 0, 0, window.handle());
        step ("idling the editor");
        for (int i = 0; i < 20; ++i)
        {
            dispatch (effect, Vst2::effEditIdle);
            pump (20);
        }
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
        if (back < 0.0 || back > soundBackWithinSeconds)
            result = 1;
    }

    if (scenario.threadsMeetSeconds > 0.0)
    {
        step ("audio, parameter and GUI threads meeting on the effect");
        if (playWhileThreadsMeet (effect, scenario.threadsMeetSeconds) != 0)
            result = 1;
    }

    step ("closing the effect");
    if (scenario.lastClosedOn == On::endedThread)
        onEndedThread ([&] { dispatch (effect, Vst2::effClose); });
    else
        dispatch (effect, Vst2::effClose);

    step ("unloading the plug-in");
    library.unload();
    step ("calling the GUI thread's windows and running its message loop after the unload");
    const auto left = callEveryWindowThenPump();
    if (! left.empty())
    {
        std::printf ("windows of the plug-in left after the unload: %s\n", left.c_str());
        result = 1;
    }
    return result;
}
} // namespace

int wmain (int argc, wchar_t** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: qpa-thread-host <plugin.dll> <scenario>\n");
        return 2;
    }
    const std::wstring wanted (argv[2]);
    for (const auto& scenario : scenarios)
    {
        if (wanted != std::wstring (scenario.name, scenario.name + std::strlen (scenario.name)))
            continue;
        startWatchdog (timeLimitSeconds);
        const int result = run (scenario, argv[1]);
        std::printf ("%s: %s\n", scenario.name, result == 0 ? "passed" : "failed");
        std::fflush (stdout);
        return result;
    }
    std::fprintf (stderr, "no scenario %ls\n", argv[2]);
    return 2;
}
