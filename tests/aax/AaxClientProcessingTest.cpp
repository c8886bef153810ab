// An instance created and driven as the AAX client drives it: stem formats, buffer sizes, host
// bypass, host parameter changes, programs and the state chunk.
#include "AaxClientEmulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A 220 Hz sine with a peak of 0.25, the same on every channel. offset continues the phase, so
// block b of n samples starts at sample b × n and joins the previous block without a jump.
juce::AudioBuffer<float> sine (int channels, int n, double sampleRate, int offset = 0)
{
    juce::AudioBuffer<float> buffer (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            buffer.setSample (ch, i,
                              0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (i + offset) / sampleRate));
    return buffer;
}

// Returns false at the first NaN or infinite sample in any channel.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Each test gets a fresh instance made through the AAX factory path, plus a reference to it as the
// concrete processor. instance is declared first, so it exists when processor is bound. The
// reference dynamic_cast throws std::bad_cast if the factory made another type.
struct AaxInstance : ::testing::Test
{
    std::unique_ptr<juce::AudioProcessor> instance = AaxClient::createInstance();
    QuorlePowerAmpAudioProcessor& processor = dynamic_cast<QuorlePowerAmpAudioProcessor&> (*instance);

    // Runs blocks of n samples and returns the magnitude of the last one.
    float run (const juce::AudioChannelSet& format, int blocks, int n, double sampleRate = 48000.0)
    {
        float magnitude = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            // Each block continues the sine where the last one ended, with one channel for each
            // channel of the format.
            auto buffer = sine (format.size(), n, sampleRate, b * n);
            AaxClient::process (*instance, buffer, false);
            EXPECT_TRUE (allFinite (buffer));
            // getMagnitude (0, n) is the peak absolute sample over all channels of the block.
            magnitude = buffer.getMagnitude (0, n);
        }
        return magnitude;
    }
};

TEST_F (AaxInstance, ProcessesMonoAndStereoStemsInPlace)
{
    for (const auto& format : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (format.getDescription());
        // Stereo is prepared first, then the same instance is switched to mono, so the second pass
        // also covers a layout change after processing.
        ASSERT_TRUE (AaxClient::prepare (*instance, format, 48000.0, 1024));
        EXPECT_EQ (instance->getTotalNumInputChannels(), format.size());
        EXPECT_EQ (instance->getTotalNumOutputChannels(), format.size());
        EXPECT_GT (run (format, 20, 1024), 0.0f);
    }
}

TEST_F (AaxInstance, RefusesStemFormatsWiderThanStereoAndUnequalOnes)
{
    // Equal input and output layouts of three and of six channels must both be refused.
    for (const auto& format : { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::create5point1() })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (format);
        layout.outputBuses.add (format);
        EXPECT_FALSE (instance->checkBusesLayoutSupported (layout)) << format.getDescription();
    }

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (instance->checkBusesLayoutSupported (monoToStereo));
}

TEST_F (AaxInstance, BlocksSmallerThanPreparedAndALargerOneLaterAllProcess)
{
    // The client prepares with the largest buffer so far; a smaller host buffer only updates
    // the details, a larger one prepares again.
    ASSERT_TRUE (AaxClient::prepare (*instance, juce::AudioChannelSet::stereo(), 44100.0, 1024));
    EXPECT_EQ (processor.getMaxBlockSize(), 1024);

    // Only the details change here, as for a smaller host buffer. prepareToPlay is not called
    // again, so the 64-sample blocks run on the state prepared for 1024.
    instance->setRateAndBufferSizeDetails (44100.0, 64);
    EXPECT_GT (run (juce::AudioChannelSet::stereo(), 100, 64, 44100.0), 0.0f);

    ASSERT_TRUE (AaxClient::prepare (*instance, juce::AudioChannelSet::stereo(), 44100.0, 2048));
    EXPECT_EQ (processor.getMaxBlockSize(), 2048);
    EXPECT_EQ (processor.getPreparedBlockSize(), 2048);
    EXPECT_GT (run (juce::AudioChannelSet::stereo(), 5, 2048, 44100.0), 0.0f);
}

