#pragma once

#include "QuorlePowerAmpAudioProcessor.h"
#include "QuorlePowerAmpAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace EditorTest
{
// The user preset folder and the settings file live under HOME, which CTest points at a folder
// in the build tree; the factory presets come from an empty folder of the test's own.
// Every test starts with neither a settings file nor a preset folder.
struct EditorFixture : ::testing::Test
{
    void SetUp() override;
    void TearDown() override;

    QuorlePowerAmpAudioProcessorEditor& openEditor();
    void closeEditor();

    // A preset file of the current state in the user preset folder.
    juce::File writePreset (const juce::String& name);
    // The settings file with this default size.
    void writeDefaultSize (int width, int height);

    juce::TemporaryFile commonData;
    std::unique_ptr<QuorlePowerAmpAudioProcessor> processor;
    std::unique_ptr<QuorlePowerAmpAudioProcessorEditor> editor;
};

// Counts the parameter changes that reach the processor's parameters.
struct ParameterChangeCounter : juce::AudioProcessorParameter::Listener
{
    explicit ParameterChangeCounter (QuorlePowerAmpAudioProcessor& processor);
    ~ParameterChangeCounter() override;

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}

    QuorlePowerAmpAudioProcessor& processor;
    std::atomic<int> changes { 0 };
};

// Sets a parameter the way a host's automation does.
void automate (juce::AudioProcessorParameter& parameter, float normalisedValue);

// A drag on a component from one point to another, in its own coordinates.
void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);

// A double click at the centre with the given modifiers.
void doubleClick (juce::Component& component, juce::ModifierKeys modifiers);
} // namespace EditorTest
