/*
 * Implements the box-filter reduction as two separable passes. Each pass is driven by per-axis
 * spans that list the source pixels a result pixel covers, with normalised weights. A small
 * least-recently-used cache keys on source image, area, size and steps, and recomputes only on a
 * miss.
 */
#include "FrameReduction.h"

#include <algorithm>
#include <vector>

namespace Varnex
{
namespace
{
// For one axis: which source pixels each result pixel covers, and by how much.
struct Span
{
    int first;
    std::vector<float> weights; // of source pixels first, first + 1, ...; they sum to 1
};

// Result pixel i covers [i*step, (i+1)*step). For example, with step 2.5, pixel 1 covers 2.5 to 5,
// giving weights 0.5, 1 and 1 for source pixels 2, 3 and 4, normalised to 0.2, 0.4 and 0.4.
// Coverage past sourceLength is dropped and the rest renormalised.
std::vector<Span> spans (int sourceLength, int resultLength, double step)
{
    std::vector<Span> result ((size_t) resultLength);
    for (int i = 0; i < resultLength; ++i)
    {
        const double from = i * step, to = (i + 1) * step;
        auto& span = result[(size_t) i];
        span.first = std::min ((int) from, sourceLength - 1);
        double total = 0.0;
        for (int s = span.first; s < sourceLength && s < to; ++s)
        {
            const double covered = std::min (to, (double) s + 1.0) - std::max (from, (double) s);
            span.weights.push_back ((float) covered);
            total += covered;
        }
        for (auto& w : span.weights)
            w = (float) (w / total);
    }
    return result;
}
} // namespace

juce::Image reduceByAveraging (const juce::Image& source, juce::Rectangle<int> area, int width, int height,
                               double stepX, double stepY)
{
    area = area.getIntersection (source.getBounds());
    // The negated comparisons also reject NaN steps, and steps below 1 (enlarging) are refused
    // with an empty image.
    if (area.isEmpty() || width <= 0 || height <= 0 || ! (stepX >= 1.0) || ! (stepY >= 1.0))
        return {};

    // Converting to ARGB gives one pixel layout to read through PixelARGB, whatever format the
    // artwork has.
    const auto argb = source.getClippedImage (area).convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData in (argb, juce::Image::BitmapData::readOnly);
    const int sw = area.getWidth(), sh = area.getHeight();
    const auto across = spans (sw, width, stepX), down = spans (sh, height, stepY);

    // Across first: sh rows of width pixels, four channels each.
    std::vector<float> rows ((size_t) sh * (size_t) width * 4);
    // The horizontal pass keeps all sh source rows but only width columns. It holds them as
    // floats, so rounding happens once, at the end.
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < width; ++x)
        {
            float sum[4] = {};
            const auto& span = across[(size_t) x];
            for (size_t k = 0; k < span.weights.size(); ++k)
            {
                const auto* p = reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (span.first + (int) k, y));
                const float w = span.weights[k];
                sum[0] += w * p->getAlpha();
                sum[1] += w * p->getRed();
                sum[2] += w * p->getGreen();
                sum[3] += w * p->getBlue();
            }
            std::copy (sum, sum + 4, rows.begin() + ((ptrdiff_t) y * width + x) * 4);
        }

    juce::Image result (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    const auto channel = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) (v + 0.5f)); };
    // The vertical pass blends those rows through the down spans into the final height.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float sum[4] = {};
            const auto& span = down[(size_t) y];
            for (size_t k = 0; k < span.weights.size(); ++k)
            {
                const auto* row = rows.data() + ((ptrdiff_t) (span.first + (int) k) * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += span.weights[k] * row[c];
            }
            const auto alpha = channel (sum[0]);
            // Premultiplied: no colour above its alpha.
            auto* p = reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));
            // Clamping each colour to alpha keeps rounding from giving a premultiplied colour
            // above its coverage.
            p->setARGB (alpha, std::min (alpha, channel (sum[1])), std::min (alpha, channel (sum[2])),
                        std::min (alpha, channel (sum[3])));
        }
    return result;
}

juce::Image ReducedFrameCache::get (const juce::Image& source, juce::Rectangle<int> area, int width, int height,
                                    double stepX, double stepY)
{
    // uses counts every lookup, and a hit stores that count in lastUse, so the smallest lastUse
    // marks the least recently used entry.
    ++uses;
    for (auto& e : entries)
        if (e.source == source && e.area == area && e.width == width && e.height == height && e.stepX == stepX
            && e.stepY == stepY)
        {
            e.lastUse = uses;
            return e.reduced;
        }

    // At 32 entries, the least recently used one is erased before the new reduction is appended.
    // Steps are compared exactly, so any change of scale is a miss.
    if (entries.size() >= capacity)
        entries.erase (std::min_element (entries.begin(), entries.end(),
                                         [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
    entries.push_back ({ source, area, width, height, stepX, stepY,
                         reduceByAveraging (source, area, width, height, stepX, stepY), uses });
    return entries.back().reduced;
}
} // namespace Varnex
