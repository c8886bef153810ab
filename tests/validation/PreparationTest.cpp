// Preparation in the orders hosts use: preparing again at a new rate and size without releasing
// first, blocks larger than prepared, processing before any preparation, empty blocks, and many
// prepare/release cycles.
//
// Through VST2 a processBlock can never reach the processor unprepared: JUCE's client prepares
// it on the first callback when the host has not resumed the plug-in (and JUCE's own host cannot
// process before prepareToPlay, since it allocates its channel table there). So "before any
// preparation" is checked at the raw interface: the first callback arrives without a resume.
#include "ValidationSupport.h"

using namespace qpavalid;

namespace
{
// Block-size independence, allowing for a different order of float operations.
constexpr float blockTolerance = 1.0e-5f;

struct ValidationPreparation : ValidationTest
{
    // A second, freshly loaded instance prepared the ordinary way, for comparisons.
    juce::AudioBuffer<float> renderFresh (double rate, int blockSize, const juce::AudioBuffer<float>& input)
    {
        juce::String error;
        auto reference = loadPlugin (error, rate, blockSize);
        EXPECT_NE (reference, nullptr) << error;
        if (reference == nullptr)
            return {};
        prepareOrFail (*reference, input.getNumChannels(), rate, blockSize);
        auto audio = input;
        processInPlace (*reference, audio, fixedBlocks (blockSize));
        return audio;
    }
};
} // namespace

TEST_F (ValidationPreparation, NewRateAndSizeWithoutReleaseMatchesAFreshPreparation)
{
    prepareOrFail (*plugin, 2, 44100.0, 256);
    auto before = makeGuitarSignal (2, 44100.0, 0.3);
    processInPlace (*plugin, before, fixedBlocks (256));
    ASSERT_TRUE (analyse (before).clean());

    // JUCE's host only passes the new rate and size on while the plug-in runs...
    plugin->prepareToPlay (96000.0, 1024);
    auto between = makeGuitarSignal (2, 96000.0, 0.1);
    processInPlace (*plugin, between, fixedBlocks (1024));
    ASSERT_TRUE (analyse (between).clean()) << analyse (between).describe();

    // ...and a resume while running prepares the processor again without releasing it.
    rawResumeAt (effect(), 96000.0, 1024);
    const auto input = makeGuitarSignal (2, 96000.0, 0.6);
    auto output = input;
    processInPlace (*plugin, output, fixedBlocks (1024));
    const auto report = analyse (output);
    ASSERT_TRUE (report.clean()) << report.describe();

    const auto reference = renderFresh (96000.0, 1024, input);
    ASSERT_EQ (reference.getNumSamples(), output.getNumSamples());
    EXPECT_EQ (maxAbsDifference (output, reference), 0.0f)
        << "preparing again did not leave the plug-in as a fresh preparation does";
}

TEST_F (ValidationPreparation, BlocksTwiceThePreparedSize)
{
    const auto input = makeGuitarSignal (2, 48000.0, 0.75);
    for (const int prepared : { 256, 16 })
    {
        SCOPED_TRACE ("prepared for " + std::to_string (prepared));
        prepareOrFail (*plugin, 2, 48000.0, prepared);
        auto output = input;
        processInPlace (*plugin, output, fixedBlocks (2 * prepared));
        const auto report = analyse (output);
        ASSERT_TRUE (report.clean()) << report.describe();

        prepareOrFail (*plugin, 2, 48000.0, prepared);
        auto reference = input;
        processInPlace (*plugin, reference, fixedBlocks (prepared));
        EXPECT_LE (maxAbsDifference (output, reference), blockTolerance);
    }
}

TEST_F (ValidationPreparation, ProcessingBeforeAnyPreparation)
{
    const auto input = makeGuitarSignal (2, 48000.0, 0.5);
    auto output = input;
    for (int start = 0; start < output.getNumSamples(); start += 256)
    {
        const int n = std::min (256, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, n);
        rawProcess (effect(), block);
    }
    const auto report = analyse (output);
    ASSERT_TRUE (report.clean()) << report.describe();

    // The client prepared the processor with what the host told it at load time (48 kHz, 512).
    const auto reference = renderFresh (48000.0, 512, input);
    EXPECT_LE (maxAbsDifference (output, reference), blockTolerance);
}

TEST_F (ValidationPreparation, EmptyBlocksChangeNothing)
{
    const auto input = makeGuitarSignal (2, 48000.0, 0.5);
    prepareOrFail (*plugin, 2, 48000.0, 256);
    auto withEmpty = input;
    juce::MidiBuffer midi;
    for (int start = 0; start < withEmpty.getNumSamples(); start += 256)
    {
        const int n = std::min (256, withEmpty.getNumSamples() - start);
        juce::AudioBuffer<float> empty (withEmpty.getArrayOfWritePointers(), 2, start, 0);
        plugin->processBlock (empty, midi);
        juce::AudioBuffer<float> block (withEmpty.getArrayOfWritePointers(), 2, start, n);
        plugin->processBlock (block, midi);
    }
    ASSERT_TRUE (analyse (withEmpty).clean());

    prepareOrFail (*plugin, 2, 48000.0, 256);
    auto plain = input;
    processInPlace (*plugin, plain, fixedBlocks (256));
    EXPECT_EQ (maxAbsDifference (withEmpty, plain), 0.0f);
}

TEST_F (ValidationPreparation, ManyPrepareReleaseCyclesAtRandomRatesAndSizes)
{
    Random random (seed);
    const double rateChoices[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    for (int cycle = 0; cycle < 24; ++cycle)
    {
        const double rate = rateChoices[random.between (0, 6)];
        const int size = random.between (1, 2048);
        const int channels = random.between (1, 2);
        SCOPED_TRACE (std::to_string ((int) rate) + " Hz, " + std::to_string (size) + " samples, "
                      + std::to_string (channels) + " channels");
        parameter (random.between (0, numParameters - 1)).setValueNotifyingHost (random.unit());
        prepareOrFail (*plugin, channels, rate, size);
        auto audio = makeGuitarSignal (channels, rate, 0.05);
        processInPlace (*plugin, audio, unevenBlocks (size, random.next()));
        const auto report = analyse (audio);
        ASSERT_TRUE (report.clean()) << report.describe();
        if (random.between (0, 1) == 0)
            plugin->releaseResources();
    }
}
