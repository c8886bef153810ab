/*
 * Builds a ParameterRecord from a JUCE parameter by telling switches, choices and ranged numbers
 * apart, and turns the stored plain value back into the normalised 0..1 form that the patch reader
 * and writer also use.
 */
#include "ParameterRecord.h"

#include <cmath>

ParameterRecord ParameterRecord::fromParameter (juce::RangedAudioParameter& parameter)
{
    ParameterRecord record;
    record.parameterIndex = parameter.getParameterIndex();
    record.name = parameter.getName (1024);

    // Switches are checked before choices and numbers: a switch gets maxValue 0 and a value of
    // exactly 0 or 1, taken at the 0.5 threshold of its normalised value.
    if (auto* boolean = dynamic_cast<juce::AudioParameterBool*> (&parameter))
    {
        record.maxValue = 0;
        record.value = static_cast<juce::AudioProcessorParameter&> (*boolean).getValue() >= 0.5f ? 1.0f : 0.0f;
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        record.maxValue = choice->choices.size() - 1;
        record.isChoice = true;
        record.value = (float) std::lround ((float) choice->getIndex());
    }
    else
    {
        const auto& range = parameter.getNormalisableRange();
        // The larger end of the range, truncated to int; for the 0..1 unit range of volume and
        // atten this gives 1.
        record.maxValue = (int) juce::jmax (range.start, range.end);
        record.value = parameter.convertFrom0to1 (parameter.getValue());
    }
    return record;
}

float ParameterRecord::normalisedValue() const noexcept
{
    if (maxValue == 0)
        return value;
    if (maxValue < 0)
        return 0.0f;
    // The tiny addend keeps the result just under 1 for the last index: a four-entry choice has
    // maxValue 3, so index 3 gives about 0.9999997.
    if (isChoice)
        return value / ((float) maxValue + 0.000001f);
    return value / (float) maxValue;
}
