/*
 * Shows the current audio device's input or output channels as tick rows and writes each change
 * straight back to the device manager. refresh reads the channel names into items, folding them
 * into pairs when stereo pairs are on. Painting and flipping read the manager's current setup each
 * time rather than keeping a copy. flipEnablement copies the setup, clears its use-default flag,
 * and switches one bit through flipBit within the minimum and maximum. It then applies the result
 * with setAudioDeviceSetup.
 */
#include "VarnexChannelSelectorListBox.h"

#include "DeviceListRows.h"

namespace Varnex
{
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;

ChannelList::ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails, BoxType boxType,
                                     const juce::String& noItemsText)
    : juce::ListBox ({}, nullptr), setup (setupDetails), type (boxType), noItemsMessage (noItemsText)
{
    // Items are read before the model is set, so the first row count the list asks for is already
    // filled in.
    refresh();
    setModel (this);
    setOutlineThickness (1);
}

void ChannelList::refresh()
{
    items.clear();

    // With no current device, items stay empty and paint shows the no-items message instead.
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        items = type == audioInputType ? device->getInputChannelNames() : device->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            juce::StringArray pairs;

            // Pairs are (0,1), (2,3) and so on, and an odd count leaves the last channel on its
            // own. Five channels give three rows, the third being just the fifth name, trimmed.
            for (int i = 0; i < items.size(); i += 2)
            {
                if (i + 1 < items.size())
                    pairs.add (getNameForChannelPair (items[i], items[i + 1]));
                else
                    pairs.add (items[i].trim());
            }

            items = pairs;
        }
    }

    updateContent();
    repaint();
}

int ChannelList::getNumRows() { return items.size(); }

void ChannelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    g.fillAll (findColour (juce::ListBox::backgroundColourId));

    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;
    // In pair mode, row r stands for channels 2r and 2r+1, and it is ticked when either of them is
    // on.
    const bool enabled = setup.useStereoPairs ? (channels[row * 2] || channels[row * 2 + 1]) : channels[row];

    DeviceListRows::paintTickRow (g, *this, items[row], width, height, enabled);
}

void ChannelList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // Only a click on the tick box itself switches the channel.
    if (e.x < getTickX())
        flipEnablement (row);
}

void ChannelList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&) { flipEnablement (row); }

void ChannelList::returnKeyPressed (int row) { flipEnablement (row); }

void ChannelList::paint (juce::Graphics& g)
{
    juce::ListBox::paint (g);

    if (items.isEmpty())
        DeviceListRows::paintNoItemsMessage (g, *this, noItemsMessage);
}

int ChannelList::getBestHeight (int maxHeight)
{
    const int rowHeight = getRowHeight();
    // With a row height of 22 and maxHeight 100, at most 4 rows fit. Six channels then give 4
    // rows, so 88 + 2 = 90. One channel still gets 2 rows.
    const int rows = juce::jlimit (2, juce::jmax (2, maxHeight / rowHeight), getNumRows());
    return rowHeight * rows + getOutlineThickness() * 2;
}

juce::String ChannelList::getNameForChannelPair (const juce::String& name1, const juce::String& name2)
{
    // The longest shared beginning (ignoring case, shorter than the first name), cut back to a
    // space so that "Input 11" and "Input 12" give "Input 11 + 12" and not "Input 11 + 2".
    int common = 0;

    while (common + 1 < name1.length()
           && name1.substring (0, common + 1).equalsIgnoreCase (name2.substring (0, common + 1)))
        ++common;

    // Names without a space in the shared part back off to nothing: "Ch1" and "Ch2" share "Ch",
    // which is cut to zero characters, giving "Ch1 + Ch2".
    while (common > 0 && ! juce::CharacterFunctions::isWhitespace (name1[common - 1]))
        --common;

    return name1.trim() + " + " + name2.substring (common).trim();
}

void ChannelList::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // This works on a copy of the manager's setup. Clearing the use-default flag makes the manager
    // take exactly the channel bits set here.
    auto config = setup.manager->getAudioDeviceSetup();
    const bool isInput = type == audioInputType;
    auto& channels = isInput ? config.inputChannels : config.outputChannels;
    const int minChannels = isInput ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const int maxChannels = isInput ? setup.maxNumInputChannels : setup.maxNumOutputChannels;

    if (isInput)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    if (setup.useStereoPairs)
    {
        // One bit per pair, on when either channel of the pair is.
        juce::BigInteger pairs;

        // Only the first 256 channels go through the pair round trip. Writing back sets both
        // channels of a pair from the pair's bit, so a half-enabled pair comes back fully on. The
        // limits are halved by integer division: a minimum of 1 becomes 0 pairs.
        for (int i = 0; i < 256; i += 2)
            pairs.setBit (i / 2, channels[i] || channels[i + 1]);

        flipBit (pairs, row, minChannels / 2, maxChannels / 2);

        for (int i = 0; i < 256; ++i)
            channels.setBit (i, pairs[i / 2]);
    }
    else
    {
        flipBit (channels, row, minChannels, maxChannels);
    }

    // true passes the new setup to the manager as the chosen device setup.
    setup.manager->setAudioDeviceSetup (config, true);
}

void ChannelList::flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber)
{
    const int numActive = chans.countNumberOfSetBits();

    // An active channel is switched off only while more than the minimum are on; at the minimum
    // the flip does nothing.
    if (chans[index])
    {
        if (numActive > minNumber)
            chans.setBit (index, false);
        return;
    }

    // At the maximum, make room: drop the lowest active channel when switching on one above
    // it, else the highest.
    if (numActive >= maxNumber)
    {
        // Suppose channels 2 and 5 are on with a maximum of 2. Switching on 7 drops 2, the lowest,
        // and switching on 0 drops 5, the highest.
        const int firstActive = chans.findNextSetBit (0);
        chans.clearBit (index > firstActive ? firstActive : chans.getHighestBit());
    }

    chans.setBit (index, true);
}

// The tick column is one row height wide at the left of each row, which is the area
// listBoxItemClicked tests against.
int ChannelList::getTickX() const { return getRowHeight(); }
} // namespace Varnex
