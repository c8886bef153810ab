/*
 * Tests the processor as a host sees it: its fixed description, and how blocks pass before
 * preparation, while suspended and from mono to stereo. It also checks that a non-finite block is
 * silenced, and that prepareToPlay tracks block sizes and pushes parameter values to the power amp
 * and cabinet. The remaining tests cover which layouts it accepts and the plug-in factory. Blocks
 * run through the fixture's process, which holds the callback lock as the client does.
 */
#include "ProcessorFixture.h"

using Processor = ProcessorFixture;

TEST_F (Processor, DescribesItselfAsTheHostExpects)
{
    EXPECT_EQ (processor.getName(), juce::String ("Quorle Power Amp"));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 12);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getPresetExtension(), juce::String ("xtmbp"));
    EXPECT_FLOAT_EQ (processor.getUiScale(), 1.0f);
    EXPECT_FALSE (processor.isSettingsVisible());
    EXPECT_FALSE (processor.isPrepared());
    EXPECT_FALSE (processor.isDspReady());
    // Before preparation the prepared block size reads 512 and the largest block seen reads 0.
    EXPECT_EQ (processor.getPreparedBlockSize(), 512);
    EXPECT_EQ (processor.getMaxBlockSize(), 0);

    const auto name = processor.getProgramName (0);
    // Renaming is ignored: the program name stays as it was.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), name);
}

TEST_F (Processor, BeforePreparationAudioPassesThroughAndExtraOutputsAreCleared)
{
    // With mono in and stereo out before preparation, channel 0 passes unchanged and the extra
    // output channel is cleared even though it held ramp input.
    setLayout (1, 2);
    auto buffer = ramp (2, 64);
    const auto input = ramp (2, 64);
    process (buffer);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), input.getSample (0, i));
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);
    }

    // With matching stereo, both channels pass through unchanged.
    setLayout (2, 2);
    buffer = ramp (2, 64);
    process (buffer);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST_F (Processor, WhileSuspendedEveryOutputIsSilent)
{
    processor.prepareToPlay (48000.0, 64);
    // Suspension silences every output; it is released afterwards so the processor is left
    // running.
    processor.suspendProcessing (true);
    auto buffer = ramp (2, 64);
    process (buffer);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    processor.suspendProcessing (false);
}

TEST_F (Processor, MonoInputWithStereoOutputCopiesTheProcessedChannel)
{
    setLayout (1, 2);
    processor.prepareToPlay (48000.0, 64);
    auto buffer = ramp (2, 64);
    // Channel 1 starts empty, so equality proves it was filled by copying the processed channel 0.
    buffer.clear (1, 0, 64);
    process (buffer);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
}

TEST_F (Processor, ABlockThatComesOutNotFiniteIsSilentAndTheNextIsClean)
{
    processor.prepareToPlay (48000.0, 256);
    int offset = 0;
    // Carries the phase across calls through offset, so successive blocks form one continuous
    // signal.
    auto sine = [&offset] {
        juce::AudioBuffer<float> buffer (2, 256);
        for (int i = 0; i < 256; ++i, ++offset)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.3f * std::sin (0.05f * (float) offset));
        return buffer;
    };
    auto countNotFinite = [] (const juce::AudioBuffer<float>& buffer) {
        int count = 0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                count += std::isfinite (buffer.getSample (ch, i)) ? 0 : 1;
        return count;
    };
    auto before = sine();
    process (before);
    ASSERT_EQ (countNotFinite (before), 0);
    ASSERT_GT (before.getMagnitude (0, 256), 1.0e-3f);

    // The power amp goes wrong for one block, as a fault or a race might leave it: a gain that is no
    // number, which also leaves the cabinet's convolution holding no numbers.
    auto& powerAmp = const_cast<QuorlePA&> (processor.getPowerAmp());
    // A NaN attenuation makes the power amp's output non-finite; the processor must replace the
    // whole block with silence rather than let any of it out.
    powerAmp.setParameter (QuorlePA::attenuation, std::numeric_limits<float>::quiet_NaN());
    auto broken = sine();
    process (broken);
    EXPECT_EQ (countNotFinite (broken), 0);
    EXPECT_EQ (broken.getMagnitude (0, 256), 0.0f);

    // With attenuation back at 0, the very next block must be finite and audible again.
    powerAmp.setParameter (QuorlePA::attenuation, 0.0f);
    auto next = sine();
    process (next);
    EXPECT_EQ (countNotFinite (next), 0);
    EXPECT_GT (next.getMagnitude (0, 256), 1.0e-3f);

    // The host's bypass stays a plain wire: its input as it is, unchecked.
    juce::AudioBuffer<float> wire (2, 4);
    wire.clear();
    wire.setSample (0, 1, std::numeric_limits<float>::infinity());
    // processBlockBypassed leaves the input untouched, so the one infinity stays.
    processor.processBlockBypassed (wire, midi);
    EXPECT_EQ (countNotFinite (wire), 1);
}

TEST_F (Processor, GrowFlagFollowsTheLargestBlockSoFar)
{
    // Prepared at 256, then 512, then 128: the processor keeps 512 as its largest block, while the
    // prepared size and both modules follow the latest, 128.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getPowerAmp().getMaxBlockSize(), 256);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getCabinet().getMaxBlockSize(), 512);
    processor.prepareToPlay (48000.0, 128);
    EXPECT_EQ (processor.getMaxBlockSize(), 512);
    EXPECT_EQ (processor.getPreparedBlockSize(), 128);
    EXPECT_EQ (processor.getPowerAmp().getMaxBlockSize(), 128);
    EXPECT_EQ (processor.getCabinet().getMaxBlockSize(), 128);
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (processor.getCabinet().getSampleRate(), 48000.0f);
    EXPECT_TRUE (processor.isPrepared());
    EXPECT_TRUE (processor.isDspReady());
}

TEST_F (Processor, PreparationSendsEveryParameterToItsModuleParameter)
{
    // setQuietly goes through the base setValue with no listener call, so only prepareToPlay's
    // push can carry these values to the modules.
    setQuietly (processor.volumeParameter(), 0.25f); // no listener call: only the push can carry it
    setQuietly (processor.cabTypeParameter(), 1.0f); // "Off"
    setQuietly (processor.oversamplingParameter(), 2.0f / 3.0f);
    processor.prepareToPlay (44100.0, 128);

    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (2), 0.25f);
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (4), 2.0f / 3.0f);
    // cabType's normalised 1.0 reaches the cabinet's parameter 1 unchanged.
    EXPECT_FLOAT_EQ (processor.getCabinet().getParameter (1), 1.0f);
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (0), 1.0f);
    EXPECT_FLOAT_EQ (processor.getCabinet().getParameter (0), 1.0f);
}

TEST_F (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool supported;
    };
    // Only equal mono or equal stereo on both sides is accepted; mixed, disabled and multichannel
    // sets are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // Calls the base class's check explicitly, because the fixture's override accepts every
        // layout.
        EXPECT_EQ (processor.QuorlePowerAmpAudioProcessor::isBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (Processor, FactoryCreatesTheProcessor)
{
    // createPluginFilter must return this processor type for a host to load it.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    ASSERT_NE (dynamic_cast<QuorlePowerAmpAudioProcessor*> (created.get()), nullptr);
}
