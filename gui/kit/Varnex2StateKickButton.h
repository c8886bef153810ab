#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A momentary button: shows its second frame (or a separate down image) only while held.
// Without an image it draws nothing and works as an invisible click area.
class Varnex2StateKickButton : public juce::Button
{
public:
    explicit Varnex2StateKickButton (const juce::String& name);
    ~Varnex2StateKickButton() override;

    // A two-frame filmstrip: frame 0 up, frame 1 down.
    void setImage (juce::Image newImage);
    // Separate up and down pictures, each drawn whole.
    void setImages (juce::Image up, juce::Image down);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image image;
    juce::Image downImage;
    bool hasDownImage = false;
    int imageWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnex2StateKickButton)
};
