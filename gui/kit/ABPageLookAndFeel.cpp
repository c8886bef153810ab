/*
 * Draws the A/B buttons as bare captions: the background draw is empty, and the caption colour
 * tests hover first, then the toggle state.
 */
#include "ABPageLookAndFeel.h"

namespace Varnex
{
namespace
{
const juce::Colour hoverGrey { 0xffa5a4a4 };
} // namespace

ABPageLookAndFeel::ABPageLookAndFeel() = default;

ABPageLookAndFeel::~ABPageLookAndFeel() = default;

// Empty, so nothing is drawn behind the caption, whatever the button's colour or state.
void ABPageLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void ABPageLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    // The hover test ignores children, so the caption alone decides.
    if (button.isMouseOver (false))
        g.setColour (hoverGrey);
    else if (button.getToggleState())
        g.setColour (juce::Colours::white);
    else
        g.setColour (hoverGrey.darker (0.5f));

    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred,
                true);
}
} // namespace Varnex
