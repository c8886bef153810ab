#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A passive filmstrip indicator: a value in 0..1 picks the nearest frame.
class VarnexImage : public juce::Component
{
public:
    explicit VarnexImage (const juce::String& name);
    ~VarnexImage() override;

    void setImage (const juce::Image& newImage, int frames);
    // Repaints only when the frame changes.
    void setValue (float value);

    void paint (juce::Graphics&) override;

private:
    juce::Image image;
    int numFrames = 0;
    int currentFrame = 0;
    int imageWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnexImage)
};
