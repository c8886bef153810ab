/*
 * A toggle button drawn from a two-frame vertical filmstrip; the frame follows the toggle state,
 * and clicking flips it.
 */
#include "Varnex2StateButton.h"

#include "FilmstripFrame.h"

Varnex2StateButton::Varnex2StateButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (true);
}

Varnex2StateButton::~Varnex2StateButton() = default;

void Varnex2StateButton::setImage (juce::Image newImage)
{
    image = std::move (newImage);
    if (image.isValid())
    {
        // Each frame is half the strip, so a 40 px strip gives 20 px frames. An invalid image
        // keeps the old sizes.
        frameHeight = image.getHeight() / 2;
        imageWidth = image.getWidth();
    }
    repaint();
}

void Varnex2StateButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // A toggling button shows its state; a momentary one shows whether it is held.
    const bool lit = getClickingTogglesState() ? getToggleState() : shouldDrawButtonAsDown;
    Varnex::drawFilmstripFrame (g, *this, image, lit ? 1 : 0, imageWidth, frameHeight);
}
