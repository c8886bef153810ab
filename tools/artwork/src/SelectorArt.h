#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// The cabinet selector: a pointer knob aimed at each of the four cabinet
// labels in choice order, 4 frames of 162 x 139.
juce::Image renderSelectorStrip();
} // namespace artwork
