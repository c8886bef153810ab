/*
 * Raster helpers built on float maps and JUCE images. Soft shadows and glows follow one path:
 * coverageOf renders a path to a 0..1 map, blur softens it with repeated boxPass runs over rows
 * then columns, tintImage turns it into a coloured ARGB image, and drawImageOpaque composites it;
 * drawSoftShape chains these steps. Supersampled art is shrunk with downsample2x, and stackFrames
 * joins equal frames into one vertical strip.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cmath>

namespace artwork
{
float FloatMap::clampedAt (int x, int y) const noexcept
{
    // Coordinates outside the map repeat the nearest edge sample, so a read one past a border
    // returns the border value.
    return at (juce::jlimit (0, width - 1, x), juce::jlimit (0, height - 1, y));
}

namespace
{
// One running-sum box pass over a strided line of n samples.
void boxPass (float* data, int n, int stride, int r, std::vector<float>& scratch)
{
    if (r <= 0 || n <= 1)
        return;

    // The line is copied first because the output is written back in place; reading data directly
    // would mix already-averaged values into later sums.
    scratch.resize ((size_t) n);
    for (int i = 0; i < n; ++i)
        scratch[(size_t) i] = data[i * stride];

    // Out-of-range indices repeat the end samples, so the edges are not darkened by missing
    // neighbours.
    auto sample = [&] (int i) { return scratch[(size_t) juce::jlimit (0, n - 1, i)]; };

    // Seeds the window centred on sample 0. With r = 1 it holds s0 + s0 + s1 (index -1 clamps to
    // 0), so the first output is (2 s0 + s1) / 3.
    double sum = 0.0;
    for (int i = -r; i <= r; ++i)
        sum += sample (i);

    const double norm = 1.0 / (2 * r + 1);
    for (int i = 0; i < n; ++i)
    {
        data[i * stride] = (float) (sum * norm);
        // Slides the window one step: add the sample entering on the right, drop the one leaving
        // on the left, so each output costs O(1) whatever r is.
        sum += sample (i + r + 1) - sample (i - r);
    }
}
} // namespace

void blur (FloatMap& map, float radius)
{
    // Three box passes of width w = 2r + 1 give a Gaussian-like kernel with sigma^2 = (w^2 - 1) / 4.
    const int r = juce::jmax (0, (int) std::lround (radius * 0.58f));
    std::vector<float> scratch;

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < map.height; ++y)
            boxPass (&map.at (0, y), map.width, 1, r, scratch);

        for (int x = 0; x < map.width; ++x)
            boxPass (&map.at (x, 0), map.height, map.width, r, scratch);
    }
}

void blurHorizontally (FloatMap& map, int radius)
{
    std::vector<float> scratch;
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < map.height; ++y)
            boxPass (&map.at (0, y), map.width, 1, radius, scratch);
}

FloatMap coverageOf (const juce::Path& path, int width, int height)
{
    // A single-channel mask cleared to zero, so uncovered pixels read as 0.
    juce::Image mask (juce::Image::SingleChannel, width, height, true);
    {
        // The Graphics lives in its own scope so drawing finishes before the pixels are read
        // below.
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (path);
    }

    FloatMap map (width, height);
    juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            map.at (x, y) = *data.getPixelPointer (x, y) / 255.0f;

    return map;
}

juce::Image tintImage (const FloatMap& alpha, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, alpha.width, alpha.height, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < alpha.height; ++y)
        for (int x = 0; x < alpha.width; ++x)
        {
            // Coverage is clamped to 0..1, then scaled by the colour's own alpha; a
            // half-transparent colour never exceeds half opacity.
            const float a = juce::jlimit (0.0f, 1.0f, alpha.at (x, y)) * colour.getFloatAlpha();
            data.setPixelColour (x, y, colour.withAlpha (a));
        }

    return image;
}

void drawSoftShape (juce::Graphics& g, const juce::Path& path, juce::Point<float> offset,
                    float blurRadius, juce::Colour colour)
{
    // The blurred falloff reaches past the path, so the map gets this margin on every side. Blur
    // radius 5 gives ceil(10) + 2 = 12 pixels.
    const int margin = (int) std::ceil (blurRadius * 2.0f) + 2;
    const auto bounds = path.getBounds().translated (offset.x, offset.y).getSmallestIntegerContainer().expanded (margin);

    auto local = path;
    // Moves the path so the top left of the padded bounds lands on map pixel (0, 0); the result is
    // drawn back at that same corner.
    local.applyTransform (juce::AffineTransform::translation (offset.x - (float) bounds.getX(),
                                                              offset.y - (float) bounds.getY()));

    auto map = coverageOf (local, bounds.getWidth(), bounds.getHeight());
    blur (map, blurRadius);
    drawImageOpaque (g, tintImage (map, colour), bounds.getX(), bounds.getY());
}

void drawImageOpaque (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    // Graphics draws images at the current colour's opacity; make it full.
    juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (1.0f);
    g.drawImageAt (image, x, y);
}

juce::Image downsample2x (const juce::Image& original)
{
    // Decoded opaque PNGs come back as RGB; the averaging below reads ARGB pixels.
    const auto source = original.convertedToFormat (juce::Image::ARGB);
    // Integer halving, so an odd last row or column of the source is not read.
    const int w = source.getWidth() / 2, h = source.getHeight() / 2;
    juce::Image result (juce::Image::ARGB, w, h, true);

    juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Average premultiplied values, so edges keep the right colour.
            int sum[4] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    auto* p = reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (2 * x + dx, 2 * y + dy));
                    sum[0] += p->getAlpha();
                    sum[1] += p->getRed();
                    sum[2] += p->getGreen();
                    sum[3] += p->getBlue();
                }

            auto* out = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));
            // Adding 2 before dividing by 4 rounds to nearest: channel values 10, 10, 10, 11 sum
            // to 41 and give 10.
            out->setARGB ((juce::uint8) ((sum[0] + 2) / 4), (juce::uint8) ((sum[1] + 2) / 4),
                          (juce::uint8) ((sum[2] + 2) / 4), (juce::uint8) ((sum[3] + 2) / 4));
        }

    return result;
}

juce::Image crop (const juce::Image& source, juce::Rectangle<int> area)
{
    juce::Image result (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (result);
    // Drawing the source shifted by minus the area's corner places that corner at (0, 0); parts of
    // the area beyond the source stay transparent.
    drawImageOpaque (g, source, -area.getX(), -area.getY());
    return result;
}

juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

juce::Image stackFrames (const std::vector<juce::Image>& frames)
{
    jassert (! frames.empty());
    // Every frame is taken to share the first frame's size; frame i is drawn at y = i * h.
    const int w = frames.front().getWidth(), h = frames.front().getHeight();

    juce::Image strip (juce::Image::ARGB, w, h * (int) frames.size(), true);
    juce::Graphics g (strip);

    for (size_t i = 0; i < frames.size(); ++i)
        drawImageOpaque (g, frames[i], 0, (int) i * h);

    return strip;
}
} // namespace artwork
