#pragma once

// Measurements on rendered audio: finiteness, subnormals, peak and the largest step between
// neighbouring samples, and the test signals the suite feeds the plug-in.
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <string>

namespace qpavalid
{
struct SignalReport
{
    bool allFinite = true;
    bool noSubnormals = true;
    int firstBadChannel = -1;
    int firstBadSample = -1;
    float firstBadValue = 0.0f;
    float peak = 0.0f;
    float maxStep = 0.0f; // largest |x[i] - x[i-1]| within the range, over all channels
    int maxStepSample = -1;

    bool clean() const { return allFinite && noSubnormals; }
    std::string describe() const;
};

// Measures samples [start, end) of every channel; end < 0 means the end of the buffer.
SignalReport analyse (const juce::AudioBuffer<float>& audio, int start = 0, int end = -1);

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// Silence, then a plucked chord, full-scale noise bursts and single-sample impulses, then
// silence again: leadSeconds + about 1.25 s of programme + tailSeconds, the same in every channel.
struct ValidationSignal
{
    juce::AudioBuffer<float> audio;
    int programmeStart = 0; // first non-silent sample
    int tailStart = 0;      // first sample of the closing silence
};
ValidationSignal makeValidationSignal (int numChannels, double sampleRate, double leadSeconds, double tailSeconds,
                                       std::uint32_t seed);

// The guitar-like test signal alone, for automation runs.
juce::AudioBuffer<float> makeGuitarSignal (int numChannels, double sampleRate, double seconds);
} // namespace qpavalid
