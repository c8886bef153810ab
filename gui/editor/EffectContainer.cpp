#include "EffectContainer.h"

EffectContainer::EffectContainer (const juce::Image& background) : image (background) {}

EffectContainer::~EffectContainer() = default;

void EffectContainer::paint (juce::Graphics& g)
{
    g.drawImage (image, 0, 0, image.getWidth(), image.getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
}
