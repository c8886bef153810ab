/*
 * Checks the power amp's parameter list, its bypass crossfades, its oversampling changes (fade
 * out, rebuild, fade back in) and its behaviour across threads. PreparedAmp sets up a module the
 * way the processor does, change applies a value the way a host does, and run and sine feed a
 * continuous 220 Hz sine in blocks. Most tests follow the same order: change, then run at least
 * one block (a request is taken over at the next block), then runPendingWork in the role of the
 * message-thread timer to finish rebuilds and warm-ups. maxStep, the largest step between
 * neighbouring samples, is the measure of a click.
 */
#include "QuorlePA.h"
#include "ModulePreparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// A prepared power amp, as the processor leaves it after prepareToPlay.
struct PreparedAmp
{
    QuorlePA amp;

    explicit PreparedAmp (float rate = 48000.0f, int blockSize = 256, float oversampling = 0.0f,
                          QuorlePA::TimerStandInUse standIn = QuorlePA::TimerStandInUse::off)
        : amp (standIn)
    {
        prepareModule (amp, rate, blockSize, true);
        loadModuleValues (amp, { { QuorlePA::oversampling, oversampling } });
    }

    // Stores the value and then applies it, the two steps a host change goes through.
    void change (int index, float value)
    {
        amp.setParameter (index, value);
        amp.updateParameter (index);
    }
};

// offset continues the phase, so passing the number of samples already run makes consecutive calls
// one unbroken waveform, e.g. offset 9600 after a run of 9600 samples.
std::vector<float> sine (int n, float level = 0.2f, float hz = 220.0f, float rate = 48000.0f, int offset = 0)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = level * std::sin (2.0f * 3.14159265f * hz * (float) (i + offset) / rate);
    return v;
}

// Runs `total` samples of a sine through the amp in blocks; returns the output.
std::vector<float> run (QuorlePA& amp, int total, int blockSize = 256, int offset = 0)
{
    // Uses the amp's own rate, so the sine stays at 220 Hz whatever rate it was prepared at.
    auto audio = sine (total, 0.2f, 220.0f, amp.getSampleRate(), offset);
    // The last block is shorter when total is not a multiple of blockSize; run (amp, 1) processes
    // a single one-sample block.
    for (int start = 0; start < total; start += blockSize)
        amp.processMonoBlock (audio.data() + start, std::min (blockSize, total - start));
    return audio;
}

// Returns 0 for fewer than two samples.
float maxStep (const std::vector<float>& v)
{
    float m = 0.0f;
    for (size_t i = 1; i < v.size(); ++i)
        m = std::max (m, std::abs (v[i] - v[i - 1]));
    return m;
}
} // namespace

TEST (QuorlePA, DescribesItsParameters)
{
    QuorlePA amp;
    EXPECT_STREQ (amp.getName(), "QuorlePA");
    EXPECT_EQ (amp.getNumParameters(), QuorlePA::parameterCount);
    const char* names[] = { "OnBypass", "Input Boost", "Volume", "Attenuation", "Oversampling" };
    const float defaults[] = { 1.0f, 0.0f, 0.5f, 0.0f, 0.0f };
    for (int i = 0; i < QuorlePA::parameterCount; ++i)
    {
        EXPECT_STREQ (amp.getParameterName (i), names[i]);
        EXPECT_EQ (amp.getDefaultParameter (i), defaults[i]);
        EXPECT_EQ (amp.getParameter (i), defaults[i]);
    }
    // An index past the end gives an empty name and a negative one a default of 0; the
    // setParameter calls below must leave every value unchanged.
    EXPECT_STREQ (amp.getParameterName (QuorlePA::parameterCount), "");
    EXPECT_EQ (amp.getDefaultParameter (-1), 0.0f);

    amp.setParameter (-1, 0.7f);
    amp.setParameter (QuorlePA::parameterCount, 0.7f);
    for (int i = 0; i < QuorlePA::parameterCount; ++i)
        EXPECT_EQ (amp.getParameter (i), defaults[i]);
}

