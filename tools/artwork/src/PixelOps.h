#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Small raster helpers the JUCE renderer lacks: blurred shadows and glows,
// float maps for textures, and box-filtered downsampling for supersampled art.
namespace artwork
{
struct FloatMap
{
    FloatMap (int w, int h, float fill = 0.0f) : width (w), height (h), values ((size_t) (w * h), fill) {}

    float& at (int x, int y) noexcept { return values[(size_t) (y * width + x)]; }
    float at (int x, int y) const noexcept { return values[(size_t) (y * width + x)]; }

    // Clamped lookup, for filters that read past the edges.
    float clampedAt (int x, int y) const noexcept;

    int width, height;
    std::vector<float> values;
};

// Three box passes per axis: close to a Gaussian with sigma about 0.6 x radius.
void blur (FloatMap& map, float radius);

// Blurs along x only (brushed-metal streaks).
void blurHorizontally (FloatMap& map, int radius);

// Coverage of a path (0..1) rendered into a map of the given size.
FloatMap coverageOf (const juce::Path& path, int width, int height);

// Soft shadow or glow of a path: its coverage, blurred, drawn in a colour.
void drawSoftShape (juce::Graphics& g, const juce::Path& path, juce::Point<float> offset,
                    float blurRadius, juce::Colour colour);

// An ARGB image whose alpha is the map (scaled by the colour's alpha).
juce::Image tintImage (const FloatMap& alpha, juce::Colour colour);

// Draws an image at full opacity, whatever the current colour is.
void drawImageOpaque (juce::Graphics& g, const juce::Image& image, int x, int y);

// Exact 2 x 2 box average of an ARGB image with even dimensions.
juce::Image downsample2x (const juce::Image& source);

// Copy of a region, as its own ARGB image.
juce::Image crop (const juce::Image& source, juce::Rectangle<int> area);

// A new ARGB image cleared to transparent.
juce::Image blankImage (int width, int height);

// Stacks equally sized frames top to bottom.
juce::Image stackFrames (const std::vector<juce::Image>& frames);
} // namespace artwork