TEST_F (AaxInstance, MasterBypassPassesTheInputThroughUntouched)
{
    for (const auto& format : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (format.getDescription());
        ASSERT_TRUE (AaxClient::prepare (*instance, format, 48000.0, 512));
        // Four normal blocks run first, so the bypassed block follows processing that has already
        // run.
        run (format, 4, 512);

        const auto input = sine (format.size(), 512, 48000.0);
        auto buffer = input;
        // ASSERT_EQ below compares every sample exactly, so any delay, fade or gain on the
        // bypassed path would fail.
        AaxClient::process (*instance, buffer, true);

        for (int ch = 0; ch < format.size(); ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;
    }
}

TEST_F (AaxInstance, AnUnpreparedInstanceLeavesTheAudioAlone)
{
    // The client may call process before its first prepare.
    const auto input = sine (2, 256, 48000.0);
    auto buffer = input;
    // No prepare came before this call, so the processor has been given no sample rate or block
    // size.
    AaxClient::process (*instance, buffer, false);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST_F (AaxInstance, HostParameterChangesAreStoredInTheActiveChannel)
{
    ASSERT_TRUE (AaxClient::prepare (*instance, juce::AudioChannelSet::stereo(), 48000.0, 512));
    // Taking both flags clears them, so the checks at the end see only the flags raised by the
    // host changes below.
    processor.takeControlsNeedSync();
    processor.takePresetCheckPending();

    struct Case
    {
        int index;
        float value;
    };
    const Case cases[] = { { HostParameter::volume, 0.75f },
                           { HostParameter::atten, 0.25f },
                           { HostParameter::inputBoostType, 2.0f / 3.0f },
                           { HostParameter::cabType, 0.0f },
                           { HostParameter::onBypass, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        auto& parameter = *instance->getParameters()[c.index];
        // The client only sets and notifies when the value differs from the current one; the
        // checks below read the value back either way.
        AaxClient::setParameterFromHost (parameter, c.value);
        EXPECT_FLOAT_EQ (parameter.getValue(), c.value);
        EXPECT_FLOAT_EQ (processor.getStoredParameterValue (c.index), c.value);
    }

    EXPECT_TRUE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_TRUE (processor.peekEditorFlags().presetCheckPending);
}

TEST_F (AaxInstance, TheVolumeTheHostSetsIsHeard)
{
    ASSERT_TRUE (AaxClient::prepare (*instance, juce::AudioChannelSet::stereo(), 48000.0, 512));
    auto& volume = *instance->getParameters()[HostParameter::volume];

    AaxClient::setParameterFromHost (volume, 0.1f);
    const float quiet = run (juce::AudioChannelSet::stereo(), 40, 512);
    AaxClient::setParameterFromHost (volume, 0.9f);
    const float loud = run (juce::AudioChannelSet::stereo(), 40, 512);

    // These are the peaks of the last block of each run; the louder setting must give more than
    // one and a half times the quieter peak.
    EXPECT_GT (loud, quiet * 1.5f);
}

TEST_F (AaxInstance, TheStateChunkCarriesParametersAndProgramsToAnotherInstance)
{
    ASSERT_TRUE (AaxClient::prepare (*instance, juce::AudioChannelSet::stereo(), 48000.0, 512));
    // Volume is set while program 0 is current, before the switch to program 3; oversampling is
    // set after the switch.
    AaxClient::setParameterFromHost (*instance->getParameters()[HostParameter::volume], 0.3f);
    instance->setCurrentProgram (3);
    AaxClient::setParameterFromHost (*instance->getParameters()[HostParameter::oversampling], 1.0f / 3.0f);

    juce::MemoryBlock chunk; // the client's 'juce' chunk
    instance->getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    auto restored = AaxClient::createInstance();
    auto& restoredProcessor = dynamic_cast<QuorlePowerAmpAudioProcessor&> (*restored);
    // The restored instance is never prepared; the chunk alone must carry the program and every
    // parameter.
    restored->setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (restored->getCurrentProgram(), 3);
    for (int i = 0; i < numHostParameters; ++i)
        EXPECT_FLOAT_EQ (restored->getParameters()[i]->getValue(), instance->getParameters()[i]->getValue()) << i;
    // The volume set before the program switch is still held by program 0 in the restored store.
    EXPECT_FLOAT_EQ (restoredProcessor.programStore().program (0).activeValues().values[HostParameter::volume].get(), 0.3f);

    // After a chunk the client pushes every parameter's own value back: nothing changes.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } counter;
    for (auto* p : restored->getParameters())
        p->addListener (&counter);
    // Each call passes the parameter's own current value, so setParameterFromHost neither sets it
    // nor notifies, and no listener may fire.
    for (auto* p : restored->getParameters())
        AaxClient::setParameterFromHost (*p, p->getValue());
    EXPECT_EQ (counter.changes, 0);
    for (auto* p : restored->getParameters())
        p->removeListener (&counter);

    juce::MemoryBlock again;
    restored->getStateInformation (again);
    // The state saved again must match, byte for byte, the chunk it was restored from.
    EXPECT_EQ (again, chunk);
}

TEST_F (AaxInstance, TheTwelveProgramsAreStillThereForTheState)
{
    // AAX hosts show no programs, but the processor keeps its twelve for the saved state.
    EXPECT_EQ (instance->getNumPrograms(), 12);
    // Program 11, the last of the twelve, must be selectable.
    instance->setCurrentProgram (11);
    EXPECT_EQ (instance->getCurrentProgram(), 11);
    // Zero tail and zero latency, so the host has no delay to compensate.
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getLatencySamples(), 0);
}
} // namespace
