#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnex::Animation
{
// Rolls rows of text upward one pixel per tick at 12 Hz, like film credits; once the whole block
// has left the top edge it comes back in from the bottom edge.
class ScrollingString : public juce::Component, public juce::Timer
{
public:
    // The caller keeps the rows alive and unchanged for the component's lifetime.
    explicit ScrollingString (const juce::StringArray* lines);
    ~ScrollingString() override;

    void setFont (const juce::Font& newFont);
    // Rows are 16 px times scale high. Call from the owner's layout, before the first tick.
    void setScale (float scale);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    const juce::StringArray* lines;
    juce::Font font;
    int offset = 0;
    int totalHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingString)
};
} // namespace Varnex::Animation
