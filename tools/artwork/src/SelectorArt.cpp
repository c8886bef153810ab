/*
 * Renders the cabinet selector as a vertical strip of frames, one per choice, each aiming a
 * pointer knob at selectorAngleForChoice. Each frame is painted at twice the final size (ss) and
 * downsample2x brings it back to the selectorFormat size before stackFrames joins them. Within a
 * frame, layers go back to front: drop shadow of knob and skirt, fluted skirt, pointer shadow, lit
 * Bakelite body, cream pointer line and a spun cap.
 */
#include "SelectorArt.h"

#include "ArtworkLayout.h"
#include "KnobArt.h"
#include "Metal.h"
#include "Palette.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork
{
namespace
{
// Supersampling factor: all geometry below is multiplied by it, and downsample2x divides it out,
// so it has to stay 2.
constexpr float ss = 2.0f;

// Pointer-knob body: a round back tapering to a blunt tip along the angle.
juce::Path pointerBody (juce::Point<float> pivot, float angle, float backRadius, float backOffset, float tipRadius)
{
    // The back circle's centre sits behind the pivot, on the opposite side from the tip.
    const auto back = polar (pivot, -backOffset, angle);
    const auto tip = polar (pivot, tipRadius, angle);
    const float d = back.getDistanceFrom (tip);
    // phi is the angle at the back centre between the axis and the point where a line from the tip
    // just touches the circle. acos needs d > backRadius; with the sizes used, d = 70 * ss and
    // backRadius = 23 * ss, so phi is about 1.24 rad.
    const float phi = std::acos (backRadius / d);

    juce::Path p;
    p.startNewSubPath (tip);
    p.lineTo (polar (back, backRadius, angle + phi));
    // Sweeps from one tangent point the long way round the back to the other, so the outline is
    // tip, tangent, back arc, tangent, tip.
    p.addCentredArc (back.x, back.y, backRadius, backRadius, 0.0f, angle + phi,
                     angle - phi + juce::MathConstants<float>::twoPi, false);
    p.closeSubPath();
    return p;
}
} // namespace

juce::Image renderSelectorStrip()
{
    const auto format = selectorFormat;
    // The pivot moved from panel coordinates into the selector's own frame, then scaled to the
    // supersampled canvas.
    const auto pivot = (selectorPivot() - selectorBounds.getPosition().toFloat()) * ss;
    const float skirt = 35.0f * ss;

    std::vector<juce::Image> frames;

    for (int i = 0; i < format.frames; ++i)
    {
        const float angle = selectorAngleForChoice (i);
        juce::Image big (juce::Image::ARGB, (int) (format.width * ss), (int) (format.frameHeight * ss), true);
        juce::Graphics g (big);

        const auto body = pointerBody (pivot, angle, 23.0f * ss, 6.0f * ss, 64.0f * ss);
        juce::Path base;
        base.addEllipse (pivot.x - skirt, pivot.y - skirt, skirt * 2, skirt * 2);

        juce::Path silhouette (base);
        silhouette.addPath (body);
        // One shadow for skirt and pointer together, so the two overlap without doubling the
        // darkness.
        drawSoftShape (g, silhouette, { 2.5f * ss, 5.0f * ss }, 5.0f * ss, juce::Colours::black.withAlpha (0.75f));

        drawFlutedSkirt (g, pivot, skirt, skirt - 7.0f * ss, 32, angle);

        // The pointer's own shadow falls on the skirt below it.
        drawSoftShape (g, body, { 1.5f * ss, 3.0f * ss }, 2.5f * ss, juce::Colours::black.withAlpha (0.7f));

        // Bakelite body: lit along its upper-left flank.
        const auto across = polar ({}, 1.0f, angle - juce::MathConstants<float>::halfPi);
        const float w = 23.0f * ss;
        // The bright end sits 0.6 w to one side of the axis and the dark end a full w to the
        // other, with a mid-grey at 35 percent.
        juce::ColourGradient flank (juce::Colour (0xff4a4b4f), pivot + across * w * 0.6f,
                                    juce::Colour (0xff070708), pivot - across * w, false);
        flank.addColour (0.35, juce::Colour (0xff202124));
        // Whichever side faces up-left gets the light.
        if (across.y > 0.0f || (across.y == 0.0f && across.x > 0.0f))
            flank = juce::ColourGradient (juce::Colour (0xff4a4b4f), pivot - across * w * 0.6f,
                                          juce::Colour (0xff070708), pivot + across * w, false);
        // The same gradient then strokes the outline 2 ss wide, thickening the body slightly,
        // before a thin dark edge is drawn over it.
        g.setGradientFill (flank);
        g.fillPath (body);
        g.strokePath (body, juce::PathStrokeType (2.0f * ss, juce::PathStrokeType::curved));
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (body, juce::PathStrokeType (0.8f * ss, juce::PathStrokeType::curved));

        // Ridge highlight and cream pointer line along the axis.
        const auto lineStart = polar (pivot, 2.0f * ss, angle);
        const auto lineEnd = polar (pivot, 56.0f * ss, angle);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A dark copy of the line, offset down and to the right, drawn before the cream line so it
        // reads as the line's shadow.
        g.drawLine ({ lineStart.translated (0.4f * ss, 0.9f * ss), lineEnd.translated (0.4f * ss, 0.9f * ss) }, 4.0f * ss);
        juce::Path line;
        line.startNewSubPath (lineStart);
        line.lineTo (lineEnd);
        g.setColour (palette::printCream);
        g.strokePath (line, juce::PathStrokeType (3.4f * ss, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Small spun cap over the shaft.
        const float cap = 10.0f * ss;
        juce::Path capPath;
        capPath.addEllipse (pivot.x - cap, pivot.y - cap, cap * 2, cap * 2);
        drawSoftShape (g, capPath, { 0.5f * ss, 1.0f * ss }, 1.5f * ss, juce::Colours::black.withAlpha (0.8f));
        {
            juce::Graphics::ScopedSaveState save (g);
            // The disc is clipped to the cap circle, so its shading stays inside.
            g.reduceClipRegion (capPath);
            drawSpunDisc (g, pivot, cap, 0.95f);
        }

        frames.push_back (downsample2x (big));
    }

    return stackFrames (frames);
}
} // namespace artwork
