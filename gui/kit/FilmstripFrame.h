#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnex
{
// Draws frame `frame` of a vertical filmstrip (frames of imageWidth x frameHeight stacked top to
// bottom) stretched over the component's whole bounds. Draws nothing without an image.
//
// A frame shown smaller than its pixels is first reduced to the pixels it covers on the screen,
// each the average of the artwork under it (see FrameReduction.h): the renderer's own resampling
// reads only a few artwork pixels per screen pixel, and fine patterns such as the grille cloth
// alias into moiré.
void drawFilmstripFrame (juce::Graphics& g, const juce::Component& component, const juce::Image& image, int frame,
                         int imageWidth, int frameHeight);
} // namespace Varnex