TEST (QuorlePA, ChoicesRoundThreeXToEven)
{
    struct Case
    {
        float x;
        int boost;
        int oversampling;
    };
    // Each choice is 3x rounded half to even: 0.5 gives 1.5, which rounds to 2 (boost 4), and 1/6
    // gives 0.5, which rounds to 0 (boost 1). The boost gain is 2 to the power of that index, and
    // the oversampling choice is the index itself.
    const Case cases[] = {
        { 1.0f, 8, 3 },
        { 2.0f / 3.0f, 4, 2 },
        { 1.0f / 6.0f, 1, 0 },
        { 0.5f, 4, 2 },
        { 1.0f / 3.0f, 2, 1 },
        { 0.0f, 1, 0 },
    };
    QuorlePA amp;
    for (const auto& c : cases)
    {
        amp.setParameter (QuorlePA::inputBoost, c.x);
        amp.setParameter (QuorlePA::oversampling, c.x);
        EXPECT_EQ (amp.getBoostGain(), c.boost) << c.x;
        EXPECT_EQ (amp.getRequestedOversampling(), c.oversampling) << c.x;
    }
}

TEST (QuorlePA, BlocksPassUntouchedBeforeTheFirstPreparation)
{
    // Never prepared: the block must come back bit for bit.
    QuorlePA amp;
    auto audio = sine (512);
    const auto input = audio;
    amp.processMonoBlock (audio.data(), 512);
    EXPECT_EQ (audio, input);
}

TEST (QuorlePA, PreparationEntersActiveOrBypassedWithoutFades)
{
    PreparedAmp on;
    EXPECT_EQ (on.amp.getState(), CrossfadeState::Active);
    EXPECT_TRUE (on.amp.isWarmedUp());

    QuorlePA off;
    off.setSampleRate (48000.0f);
    off.setMaxBlockSize (256, true);
    off.setParameter (QuorlePA::onBypass, 0.49f); // below 0.5: off
    off.updateAllParameters();
    // Preparing while switched off goes straight to Bypassed without a fade, so the first block is
    // already the dry input.
    EXPECT_EQ (off.getState(), CrossfadeState::Bypassed);
    auto audio = sine (256);
    const auto input = audio;
    off.processMonoBlock (audio.data(), 256);
    EXPECT_EQ (audio, input);
}

TEST (QuorlePA, BypassCrossfadeLastsFourAndAHalfMilliseconds)
{
    // Expected fade lengths in samples at each rate.
    const std::pair<float, int> lengths[] = { { 44100.0f, 198 }, { 48000.0f, 215 }, { 96000.0f, 431 } };
    for (auto [rate, expected] : lengths)
    {
        PreparedAmp p (rate);
        p.change (QuorlePA::onBypass, 0.0f);
        run (p.amp, 1); // the request is taken over at the next block
        EXPECT_EQ (p.amp.getFadeLength(), expected) << rate;
        EXPECT_EQ (p.amp.getState(), CrossfadeState::FadingOut);
    }
}

TEST (QuorlePA, SwitchingOffEndsOnTheDryInputAndWarmsUpForLater)
{
    PreparedAmp p;
    // 4800 samples first, so the switch happens while the amp is already producing steady output.
    run (p.amp, 4800);
    p.change (QuorlePA::onBypass, 0.0f);
    EXPECT_TRUE (p.amp.isChangePending()) << "the warm-up timer starts with the switch";
    // 512 samples are more than the 215-step fade at 48 kHz, so the fade has ended.
    run (p.amp, 512);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Bypassed);

    // Offset 5312 is 4800 + 512, so this block continues the same sine.
    auto audio = sine (256, 0.2f, 220.0f, 48000.0f, 5312);
    const auto input = audio;
    p.amp.processMonoBlock (audio.data(), 256);
    EXPECT_EQ (audio, input);

    // Plays the timer's tick: the warm-up runs and nothing is left pending.
    p.amp.runPendingWork();
    EXPECT_TRUE (p.amp.isWarmedUp());
    EXPECT_FALSE (p.amp.isChangePending());

    p.change (QuorlePA::onBypass, 1.0f);
    run (p.amp, 512);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Active);
}

