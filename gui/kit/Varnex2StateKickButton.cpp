/*
 * A momentary button drawn either from a two-frame strip or from separate up and down pictures,
 * whichever setter ran last; clicks never toggle it.
 */
#include "Varnex2StateKickButton.h"

#include "FilmstripFrame.h"

Varnex2StateKickButton::Varnex2StateKickButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (false);
}

Varnex2StateKickButton::~Varnex2StateKickButton() = default;

void Varnex2StateKickButton::setImage (juce::Image newImage)
{
    image = std::move (newImage);
    // Clearing the flag makes a strip set after setImages paint as a strip again.
    hasDownImage = false;
    if (image.isValid())
    {
        frameHeight = image.getHeight() / 2;
        imageWidth = image.getWidth();
    }
    repaint();
}

void Varnex2StateKickButton::setImages (juce::Image up, juce::Image down)
{
    image = std::move (up);
    downImage = std::move (down);
    hasDownImage = true;
    if (image.isValid())
    {
        // Each picture counts as one whole frame, so frameHeight is the full up height.
        frameHeight = image.getHeight();
        imageWidth = image.getWidth();
    }
    repaint();
}

void Varnex2StateKickButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    if (! image.isValid())
        return;

    if (! hasDownImage)
    {
        // Frame 1, cut at half the strip's height, while held; frame 0 otherwise.
        Varnex::drawFilmstripFrame (g, *this, image, shouldDrawButtonAsDown ? 1 : 0, imageWidth, frameHeight);
        return;
    }

    // Both pictures are cut with the up picture's size.
    if (downImage.isValid())
        Varnex::drawFilmstripFrame (g, *this, shouldDrawButtonAsDown ? downImage : image, 0, imageWidth,
                                    frameHeight);
}
