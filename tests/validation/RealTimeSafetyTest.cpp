// Real-time safety of the audio callback: no allocation, lock or blocking call inside the
// plug-in's processReplacing, apart from what the design allows:
//   - the processor's callback lock, which JUCE's VST2 client takes around every processBlock
//     (and which program changes, preset loads and state loads take through suspendProcessing);
//   - a block longer than the size the host announced is processed in pieces of at most that
//     size, each a processBlock of its own under the callback lock, so the lock once per piece.
// Everything else the probe sees fails the check, with the call stack of the first events.
//
// What JUCE 7.0.5's layers do around the plug-in (read in its sources and seen with this probe):
// the JUCE host's VSTPluginInstance takes its own midiInLock after every processReplacing call;
// that is the host's lock, outside the plug-in's callback, and the probe only watches inside it.
// JUCE's VST2 client locks exactly one mutex per callback, the callback lock, from the plug-in's
// own code; on a callback that arrives before the host has resumed the plug-in it also prepares
// the processor there (which allocates), so every check here resumes the plug-in first, as hosts do.
#include "RealTimeProbe.h"
#include "ValidationSupport.h"

#include <mutex>
#include <set>
#include <sstream>
#include <thread>

using namespace qpavalid;

namespace
{
struct ValidationRealTime : ValidationTest
{
    std::string pluginModule;
    std::set<const void*> callbackLockCandidates;

    void SetUp() override
    {
        if (! rt::available())
            GTEST_SKIP() << "the real-time probe is not built into this configuration (sanitizer build or not Linux)";
        ValidationTest::SetUp();
        if (HasFatalFailure())
            return;
        pluginModule = rt::moduleOf (reinterpret_cast<const void*> (effect().dispatcher));
        ASSERT_FALSE (pluginModule.empty());
        rt::install (effect());
    }

    void TearDown() override
    {
        if (plugin != nullptr && rt::available())
            rt::uninstall (effect());
    }

    // The callback lock is the mutex that suspendProcessing takes: the plug-in takes it when it
    // switches programs. Every mutex the plug-in's own code locks during a program change is a
    // candidate; the audio path may lock exactly one of them, once per callback.
    void findCallbackLock()
    {
        const int program = rawCurrentProgram (effect());
        const auto record = rt::runProbed ([&] { rawSetProgram (effect(), program); });
        for (int i = 0; i < std::min (record.locks, rt::CallRecord::maxLocks); ++i)
            if (rt::moduleOf (record.lockRecords[i].caller) == pluginModule)
                callbackLockCandidates.insert (record.lockRecords[i].object);
        ASSERT_FALSE (callbackLockCandidates.empty()) << "a program change took no lock in the plug-in";
    }

    // Checks every recorded callback; growth(i) tells whether callback i may allocate. With a
    // piece length, a callback may take the callback lock once for every piece of its block.
    void expectRealTimeSafe (const rt::Recording& recording, const std::function<bool (int)>& growth, int piece = 0)
    {
        ASSERT_FALSE (recording.calls.empty()) << "no audio callback was recorded";
        ASSERT_EQ (recording.droppedCalls, 0);
        const void* callbackLock = nullptr;
        std::ostringstream problems;
        int badCalls = 0;

        for (int i = 0; i < (int) recording.calls.size(); ++i)
        {
            const auto& call = recording.calls[(size_t) i];
            std::ostringstream issue;
            if ((call.allocations > 0 || call.releases > 0) && ! growth (i))
                issue << call.allocations << " allocations and " << call.releases << " releases; ";
            if (call.blockingCalls > 0)
                issue << call.blockingCalls << " blocking calls; ";
            const int allowedLocks = piece > 0 ? (call.numSamples + piece - 1) / piece : 1;
            if (call.locks != allowedLocks)
                issue << call.locks << " locks instead of the callback lock " << allowedLocks << " time(s); ";
            for (int k = 0; k < std::min (call.locks, rt::CallRecord::maxLocks); ++k)
            {
                const auto& lock = call.lockRecords[k];
                if (callbackLock == nullptr)
                    callbackLock = lock.object;
                if (lock.object != callbackLock || callbackLockCandidates.count (lock.object) == 0)
                    issue << "a lock other than the callback lock (" << lock.object << "); ";
                else if (rt::moduleOf (lock.caller) != pluginModule)
                    issue << "the callback lock taken from " << rt::moduleOf (lock.caller) << "; ";
            }
            if (! issue.str().empty() && ++badCalls <= 8)
                problems << "  callback " << i << " (" << call.numSamples << " samples): " << issue.str() << '\n';
        }

        if (badCalls > 0)
        {
            problems << "first events inside the callback:\n";
            int shown = 0;
            for (const auto& event : recording.events)
            {
                if (event.call < 0 || (event.kind == rt::Kind::lock && callbackLockCandidates.count (event.object) > 0))
                    continue;
                if (++shown > 6)
                    break;
                problems << "  " << event.function << " in callback " << event.call << ":\n"
                         << rt::describe (event);
            }
        }
        EXPECT_EQ (badCalls, 0) << badCalls << " of " << recording.calls.size() << " callbacks broke the rules:\n"
                                << problems.str();
    }
};

bool never (int) { return false; }
} // namespace

