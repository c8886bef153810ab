#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnex::Animation
{
// Plays a vertical filmstrip forward at 24 frames a second, holds the last frame, plays it back
// and starts again. Frame 0 is never shown. A click opens the stored web address.
class Strip : public juce::Component, public juce::Timer
{
public:
    Strip (const juce::Image& filmstrip, const int& frameHeight);
    ~Strip() override;

    void setURL (const juce::String& address);
    void setURL (const char* address);
    void setHoldSeconds (const int& seconds);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    juce::Image image;
    int imageWidth;
    int frameHeight;
    int numFrames;
    int framesPerSecond = 24;
    int currentFrame = 1;
    int holdCounter = 0;
    bool playingBackward = false;
    int holdSeconds = 9;
    juce::String url;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strip)
};
} // namespace Varnex::Animation
