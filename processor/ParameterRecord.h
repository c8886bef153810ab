#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Descriptor of one host parameter, taken when the parameter is created and never changed.
struct ParameterRecord
{
    int parameterIndex = 0;
    juce::String name;
    int maxValue = 0; // 0: boolean; > 0: number (integer when isChoice); < 0: ignored
    bool isChoice = false;
    float value = 0.0f; // plain value at creation, which is the default

    static ParameterRecord fromParameter (juce::RangedAudioParameter& parameter);

    float normalisedValue() const noexcept;
};
