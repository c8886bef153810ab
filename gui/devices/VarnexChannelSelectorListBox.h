#pragma once

#include "VarnexAudioDeviceSettingsPanel.h"

namespace Varnex
{
// The current device's input or output channels as a list of tick boxes, one row per channel
// or per stereo pair. Switching a channel on beyond the maximum switches another one off.
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public juce::ListBox,
                                                         private juce::ListBoxModel
{
public:
    enum BoxType
    {
        audioInputType,
        audioOutputType
    };

    ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails, BoxType boxType,
                            const juce::String& noItemsText);

    // Reads the channel names of the current device again.
    void refresh();

    void paint (juce::Graphics&) override;

    // Whole rows for every channel, at least two and no more than fit in maxHeight.
    int getBestHeight (int maxHeight);

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    static juce::String getNameForChannelPair (const juce::String& name1, const juce::String& name2);
    void flipEnablement (int row);
    static void flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber);
    int getTickX() const;

    const AudioDeviceSetupDetails setup;
    const BoxType type;
    const juce::String noItemsMessage;
    juce::StringArray items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
};
} // namespace Varnex
