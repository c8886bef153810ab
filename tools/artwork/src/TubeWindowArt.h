#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// The centre of the front: a window onto the power tubes and the pilot jewel
// below it, drawn inside area (panel coordinates). Lit, the tubes glow and the
// jewel shines; everything stays inside the area so the lamp frames can be cut
// from it without a seam.
void drawTubeWindow (juce::Graphics& g, juce::Rectangle<float> area, bool lit);
} // namespace artwork
