#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the device panel's tick-box lists (channels and MIDI inputs).
namespace Varnex::DeviceListRows
{
// One row: a tick box ending at x = the list's row height, then the text beside it, dimmed
// when the row is switched off.
void paintTickRow (juce::Graphics&, juce::ListBox& list, const juce::String& text, int width, int height,
                   bool enabled);

// The grey notice across the upper half of an empty list.
void paintNoItemsMessage (juce::Graphics&, const juce::ListBox& list, const juce::String& message);
} // namespace Varnex::DeviceListRows
