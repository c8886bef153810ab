#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Varnex
{
// The area of source reduced to width x height pixels, each covering stepX x stepY source pixels
// (at least 1; the last column and row may reach past the area and then average what they do
// cover). Every result pixel is the average of the source pixels under it, weighted by how much of
// each it covers (a box filter). Premultiplied ARGB in and out, so edges of transparent artwork
// stay clean.
juce::Image reduceByAveraging (const juce::Image& source, juce::Rectangle<int> area, int width, int height,
                               double stepX, double stepY);

// Reduced frames of recent draws, so that a repaint at the same size reuses its reduction.
// Message thread only.
class ReducedFrameCache
{
public:
    juce::Image get (const juce::Image& source, juce::Rectangle<int> area, int width, int height, double stepX,
                     double stepY);

private:
    struct Entry
    {
        juce::Image source; // keeps its pixels alive, so the key cannot be reused meanwhile
        juce::Rectangle<int> area;
        int width, height;
        double stepX, stepY;
        juce::Image reduced;
        juce::uint32 lastUse;
    };
    std::vector<Entry> entries;
    juce::uint32 uses = 0;
    static constexpr size_t capacity = 32;
};
} // namespace Varnex
