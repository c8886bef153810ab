#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <utility>
#include <vector>

// Stored numbers outside a parameter's range, as another version or a hand edit may leave them
// in a state or preset, and the normalised value the parameter holds once it has read them.
struct ValueOutsideTheRange
{
    const char* property;
    const char* stored;
    int parameter;
    float inEffect;
};

inline const std::vector<ValueOutsideTheRange>& valuesOutsideTheRange()
{
    static const std::vector<ValueOutsideTheRange> values {
        { "cabType", "-1", 4, 0.0f },
        { "cabType", "33", 4, 1.0f },
        { "inputBoostType", "7", 1, 1.0f },
        { "volume", "5", 2, 1.0f },
        { "volume", "-2", 2, 0.0f },
        { "atten", "2.5", 3, 1.0f },
        { "atten", "1e6", 3, 1.0f },
        { "oversampling", "-4", 5, 0.0f },
    };
    return values;
}

// What a plug-in client passes on to the host: every value the parameters announce.
struct ToldValues : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        told.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (told, {});
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, float>> told;
};

// Every value told lies in 0..1, and each one told for the case's parameter is the value in
// effect; answers how many were told for it.
inline int expectToldAsInEffect (const std::vector<std::pair<int, float>>& told, const ValueOutsideTheRange& value)
{
    int toldForParameter = 0;
    for (const auto& [index, v] : told)
    {
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "parameter " << index << " told " << v;
        if (index == value.parameter)
        {
            EXPECT_EQ (v, value.inEffect);
            ++toldForParameter;
        }
    }
    return toldForParameter;
}