TEST (QuorlePA, ReversingAFadeContinuesFromTheGainsReached)
{
    PreparedAmp p;
    p.change (QuorlePA::onBypass, 0.0f);
    run (p.amp, 512);
    p.amp.runPendingWork();
    p.change (QuorlePA::onBypass, 1.0f);
    run (p.amp, 86); // 86 of 215 steps: wet gain 0.4
    EXPECT_NEAR (p.amp.getWetGain(), 0.4f, 1.0e-3f);
    p.change (QuorlePA::onBypass, 0.0f);
    // One more sample in the reversed direction lowers the wet gain by a single 1/215 step from
    // 0.4 instead of restarting from 1, and the dry gain rises by the same step.
    run (p.amp, 1);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::FadingOut);
    EXPECT_NEAR (p.amp.getWetGain(), 0.4f - 1.0f / 215.0f, 1.0e-3f);
    EXPECT_NEAR (p.amp.getDryGain(), 0.6f + 1.0f / 215.0f, 1.0e-3f);
}

TEST (QuorlePA, OversamplingChangeFadesOutRebuildsAndFadesIn)
{
    PreparedAmp p;
    run (p.amp, 9600);
    p.change (QuorlePA::oversampling, 2.0f / 3.0f);
    EXPECT_TRUE (p.amp.isChangePending());

    // Continues from sample 9600. 12288 samples cover the 12000-sample fade (0.25 s at 48 kHz)
    // plus silent blocks.
    auto out = run (p.amp, 12288, 256, 9600);
    EXPECT_EQ (p.amp.getFadeLength(), 12000);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Silent);
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 0) << "nothing changes before the rebuild";

    // The rebuild takes factor index 2 (from 2/3) and starts the fade back in from silence.
    p.amp.runPendingWork();
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 2);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::FadingInFromSilence);
    EXPECT_FALSE (p.amp.isChangePending());

    // The offsets 21888 and 34176 below are running sums of 12288-sample runs, so all the output
    // is one continuous sine.
    auto back = run (p.amp, 12288, 256, 21888);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Active);
    out.insert (out.end(), back.begin(), back.end());
    const auto steady = run (p.amp, 4800, 256, 34176);
    // The 5% margin lets the fades be compared with the steepest step of steady output.
    EXPECT_LE (maxStep (out), 1.05f * maxStep (steady)) << "fades must not click";
}

// Where the message thread's timer never ticks (no message loop runs here), the stand-in the
// processor asks for rebuilds and fades back in, about as soon as the timer would.
TEST (QuorlePA, TheTimersStandInCompletesAChangeWhenTheTimerNeverTicks)
{
    PreparedAmp p (48000.0f, 256, 0.0f, QuorlePA::TimerStandInUse::whenTheTimerStops);
    run (p.amp, 9600);
    p.change (QuorlePA::oversampling, 2.0f / 3.0f);
    const auto changed = std::chrono::steady_clock::now();
    // One block is enough to start the fade to silence.
    run (p.amp, 256, 256, 9600);
    ASSERT_EQ (p.amp.getState(), CrossfadeState::FadingOutToSilence);
    // Starts at 9856 (9600 + 256) and advances one block at a time; the test fails if the amp is
    // not Active again within 5 s.
    for (int offset = 9856; p.amp.getState() != CrossfadeState::Active; offset += 256)
    {
        ASSERT_LT (std::chrono::steady_clock::now() - changed, std::chrono::seconds (5)) << "still not back";
        run (p.amp, 256, 256, offset);
        // 256 samples at 48 kHz last about 5.333 ms, so blocks arrive as a real-time host would
        // send them.
        std::this_thread::sleep_for (std::chrono::microseconds (5333)); // real time
    }
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 2);
}

TEST (QuorlePA, TheSameFactorAfterPreparationStillRunsAFullChange)
{
    PreparedAmp p (48000.0f, 256, 1.0f / 3.0f);
    // Asking for the factor that is already in use still fades out to silence instead of being
    // ignored.
    p.change (QuorlePA::oversampling, 1.0f / 3.0f);
    run (p.amp, 256);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::FadingOutToSilence);
}

