/*
 * Renders the power toggle as a strip of frames, where frame 1 has the lever up (on) and any other
 * frame has it down. Each frame is painted at twice size (ss) around a fixed pivot and shrunk with
 * downsample2x, then stackFrames joins them. Parts are layered back to front: spun washer, hex nut
 * with a domed top, threaded bushing, the lever's shadow, the tapered rod and its ball tip.
 */
#include "SwitchArt.h"

#include "ArtworkLayout.h"
#include "Metal.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork
{
namespace
{
// Supersampling factor; downsample2x halves the canvas, so it has to stay 2.
constexpr float ss = 2.0f;

// The lever seen from the front: a tapered rod from the bushing to a ball.
juce::Path leverRod (juce::Point<float> base, juce::Point<float> end, float baseWidth, float endWidth)
{
    // Unit direction from base to end; base and end must differ or this divides by zero.
    const auto dir = (end - base) / base.getDistanceFrom (end);
    // A perpendicular, so the half widths are laid out across the rod.
    const juce::Point<float> side (-dir.y, dir.x);

    juce::Path p;
    p.startNewSubPath (base + side * baseWidth * 0.5f);
    p.lineTo (end + side * endWidth * 0.5f);
    p.lineTo (end - side * endWidth * 0.5f);
    p.lineTo (base - side * baseWidth * 0.5f);
    p.closeSubPath();
    return p;
}
} // namespace

juce::Image renderSwitchStrip()
{
    const auto format = switchFormat;
    // With the frame doubled by ss this is its centre horizontally and vertically for an 80 x 160
    // frame.
    const juce::Point<float> pivot (40.0f * ss, 80.0f * ss);

    std::vector<juce::Image> frames;

    for (int i = 0; i < format.frames; ++i)
    {
        const bool on = i == 1;
        juce::Image big (juce::Image::ARGB, (int) (format.width * ss), (int) (format.frameHeight * ss), true);
        juce::Graphics g (big);

        // Face plate washer.
        const float washer = 28.0f * ss;
        juce::Path washerPath;
        washerPath.addEllipse (pivot.x - washer, pivot.y - washer, washer * 2, washer * 2);
        drawSoftShape (g, washerPath, { 1.0f * ss, 2.5f * ss }, 3.0f * ss, juce::Colours::black.withAlpha (0.75f));
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (washerPath);
            // The washer path clips the spun disc so the disc is only painted inside it.
            drawSpunDisc (g, pivot, washer, 0.8f);
        }
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (washerPath, juce::PathStrokeType (0.8f * ss));

        // Hex nut.
        const auto nut = hexagon (pivot, 18.5f * ss);
        drawSoftShape (g, nut, { 1.0f * ss, 2.0f * ss }, 2.0f * ss, juce::Colours::black.withAlpha (0.7f));
        // The gradient runs along the nut's top-left to bottom-right diagonal, giving one lit and
        // one shaded side.
        g.setGradientFill (chromeAcross (pivot.translated (-18.0f * ss, -16.0f * ss), pivot.translated (18.0f * ss, 16.0f * ss), 0.95f));
        g.fillPath (nut);
        const auto nutTop = hexagon (pivot, 14.5f * ss);
        // A smaller hexagon with its own dome shading reads as the chamfered top of the nut.
        g.setGradientFill (chromeDome (pivot, 14.5f * ss, 0.85f));
        g.fillPath (nutTop);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (nut, juce::PathStrokeType (0.7f * ss));

        // Threaded bushing.
        const float bush = 10.0f * ss;
        juce::Path bushing;
        bushing.addEllipse (pivot.x - bush, pivot.y - bush, bush * 2, bush * 2);
        g.setGradientFill (chromeDome (pivot, bush, 0.7f));
        g.fillPath (bushing);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (bushing, juce::PathStrokeType (0.8f * ss));

        // Lever, up for on. Its shadow falls to the lower right on the panel.
        const auto end = pivot.translated (0.0f, (on ? -58.0f : 58.0f) * ss);
        const auto rod = leverRod (pivot, end, 13.0f * ss, 8.0f * ss);
        const float ball = 9.0f * ss;
        juce::Path ballPath;
        ballPath.addEllipse (end.x - ball, end.y - ball, ball * 2, ball * 2);

        juce::Path lever (rod);
        lever.addPath (ballPath);
        // The down lever's shadow is pushed farther down, 11 against 5, so it reads as hanging
        // lower away from the panel.
        const float shadowDrop = on ? 5.0f : 11.0f;
        drawSoftShape (g, lever, { 6.0f * ss, shadowDrop * ss }, 5.0f * ss, juce::Colours::black.withAlpha (0.6f));

        // A horizontal chrome gradient 14 px wide across the pivot gives the rod its round
        // shading.
        g.setGradientFill (chromeAcross (pivot.translated (-7.0f * ss, 0.0f), pivot.translated (7.0f * ss, 0.0f), 1.0f));
        g.fillPath (rod);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (rod, juce::PathStrokeType (0.6f * ss));

        // The ball tip; the lower one faces the viewer a little more, so it reads brighter.
        g.setGradientFill (chromeDome (end, ball, on ? 0.95f : 1.05f));
        g.fillPath (ballPath);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (ballPath, juce::PathStrokeType (0.6f * ss));

        frames.push_back (downsample2x (big));
    }

    return stackFrames (frames);
}
} // namespace artwork