TEST_F (ValidationRealTime, ProbeSeesThePlugInsAllocationsAndLocks)
{
    std::mutex ourMutex;
    rt::start();
    const auto ours = rt::runProbed ([&] {
        std::lock_guard<std::mutex> lock (ourMutex);
        std::vector<int> allocated (100);
        std::this_thread::sleep_for (std::chrono::microseconds (1));
    });
    const auto theirs = rt::runProbed ([&] { (void) rawCurrentText (effect(), 2); });
    const auto recording = rt::stop();

    EXPECT_GE (ours.allocations, 1);
    EXPECT_GE (ours.releases, 1);
    EXPECT_GE (ours.locks, 1);
    EXPECT_GE (ours.blockingCalls, 1);
    EXPECT_GE (theirs.allocations, 1) << "the plug-in's allocations do not reach the probe";

    bool sawPlugInFrame = false;
    for (const auto& event : recording.events)
        for (int f = 0; f < event.numFrames; ++f)
            sawPlugInFrame = sawPlugInFrame || rt::moduleOf (event.frames[f]) == pluginModule;
    EXPECT_TRUE (sawPlugInFrame) << "no recorded call stack passes through " << pluginModule;
}

TEST_F (ValidationRealTime, SteadyProcessingTakesOnlyTheCallbackLock)
{
    struct Case
    {
        double rate;
        int channels;
        BlockPattern blocks;
        float oversampling;
    };
    const Case cases[] = {
        { 44100.0, 2, fixedBlocks (256), 1.0f },
        { 48000.0, 1, unevenBlocks (512, seed), 2.0f / 3.0f },
        { 96000.0, 2, fixedBlocks (64), 1.0f / 3.0f },
        { 48000.0, 2, fixedBlocks (1), 0.0f },
    };
    Random random (seed);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string ((int) c.rate) + " Hz, " + std::to_string (c.channels) + " channels, " + c.blocks.name);
        parameter (5).setValueNotifyingHost (c.oversampling);
        prepareOrFail (*plugin, c.channels, c.rate, c.blocks.largest());
        findCallbackLock();

        auto audio = makeGuitarSignal (c.channels, c.rate, c.blocks.largest() == 1 ? 0.05 : 0.5);
        rt::start();
        int slices = 0;
        processInPlace (*plugin, audio, c.blocks, 0, [&] (int) {
            // Host-thread automation between callbacks: ramps and a new cabinet response.
            if (++slices % 16 == 0)
                parameter (random.between (1, 4)).setValueNotifyingHost (random.unit());
        });
        expectRealTimeSafe (rt::stop(), never);
        EXPECT_TRUE (analyse (audio).clean());
    }
}

TEST_F (ValidationRealTime, BypassSwitchingTakesOnlyTheCallbackLock)
{
    // Switching off ends in a crossfade to the input, after which the amplifier chain is cleared
    // and re-warmed by the module's timer on the message thread; switching on crossfades back.
    prepareOrFail (*plugin, 2, 48000.0, 256);
    findCallbackLock();
    auto audio = makeGuitarSignal (2, 48000.0, 2.0);
    int block = 0;
    rt::start();
    processInPlace (*plugin, audio, fixedBlocks (256), 0, [&] (int) {
        if (block % 40 == 20)
            parameter (0).setValueNotifyingHost ((block / 40) % 2 == 0 ? 0.0f : 1.0f);
        ++block;
        std::this_thread::sleep_for (std::chrono::milliseconds (1)); // lets the module's timer run
    });
    expectRealTimeSafe (rt::stop(), never);
    EXPECT_TRUE (analyse (audio).clean());
}

