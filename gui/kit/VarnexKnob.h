#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider drawn as one frame of a vertical filmstrip: the frame for a value is the
// fraction of the range times (frames - 1), rounded up. No text box.
class VarnexKnob : public juce::Slider
{
public:
    explicit VarnexKnob (const juce::String& name);
    ~VarnexKnob() override;

    // horizontalStrip is kept for callers that pass it; frames are always stacked vertically.
    void setImage (juce::Image newImage, int frames, bool horizontalStrip);

    void paint (juce::Graphics&) override;

private:
    juce::Image image;
    int numFrames = 0;
    bool horizontalStrip = false;
    int imageWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnexKnob)
};
