#pragma once

// A third-party VST2 plug-in loaded straight from its library and driven through its raw
// interface, as a yardstick for our own processing: no host layer between the timer and the
// plug-in's processReplacing.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "Vst2Interface.h"

#include <utility>
#include <vector>

class Vst2Reference
{
public:
    // Loads and opens the plug-in, sets the given parameters (index, value), then prepares it as
    // a host does: sample rate and block size while suspended, then resumed. isLoaded() tells
    // whether the library gave a plug-in.
    Vst2Reference (const juce::File& library, double sampleRate, int blockSize,
                   const std::vector<std::pair<int, float>>& parameters = {});
    ~Vst2Reference();

    bool isLoaded() const { return effect != nullptr; }
    int numInputs() const { return effect->numInputs; }
    int numOutputs() const { return effect->numOutputs; }
    int latency() const { return effect->initialDelay; }

    // Restores the plug-in's state from a chunk of its own format (effSetChunk, whole bank).
    void setChunk (const juce::MemoryBlock& chunk);

    // processReplacing from input into a separate output of the same length.
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output);

private:
    Vst2::VstIntPtr dispatch (int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt);

    juce::DynamicLibrary library;
    Vst2::AEffect* effect = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Vst2Reference)
};
