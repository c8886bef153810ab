/*
 * Shades polished metal for the drawing code through a single grey helper. That helper scales a
 * level by a brightness and clamps it, giving a slightly cool tint. chromeAcross and chromeDome
 * only build gradients for a caller to set on its Graphics. drawSpunDisc and drawScrew paint
 * directly, and the screw fills its head with the dome gradient over a soft shadow. hexagon builds
 * a path with polar and draws nothing.
 */
#include "Metal.h"

#include "ArtworkLayout.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork
{
namespace
{
// Each channel is level times brightness, clamped to 0..1, and blue gets an extra 3 percent. At
// level 0.9 and brightness 1.2 every channel exceeds 1 and clamps, so the tint disappears at the
// top of the range.
juce::Colour grey (float level, float brightness)
{
    return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, level * brightness),
                                        juce::jlimit (0.0f, 1.0f, level * brightness),
                                        juce::jlimit (0.0f, 1.0f, level * brightness * 1.03f), 1.0f);
}
} // namespace

juce::ColourGradient chromeAcross (juce::Point<float> p1, juce::Point<float> p2, float brightness)
{
    // Runs from 0.30 grey at p1 to 0.22 at p2. A near-white band sits at 18 percent, the gradient
    // dips to 0.38 at 55 percent, and a second highlight of 0.74 sits at 78 percent.
    juce::ColourGradient g (grey (0.30f, brightness), p1, grey (0.22f, brightness), p2, false);
    g.addColour (0.18, grey (0.92f, brightness));
    g.addColour (0.34, grey (0.62f, brightness));
    g.addColour (0.55, grey (0.38f, brightness));
    g.addColour (0.78, grey (0.74f, brightness));
    return g;
}

juce::ColourGradient chromeDome (juce::Point<float> centre, float radius, float brightness)
{
    // The hot spot sits up and left of the centre by 0.35 and 0.4 of the radius. The radial
    // gradient reaches its darkest 0.18 grey 1.5 radii from the hot spot, beyond the dome's far
    // edge.
    const juce::Point<float> hot (centre.x - radius * 0.35f, centre.y - radius * 0.4f);
    juce::ColourGradient g (grey (1.0f, brightness), hot, grey (0.18f, brightness),
                            juce::Point<float> (hot.x + radius * 1.5f, hot.y), true);
    g.addColour (0.25, grey (0.78f, brightness));
    g.addColour (0.7, grey (0.35f, brightness));
    return g;
}

void drawSpunDisc (juce::Graphics& g, juce::Point<float> centre, float radius, float brightness)
{
    // Reflections of a spun finish sit in two opposite lobes facing the light.
    constexpr int slices = 180;
    // cos(2(am - light)) peaks both at the light angle and opposite it, giving two lobes, and
    // cubing narrows them. The single cos term brightens the lobe facing the light. Levels work
    // out to 0.92 facing the light, 0.76 opposite it, and 0.34 at right angles.
    const float light = -0.8f;
    for (int i = 0; i < slices; ++i)
    {
        const float a0 = juce::MathConstants<float>::twoPi * (float) i / slices;
        // The extra 0.01 rad makes neighbouring wedges overlap, so antialiased seams between them
        // do not show.
        const float a1 = juce::MathConstants<float>::twoPi * (float) (i + 1) / slices + 0.01f;
        const float am = (a0 + a1) * 0.5f;
        const float lobe = 0.5f + 0.5f * std::cos (2.0f * (am - light));
        const float level = 0.34f + 0.5f * std::pow (lobe, 3.0f) + 0.08f * std::cos (am - light);

        juce::Path wedge;
        wedge.startNewSubPath (centre);
        wedge.lineTo (polar (centre, radius, a0));
        wedge.lineTo (polar (centre, radius, a1));
        wedge.closeSubPath();
        g.setColour (grey (level, brightness));
        g.fillPath (wedge);
    }

    // Lathe rings.
    for (float r = radius * 0.12f; r < radius; r += 1.3f)
    {
        // Rings start at 12 percent of the radius and step 1.3 px. The product of two sines swaps
        // between white and black irregularly, with alpha never above 0.05.
        const float k = std::sin (r * 2.7f) * std::sin (r * 0.91f);
        g.setColour ((k > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.05f * std::abs (k)));
        g.drawEllipse (centre.x - r, centre.y - r, 2 * r, 2 * r, 0.7f);
    }
}

juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path p;
    for (int i = 0; i < 6; ++i)
    {
        // Vertices step 60 degrees starting at 30 degrees.
        const auto pt = polar (centre, radius, juce::MathConstants<float>::pi / 6.0f + (float) i * juce::MathConstants<float>::pi / 3.0f);
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    p.closeSubPath();
    return p;
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    juce::Path head;
    head.addEllipse (centre.x - radius, centre.y - radius, radius * 2, radius * 2);
    // The shadow is drawn before the head and offset down and to the right, so the head covers
    // most of it.
    drawSoftShape (g, head, { 1.0f, 2.0f }, radius * 0.6f, juce::Colours::black.withAlpha (0.7f));

    g.setGradientFill (chromeDome (centre, radius, 0.9f));
    g.fillPath (head);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2, radius * 2, 0.8f);

    // Recessed cross: dark slot with a lit lower edge.
    for (int i = 0; i < 2; ++i)
    {
        // Each pass draws a white line shifted (0.5, 0.8) and then the dark slot over it, leaving
        // only a lit lower edge visible. The two passes are 90 degrees apart, and each slot spans
        // 1.24 radii.
        const float a = slotAngle + (float) i * juce::MathConstants<float>::halfPi;
        const auto p1 = polar (centre, radius * 0.62f, a);
        const auto p2 = polar (centre, radius * 0.62f, a + juce::MathConstants<float>::pi);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine ({ p1.translated (0.5f, 0.8f), p2.translated (0.5f, 0.8f) }, radius * 0.26f);
        g.setColour (juce::Colour (0xff151517));
        g.drawLine ({ p1, p2 }, radius * 0.26f);
    }
}
} // namespace artwork
