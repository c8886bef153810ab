// Processing at every supported kind of rate and block size: the output is always finite and
// free of subnormals, silence in gives silence out once the tails have passed, and the result
// does not depend on how the host cuts the audio into blocks.
#include "ValidationSupport.h"

#include <algorithm>
#include <sstream>

using namespace qpavalid;

namespace
{
// -100 dBFS: what counts as silence at the output.
constexpr float silenceLevel = 1.0e-5f;
// Allowances before silence is required: the amplifier's warm-up (0.35 s) before the programme,
// and after it the cabinet's response (at most 8192 taps) and the amplifier's own tails.
constexpr double warmUpAllowance = 0.35;
constexpr double leadSeconds = 0.5;
constexpr double tailSeconds = 1.5;
constexpr double tailAllowance = 1.25;
// Block-size independence, allowing for a different order of float operations.
constexpr float blockInvarianceTolerance = 1.0e-5f;

const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
enum Pattern
{
    block1,
    block64,
    block256,
    block1024,
    unevenStereo,
    unevenMono,
    numPatterns
};

BlockPattern patternFor (int pattern, std::uint32_t seed)
{
    switch (pattern)
    {
        case block1: return fixedBlocks (1);
        case block64: return fixedBlocks (64);
        case block256: return fixedBlocks (256);
        case block1024: return fixedBlocks (1024);
        default: return unevenBlocks (512, seed);
    }
}

// Parameter values shared by every block pattern at one rate, drawn from the run's seed; the
// oversampling choice cycles through the factors (capped by the plug-in at high rates).
std::array<float, numParameters> settingsFor (double rate)
{
    Random random (sharedSeed ((std::uint32_t) rate));
    const float factor[] = { 1.0f, 1.0f / 3.0f, 1.0f, 2.0f / 3.0f };
    const int rateIndex = (int) (std::find (std::begin (rates), std::end (rates), rate) - std::begin (rates));
    return { 1.0f,
             (float) random.between (0, 3) / 3.0f,
             0.2f + 0.8f * random.unit(),
             0.5f * random.unit(),
             (float) random.between (0, 3) / 3.0f,
             factor[rateIndex % 4] };
}

juce::AudioBuffer<float> renderAt (juce::AudioPluginInstance& plugin, double rate, int channels,
                                   const BlockPattern& blocks, const juce::AudioBuffer<float>& input)
{
    const auto settings = settingsFor (rate);
    for (int i = 0; i < numParameters; ++i)
        plugin.getParameters()[i]->setValueNotifyingHost (settings[(size_t) i]);
    prepareOrFail (plugin, channels, rate, blocks.largest());
    auto audio = input;
    processInPlace (plugin, audio, blocks, 0);
    return audio;
}

struct ValidationProcessing : ValidationTest, ::testing::WithParamInterface<std::tuple<double, int>>
{
};
} // namespace

TEST_P (ValidationProcessing, FiniteOutputSilenceAfterTailsAndBlockSizeIndependence)
{
    const double rate = std::get<0> (GetParam());
    const int pattern = std::get<1> (GetParam());
    const int channels = pattern == unevenMono ? 1 : 2;
    const auto blocks = patternFor (pattern, seed);
    const auto settings = settingsFor (rate);
    std::ostringstream settingsText;
    for (int i = 0; i < numParameters; ++i)
        settingsText << productParameters()[(size_t) i].name << "=" << settings[(size_t) i] << " ";
    SCOPED_TRACE (settingsText.str());

    const auto signal = makeValidationSignal (channels, rate, leadSeconds, tailSeconds, sharedSeed (7));
    const auto output = renderAt (*plugin, rate, channels, blocks, signal.audio);
    ASSERT_FALSE (HasFatalFailure());

    const auto whole = analyse (output);
    ASSERT_TRUE (whole.clean()) << whole.describe();

    const int length = output.getNumSamples();
    const auto lead = analyse (output, (int) (warmUpAllowance * rate), signal.programmeStart);
    EXPECT_LE (lead.peak, silenceLevel) << "silence before the programme is not silent: " << lead.describe();

    const int tailCheckStart = signal.tailStart + (int) (tailAllowance * rate);
    ASSERT_LT (tailCheckStart, length);
    const auto tail = analyse (output, tailCheckStart, length);
    EXPECT_LE (tail.peak, silenceLevel) << "still sounding " << tailAllowance << " s after the input fell silent: "
                                        << tail.describe();

    const auto programme = analyse (output, signal.programmeStart, signal.tailStart);
    EXPECT_GT (programme.peak, 1.0e-3f) << "the programme produced (almost) no output: " << programme.describe();

    if (pattern != block1024)
    {
        const auto reference = renderAt (*plugin, rate, channels, fixedBlocks (1024), signal.audio);
        ASSERT_FALSE (HasFatalFailure());
        EXPECT_LE (maxAbsDifference (output, reference), blockInvarianceTolerance)
            << blocks.name << " blocks give a different result than blocks of 1024";
    }
}

static std::string caseName (const ::testing::TestParamInfo<std::tuple<double, int>>& info)
{
    static const char* const names[] = { "Block1", "Block64", "Block256", "Block1024", "UnevenStereo", "UnevenMono" };
    return "Rate" + std::to_string ((int) std::get<0> (info.param)) + "_" + names[std::get<1> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (Validation, ValidationProcessing,
                          ::testing::Combine (::testing::ValuesIn (rates), ::testing::Range (0, (int) numPatterns)),
                          caseName);
