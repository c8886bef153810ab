// Automation: a parameter changed to random values every 32 samples, inside the host's blocks,
// keeps the output finite and free of clicks.
//
// The click metric. A click is a step between neighbouring output samples that the signal
// itself does not make. For each parameter the same input is first rendered with the parameter
// held at each of a set of fixed values (every choice; 0, 0.25, 0.5, 0.75 and 1 for continuous
// values); the largest step and the peak of those renders are the signal's own. The automated
// render must then stay within:
//   - ramped parameters (input boost, volume, attenuation): largest step at most 1.5 times the
//     largest step of the fixed renders (plus -80 dBFS), so a gain change that is not ramped
//     fails;
//   - switched parameters: on/off crossfades, but a fade-out ends with the amplifier chain
//     flushed and re-warmed on the message thread, during which blocks pass unprocessed; the
//     cabinet takes a new response over without a fade; and an oversampling change during a
//     fade restarts the fade-out from full level. A step there may be as large as the jump
//     between two signals the plug-in legitimately makes: at most the largest fixed step plus
//     the largest fixed peak. For all parameters the peak must stay within 1.5 times the
//     largest fixed peak (no overshoot).
#include "ValidationSupport.h"

using namespace qpavalid;

namespace
{
constexpr double rate = 48000.0;
constexpr double seconds = 1.5;
constexpr int sliceLength = 32;
constexpr float rampedStepFactor = 1.5f;
constexpr float stepFloor = 1.0e-4f;
constexpr float peakFactor = 1.5f;

const BlockPattern hostBlocks { "blocks of 1000", { 1000 } };

std::vector<float> fixedValuesFor (int parameter)
{
    const auto& info = productParameters()[(size_t) parameter];
    if (info.isSwitch)
        return { 0.0f, 0.25f, 1.0f }; // 0.25: off, as everything below 0.5
    if (info.numChoices > 0)
    {
        std::vector<float> values;
        for (int i = 0; i < info.numChoices; ++i)
            values.push_back ((float) i / (float) (info.numChoices - 1));
        return values;
    }
    return { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
}

bool isRamped (int parameter) { return parameter == 1 || parameter == 2 || parameter == 3; }

struct ValidationAutomation : ValidationTest, ::testing::WithParamInterface<int>
{
    void resetToDefaults()
    {
        for (auto* p : plugin->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

    juce::AudioBuffer<float> renderFixed (int parameter, float value, const juce::AudioBuffer<float>& input)
    {
        resetToDefaults();
        this->parameter (parameter).setValueNotifyingHost (value);
        prepareOrFail (*plugin, 2, rate, 1000);
        auto audio = input;
        processInPlace (*plugin, audio, hostBlocks, sliceLength);
        return audio;
    }
};
} // namespace

TEST_P (ValidationAutomation, RandomChangesEvery32SamplesMakeNoClicks)
{
    const int automated = GetParam();
    const auto input = makeGuitarSignal (2, rate, seconds);

    float fixedStep = 0.0f, fixedPeak = 0.0f;
    for (float value : fixedValuesFor (automated))
    {
        const auto fixed = renderFixed (automated, value, input);
        ASSERT_FALSE (HasFatalFailure());
        const auto report = analyse (fixed);
        ASSERT_TRUE (report.clean()) << "held at " << value << ": " << report.describe();
        fixedStep = std::max (fixedStep, report.maxStep);
        fixedPeak = std::max (fixedPeak, report.peak);
    }

    resetToDefaults();
    prepareOrFail (*plugin, 2, rate, 1000);
    Random random (seed);
    auto audio = input;
    processInPlace (*plugin, audio, hostBlocks, sliceLength,
                    [&] (int) { parameter (automated).setValueNotifyingHost (random.unit()); });

    const auto report = analyse (audio);
    ASSERT_TRUE (report.clean()) << report.describe();
    const float allowedStep = isRamped (automated) ? rampedStepFactor * fixedStep + stepFloor
                                                   : fixedStep + fixedPeak + stepFloor;
    EXPECT_LE (report.maxStep, allowedStep)
        << "click at sample " << report.maxStepSample << ": step " << report.maxStep << ", held values step at most "
        << fixedStep << " (peak " << fixedPeak << ")";
    EXPECT_LE (report.peak, peakFactor * fixedPeak + stepFloor) << "overshoot: " << report.describe();
}

INSTANTIATE_TEST_SUITE_P (Validation, ValidationAutomation, ::testing::Range (0, numParameters),
                          [] (const auto& info) { return std::string (productParameters()[(size_t) info.param].name); });

// Every parameter at once: nothing to compare against, so only a sane, finite output is asked.
struct ValidationAutomationTogether : ValidationTest
{
};

TEST_F (ValidationAutomationTogether, AllParametersEvery32SamplesStayFinite)
{
    prepareOrFail (*plugin, 2, rate, 1000);
    Random random (seed);
    auto audio = makeGuitarSignal (2, rate, seconds);
    processInPlace (*plugin, audio, hostBlocks, sliceLength, [&] (int) {
        for (int p = 0; p < numParameters; ++p)
            parameter (p).setValueNotifyingHost (random.unit());
    });
    const auto report = analyse (audio);
    ASSERT_TRUE (report.clean()) << report.describe();
    EXPECT_LE (report.peak, 10.0f) << "more than +20 dBFS: " << report.describe();
}
