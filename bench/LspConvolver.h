#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// An independent open-source convolver plug-in (the Debian lsp-plugins-vst "Impulse Responses
// Stereo"), loaded as a VST2 through JUCE's hosting and given a response through a WAV file, as a
// yardstick for the cabinet. Absent where the package is not installed.
class LspConvolver
{
public:
    // Null when the plug-in is not installed or did not take the response.
    static std::unique_ptr<LspConvolver> load (const juce::AudioBuffer<float>& response, double rate, int blockSize);

    void process (juce::AudioBuffer<float>& buffer);

    ~LspConvolver();

private:
    LspConvolver() = default;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MidiBuffer midi;
    juce::TemporaryFile responseFile { ".wav" };
};
