/*
 * A display-only filmstrip: setValue picks a frame and paint draws it. It takes no keyboard focus.
 */
#include "VarnexImage.h"

#include "FilmstripFrame.h"

VarnexImage::VarnexImage (const juce::String& name) : juce::Component (name)
{
    setWantsKeyboardFocus (false);
}

VarnexImage::~VarnexImage() = default;

void VarnexImage::setImage (const juce::Image& newImage, int frames)
{
    image = newImage;
    if (image.isValid() && frames >= 1)
    {
        numFrames = frames;
        // Integer division: a 100 px strip of 3 frames gives 33 px frames.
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

void VarnexImage::setValue (float value)
{
    // Halfway values go to the even neighbour, as roundToInt does.
    const auto frame = juce::jmax (0, juce::roundToInt ((double) (numFrames - 1) * (double) value));
    if (frame == currentFrame)
        return;

    currentFrame = frame;
    repaint();
}

void VarnexImage::paint (juce::Graphics& g)
{
    if (numFrames > 0)
        Varnex::drawFilmstripFrame (g, *this, image, currentFrame, imageWidth, frameHeight);
}
