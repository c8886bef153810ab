#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A small VST2 host on JUCE's hosting code: loads a plug-in module, renders audio through it
// block by block, and talks to its raw interface where JUCE hides it.
namespace qpahost
{
struct Vst2Identity
{
    juce::String effectName, productName, vendorName;
    int uniqueId = 0;
    int version = 0;
    int vendorVersion = 0;
    int category = 0;
    int numParams = 0;
    int numPrograms = 0;
    int numInputs = 0;
    int numOutputs = 0;
    int flags = 0;
    int initialDelay = 0;
    int tailSize = 0;
    int midiCanDo = 0; // answer to the "receiveVstMidiEvent" query
};

std::unique_ptr<juce::AudioPluginInstance> loadVst2 (const juce::File& module, double sampleRate, int blockSize,
                                                     juce::String& error);

// Raw interface view of a loaded VST2 instance; all zero for other kinds of instance.
Vst2Identity readVst2Identity (juce::AudioPluginInstance& instance);

// Switch the plug-in to a channel layout of n inputs and n outputs (1 or 2), then prepare it.
bool prepare (juce::AudioPluginInstance& instance, int numChannels, double sampleRate, int blockSize);

// Process a whole buffer in place, cut into blocks of blockSize (the last block may be shorter).
void render (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize);

// A guitar-like test signal: a decaying plucked chord with some noise, repeated every second.
juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, double seconds, float peak = 0.5f);

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate);

// Send idle calls while waiting, as a host's GUI thread does.
void pumpMessages (int milliseconds);

juce::AudioProcessorParameter* parameterByName (juce::AudioPluginInstance& instance, const juce::String& name);
} // namespace qpahost