TEST_F (ValidationRealTime, OversamplingChangeTakesOnlyTheCallbackLock)
{
    // A change fades out, waits for the timer to rebuild the chain on the message thread, warms
    // up and fades in; only the fades and the silent blocks run on the audio thread.
    prepareOrFail (*plugin, 2, 48000.0, 256);
    findCallbackLock();
    auto audio = makeGuitarSignal (2, 48000.0, 4.0);
    int block = 0;
    rt::start();
    processInPlace (*plugin, audio, fixedBlocks (256), 0, [&] (int) {
        if (block == 20)
            parameter (5).setValueNotifyingHost (1.0f);
        if (block == 250)
            parameter (5).setValueNotifyingHost (1.0f / 3.0f);
        ++block;
        std::this_thread::sleep_for (std::chrono::milliseconds (1)); // real time for the 10 Hz timer
    });
    expectRealTimeSafe (rt::stop(), never);
    const auto whole = analyse (audio);
    EXPECT_TRUE (whole.clean()) << whole.describe();
    const auto end = analyse (audio, audio.getNumSamples() - 12000);
    EXPECT_GT (end.peak, 1.0e-3f) << "no sound after the oversampling changes: the chain was not rebuilt";
}

TEST_F (ValidationRealTime, ParameterChangesOnTheAudioThreadTakeNoLockAndAllocateNothing)
{
    // VST2 hosts often automate on the audio thread, between or around processReplacing calls.
    // JUCE's own notification locks the listener lists of the parameter and the processor; a
    // volume change does nothing else, so the callers it locks from are JUCE's and are allowed.
    prepareOrFail (*plugin, 2, 48000.0, 256);
    findCallbackLock();
    std::set<const void*> notificationCallers;
    const auto calibration = rt::runProbed ([&] { rawSetParameter (effect(), 2, 0.3f); });
    for (int i = 0; i < std::min (calibration.locks, rt::CallRecord::maxLocks); ++i)
        notificationCallers.insert (calibration.lockRecords[i].caller);
    ASSERT_EQ (calibration.allocations + calibration.releases + calibration.blockingCalls, 0);

    struct Change
    {
        const char* what;
        int index;
        float value;
    };
    const Change changes[] = {
        { "cabinet 1 x 12", 4, 0.0f },
        { "cabinet Bass", 4, 2.0f / 3.0f },
        { "cabinet Off", 4, 1.0f },
        { "cabinet 4 x 12", 4, 1.0f / 3.0f },
        { "oversampling 8x", 5, 1.0f },
        { "oversampling 2x", 5, 1.0f / 3.0f },
        { "switched off", 0, 0.0f },
        { "switched on", 0, 1.0f },
        { "boost", 1, 1.0f },
        { "attenuation", 3, 0.4f },
    };
    auto audio = makeGuitarSignal (2, 48000.0, 0.1);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        rt::start();
        const auto record = rt::runProbed ([&] { rawSetParameter (effect(), change.index, change.value); });
        auto blocks = audio;
        processInPlace (*plugin, blocks, fixedBlocks (256)); // takes the change over
        const auto recording = rt::stop();

        EXPECT_EQ (record.allocations, 0);
        EXPECT_EQ (record.releases, 0);
        EXPECT_EQ (record.blockingCalls, 0);
        for (int i = 0; i < std::min (record.locks, rt::CallRecord::maxLocks); ++i)
            EXPECT_EQ (notificationCallers.count (record.lockRecords[i].caller), 1u)
                << "a lock taken from " << rt::moduleOf (record.lockRecords[i].caller);
        expectRealTimeSafe (recording, never);
    }
}

TEST_F (ValidationRealTime, BlocksLongerThanAnnouncedArePiecedWithoutAllocating)
{
    // A block longer than the announced size (the prepared size, which the host raises to at
    // least 16) is processed in pieces of that size: nothing has to grow on the audio thread.
    struct Segment
    {
        int prepared;
        std::vector<int> blocks;
    };
    const Segment segments[] = {
        { 256, { 256, 256, 256, 512, 512, 512, 300, 1024, 1024, 7, 1024 } },
        { 128, { 128, 64, 256, 256, 256, 200, 1 } },
        { 1, { 1, 1, 16, 17, 17, 3 } },
    };

    for (const auto& segment : segments)
    {
        SCOPED_TRACE ("prepared for " + std::to_string (segment.prepared));
        prepareOrFail (*plugin, 2, 48000.0, segment.prepared);
        findCallbackLock();

        int total = 0;
        for (int n : segment.blocks)
            total += n;

        auto audio = makeGuitarSignal (2, 48000.0, (double) total / 48000.0);
        ASSERT_EQ (audio.getNumSamples(), total);
        rt::start();
        processInPlace (*plugin, audio, BlockPattern { "segment", segment.blocks });
        const auto recording = rt::stop();
        ASSERT_EQ (recording.calls.size(), segment.blocks.size());
        expectRealTimeSafe (recording, never, std::max (16, segment.prepared));
        EXPECT_TRUE (analyse (audio).clean());
    }
}
