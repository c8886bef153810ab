// Editor checks: the plug-in's editor in a host window (effEditOpen / effEditIdle / effEditClose
// through the hosting path), opened and closed while another thread processes audio, opened in
// the states a host may leave the plug-in in (released, never prepared, prepared at sample rate 0
// and block size 0), and kept open while every parameter is automated from another thread.
// Needs an X display: CTest runs this executable under tests/gui/run-with-xvfb.sh.
#include "EditorHostWindow.h"
#include "ValidationSupport.h"
#include "X11ErrorHandling.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace qpavalid;

namespace
{
const juce::Point<int> windowPosition { 20, 20 };

// The test mains point DISPLAY at a server that does not exist when none is given.
bool hasRealDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0 && std::strcmp (display, ":none") != 0 && std::strcmp (display, ":32767") != 0;
}

struct ValidationEditor : ValidationTest
{
    // As in any host: the plug-in's windows go on its own X connection while requests of ours about
    // them are on their way, and Xlib's default handler would end the process at the first BadWindow.
    static void SetUpTestSuite() { qpahost::installX11ErrorHandling(); }

    void SetUp() override
    {
        ASSERT_TRUE (hasRealDisplay()) << "no X display: run under tests/gui/run-with-xvfb.sh";
        ValidationTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE (effect().flags & Vst2::effFlagsHasEditor, 0) << "the plug-in reports no editor";
        ASSERT_TRUE (plugin->hasEditor());
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
        qpahost::pumpMessages (20);
    }

    // Opens the editor and lets it come up: the host's idle calls run while messages are pumped.
    void openEditor()
    {
        window = std::make_unique<qpahost::EditorHostWindow> (*plugin, windowPosition);
        ASSERT_TRUE (window->isOpen());
        qpahost::pumpMessages (200);
        EXPECT_FALSE (qpahost::getVst2EditorRect (*plugin).isEmpty()) << "effEditGetRect gave no size";
    }

    void closeEditor()
    {
        window.reset();
        qpahost::pumpMessages (20);
    }

    // After the editor is gone the plug-in still prepares and processes normally.
    void expectProcessesCleanly()
    {
        prepareOrFail (*plugin, 2, 48000.0, 256);
        auto audio = qpahost::makeTestSignal (2, 48000.0, 0.25);
        processInPlace (*plugin, audio, fixedBlocks (256));
        const auto report = analyse (audio);
        EXPECT_TRUE (report.clean()) << report.describe();
    }

    std::unique_ptr<qpahost::EditorHostWindow> window;
};

// Processes blocks on its own thread until stopped, as a host's audio thread does.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int blocks() const { return numBlocks.load(); }
    int dirtyBlocks() const { return numDirty.load(); }

private:
    void run()
    {
        constexpr int blockSize = 256;
        const auto signal = qpahost::makeTestSignal (2, 48000.0, 1.0);
        juce::AudioBuffer<float> audio (2, blockSize);
        int position = 0;
        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                audio.copyFrom (ch, 0, signal, ch, position, blockSize);
            position = (position + blockSize) % (signal.getNumSamples() - blockSize);
            processInPlace (plugin, audio, fixedBlocks (blockSize));
            if (! analyse (audio).clean())
                ++numDirty;
            ++numBlocks;
            std::this_thread::yield();
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> numBlocks { 0 }, numDirty { 0 };
    std::thread thread;
};

// Pumps messages until the audio thread has processed at least n more blocks.
void waitForBlocks (const AudioThread& audio, int n)
{
    const int target = audio.blocks() + n;
    while (audio.blocks() < target)
        qpahost::pumpMessages (10);
}
} // namespace

TEST_F (ValidationEditor, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    prepareOrFail (*plugin, 2, 48000.0, 256);
    Watchdog watchdog (std::chrono::seconds (240), "editor opened and closed while audio runs");
    AudioThread audio (*plugin);

    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        openEditor();
        waitForBlocks (audio, 5);
        closeEditor();
    }
    waitForBlocks (audio, 5);
    audio.stop();

    EXPECT_EQ (audio.dirtyBlocks(), 0) << "of " << audio.blocks() << " blocks";
}

// The states a host may leave the plug-in in when the user opens its editor.
enum class HostState
{
    released,       // prepared, then releaseResources, no prepare since
    neverPrepared,  // loaded at sample rate 0 and block size 0, nothing else
    preparedAtZero, // prepared through the host at sample rate 0 and block size 0
};