TEST (QuorlePA, OversamplingChangeWhileBypassedFadesNothing)
{
    PreparedAmp p;
    p.change (QuorlePA::onBypass, 0.0f);
    run (p.amp, 512);
    p.amp.runPendingWork();
    // Value 1 selects factor index 3. While bypassed the amp must neither fade nor leave Bypassed,
    // either when the change is taken over or when it is rebuilt.
    p.change (QuorlePA::oversampling, 1.0f);
    run (p.amp, 256);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Bypassed);
    p.amp.runPendingWork();
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Bypassed);
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 3);
}

TEST (QuorlePA, ASecondChangeWhileSilentStaysSilent)
{
    PreparedAmp p;
    p.change (QuorlePA::oversampling, 1.0f / 3.0f);
    run (p.amp, 12288);
    ASSERT_EQ (p.amp.getState(), CrossfadeState::Silent);
    p.change (QuorlePA::oversampling, 1.0f);
    const auto out = run (p.amp, 1024);
    // No sample of the 1024 may rise above zero while the amp stays silent.
    EXPECT_EQ (*std::max_element (out.begin(), out.end()), 0.0f) << "the wet signal must not jump back in";
    p.amp.runPendingWork();
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 3) << "the rebuild takes the newest factor";
}

TEST (QuorlePA, AFactorAskedForWhileFadingIntoBypassIsNotLost)
{
    PreparedAmp p;
    // Both requests arrive before any block runs; 24000 samples let every fade finish, and after
    // two timer runs the factor asked for must be active with nothing left pending.
    p.change (QuorlePA::oversampling, 1.0f);
    p.change (QuorlePA::onBypass, 0.0f);
    run (p.amp, 24000);
    p.amp.runPendingWork();
    p.amp.runPendingWork();
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 3);
    EXPECT_FALSE (p.amp.isChangePending());
}

TEST (QuorlePA, LongerBlocksGrowTheBuffersFirst)
{
    PreparedAmp p (48000.0f, 512);
    p.change (QuorlePA::onBypass, 0.0f); // a crossfade uses the dry buffers
    auto audio = sine (1024);
    p.amp.processMonoBlock (audio.data(), 1024);
    // The 1024-sample block is larger than the 512 the amp was prepared for; the maximum must grow
    // to it before the block is processed.
    EXPECT_EQ (p.amp.getMaxBlockSize(), 1024);
    for (float v : audio)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (QuorlePA, DryBuffersGrowByWhatTheyHold)
{
    // Told a maximum without allocating, the module holds no dry buffers yet; a crossfade
    // must still find them large enough.
    QuorlePA amp;
    amp.setSampleRate (48000.0f);
    // false: the size is recorded but no buffers are allocated.
    amp.setMaxBlockSize (1024, false);
    amp.reset();
    amp.updateAllParameters();
    amp.setParameter (QuorlePA::onBypass, 0.0f);
    amp.updateParameter (QuorlePA::onBypass);
    auto audio = sine (512);
    amp.processMonoBlock (audio.data(), 512);
    // 512 samples are more than the fade at 48 kHz, so the fade must have run to its end with the
    // buffers it found.
    EXPECT_EQ (amp.getState(), CrossfadeState::Bypassed);
    for (float v : audio)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (QuorlePA, InANonRealtimeRenderTheNextBlockRunsWhatTheTimerWould)
{
    PreparedAmp p;
    p.amp.setNonRealtime (true);
    p.change (QuorlePA::onBypass, 0.0f);
    run (p.amp, 512); // the crossfade ends in the first block, the warm-up runs before the second
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Bypassed);
    EXPECT_TRUE (p.amp.isWarmedUp());
    p.change (QuorlePA::onBypass, 1.0f);
    run (p.amp, 512);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::Active);

    p.change (QuorlePA::oversampling, 2.0f / 3.0f);
    run (p.amp, 12288); // the fade to silence, then a silent block
    ASSERT_EQ (p.amp.getState(), CrossfadeState::Silent);
    // In a non-real-time render the timer does not rebuild; the next block rendered does.
    p.amp.runPendingWork();
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 0) << "the timer leaves the rebuild to the rendering thread";
    run (p.amp, 256);
    EXPECT_EQ (p.amp.getActiveFactorIndex(), 2);
    EXPECT_EQ (p.amp.getState(), CrossfadeState::FadingInFromSilence);
    EXPECT_FALSE (p.amp.isChangePending());
}

