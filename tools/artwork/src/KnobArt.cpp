/*
 * Paints the rotary knob strip. Each of the 101 frames is drawn at twice size, at the angle
 * knobAngleForFrame gives, then halved with downsample2x and stacked top to bottom by stackFrames.
 * Each frame is layered as drop shadow, fluted skirt, sheened face, pointer and aluminium cap. The
 * skirt and pointer turn with the frame angle, while the face gradient and the cap are drawn the
 * same in every frame, so their highlights stay fixed to the light.
 */
#include "KnobArt.h"

#include "ArtworkLayout.h"
#include "Metal.h"
#include "Palette.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork
{
namespace
{
// Every length below is written in final pixels times ss, so it comes out at that size after the
// 2x downsample.
constexpr float ss = 2.0f;          // supersampling factor
// Measured like polar(): −0.8 rad is about 46° anticlockwise from 12 o'clock.
constexpr float lightAngle = -0.8f; // upper left, clockwise from 12 o'clock
} // namespace

void drawFlutedSkirt (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                      int flutes, float rotation)
{
    juce::Path disc;
    disc.addEllipse (centre.x - outerRadius, centre.y - outerRadius, outerRadius * 2, outerRadius * 2);
    g.setColour (juce::Colour (0xff0d0d0e));
    g.fillPath (disc);

    // Each flute catches the light according to which way its face points.
    const float step = juce::MathConstants<float>::twoPi / (float) flutes;
    for (int i = 0; i < flutes; ++i)
    {
        const float a = rotation + step * (float) i;
        const float facing = std::cos (a - lightAngle);
        // Flutes facing the light get up to 0.07 + 0.16 = 0.23, and flutes facing away stay at
        // 0.07. Odd flutes get an extra 0.03 so neighbours stay distinct.
        const float level = 0.07f + 0.16f * juce::jmax (0.0f, facing) + 0.03f * (float) (i & 1);

        juce::Path ridge;
        // Each ridge is a trapezoid, ±0.22 step wide at the inner radius and ±0.3 step at the
        // outer. The dark disc beneath shows through the gaps as grooves.
        ridge.startNewSubPath (polar (centre, innerRadius, a - step * 0.22f));
        ridge.lineTo (polar (centre, outerRadius - 0.5f * ss, a - step * 0.3f));
        ridge.lineTo (polar (centre, outerRadius - 0.5f * ss, a + step * 0.3f));
        ridge.lineTo (polar (centre, innerRadius, a + step * 0.22f));
        ridge.closeSubPath();
        g.setColour (juce::Colour::fromFloatRGBA (level, level, level * 1.04f, 1.0f));
        g.fillPath (ridge);
    }

    // Rim light on the upper-left edge.
    juce::Path rim;
    // The arc spans 1.2 rad either side of the light direction, just inside the outer edge.
    rim.addCentredArc (centre.x, centre.y, outerRadius - 0.6f * ss, outerRadius - 0.6f * ss, 0.0f,
                       lightAngle - 1.2f, lightAngle + 1.2f, true);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.strokePath (rim, juce::PathStrokeType (1.0f * ss));
}

juce::Image renderKnobStrip()
{
    const auto format = knobFormat;
    // (62, 58) becomes (124, 116) in the 252 × 236 supersampled frame.
    const auto centre = knobCentreInFrame() * ss;
    // In final pixels the radii are 44 (skirt), 35 (face) and 19 (cap).
    const float skirt = 44.0f * ss, face = 35.0f * ss, cap = 19.0f * ss;

    std::vector<juce::Image> frames;

    for (int i = 0; i < format.frames; ++i)
    {
        const float angle = knobAngleForFrame (i);
        juce::Image big (juce::Image::ARGB, (int) (format.width * ss), (int) (format.frameHeight * ss), true);
        juce::Graphics g (big);

        juce::Path body;
        body.addEllipse (centre.x - skirt, centre.y - skirt, skirt * 2, skirt * 2);
        // The shadow is offset 1.5 pixels right and 3.5 pixels down, matching light from the upper
        // left.
        drawSoftShape (g, body, { 1.5f * ss, 3.5f * ss }, 4.0f * ss, juce::Colours::black.withAlpha (0.8f));

        // The skirt's inner radius is 1 pixel inside the face, so the face drawn next hides the
        // ridge ends.
        drawFlutedSkirt (g, centre, skirt, face - 1.0f * ss, 40, angle);

        // Top face: black bakelite with a broad soft reflection.
        juce::Path top;
        top.addEllipse (centre.x - face, centre.y - face, face * 2, face * 2);
        juce::ColourGradient sheen (juce::Colour (0xff444548), centre.x - face * 0.45f, centre.y - face * 0.55f,
                                    juce::Colour (0xff0b0b0c), centre.x + face * 0.6f, centre.y + face * 0.7f, true);
        sheen.addColour (0.45, juce::Colour (0xff1c1c1e));
        g.setGradientFill (sheen);
        g.fillPath (top);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.strokePath (top, juce::PathStrokeType (1.0f * ss));

        // Pointer: cream line from the cap to the skirt's edge.
        const auto inner = polar (centre, cap + 3.0f * ss, angle);
        const auto outer = polar (centre, skirt - 3.0f * ss, angle);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawLine ({ inner.translated (0.4f * ss, 0.8f * ss), outer.translated (0.4f * ss, 0.8f * ss) }, 4.2f * ss);
        juce::Path pointer;
        pointer.startNewSubPath (inner);
        pointer.lineTo (outer);
        g.setColour (palette::printCream);
        g.strokePath (pointer, juce::PathStrokeType (3.6f * ss, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Spun aluminium cap, fixed to the light rather than the knob.
        juce::Path capPath;
        capPath.addEllipse (centre.x - cap, centre.y - cap, cap * 2, cap * 2);
        drawSoftShape (g, capPath, { 0.5f * ss, 1.2f * ss }, 1.5f * ss, juce::Colours::black.withAlpha (0.8f));
        {
            // The clip is scoped so the cap outline stroked afterwards is not clipped to the cap.
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (capPath);
            drawSpunDisc (g, centre, cap, 1.0f);
        }
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (capPath, juce::PathStrokeType (0.8f * ss));

        // Each frame is halved to 126 × 118 before stacking, so the strip is 101 × 118 pixels
        // high.
        frames.push_back (downsample2x (big));
    }

    return stackFrames (frames);
}
} // namespace artwork
