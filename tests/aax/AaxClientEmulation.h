#pragma once

// What JUCE's AAX client does with the processor, done here without the AAX SDK: creating it
// as the AAX client does, reading it for registration, preparing it for a stem format, and
// passing host parameter changes, bypass and state chunks.

#include "QuorlePowerAmpAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
// The factory call of JUCE's plug-in clients (the AAX client calls it at registration and for
// every instance).
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <memory>

namespace AaxClient
{
// Creates the processor the way the AAX client does, and puts the process-wide client type back
// afterwards so that other tests in this binary see no AAX client.
inline std::unique_ptr<juce::AudioProcessor> createInstance()
{
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    auto instance = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_AAX);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    return instance;
}

// The AAX stem formats the client offers at registration, as JUCE channel sets.
inline juce::Array<juce::AudioChannelSet> stemFormats()
{
    using S = juce::AudioChannelSet;
    return { S::mono(), S::stereo(), S::createLCR(), S::createLCRS(),
             S::quadraphonic(), S::create5point0(), S::create5point1(), S::create6point0(),
             S::create6point1(), S::create7point0SDDS(), S::create7point1SDDS(), S::create7point0(),
             S::create7point1(), S::create7point0point2(), S::create7point1point2(), S::ambisonic (1),
             S::ambisonic (2), S::ambisonic (3) };
}

// Whether the client registers a component for this main input and output: the buses must
// accept the formats, and the whole layout must then be supported.
inline bool registersLayout (const juce::AudioProcessor& p, const juce::AudioChannelSet& in,
                             const juce::AudioChannelSet& out, juce::AudioProcessor::BusesLayout& layout)
{
    layout = p.getBusesLayout();

    if (auto* bus = p.getBus (true, 0))
        if (! bus->isLayoutSupported (in, &layout))
            return false;

    if (auto* bus = p.getBus (false, 0))
        if (! bus->isLayoutSupported (out, &layout))
            return false;

    if (layout.getMainInputChannelSet() != in || layout.getMainOutputChannelSet() != out)
        return false;

    return p.checkBusesLayoutSupported (layout);
}

// Prepares the instance for a stem format, a sample rate and the largest buffer so far, as the
// client's preparePlugin does.
inline bool prepare (juce::AudioProcessor& p, const juce::AudioChannelSet& format, double sampleRate,
                     int maxBufferSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (format);
    layout.outputBuses.add (format);

    if (layout != p.getBusesLayout() && ! p.setBusesLayout (layout))
        return false;

    p.setRateAndBufferSizeDetails (sampleRate, maxBufferSize);
    p.prepareToPlay (sampleRate, maxBufferSize);
    return true;
}

// A host parameter change: the client sets the value and tells the listeners only when it differs.
inline void setParameterFromHost (juce::AudioProcessorParameter& parameter, float value)
{
    if (value != parameter.getValue())
    {
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }
}

// One process callback: the client's bypass runs JUCE's bypassed processing unless the
// processor has its own bypass parameter.
inline void process (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, bool hostBypass)
{
    juce::MidiBuffer midi;
    const juce::ScopedLock lock (p.getCallbackLock());

    if (hostBypass && p.getBypassParameter() == nullptr)
        p.processBlockBypassed (buffer, midi);
    else
        p.processBlock (buffer, midi);
}
} // namespace AaxClient
