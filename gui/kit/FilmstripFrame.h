#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnex
{
// Draws frame `frame` of a vertical filmstrip (frames of imageWidth x frameHeight stacked top to
// bottom) stretched over the component's whole bounds. Draws nothing without an image.
inline void drawFilmstripFrame (juce::Graphics& g, const juce::Component& component, const juce::Image& image,
                                int frame, int imageWidth, int frameHeight)
{
    if (! image.isValid() || imageWidth <= 0 || frameHeight <= 0)
        return;

    g.drawImage (image, 0, 0, component.getWidth(), component.getHeight(), 0, frame * frameHeight, imageWidth,
                 frameHeight, false);
}
} // namespace Varnex
