#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// The power toggle: frame 0 lever down (off), frame 1 lever up (on), 80 x 160 each.
juce::Image renderSwitchStrip();
} // namespace artwork
