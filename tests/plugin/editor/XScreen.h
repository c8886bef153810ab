#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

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
// Notches of the mouse wheel where the pointer is: up for a positive count, down for a negative.
void turnWheel (int notches);
// Holds the Alt key down, or lets it go, for modifier-clicks.
void holdAlt (bool down);
// The left button alone, for drags: pressed where the pointer is, released where it is then.
void pressButton();
void releaseButton();
void pressEscape();
void pressReturn();

// Mapped windows straight under the root window (there is no window manager), bottom to top,
// with their bounds on the screen.
std::vector<juce::Rectangle<int>> topLevelWindows();

// The mapped child windows of the top-level window with these bounds, in its coordinates: a
// host window holds the plug-in's own window this way.
std::vector<juce::Rectangle<int>> childWindowsOf (juce::Rectangle<int> topLevelBounds);

bool writePng (const juce::Image& image, const juce::File& file);
} // namespace XScreen
