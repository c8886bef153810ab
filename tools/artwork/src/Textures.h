#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Procedural surface finishes for the amplifier: pebbled vinyl covering,
// brushed metal and woven grille cloth. All are seeded, so every run gives
// the same pixels.
namespace artwork
{
juce::Image makeTolex (int width, int height, juce::Colour base, uint64_t seed);
juce::Image makeBrushedMetal (int width, int height, juce::Colour base, uint64_t seed);
juce::Image makeGrilleCloth (int width, int height, uint64_t seed);
} // namespace artwork