struct ValidationEditorStates : ValidationEditor, ::testing::WithParamInterface<HostState>
{
    void SetUp() override
    {
        ASSERT_TRUE (hasRealDisplay()) << "no X display: run under tests/gui/run-with-xvfb.sh";
        seed = testSeed();
        juce::String error;
        if (GetParam() == HostState::neverPrepared)
            plugin = loadPlugin (error, 0.0, 0);
        else
            plugin = loadPlugin (error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        ASSERT_TRUE (plugin->hasEditor());
    }
};

TEST_P (ValidationEditorStates, OpensAndClosesWithoutPreparation)
{
    switch (GetParam())
    {
        case HostState::released:
            prepareOrFail (*plugin, 2, 48000.0, 512);
            plugin->releaseResources();
            break;
        case HostState::neverPrepared:
            break;
        case HostState::preparedAtZero:
            // JUCE's host raises the block size it sends to 16; the sample rate goes as it is.
            ASSERT_TRUE (qpahost::prepare (*plugin, 2, 0.0, 0));
            break;
    }

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        openEditor();
        closeEditor();
    }

    expectProcessesCleanly();
}

INSTANTIATE_TEST_SUITE_P (ValidationEditor, ValidationEditorStates,
                          ::testing::Values (HostState::released, HostState::neverPrepared, HostState::preparedAtZero),
                          [] (const ::testing::TestParamInfo<HostState>& info) -> std::string {
                              switch (info.param)
                              {
                                  case HostState::released: return "Released";
                                  case HostState::neverPrepared: return "NeverPrepared";
                                  case HostState::preparedAtZero: return "PreparedAtZero";
                              }
                              return "Unknown";
                          });

TEST_F (ValidationEditor, EveryParameterAutomatedWhileOpenAndIdle)
{
    constexpr int rounds = 200;
    prepareOrFail (*plugin, 2, 48000.0, 256);
    Watchdog watchdog (std::chrono::seconds (240), "automation while the editor is open");
    openEditor();
    AudioThread audio (*plugin);

    std::array<float, numParameters> lastSent {};
    std::atomic<bool> automationDone { false };
    std::thread automation ([&] {
        Random random (seed);
        for (int round = 0; round < rounds; ++round)
        {
            for (int p = 0; p < numParameters; ++p)
            {
                lastSent[(size_t) p] = random.unit();
                parameter (p).setValueNotifyingHost (lastSent[(size_t) p]);
            }
            std::this_thread::yield();
        }
        automationDone = true;
    });

    // The message thread sends idle calls and lets the editor follow the changes meanwhile.
    while (! automationDone)
        qpahost::pumpMessages (10);
    automation.join();
    qpahost::pumpMessages (200);
    waitForBlocks (audio, 5);

    // Showing the changes must not send values back: the plug-in holds the last ones sent.
    for (int p = 0; p < numParameters; ++p)
        EXPECT_NEAR (rawGetParameter (effect(), p), expectedStoredValue (p, lastSent[(size_t) p]), valueTolerance (p))
            << productParameters()[(size_t) p].name;

    closeEditor();
    audio.stop();
    EXPECT_EQ (audio.dirtyBlocks(), 0) << "of " << audio.blocks() << " blocks";
    EXPECT_GT (audio.blocks(), 0);
}

// The host's state thread loads full and program states (each program's preset paths among them)
// while the open editor's timer shows the current program's preset; in the ThreadSanitizer
// build the two must never touch the same text unsynchronised.
TEST_F (ValidationEditor, StatesLoadedFromAnotherThreadWhileOpen)
{
    constexpr int rounds = 100;
    prepareOrFail (*plugin, 2, 48000.0, 256);
    Watchdog watchdog (std::chrono::seconds (240), "state loads while the editor is open");

    // The plug-in's own states, with preset paths of every length so that the texts are reallocated.
    const auto withPaths = [this] (bool currentProgramOnly, const juce::String& prefix) {
        const auto chunk = rawGetChunk (effect(), currentProgramOnly);
        return chunkFromText (chunkText (chunk).replace ("presetPath=\"", "presetPath=\"" + prefix));
    };
    const juce::MemoryBlock states[] = { withPaths (false, "A/"), withPaths (false, juce::String::repeatedString ("Long/", 40)),
                                         withPaths (true, "B/"), withPaths (true, juce::String::repeatedString ("Longer/", 60)) };
    openEditor();

    std::atomic<bool> loadsDone { false };
    std::thread stateThread ([&] {
        for (int round = 0; round < rounds; ++round)
        {
            const auto& state = states[round % 2];
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            const auto& program = states[2 + round % 2];
            plugin->setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        loadsDone = true;
    });

    while (! loadsDone)
        qpahost::pumpMessages (10);
    stateThread.join();
    qpahost::pumpMessages (100);
    closeEditor();
}
