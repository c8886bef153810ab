/*
 * Generates procedural surface textures from seeded noise. Each function owns one Rng and draws
 * from it in a fixed order, so the same seed always yields the same pixels, while reordering any
 * draw changes the whole image. Tolex blurs two noise fields into a height map and shades its
 * slopes; brushed metal smears noise along rows; grille cloth builds a twill weave from per-thread
 * shades. scaled turns a brightness factor into an opaque colour.
 */
#include "Textures.h"

#include "Palette.h"
#include "PixelOps.h"
#include "Rng.h"

#include <cmath>

namespace artwork
{
namespace
{
juce::Colour scaled (juce::Colour c, float k)
{
    // Each channel is multiplied by k, rounded and clamped to 0..255; the result is opaque
    // whatever the input alpha.
    auto ch = [k] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * k)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()));
}

FloatMap whiteNoise (int w, int h, Rng& rng)
{
    FloatMap m (w, h);
    for (auto& v : m.values)
        v = rng.signedUnit();
    return m;
}
} // namespace

juce::Image makeTolex (int width, int height, juce::Colour base, uint64_t seed)
{
    Rng rng (seed);

    // Height field of small rounded pebbles: blurred noise at two scales.
    auto fine = whiteNoise (width, height, rng);
    blur (fine, 1.8f);
    auto coarse = whiteNoise (width, height, rng);
    blur (coarse, 5.0f);

    FloatMap heightField (width, height);
    for (size_t i = 0; i < heightField.values.size(); ++i)
        heightField.values[i] = fine.values[i] * 2.2f + coarse.values[i] * 1.2f;

    // Not cleared, since every pixel is written below.
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // Light from the top left: brighten slopes facing it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Central differences give the slope on each axis; clampedAt keeps the edge pixels
            // from reading outside the map.
            const float dx = heightField.clampedAt (x + 1, y) - heightField.clampedAt (x - 1, y);
            const float dy = heightField.clampedAt (x, y + 1) - heightField.clampedAt (x, y - 1);
            // Slopes are summed, scaled and clamped to -1..1. For dx = dy = 0.05 this gives -0.49
            // and a factor of 1 - 0.147 = 0.853.
            const float light = juce::jlimit (-1.0f, 1.0f, -(dx * 0.7f + dy * 0.7f) * 7.0f);
            // Only lit slopes get an extra squared sheen: light 0.5 adds 0.15, so the factor is 1
            // + 0.15 + 0.15 = 1.3.
            const float sheen = light > 0.0f ? light * light * 0.6f : 0.0f;
            data.setPixelColour (x, y, scaled (base, 1.0f + light * 0.3f + sheen));
        }

    return image;
}

juce::Image makeBrushedMetal (int width, int height, juce::Colour base, uint64_t seed)
{
    Rng rng (seed);

    // Streaks: noise smeared along x, plus a slow per-row variation.
    auto streaks = whiteNoise (width, height, rng);
    // Two box passes of radius 28 along x turn the noise into long horizontal streaks.
    blurHorizontally (streaks, 28);

    std::vector<float> rowShade ((size_t) height);
    for (auto& r : rowShade)
        r = rng.signedUnit();

    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The per-pixel grain draws from the generator inside the loop, so the row-by-row
            // order fixes the result.
            const float s = streaks.at (x, y) * 1.2f + rowShade[(size_t) y] * 0.025f + rng.signedUnit() * 0.012f;
            data.setPixelColour (x, y, scaled (base, 1.0f + s));
        }

    return image;
}

juce::Image makeGrilleCloth (int width, int height, uint64_t seed)
{
    Rng rng (seed);
    // Each thread is 6 pixels wide; pixel (x, y) belongs to warp thread x / 6 and weft thread y /
    // 6.
    constexpr int pitch = 6;

    // Per-thread colour variation, as in real woven cloth.
    std::vector<float> warpShade ((size_t) (width / pitch + 2)), weftShade ((size_t) (height / pitch + 2));
    std::vector<bool> warpFleck (warpShade.size()), weftFleck (weftShade.size());
    for (size_t i = 0; i < warpShade.size(); ++i)
    {
        // Shades range over 0.85 to 1.15; about one warp thread in twenty becomes a fleck.
        warpShade[i] = 0.85f + 0.3f * rng.unit();
        warpFleck[i] = rng.unit() < 0.05f;
    }
    for (size_t i = 0; i < weftShade.size(); ++i)
    {
        weftShade[i] = 0.85f + 0.3f * rng.unit();
        weftFleck[i] = rng.unit() < 0.0f;
    }

    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int i = x / pitch, j = y / pitch;
            // u and v are the pixel-centre positions across the thread, from just above 0 to just
            // below 1; u = 0.5 / 6 at the first pixel.
            const float u = ((float) (x % pitch) + 0.5f) / pitch, v = ((float) (y % pitch) + 0.5f) / pitch;

            // 2/2 twill: the diagonal rib of classic amplifier cloth.
            const bool warpOnTop = ((i + j) & 3) < 2;

            juce::Colour thread;
            float profile;
            if (warpOnTop)
            {
                thread = warpFleck[(size_t) i] ? palette::clothFleck : palette::clothWarp;
                // A half sine across the thread makes it brightest at its middle and dark at its
                // edges, like a rounded yarn.
                profile = std::sin (u * juce::MathConstants<float>::pi) * warpShade[(size_t) i];
            }
            else
            {
                thread = weftFleck[(size_t) j] ? palette::clothFleck.darker (0.3f) : palette::clothWeft;
                profile = std::sin (v * juce::MathConstants<float>::pi) * weftShade[(size_t) j];
            }

            // Brightness runs from 0.35 in the gaps to about 1.2 on a bright thread's crown, plus
            // a little per-pixel grain.
            const float k = 0.35f + 0.75f * profile + rng.signedUnit() * 0.05f;
            data.setPixelColour (x, y, scaled (thread, k));
        }

    return image;
}
} // namespace artwork
