/*
 * Lists the MIDI inputs found when updateDevices last ran and switches each one on or off in the
 * device manager by its identifier. Each item holds a device's name, which is painted, and its
 * identifier, which the manager is asked about. Because of this, every tick shows the manager's
 * state at the moment the row is painted. updateDevices only replaces items: it neither updates
 * the list's content nor repaints it.
 */
#include "VarnexMidiInputSelectorListBox.h"

#include "DeviceListRows.h"

namespace Varnex
{
using MidiList = AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

MidiList::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager, const juce::String& noItems)
    : juce::ListBox ({}, nullptr), deviceManager (manager), noItemsMessage (noItems)
{
    updateDevices();
    setModel (this);
    setOutlineThickness (1);
}

void MidiList::updateDevices() { items = juce::MidiInput::getAvailableDevices(); }

int MidiList::getNumRows() { return items.size(); }

void MidiList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // Selected rows get a 30% highlight tint, while unselected rows are left unfilled.
    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto& item = items.getReference (row);
    DeviceListRows::paintTickRow (g, *this, item.name, width, height,
                                  deviceManager.isMidiInputDeviceEnabled (item.identifier));
}

void MidiList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // Only a click on the tick box itself switches the input.
    if (e.x < getTickX())
        flipEnablement (row);
}

void MidiList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&) { flipEnablement (row); }

void MidiList::returnKeyPressed (int row) { flipEnablement (row); }

void MidiList::paint (juce::Graphics& g)
{
    juce::ListBox::paint (g);

    if (items.isEmpty())
        DeviceListRows::paintNoItemsMessage (g, *this, noItemsMessage);
}

int MidiList::getBestHeight (int preferredHeight)
{
    const int border = getOutlineThickness() * 2;
    const int allRows = getRowHeight() * getNumRows() + border;
    // With a row height of 24 and a border of 2, five inputs need 122. A preferredHeight of 100
    // gives 100, one of 30 is raised to the two-row floor of 50, and an empty list also gives 50.
    return juce::jmax (getRowHeight() * 2 + border, juce::jmin (allRows, preferredHeight));
}

void MidiList::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    const auto identifier = items.getReference (row).identifier;
    // The state is read again from the manager and its opposite is written, so the list itself
    // keeps no enabled flags.
    deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
}

// This is the width of the tick column that listBoxItemClicked compares the click position with.
int MidiList::getTickX() const { return getRowHeight(); }
} // namespace Varnex
