#pragma once

#include "Typefaces.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The maker's mark: a bevelled "V" of three facets (two arms and the point),
// each cut into a lit and a shaded half, so six faces when filled.
namespace artwork::logo
{
enum class Fill
{
    red,
    grey
};

// Canvas of the top bar's logo button.
constexpr float canvasSize = 30.0f;

// The three facet outlines, in canvas units.
std::array<juce::Path, 3> facetOutlines();

// The six faces in canvas units, paired with their shade rank (0 darkest .. 5 brightest).
struct Face
{
    juce::Path path;
    int shade;
};
std::array<Face, 6> faces();

// Shade rank 0..5 interpolated between the fill's darkest and brightest colours.
juce::Colour shadeColour (Fill fill, int shade);

// Draws the filled mark scaled so its 30-unit canvas covers the given square.
void drawMark (juce::Graphics& g, juce::Rectangle<float> square, Fill fill);

// The button's SVG documents: grey outlines, red facets, grey facets.
juce::String svgOutline();
juce::String svgFilled (Fill fill);

// The About page's animation: 37 frames of 240 x 240, the mark building from
// its grey outline to the lit red mark with the maker's name.
juce::Image renderStrip (const Typefaces& faces);
} // namespace artwork::logo
