#pragma once

#include <juce_graphics/juce_graphics.h>

// Polished-metal shading shared by the switch, knobs, screws and bezels. The
// light comes from the upper left throughout.
namespace artwork
{
// Linear chrome: bright and dark bands across the line from p1 to p2.
juce::ColourGradient chromeAcross (juce::Point<float> p1, juce::Point<float> p2, float brightness = 1.0f);

// Round chrome dome lit from the upper left.
juce::ColourGradient chromeDome (juce::Point<float> centre, float radius, float brightness = 1.0f);

// Spun-metal disc: fine concentric rings and two soft reflections.
void drawSpunDisc (juce::Graphics& g, juce::Point<float> centre, float radius, float brightness);

// Cross-head screw with a soft shadow; slotAngle in radians.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// Hexagon of the given outer radius, one flat on top.
juce::Path hexagon (juce::Point<float> centre, float radius);
} // namespace artwork
