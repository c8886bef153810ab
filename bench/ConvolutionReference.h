#pragma once

// The cabinet's own response and JUCE's zero-latency convolution loaded with it: the yardstick
// the cabinet and the built plug-in are measured against.
#include "ModulePreparation.h"
#include "QuorleCabinet.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// A cabinet prepared as the processor prepares it, with the "4 x 12" response.
struct PreparedCabinet
{
    QuorleCabinet cabinet;

    PreparedCabinet (double rate, int blockSize)
    {
        prepareModule (cabinet, (float) rate, blockSize, true);
        loadModuleValues (cabinet, { { QuorleCabinet::onBypass, 1.0f },
                                     { QuorleCabinet::cabType, (float) QuorleCabinet::CabinetType::fourByTwelve / 3.0f } });
    }
};

// What the cabinet convolves with at this rate: its answer to a unit impulse (zero latency),
// as long as its head and both engines together.
juce::AudioBuffer<float> measuredResponse (double rate);

// A fixed block of noise in [-0.5, 0.5).
juce::AudioBuffer<float> noise (int channels, int samples);

// JUCE's zero-latency convolution with the response installed: its loader thread builds the
// engine, the audio thread takes it over and crossfades to it for 50 ms, and only then does
// the timing show the new engine alone. False when it did not take the response.
bool loadJuceConvolution (juce::dsp::Convolution& convolution, const juce::AudioBuffer<float>& response,
                          double rate, int blockSize);
