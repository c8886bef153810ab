#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A two-frame filmstrip button (frame 0 off, frame 1 on) that toggles on every click.
class Varnex2StateButton : public juce::Button
{
public:
    explicit Varnex2StateButton (const juce::String& name);
    ~Varnex2StateButton() override;

    void setImage (juce::Image newImage);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image image;
    int imageWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnex2StateButton)
};
