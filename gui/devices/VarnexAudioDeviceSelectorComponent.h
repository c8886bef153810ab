#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Varnex
{
// The kit's audio settings page for an AudioDeviceManager: device type, input and output
// devices with their active channels, sample rate, buffer size and MIDI devices, drawn with the
// kit's restyled settings panel.
class AudioDeviceSelectorComponent : public juce::Component,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    // The channel limits bound what the channel lists let the user switch on; a maximum of 0
    // hides that side. Stereo pairs show and toggle channels two at a time. With
    // hideAdvancedOptionsWithButton the sample rate, buffer size and device buttons stay behind
    // a "Show advanced settings..." button.
    AudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager,
                                  int minAudioInputChannels,
                                  int maxAudioInputChannels,
                                  int minAudioOutputChannels,
                                  int maxAudioOutputChannels,
                                  bool showMidiInputOptions,
                                  bool showMidiOutputSelector,
                                  bool showChannelsAsStereoPairs,
                                  bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSelectorComponent() override;

    juce::AudioDeviceManager& deviceManager;

    // Height of every row, 24 by default.
    void setItemHeight (int itemHeight);
    int getItemHeight() const noexcept { return itemHeight; }

    // The MIDI input list, or nullptr when MIDI inputs are not shown.
    juce::ListBox* getMidiInputSelectorListBox() const noexcept;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // Refreshes everything once a second: the manager announces audio device changes but not
    // MIDI devices coming and going.
    void timerCallback() override;

    class MidiInputSelectorComponentListBox;

private:
    void handleBluetoothButton();
    void updateDeviceType();
    void updateMidiOutput();
    void updateAllControls();

    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<juce::Component> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 0;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    const bool hideAdvancedOptionsWithButton;

    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;
    std::unique_ptr<juce::TextButton> bluetoothButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSelectorComponent)
};
} // namespace Varnex
