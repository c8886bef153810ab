#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
bool writePng (const juce::Image& image, const juce::File& file);
juce::Image readPng (const juce::File& file);

// Number of pixels whose premultiplied ARGB differs (-1 when sizes differ).
int countDifferentPixels (const juce::Image& a, const juce::Image& b);
} // namespace artwork
