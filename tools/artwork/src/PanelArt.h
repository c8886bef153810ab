#pragma once

#include "Typefaces.h"

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// The amplifier front without its moving parts (switch lever, knobs, selector
// and the tube window), with every label printed where the editor puts the
// controls.
juce::Image renderPanelBase (const Typefaces& faces);

// The panel base with the tube window drawn unlit or lit.
juce::Image renderPanel (const juce::Image& base, bool lampLit);
} // namespace artwork
