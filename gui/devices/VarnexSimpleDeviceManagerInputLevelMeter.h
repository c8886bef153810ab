#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnex
{
// A small bar showing the device manager's input level, polled at 20 Hz while it is on screen.
class SimpleDeviceManagerInputLevelMeter : public juce::Component,
                                           public juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager&);
    ~SimpleDeviceManagerInputLevelMeter() override;

    void timerCallback() override;
    void paint (juce::Graphics&) override;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};
} // namespace Varnex
