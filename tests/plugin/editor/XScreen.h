#pragma once

#include <juce_graphics/juce_graphics.h>

// The X server's screen as a user meets it: what it shows, and a pointer and keyboard to work
// it with (XTEST). The plug-in runs its own copy of JUCE with its own windows, so the host test
// can reach them only this way.
namespace XScreen
{
// False when there is no display.
bool open();
void close();

// The screen's pixels in area, every window on it included.
juce::Image capture (juce::Rectangle<int> area);

void click (juce::Point<int> screenPosition);
void moveTo (juce::Point<int> screenPosition);
void pressEscape();

bool writePng (const juce::Image& image, const juce::File& file);
} // namespace XScreen
