#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// Fluted black skirt of a knob, turned by rotation (radians, clockwise).
void drawFlutedSkirt (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                      int flutes, float rotation);

// The volume and attenuator knob: 101 frames of 126 x 118, minimum to maximum.
juce::Image renderKnobStrip();
} // namespace artwork
