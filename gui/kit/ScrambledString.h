#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Varnex::Animation
{
// Cycles through texts every 6 seconds: the shown text fades and turns into capital letters from
// right to left, then the next text is revealed from left to right.
class ScrambledString : public juce::Component, public juce::Timer
{
public:
    // The caller keeps the texts alive; each text must be non-empty.
    explicit ScrambledString (const juce::StringArray* strings);
    ~ScrambledString() override;

    void setColour (const juce::Colour& newColour);
    void setFont (const juce::Font& newFont);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    const juce::StringArray* strings;
    int framesPerSecond = 24;
    int cycleLength = 144;
    float alpha = 1.0f;
    int currentIndex;
    int nextIndex = 0;
    int tick = 0;
    int revealStart = 0;
    int position = 0;
    juce::Colour colour;
    juce::Font font;
    std::string currentText, nextText, shownText; // UTF-8 bytes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrambledString)
};
} // namespace Varnex::Animation
