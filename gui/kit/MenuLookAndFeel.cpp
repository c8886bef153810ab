/*
 * Draws the compact choice box in two states. Under the mouse, it shows the selected text in upper
 * case; otherwise, a fixed mode label sits over a two-pixel bar whose colour shows whether the
 * choice is on. Only under the mouse is the box's text label laid over the whole box.
 */
#include "MenuLookAndFeel.h"

#include "SharedConstantsLists.h"

namespace Varnex::Stravel::Menu
{
namespace
{
const char* const modeLabels[] = { "IN", "OS", "FXQL" };
}

LookAndFeel::LookAndFeel() = default;

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                juce::ComboBox& box)
{
    const juce::Rectangle<int> bounds (0, 0, width, height);

    if (box.isMouseOver (true))
    {
        g.setColour (isButtonDown ? secondGrey.darker (0.5f) : juce::Colours::white);
        g.setFont (createPopupFont());
        g.drawText (box.getText().toUpperCase(), bounds, juce::Justification::centred, true);
        return;
    }

    auto area = bounds;
    area.removeFromTop (8);
    auto labelArea = area.removeFromTop (juce::jmax (0, area.getHeight() - 4));

    g.setColour (secondGrey);
    g.setFont (createPopupFont());
    // An out-of-range labelMode is clamped, so the lookup stays inside the three labels.
    const int mode = juce::jlimit (0, 2, labelMode);
    g.drawText (modeLabels[mode], labelArea, juce::Justification::centred, true);

    // An "IN" box lights from the lit flag; the other modes light whenever any item but the first
    // is selected.
    const bool on = mode == 0 ? lit : box.getSelectedItemIndex() != 0;
    g.setColour (on ? highlightOrange : secondGrey.darker (1.0f));
    g.fillRoundedRectangle (area.removeFromTop (2).reduced (1, 0).toFloat(), 0.1f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    if (! box.isMouseOver (true))
        return;

    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}
} // namespace Varnex::Stravel::Menu
