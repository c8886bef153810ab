#include "EditorThreadScenarios.h"

#include "EditorDisplay.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qpavalid::editorThreads
{
namespace
{
Vst2::VstIntPtr VSTCALLBACK bareHost (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

Vst2::VstIntPtr call (Vst2::AEffect& fx, Vst2::VstInt32 opcode, void* ptr = nullptr)
{
    return fx.dispatcher (&fx, opcode, 0, 0, ptr, 0.0f);
}

bool editorRect (Vst2::AEffect& fx)
{
    Vst2::ERect* rect = nullptr;
    return call (fx, Vst2::effEditGetRect, &rect) != 0 && rect != nullptr;
}

void idle (Vst2::AEffect& fx, int times)
{
    for (int i = 0; i < times; ++i)
    {
        call (fx, Vst2::effEditIdle);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

// What every scenario starts from: the fixture's instance gone (so that the plug-in's window
// system starts afresh on the private display), and the plug-in's entry point.
struct Scene
{
    explicit Scene (ValidationTest& t) : gone ((t.plugin.reset(), true))
    {
        library.open (pluginFile().getFullPathName());
        entry = reinterpret_cast<EntryPoint> (library.getFunction ("VSTPluginMain"));
    }

    bool isReady() const { return entry != nullptr && display.isReady(); }

    Vst2::AEffect* create()
    {
        auto* fx = entry (&bareHost);
        if (fx != nullptr)
            call (*fx, Vst2::effOpen);
        return fx;
    }

    // Opens the editor as a host does (size, then open in a window of the host's) and idles it.
    bool openEditor (Vst2::AEffect& fx)
    {
        editorRect (fx);
        const bool opened = call (fx, Vst2::effEditOpen, display.newWindow()) != 0;
        idle (fx, 10);
        return opened;
    }

    using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
    bool gone;
    EditorDisplay display;
    juce::DynamicLibrary library;
    EntryPoint entry = nullptr;
};
} // namespace

// Some hosts close on another thread than their GUI thread, and that thread waits for it.
void closedOnAThreadTheGuiThreadJoins (ValidationTest& t)
{
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    const Watchdog watchdog (std::chrono::seconds (120), "effClose on a thread the GUI thread joins");
    enum Editor
    {
        sizeAsked,
        anotherOpen,
        ownOpen
    };
    for (const auto editor : { sizeAsked, anotherOpen, ownOpen })
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (editor == sizeAsked     ? "after effEditGetRect"
                          : editor == anotherOpen ? "another instance's editor open"
                                                  : "its own editor open");
            auto* withEditor = scene.create();
            ASSERT_NE (withEditor, nullptr);
            if (editor == sizeAsked)
                ASSERT_TRUE (editorRect (*withEditor));
            else
                ASSERT_TRUE (scene.openEditor (*withEditor));
            auto* closed = editor == anotherOpen ? scene.create() : withEditor;
            ASSERT_NE (closed, nullptr);
            std::thread ([closed] { call (*closed, Vst2::effClose); }).join();
            if (editor == anotherOpen)
            {
                idle (*withEditor, 2);
                call (*withEditor, Vst2::effEditClose);
                call (*withEditor, Vst2::effClose);
            }
        }
}

// The GUI thread, with an editor open, creates an instance while another thread closes one.
void closedInTheBackgroundWhileTheGuiThreadCreates (ValidationTest& t)
{
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    const Watchdog watchdog (std::chrono::seconds (120), "effClose in the background beside a creation");
    auto* withEditor = scene.create();
    ASSERT_NE (withEditor, nullptr);
    ASSERT_TRUE (scene.openEditor (*withEditor));
    for (int round = 0; round < 5; ++round)
    {
        auto* closed = scene.create();
        ASSERT_NE (closed, nullptr);
        std::atomic<bool> closing { false };
        std::thread closer ([&] {
            closing = true;
            call (*closed, Vst2::effClose);
        });
        while (! closing)
            std::this_thread::yield();
        std::this_thread::sleep_for (std::chrono::milliseconds (20)); // the closer is inside its close
        auto* created = scene.create();
        idle (*withEditor, 2);
        closer.join();
        ASSERT_NE (created, nullptr);
        call (*created, Vst2::effClose);
    }
    call (*withEditor, Vst2::effEditClose);
    call (*withEditor, Vst2::effClose);
}

// A host that sizes the editor on a worker thread, which then ends, and carries on on its own.
void editorSizeAskedOnAThreadThatEnds (ValidationTest& t)
{
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    const Watchdog watchdog (std::chrono::seconds (120), "the editor's size asked on a thread that ended");
    for (const bool sizeAgain : { true, false })
    {
        SCOPED_TRACE (sizeAgain ? "size asked again, then closed" : "closed");
        auto* fx = scene.create();
        ASSERT_NE (fx, nullptr);
        bool sized = false;
        std::thread ([&] { sized = editorRect (*fx); }).join();
        EXPECT_TRUE (sized);
        if (sizeAgain)
        {
            EXPECT_TRUE (editorRect (*fx));
        }
        call (*fx, Vst2::effClose);
    }
}

// effClose without effEditClose first, round after round.
void closedWithTheEditorOpen (ValidationTest& t)
{
    Scene scene (t);
    ASSERT_TRUE (scene.isReady()) << scene.display.error();
    const Watchdog watchdog (std::chrono::seconds (300), "instances closed with the editor open");
    for (int round = 0; round < 20; ++round)
    {
        auto* fx = scene.create();
        ASSERT_NE (fx, nullptr);
        ASSERT_TRUE (scene.openEditor (*fx));
        call (*fx, Vst2::effClose);
    }
}
} // namespace qpavalid::editorThreads
