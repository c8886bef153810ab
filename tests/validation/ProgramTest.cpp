// Programs: switching to random programs, by the host and while audio runs, reading every name,
// and coming back to the program the session started with, with its values intact.
#include "BackgroundAudio.h"
#include "ValidationSupport.h"

#include <atomic>
#include <thread>

using namespace qpavalid;

namespace
{
// Fixture helpers for the program tests; both read through the raw interface, so they see what the
// plug-in itself reports rather than what JUCE's host has cached.
struct ValidationPrograms : ValidationTest
{
    // Values come from the raw getParameter, so they are the stored, grid-snapped values and not
    // the random values that were sent.
    std::array<float, numParameters> currentValues()
    {
        std::array<float, numParameters> values {};
        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = rawGetParameter (effect(), i);
        return values;
    }

    // Each name must be non-empty and fit in 24 bytes of UTF-8. JUCE's host must report the same
    // name as the raw call, once surrounding whitespace is removed.
    void expectEveryNameReadable()
    {
        for (int p = 0; p < numPrograms; ++p)
        {
            const auto name = rawProgramName (effect(), p);
            EXPECT_TRUE (name.isNotEmpty()) << "program " << p;
            EXPECT_LE (name.getNumBytesAsUTF8(), (size_t) 24) << "program " << p << " \"" << name << "\"";
            EXPECT_EQ (plugin->getProgramName (p), name.trim()) << "program " << p;
        }
    }
};
} // namespace

TEST_F (ValidationPrograms, RandomSwitchesKeepEachProgramsValuesAndRestore)
{
    // The loops below use the constant numPrograms, so it must match the plug-in's count or they
    // would skip programs or pass invalid numbers.
    ASSERT_EQ (plugin->getNumPrograms(), numPrograms);
    prepareOrFail (*plugin, 2, 48000.0, 256);
    Random random (seed);
    const int original = plugin->getCurrentProgram();
    // Used only in the failure message at the end, since the original program is overwritten
    // below.
    const auto originalValues = currentValues();
    expectEveryNameReadable();

    // Give every program values of its own (the oversampling choice left alone, so that no
    // program change has to wait for a rebuild).
    std::array<std::array<float, numParameters>, numPrograms> expected {};
    for (int p = 0; p < numPrograms; ++p)
    {
        plugin->setCurrentProgram (p);
        // Confirms that the plug-in itself switched before values are written, so they land in
        // program p.
        ASSERT_EQ (rawCurrentProgram (effect()), p);
        for (int i = 0; i < numParameters - 1; ++i)
            parameter (i).setValueNotifyingHost (random.unit());
        expected[(size_t) p] = currentValues();
    }

    juce::AudioBuffer<float> audio (2, 256);
    for (int round = 0; round < 200; ++round)
    {
        // Picks programs uniformly, so repeats happen and also cover switching to the program
        // already current.
        const int p = random.between (0, numPrograms - 1);
        plugin->setCurrentProgram (p);
        ASSERT_EQ (plugin->getCurrentProgram(), p);
        // The current program's name must agree with the indexed name for the same number.
        ASSERT_EQ (rawCurrentProgramName (effect()), rawProgramName (effect(), p));
        const auto values = currentValues();
        for (int i = 0; i < numParameters; ++i)
            ASSERT_NEAR (values[(size_t) i], expected[(size_t) p][(size_t) i], 1.0e-6f)
                << productParameters()[(size_t) i].name << " of program " << p << " in round " << round;

        // The same noise goes to both channels, within ±0.25 for unit values in 0..1.
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float v = 0.5f * (random.unit() - 0.5f);
            audio.setSample (0, i, v);
            audio.setSample (1, i, v);
        }
        processInPlace (*plugin, audio, fixedBlocks (256));
        const auto report = analyse (audio);
        ASSERT_TRUE (report.clean()) << "program " << p << ": " << report.describe();
        // Re-reads every name five times, in rounds 0, 40, 80, 120 and 160.
        if (round % 40 == 0)
            expectEveryNameReadable();
    }

    // Out-of-range program numbers change nothing.
    const int before = plugin->getCurrentProgram();
    // numPrograms is one past the last valid number and -1 is below the first; the number goes in
    // the value argument.
    rawSetProgram (effect(), numPrograms);
    rawSetProgram (effect(), -1);
    EXPECT_EQ (rawCurrentProgram (effect()), before);

    plugin->setCurrentProgram (original);
    EXPECT_EQ (plugin->getCurrentProgram(), original);
    // The original program was given new values above; they are what it must come back with.
    const auto restored = currentValues();
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (restored[(size_t) i], expected[(size_t) original][(size_t) i], 1.0e-6f)
            << productParameters()[(size_t) i].name << " (started as " << originalValues[(size_t) i] << ")";
}

// Program changes and name reads on this thread race the audio that BackgroundAudio processes. The
// watchdog turns a deadlock into a failure after 60 s instead of a hang.
TEST_F (ValidationPrograms, SwitchingWhileAudioRunsKeepsTheOutputClean)
{
    prepareOrFail (*plugin, 2, 48000.0, 128);
    Random random (seed);
    Watchdog watchdog (std::chrono::seconds (60), "program changes while audio runs");
    BackgroundAudio audio (*plugin, 128, 300, seed + 1);

    for (int round = 0; round < 100; ++round)
    {
        plugin->setCurrentProgram (random.between (0, numPrograms - 1));
        (void) plugin->getProgramName (random.between (0, numPrograms - 1));
        // Spreads the 100 switches over time so they interleave with audio blocks instead of all
        // landing between two of them.
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    // Stopped before the checks, so the results read below are final.
    audio.stop();

    EXPECT_TRUE (audio.outputWasClean()) << "non-finite or subnormal output while programs changed";
    EXPECT_GE (audio.blocksProcessed(), 300);
}
