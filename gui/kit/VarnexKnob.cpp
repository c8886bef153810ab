/*
 * A rotary slider over a continuous 0..1 range with no text box that paints one frame of a
 * vertical filmstrip, picked from its value.
 */
#include "VarnexKnob.h"

#include "FilmstripFrame.h"

#include <cmath>

VarnexKnob::VarnexKnob (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

VarnexKnob::~VarnexKnob() = default;

void VarnexKnob::setImage (juce::Image newImage, int frames, bool isHorizontalStrip)
{
    image = std::move (newImage);
    if (image.isValid() && frames >= 1)
    {
        numFrames = frames;
        horizontalStrip = isHorizontalStrip;
        // Integer division: a 500 px strip of 10 frames gives 50 px frames.
        frameHeight = image.getHeight() / frames;
        imageWidth = image.getWidth();
    }
    else
    {
        jassert (! image.isValid()); // a filmstrip has at least one frame
        numFrames = 0;
    }
    repaint();
}

void VarnexKnob::paint (juce::Graphics& g)
{
    if (! image.isValid() || numFrames <= 0)
        return;

    // Rounded up: any value past a frame's own position shows the next frame.
    const auto frame = (int) std::ceil ((double) (numFrames - 1) * (getValue() - getMinimum()) / (getMaximum() - getMinimum()));
    Varnex::drawFilmstripFrame (g, *this, image, frame, imageWidth, frameHeight);
}
