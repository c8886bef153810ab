/*
 * Scrolls a block of rows up by one pixel per 12 Hz tick. setScale sets the row and block heights
 * that paint and the timer both read, and offset is the block's top edge.
 */
#include "ScrollingString.h"

namespace Varnex::Animation
{
ScrollingString::ScrollingString (const juce::StringArray* rows) : lines (rows)
{
    offset = 0;
    startTimerHz (12);
}

ScrollingString::~ScrollingString() { stopTimer(); }

void ScrollingString::setFont (const juce::Font& newFont) { font = newFont; }

void ScrollingString::setScale (float scale)
{
    font.setHeight (16.0f * scale);
    // Ten rows at scale 1.5 are 24 px each, 240 px in all.
    totalHeight = juce::roundToInt ((float) lines->size() * font.getHeight());
}

void ScrollingString::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (juce::Colours::white.darker (0.1f));

    auto y = offset;
    auto remaining = totalHeight;
    for (const auto& line : *lines)
    {
        const auto rowHeight = juce::jmin (remaining, (int) font.getHeight());
        g.drawText (line, 0, y, getWidth(), rowHeight, juce::Justification::centred, true);
        y += rowHeight;
        remaining -= rowHeight;
    }
}

void ScrollingString::resized() {}

void ScrollingString::timerCallback()
{
    if (offset > -totalHeight)
        --offset;
    else
        offset = getHeight();

    repaint();
}
} // namespace Varnex::Animation
