#pragma once

#include "VarnexAudioDeviceSelectorComponent.h"

namespace Varnex
{
// The MIDI inputs as a list of tick boxes; a click on the tick, a double click or Return
// switches that input on or off in the device manager.
class AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox : public juce::ListBox,
                                                                        private juce::ListBoxModel
{
public:
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager&, const juce::String& noItemsMessage);

    // Reads the available MIDI inputs again.
    void updateDevices();

    // Room for every input within preferredHeight, but never less than two rows.
    int getBestHeight (int preferredHeight);

    void paint (juce::Graphics&) override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    void flipEnablement (int row);
    int getTickX() const;

    juce::AudioDeviceManager& deviceManager;
    const juce::String noItemsMessage;
    juce::Array<juce::MidiDeviceInfo> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
};
} // namespace Varnex
