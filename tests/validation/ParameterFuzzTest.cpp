// Fuzzed parameters: random normalised values are taken and reported back on the parameter's
// grid, and every value survives the trip value -> text -> value.
//
// JUCE's hosted parameter formats values itself (its getText prints the float), so the plug-in's
// own texts are read through the raw interface: the value's text without changing the parameter
// (the text-for-value host extension JUCE's client implements), the current value's text
// (effGetParamDisplay), and text to value (effString2Parameter).
#include "ValidationSupport.h"

#include <cmath>
#include <set>

using namespace qpavalid;

namespace
{
struct ValidationParameters : ValidationTest
{
    // The values to try for one parameter: every choice, the grid's ends and middle, values next
    // to the choice boundaries, and random values.
    std::vector<float> valuesFor (int index, Random& random)
    {
        const auto& info = productParameters()[(size_t) index];
        std::vector<float> values { 0.0f, 1.0f, 0.5f, 1.0e-7f, 1.0f - 1.0e-7f };
        if (info.numChoices > 0)
            for (int i = 0; i < info.numChoices; ++i)
            {
                const float at = (float) i / (float) (info.numChoices - 1);
                values.insert (values.end(), { at, std::nextafter (at, 2.0f), std::nextafter (at, -1.0f) });
                const float boundary = (i + 0.5f) / (float) (info.numChoices - 1);
                if (boundary < 1.0f)
                    values.insert (values.end(), { std::nextafter (boundary, 2.0f), std::nextafter (boundary, -1.0f) });
            }
        for (int i = 0; i <= 100; ++i)
            values.push_back ((float) i / 100.0f);
        for (int i = 0; i < 200; ++i)
            values.push_back (random.unit());
        for (auto& v : values)
            v = juce::jlimit (0.0f, 1.0f, v);
        return values;
    }
};
} // namespace

TEST_F (ValidationParameters, RandomNormalisedValuesAreTakenOnTheirGrid)
{
    prepareOrFail (*plugin, 2, 48000.0, 256);
    Random random (seed);
    juce::AudioBuffer<float> audio (2, 256);

    for (int round = 0; round < 3000; ++round)
    {
        const int index = random.between (0, numParameters - 1);
        float value = random.unit();
        if (round % 7 == 0)
            value = (float) random.between (0, 1); // the ends, often
        parameter (index).setValueNotifyingHost (value);

        const float reported = rawGetParameter (effect(), index);
        ASSERT_NEAR (reported, expectedStoredValue (index, value), valueTolerance (index))
            << productParameters()[(size_t) index].name << " sent " << value << " in round " << round;
        ASSERT_NEAR (parameter (index).getValue(), reported, 0.0f) << "the host's view differs from the plug-in's";

        if (round % 25 == 0)
        {
            audio.clear();
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (0, i, 0.5f * (random.unit() - 0.5f));
            processInPlace (*plugin, audio, fixedBlocks (256));
            const auto report = analyse (audio);
            ASSERT_TRUE (report.clean()) << "round " << round << ": " << report.describe();
        }
    }
}

TEST_F (ValidationParameters, EveryValueSurvivesTheTripThroughItsText)
{
    Random random (seed);
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& info = productParameters()[(size_t) index];
        SCOPED_TRACE (info.name);
        std::set<juce::String> texts;

        for (float value : valuesFor (index, random))
        {
            rawSetParameter (effect(), index, value);
            const float stored = rawGetParameter (effect(), index);
            const auto text = rawCurrentText (effect(), index);
            ASSERT_TRUE (text.isNotEmpty()) << "no text for " << value;
            texts.insert (text);

            const auto textForValue = rawTextForValue (effect(), index, stored);
            if (textForValue.isNotEmpty())
            {
                EXPECT_EQ (textForValue, text) << "the text for " << stored << " differs from the current text";
            }

            // Away from the value and back through the text.
            rawSetParameter (effect(), index, stored > 0.5f ? 0.0f : 1.0f);
            ASSERT_TRUE (rawSetFromText (effect(), index, text)) << "the text \"" << text << "\" was refused";
            const float back = rawGetParameter (effect(), index);
            EXPECT_EQ (rawCurrentText (effect(), index), text) << value << " -> \"" << text << "\" -> " << back;
            if (info.isSwitch)
            {
                EXPECT_TRUE (back == 0.0f || back == 1.0f) << value << " -> \"" << text << "\" -> " << back;
            }
            else
            {
                EXPECT_NEAR (back, stored, info.numChoices > 0 ? 1.0e-6f : 5.0e-6f + 1.0e-6f)
                    << value << " -> \"" << text << "\" -> " << back;
            }
        }

        if (info.numChoices > 0)
        {
            EXPECT_EQ ((int) texts.size(), info.numChoices) << "each choice must have its own text";
        }
    }
}
