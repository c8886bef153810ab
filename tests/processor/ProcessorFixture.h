#pragma once

#include "QuorlePowerAmpAudioProcessor.h"

#include <gtest/gtest.h>

// Accepts any layout, so that tests can drive channel counts a host might force on it.
struct AnyLayoutProcessor : QuorlePowerAmpAudioProcessor
{
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

// A processor and helpers to run blocks as the plug-in client does.
struct ProcessorFixture : ::testing::Test
{
    AnyLayoutProcessor processor;
    juce::MidiBuffer midi;

    void clearFlags()
    {
        processor.takeControlsNeedSync();
        processor.takePresetCheckPending();
        processor.takeProgramDisplayPending();
    }

    void setLayout (int inputs, int outputs)
    {
        auto setOf = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (setOf (inputs));
        layout.outputBuses.add (setOf (outputs));
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    // JUCE hides these behind the parameter classes; hosts reach them through the base.
    static float valueOf (juce::AudioProcessorParameter& p) { return p.getValue(); }
    static void setQuietly (juce::AudioProcessorParameter& p, float v) { p.setValue (v); }

    static juce::AudioBuffer<float> ramp (int channels, int n)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, 0.001f * (float) (i + 1) * (ch % 2 == 0 ? 1.0f : -1.0f));
        return buffer;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
    }
};
