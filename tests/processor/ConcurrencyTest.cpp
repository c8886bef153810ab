// Host threads, the audio thread and program changes at once, as a busy session does.
// Run it in the ThreadSanitizer build (QPA_TSAN) to prove the hand-over is race-free.
#include "ProcessorFixture.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

TEST_F (ProcessorFixture, AutomationProgramChangesAndAudioRunTogether)
{
    constexpr int blockSize = 128;
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midiBuffer;
        juce::Random random (7);
        while (running.load() || blocks.load() < 200)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midiBuffer);
            }
            if (! allFinite (buffer))
                finite = false;
            ++blocks;
        }
    });

    std::thread automation ([&] {
        juce::Random random (11);
        const auto& parameters = processor.getParameters();
        for (int round = 0; round < 600; ++round)
            parameters[round % parameters.size()]->setValueNotifyingHost (random.nextFloat());
    });

    std::thread programs ([&] {
        for (int round = 0; round < 60; ++round)
        {
            processor.setCurrentProgram (round % 12);
            (void) processor.getProgramName (round % 12);
            (void) processor.getStoredParameterValue (round % 6);
        }
    });

    automation.join();
    programs.join();
    running = false;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_TRUE (processor.isDspReady());
}

// A host sets a value that is no number on its parameter thread: JUCE's parameter holds it until
// the processor's listener refuses it. The GUI thread's resume in that moment must not hand it to
// the modules, or every block comes out as no number until the parameter next changes.
TEST_F (ProcessorFixture, AValueNoNumberInFlightOnAnotherThreadNeverReachesTheModules)
{
    auto& atten = *processor.getParameters()[3];
    const float stored = atten.getValue();
    setQuietly (atten, std::numeric_limits<float>::quiet_NaN()); // the host's value, not yet refused
    processor.prepareToPlay (48000.0, 256);                      // the GUI thread's resume meanwhile
    setQuietly (atten, stored);                                  // the listener gives the stored value back

    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.3f * std::sin (0.05f * (float) i));
    process (buffer);
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_GT (buffer.getMagnitude (0, 256), 1.0e-3f); // heard, not silenced as a block gone wrong
}