namespace
{
// The audio thread renders in real time, or (offlineEvery > 0) switches to a non-real-time
// render for every other run of offlineEvery blocks, so that it and the timer both do the
// rebuilds and warm-ups.
void changeFromThreeThreads (int offlineEvery)
{
    // Volume and boost change within a range, so that the steady output at the loudest of it
    // (or the dry input, when switched off) bounds every legitimate sample-to-sample step.
    const float loudestVolume = 0.5f, quietestVolume = 0.25f, loudestBoost = 1.0f / 3.0f;
    // The dry input's own step is the floor, because the bypassed output equals the input.
    float steadyStep = maxStep (sine (9600));
    for (float factor : { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f })
    {
        // The loudest volume and boost at each of the four factors, measured after 9600 samples to
        // settle.
        PreparedAmp loud (48000.0f, 128, factor);
        loud.change (QuorlePA::inputBoost, loudestBoost);
        loud.change (QuorlePA::volume, loudestVolume);
        run (loud.amp, 9600, 128);
        steadyStep = std::max (steadyStep, maxStep (run (loud.amp, 9600, 128, 9600)));
    }

    PreparedAmp p (48000.0f, 128);
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<float> largestStep { 0.0f };

    std::thread audio ([&] {
        int offset = 0;
        float previous = 0.0f;
        for (int block = 0; running; ++block)
        {
            // With offlineEvery 8, blocks 8 to 15, 24 to 31 and so on render non-real-time; with
            // 0, every block is real time.
            p.amp.setNonRealtime (offlineEvery > 0 && (block / offlineEvery) % 2 == 1);
            auto left = sine (128, 0.2f, 220.0f, 48000.0f, offset);
            auto right = left;
            p.amp.processStereoBlock (left.data(), right.data(), 128);
            for (float v : left)
                if (! std::isfinite (v))
                    finite = false;
            // Putting the previous block's last sample first counts the step across the block
            // boundary too.
            left.insert (left.begin(), previous);
            // Only the audio thread writes largestStep, so a load followed by a store keeps the
            // maximum.
            largestStep = std::max (largestStep.load(), maxStep (left));
            previous = left.back();
            offset += 128;
        }
    });
    std::thread timer ([&] {
        while (running)
        {
            // Plays the message-thread timer, ticking about every 2 ms.
            p.amp.runPendingWork();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The fixed seed makes every run choose the same sequence of values.
    juce::Random random (99);
    for (int round = 0; round < 300; ++round)
    {
        // Cycles through the four parameters in turn, one per round.
        const int index = std::array<int, 4> { QuorlePA::onBypass, QuorlePA::inputBoost, QuorlePA::volume, QuorlePA::oversampling }[(size_t) round % 4];
        // Volume and boost stay inside the ranges measured above; the oversampling value may be
        // anywhere from 0 to 1.
        const float value = index == QuorlePA::onBypass     ? (random.nextBool() ? 1.0f : 0.0f)
                            : index == QuorlePA::inputBoost ? (random.nextBool() ? loudestBoost : 0.0f)
                            : index == QuorlePA::volume     ? quietestVolume + (loudestVolume - quietestVolume) * random.nextFloat()
                                                            : random.nextFloat();
        p.change (index, value);
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
    running = false;
    audio.join();
    timer.join();
    EXPECT_TRUE (finite.load());
    // The threefold margin is the allowance for any change mixed into steady output.
    EXPECT_LE (largestStep.load(), 3.0f * steadyStep) << "a change clicked";
}
} // namespace

TEST (QuorlePA, ParameterThreadAudioThreadAndTimerTogether) { changeFromThreeThreads (0); }

TEST (QuorlePA, ParameterThreadAudioThreadAndTimerTogetherInAndOutOfOfflineRenders) { changeFromThreeThreads (8); }
