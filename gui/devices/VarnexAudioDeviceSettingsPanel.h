#pragma once

#include "VarnexLookAndFeel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Varnex
{
// What the selector hands its settings panel: the manager and the channel limits.
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};

// The settings of one device type: input and output devices, their channel lists, sample rate,
// buffer size, and the test, control-panel and reset buttons. It lays itself out with the item
// height of the AudioDeviceSelectorComponent it sits in, and lives only inside one.
class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener
{
public:
    // The panel's own buttons: filled, flat, with rounded corners and the list font.
    class TextButtonLookAndFeel : public Varnex::LookAndFeel
    {
    public:
        TextButtonLookAndFeel();
        ~TextButtonLookAndFeel() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonLookAndFeel)
    };

    class ChannelSelectorListBox;

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, AudioDeviceSetupDetails& setupDetails,
                              bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;

    // Applies the control that changed to the device manager; an error opens an alert.
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize);
    bool showDeviceControlPanel();
    void toggleAdvancedSettings();
    void showDeviceUIPanel();
    void playTestSound();
    // Rebuilds every control from the manager's current device.
    void updateAllControls();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resetDevice();

private:
    void showCorrectDeviceName (juce::ComboBox* box, bool isInput);
    void addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs);
    int getLowestY() const;
    void updateControlPanelButton();
    void updateResetButton();
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateSampleRateComboBox (juce::AudioIODevice* currentDevice);
    void updateBufferSizeComboBox (juce::AudioIODevice* currentDevice);
    void layOutChannelList (ChannelSelectorListBox& list, juce::Label& label, juce::Rectangle<int>& area, int h);

    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel, inputChanLabel,
        outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    // Outlives the channel lists but not the buttons: the destructor takes it off them first.
    TextButtonLookAndFeel textButtonLookAndFeel;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
} // namespace Varnex
