/*
 * Copies one compare channel of the current program onto the other, and fills every channel of
 * every program with the same defaults and preset path.
 */
#include "ProgramStore.h"

void ProgramStore::copyChannel (int from, int to)
{
    if (! isChannelIndex (from) || ! isChannelIndex (to))
        return;
    auto& program = current();
    auto& source = program.channels[(size_t) from];
    auto& target = program.channels[(size_t) to];
    // Both channels share one array size, so the source's size also bounds the target; each value
    // is read once through get().
    for (size_t i = 0; i < source.values.size(); ++i)
        target.values[i] = source.values[i].get();
    for (size_t k = 0; k < source.texts.size(); ++k)
        target.texts[k] = source.texts[k];
}

void ProgramStore::initialise (const ChannelValues& defaults, const juce::String& presetPath)
{
    currentProgram = 0;
    for (auto& program : programs)
    {
        program.activeChannel = 0;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            program.presetPath[(size_t) channel] = presetPath;
            program.channels[(size_t) channel] = defaults;
        }
    }
}
