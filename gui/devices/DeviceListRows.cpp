/*
 * Paints the rows and the empty-list notice for the device panel's tick-box lists, using the
 * list's own look and feel and colours.
 */
#include "DeviceListRows.h"

namespace Varnex::DeviceListRows
{
void paintTickRow (juce::Graphics& g, juce::ListBox& list, const juce::String& text, int width, int height,
                   bool enabled)
{
    const int tickRight = list.getRowHeight();
    // The box is three quarters of the row height and centred vertically; for a 22 px row it is
    // 16.5 px square, starting 2.75 px from the top.
    const float tickSize = (float) height * 0.75f;

    list.getLookAndFeel().drawTickBox (g, list, (float) tickRight - tickSize, ((float) height - tickSize) * 0.5f,
                                       tickSize, tickSize, enabled, true, true, false);

    g.setFont ((float) height * 0.6f);
    g.setColour (list.findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (enabled ? 1.0f : 0.6f));
    g.drawText (text, tickRight + 5, 0, width - tickRight - 5, height, juce::Justification::centredLeft, true);
}

void paintNoItemsMessage (juce::Graphics& g, const juce::ListBox& list, const juce::String& message)
{
    g.setColour (juce::Colours::grey);
    g.setFont (0.5f * (float) list.getRowHeight());
    g.drawText (message, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
}
} // namespace Varnex::DeviceListRows
