#include "WaitingHostScenarios.h"

#include "EditorDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace qpavalid::waitingHost
{
namespace
{
// Far beyond what the other thread's call takes; past it the host gives up waiting, so that a
// plug-in that would make it wait for good fails the row instead of hanging it.
constexpr auto hostPatience = std::chrono::seconds (10);

// A host whose callback, once armed for an opcode, hands a call to another of its threads and
// waits for it, as a host does whose answer needs a lock or a list another of its threads holds.
struct WaitingHost
{
    std::atomic<Vst2::VstInt32> waitsOn { -1 };
    std::function<void()> otherThreadsCall; // set before arming
    std::thread otherThread;
    std::atomic<bool> waited { false }, answered { false };

    void arm (Vst2::VstInt32 opcode, std::function<void()> call)
    {
        otherThreadsCall = std::move (call);
        waited = false;
        answered = false;
        waitsOn = opcode;
    }

    // After the call that made the host wait has returned.
    void finish()
    {
        waitsOn = -1;
        if (otherThread.joinable())
            otherThread.join();
    }
};

WaitingHost host; // one for the process: the host's callback is a plain function

Vst2::VstIntPtr VSTCALLBACK waitingHostCallback (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32,
                                                 Vst2::VstIntPtr, void*, float)
{
    auto armed = opcode;
    if (host.waitsOn.compare_exchange_strong (armed, -1))
    {
        std::promise<void> done;
        auto answer = done.get_future();
        host.otherThread = std::thread ([call = host.otherThreadsCall, done = std::move (done)]() mutable {
            call();
            done.set_value();
        });
        host.answered = answer.wait_for (hostPatience) == std::future_status::ready;
        host.waited = true;
    }
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

Vst2::VstIntPtr call (Vst2::AEffect& fx, Vst2::VstInt32 opcode, void* ptr = nullptr)
{
    return fx.dispatcher (&fx, opcode, 0, 0, ptr, 0.0f);
}

Vst2::ERect* editorRect (Vst2::AEffect& fx)
{
    Vst2::ERect* rect = nullptr;
    return call (fx, Vst2::effEditGetRect, &rect) != 0 ? rect : nullptr;
}

// The fixture's instance gone, so that the plug-in's window system starts afresh on the private
// display, and the plug-in's entry point for the waiting host.
struct Scene
{
    explicit Scene (ValidationTest& t) : gone ((t.plugin.reset(), true))
    {
        library.open (pluginFile().getFullPathName());
        entry = reinterpret_cast<EntryPoint> (library.getFunction ("VSTPluginMain"));
    }

    ~Scene()
    {
        host.finish();
        for (auto* fx : withEditor)
            call (*fx, Vst2::effEditClose);
        for (auto* fx : effects)
            call (*fx, Vst2::effClose);
    }

    bool isReady() const { return entry != nullptr && display.isReady(); }

    Vst2::AEffect* create()
    {
        auto* fx = entry (&waitingHostCallback);
        if (fx != nullptr)
        {
            effects.push_back (fx);
            call (*fx, Vst2::effOpen);
        }
        return fx;
    }

    // Sized, opened in a new window of the host's at the screen's corner, and idled; the window.
    unsigned long openEditor (Vst2::AEffect& fx)
    {
        if (editorRect (fx) == nullptr)
            return 0;
        auto* window = display.newWindow();
        if (call (fx, Vst2::effEditOpen, window) == 0)
            return 0;
        withEditor.push_back (&fx);
        for (int i = 0; i < 10; ++i)
            call (fx, Vst2::effEditIdle);
        return reinterpret_cast<unsigned long> (window);
    }

    using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
    bool gone;
    EditorDisplay display;
    juce::DynamicLibrary library;
    EntryPoint entry = nullptr;
    std::vector<Vst2::AEffect*> effects, withEditor;
};

// The user's pointer on the private display (DISPLAY names it while the scene lives).
struct Pointer
{
    Display* display = XOpenDisplay (nullptr);

    ~Pointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // Where a point of the editor shown in the host's window is on the screen.
    juce::Point<int> onScreen (unsigned long hostWindow, juce::Point<int> inEditor) const
    {
        ::Window root = 0, parent = 0, *children = nullptr, child = 0;
        unsigned int count = 0;
        int x = 0, y = 0;
        XQueryTree (display, hostWindow, &root, &parent, &children, &count);
        const auto editor = count > 0 ? children[0] : hostWindow;
        XTranslateCoordinates (display, editor, root, inEditor.x, inEditor.y, &x, &y, &child);
        if (children != nullptr)
            XFree (children);
        return { x, y };
    }

    void press (juce::Point<int> at)
    {
        XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
    }

    void release()
    {
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }
};
} // namespace

// While the host creates a second instance, it answers the plug-in's first callback by waiting for
// another thread of its own that asks the first instance for its editor's size, or idles it.
void hostWaitsInCreationForAnotherThread (ValidationTest& t)
{
    const Watchdog watchdog (std::chrono::seconds (120), "creations whose host waits for another thread");
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    auto* first = scene.create();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (scene.openEditor (*first), 0u);
    const std::pair<const char*, std::function<void()>> otherThreadsCalls[] = {
        { "effEditGetRect", [first] { editorRect (*first); } },
        { "effEditIdle", [first] { call (*first, Vst2::effEditIdle); } },
    };
    for (const auto& [name, otherThreadsCall] : otherThreadsCalls)
    {
        SCOPED_TRACE (name);
        host.arm (Vst2::audioMasterVersion, otherThreadsCall);
        auto* created = scene.create();
        host.finish();
        EXPECT_NE (created, nullptr);
        EXPECT_TRUE (host.waited.load()) << "the host was not asked for its version";
        EXPECT_TRUE (host.answered.load()) << "the other thread's call waited for the creation";
    }
}

// Two editors open, idled by the host. A click on the A/B switch makes the plug-in tell the host
// to update its display inside the idle, a press on a knob opens a change gesture; the host
// answers each by waiting for another thread of its own that calls the other instance.
void hostWaitsInEditorIdleForAnotherThread (ValidationTest& t)
{
    const Watchdog watchdog (std::chrono::seconds (120), "editor idles whose host waits for another thread");
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    auto* other = scene.create();
    auto* clicked = scene.create();
    ASSERT_TRUE (other != nullptr && clicked != nullptr);
    ASSERT_NE (scene.openEditor (*other), 0u);
    const auto window = scene.openEditor (*clicked); // on top: both windows are at the corner
    ASSERT_NE (window, 0u);
    const auto* rect = editorRect (*clicked);
    ASSERT_NE (rect, nullptr);
    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);
    // Places in the editor's 650 x 530 design, scaled to its size.
    const auto inEditor = [&] (int x, int y) {
        return pointer.onScreen (window, { x * (rect->right - rect->left) / 650, y * (rect->bottom - rect->top) / 530 });
    };
    struct Case
    {
        const char* name;
        Vst2::VstInt32 opcode;
        juce::Point<int> at;
        bool click; // else a press held until the host has been called
        std::function<void()> otherThreadsCall;
    };
    const Case cases[] = {
        { "A/B switch clicked, the other editor's size asked", Vst2::audioMasterUpdateDisplay, inEditor (580, 15), true,
          [other] { editorRect (*other); } },
        { "knob pressed, the other editor idled", Vst2::audioMasterBeginEdit, inEditor (149, 275), false,
          [other] { call (*other, Vst2::effEditIdle); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host.arm (c.opcode, c.otherThreadsCall);
        pointer.press (c.at);
        if (c.click)
            pointer.release();
        const auto deadline = std::chrono::steady_clock::now() + hostPatience * 2;
        while (! host.waited && std::chrono::steady_clock::now() < deadline)
        {
            call (*other, Vst2::effEditIdle);
            call (*clicked, Vst2::effEditIdle);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        if (! c.click)
            pointer.release();
        host.finish();
        EXPECT_TRUE (host.waited.load()) << "the plug-in did not call the host inside the idle";
        EXPECT_TRUE (host.answered.load()) << "the other thread's call waited for the idle";
        for (int i = 0; i < 5; ++i)
            call (*clicked, Vst2::effEditIdle);
    }
}
} // namespace qpavalid::waitingHost
