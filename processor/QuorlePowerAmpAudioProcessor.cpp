#include "QuorlePowerAmpAudioProcessor.h"

#include "FiniteOutput.h"
#include "ModulePreparation.h"
#include "ProductInformation.h"
#include "SharedConstants.h"

#include <cmath>

namespace
{
// One NaN or infinity from upstream would stay in the filters' state and mute the output for
// good: such samples count as silence. Finite samples pass untouched.
void silenceNonFiniteSamples (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}
} // namespace

QuorlePowerAmpAudioProcessor::QuorlePowerAmpAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    uiScale = 1.0f;
    settingsVisible = false;
    presetExtension = presetFileExtension;

    createParameters();

    presetCheckPending = false;
    controlsNeedSync = false;
    programDisplayPending = false;
    dspReady = false;
    blockSize = 512;
    maxBlockSize = 0;

    initialisePrograms();
    prepared = false;
}

QuorlePowerAmpAudioProcessor::~QuorlePowerAmpAudioProcessor()
{
    textValues.clear();
    lastState.reset();
}

const juce::String QuorlePowerAmpAudioProcessor::getName() const { return productDisplayName; }

void QuorlePowerAmpAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A rate that is not a positive number is no rate: the modules get 0 and the output is silent.
    hasSampleRate = std::isfinite (sampleRate) && sampleRate > 0.0;
    if (! hasSampleRate.get())
        sampleRate = 0.0;

    blockSize = samplesPerBlock;
    const bool grew = samplesPerBlock > maxBlockSize;
    if (grew)
        maxBlockSize = samplesPerBlock;

    prepareModules ({ &powerAmp, &cabinet }, (float) sampleRate, blockSize, grew);

    pushAllToDsp();
    prepared = true;
}

void QuorlePowerAmpAudioProcessor::releaseResources() {}

void QuorlePowerAmpAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int ins = getTotalNumInputChannels();
    const int outs = getTotalNumOutputChannels();
    const int n = buffer.getNumSamples();
    const int channelsInBuffer = buffer.getNumChannels();

    for (int ch = ins; ch < outs && ch < channelsInBuffer; ++ch)
        buffer.clear (ch, 0, n);

    if (! prepared.get())
        return;

    if (isSuspended() || ! hasSampleRate.get())
    {
        for (int ch = 0; ch < outs && ch < channelsInBuffer; ++ch)
            buffer.clear (ch, 0, n);
        return;
    }

    if (channelsInBuffer < 1)
        return;

    for (int ch = 0; ch < ins && ch < channelsInBuffer; ++ch)
        silenceNonFiniteSamples (buffer.getWritePointer (ch), n);

    powerAmp.setNonRealtime (isNonRealtime()); // an offline render rebuilds without waiting for the timer
    float* left = buffer.getWritePointer (0);

    const bool stereo = ins >= 2 && channelsInBuffer >= 2;
    if (stereo)
    {
        float* right = buffer.getWritePointer (1);
        powerAmp.processStereoBlock (left, right, n);
        cabinet.processStereoBlock (left, right, n);
    }
    else
    {
        powerAmp.processMonoBlock (left, n);
        cabinet.processMonoBlock (left, n);
    }

    // Whatever went wrong upstream, the host never gets a sample that is no number: such a block
    // is silent, and what the modules keep of it is forgotten, so that the next block is clean.
    if (! allSamplesFinite (left, n) || (stereo && ! allSamplesFinite (buffer.getReadPointer (1), n)))
    {
        for (int ch = 0; ch < outs && ch < channelsInBuffer; ++ch)
            buffer.clear (ch, 0, n);
        powerAmp.forgetSignal();
        cabinet.forgetSignal();
        return;
    }

    if (! stereo && outs >= 2 && channelsInBuffer >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
}

double QuorlePowerAmpAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuorlePowerAmpAudioProcessor::acceptsMidi() const { return false; }
bool QuorlePowerAmpAudioProcessor::producesMidi() const { return false; }
bool QuorlePowerAmpAudioProcessor::isMidiEffect() const { return false; }

// createEditor is defined with the editor (gui/ProcessorEditorFactory.cpp), so that this
// library builds without the GUI.
bool QuorlePowerAmpAudioProcessor::hasEditor() const { return true; }

bool QuorlePowerAmpAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

// Each module in turn (power amp, then cabinet): reset, every value routed to it in host
// parameter order, then all applied at once.
void QuorlePowerAmpAudioProcessor::pushAllToDsp()
{
    const auto load = [this] (ModuleModel& module, RoutedModule routedModule) {
        loadModuleValuesWith (module, [&] (ModuleModel& m) {
            forEachRouteTo (routedModule, [&] (int hostIndex, int moduleIndex) {
                m.setParameter (moduleIndex, currentParameterValue (hostIndex));
            });
        });
    };
    load (powerAmp, RoutedModule::powerAmp);
    load (cabinet, RoutedModule::cabinet);

    dspReady = true;
}

void QuorlePowerAmpAudioProcessor::pushAllToDspIfPrepared()
{
    if (prepared.get())
        pushAllToDsp();
}

// A value that is no number, which a host may set on another thread, is held by JUCE's parameter
// until the listener gives it the stored value back: meanwhile the modules get the stored value.
float QuorlePowerAmpAudioProcessor::currentParameterValue (int index) const
{
    const float value = getParameters()[index]->getValue();
    return std::isfinite (value) ? value : getStoredParameterValue (index);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorlePowerAmpAudioProcessor();
}
