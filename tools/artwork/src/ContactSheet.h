#pragma once

#include "Typefaces.h"

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// A review sheet: the editor as the user sees it at the default size (the
// background at 50 % with every control in its default frame), the same with
// the other states, and every frame of every strip.
juce::Image renderContactSheet (const juce::File& imagesFolder, const Typefaces& faces, juce::String& error);

// The editor's container at its full 1300 x 1060 design size with the default
// frames, cut to the given area (for checking details at full size).
juce::Image renderFullSizePreview (const juce::File& imagesFolder, juce::Rectangle<int> area, juce::String& error);
} // namespace artwork
