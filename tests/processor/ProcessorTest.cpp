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
    EXPECT_EQ (processor.presetExtension, juce::String ("xtmbp"));
    EXPECT_FLOAT_EQ (processor.uiScale.get(), 1.0f);
    EXPECT_FALSE (processor.settingsVisible.get());
    EXPECT_FALSE (processor.isPrepared.get());
    EXPECT_FALSE (processor.dspReady.get());
    EXPECT_EQ (processor.blockSize, 512);
    EXPECT_EQ (processor.maxBlockSize, 0);

    const auto name = processor.getProgramName (0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), name);
}

TEST_F (Processor, BeforePreparationAudioPassesThroughAndExtraOutputsAreCleared)
{
    setLayout (1, 2);
    auto buffer = ramp (2, 64);
    const auto input = ramp (2, 64);
    process (buffer);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), input.getSample (0, i));
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);
    }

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
    buffer.clear (1, 0, 64);
    process (buffer);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
}

TEST_F (Processor, GrowFlagFollowsTheLargestBlockSoFar)
{
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.powerAmp.getMaxBlockSize(), 256);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.cabinet.getMaxBlockSize(), 512);
    processor.prepareToPlay (48000.0, 128);
    EXPECT_EQ (processor.maxBlockSize, 512);
    EXPECT_EQ (processor.blockSize, 128);
    EXPECT_EQ (processor.powerAmp.getMaxBlockSize(), 128);
    EXPECT_EQ (processor.cabinet.getMaxBlockSize(), 128);
    EXPECT_FLOAT_EQ (processor.powerAmp.getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (processor.cabinet.getSampleRate(), 48000.0f);
    EXPECT_TRUE (processor.isPrepared.get());
    EXPECT_TRUE (processor.dspReady.get());
}

TEST_F (Processor, PreparationSendsEveryParameterToItsModuleParameter)
{
    setQuietly (processor.volume, 0.25f);     // no listener call: only the push can carry it
    setQuietly (processor.cabType, 1.0f);     // "Off"
    setQuietly (processor.oversampling, 2.0f / 3.0f);
    processor.prepareToPlay (44100.0, 128);

    EXPECT_FLOAT_EQ (processor.powerAmp.getParameter (2), 0.25f);
    EXPECT_FLOAT_EQ (processor.powerAmp.getParameter (4), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (processor.cabinet.getParameter (1), 1.0f);
    EXPECT_FLOAT_EQ (processor.powerAmp.getParameter (0), 1.0f);
    EXPECT_FLOAT_EQ (processor.cabinet.getParameter (0), 1.0f);
}

TEST_F (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool supported;
    };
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
        EXPECT_EQ (processor.QuorlePowerAmpAudioProcessor::isBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (Processor, FactoryCreatesTheProcessor)
{
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    ASSERT_NE (dynamic_cast<QuorlePowerAmpAudioProcessor*> (created.get()), nullptr);
}
