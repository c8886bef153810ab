#include "EffectContainer.h"

#include "FilmstripFrame.h"

EffectContainer::EffectContainer (const juce::Image& background) : image (background) {}

EffectContainer::~EffectContainer() = default;

// The whole image at its natural size; shown smaller, through the same reduction as the widgets'
// frames, so that the grille cloth does not alias.
void EffectContainer::paint (juce::Graphics& g)
{
    Varnex::drawFilmstripFrame (g, *this, image, 0, image.getWidth(), image.getHeight());
}
