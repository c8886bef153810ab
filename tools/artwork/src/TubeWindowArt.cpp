/*
 * Draws the tube window: a chrome-bezelled opening onto a dark chassis holding four glass tubes,
 * with a faceted jewel lamp below it. drawTubeWindow clips to the given area, lays out the window
 * and cavity, and paints back to front: outer glow and drop shadow, back wall and vents, ambient
 * light, each tube, the lip shadow and glass sheen, then the chrome bezel ring and the jewel. The
 * lit flag is passed down to every part, switching glows, warmer tints and the red jewel on.
 */
#include "TubeWindowArt.h"

#include "ArtworkLayout.h"
#include "Metal.h"
#include "Palette.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork
{
namespace
{
constexpr int tubeCount = 4;

// Bottle-shaped envelope: straight body, a waist, and a narrower dome.
juce::Path bulbOutline (float cx, float top, float radius, float bottom)
{
    // The neck is 80 percent of the body radius; the dome is a half circle of that radius whose
    // top lies exactly at top.
    const float neck = radius * 0.8f;
    // The shoulder sits 78 px below the top; the curves between shoulder and neck form the waist.
    const float shoulder = top + 78.0f, domeBase = top + neck;

    juce::Path p;
    p.startNewSubPath (cx - radius, bottom);
    p.lineTo (cx - radius, shoulder);
    p.cubicTo (cx - radius, shoulder - 22.0f, cx - neck, shoulder - 26.0f, cx - neck, domeBase + 16.0f);
    p.lineTo (cx - neck, domeBase);
    // JUCE arc angles run clockwise from twelve o'clock, so going from -pi/2 to pi/2 traces the
    // upper half circle over the dome; false joins it to the line before it.
    p.addCentredArc (cx, domeBase, neck, neck, 0.0f, -juce::MathConstants<float>::halfPi,
                     juce::MathConstants<float>::halfPi, false);
    p.lineTo (cx + neck, domeBase + 16.0f);
    p.cubicTo (cx + neck, shoulder - 26.0f, cx + radius, shoulder - 22.0f, cx + radius, shoulder);
    p.lineTo (cx + radius, bottom);
    p.closeSubPath();
    return p;
}

void drawTube (juce::Graphics& g, float cx, float top, float bottom, bool lit)
{
    const float r = 24.0f;
    // The bulb reaches 20 px past the given bottom so its closed base lies outside the cavity clip
    // and never shows.
    const auto bulb = bulbOutline (cx, top, r, bottom + 20.0f);

    // Silvered getter flash in the dome.
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (bulb);
        // A radial gradient centred near the top of the dome, fading out by 32 px, clipped to the
        // bulb.
        juce::ColourGradient getter (juce::Colour (0xffa4a6ad), cx - 6.0f, top + 8.0f,
                                     juce::Colour (0x00a4a6ad), cx - 6.0f, top + 40.0f, true);
        getter.addColour (0.5, juce::Colour (0x8c6a6c73));
        g.setGradientFill (getter);
        g.fillRect (cx - r, top, r * 2, 44.0f);
    }

    // Plate assembly between two mica discs.
    const float plateTop = top + 50.0f, plateBottom = top + 148.0f, plateHalf = 17.0f;
    const juce::Rectangle<float> plate (cx - plateHalf, plateTop, plateHalf * 2, plateBottom - plateTop);
    for (float micaY : { plateTop - 7.0f, plateBottom + 2.0f })
    {
        g.setColour (juce::Colour (0xffc2bcaa).withAlpha (lit ? 0.75f : 0.55f));
        // The upper disc sits in the narrower neck, so it is cut to 0.8 r - 2 (17.2 px half width)
        // against r - 5 (19 px) for the lower one.
        const float half = micaY < plateTop ? r * 0.8f - 2.0f : r - 5.0f;
        g.fillRect (juce::Rectangle<float> (cx - half, micaY, half * 2, 4.5f));
    }

    juce::ColourGradient plateShade (juce::Colour (0xff4a4a4f), plate.getX(), 0.0f,
                                     juce::Colour (0xff151517), plate.getRight(), 0.0f, false);
    plateShade.addColour (0.3, juce::Colour (0xff38383c));
    g.setGradientFill (plateShade);
    g.fillRect (plate);

    // Stamped ribs down the plate.
    for (float dx : { -11.0f, 11.0f })
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // A faint light strip beside a dark one makes each rib read as a raised stamping.
        g.fillRect (juce::Rectangle<float> (cx + dx - 1.5f, plateTop + 4.0f, 1.5f, plate.getHeight() - 8.0f));
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (cx + dx, plateTop + 4.0f, 1.5f, plate.getHeight() - 8.0f));
    }

    // The slot where the cathode shows.
    const juce::Rectangle<float> slot (cx - 2.5f, plateTop + 12.0f, 5.0f, plate.getHeight() - 24.0f);
    if (lit)
    {
        // Warm haze filling the bulb around the hot cathode.
        juce::Path haze;
        haze.addEllipse (cx - r * 0.9f, plateTop - 18.0f, r * 1.8f, plate.getHeight() + 36.0f);
        // Glows are drawn broadest first: a faint haze across the bulb, then the slot's wide and
        // tight halos, then the solid slot and its hot core.
        drawSoftShape (g, haze, {}, 18.0f, palette::tubeGlow.withAlpha (0.22f));

        juce::Path slotPath;
        slotPath.addRectangle (slot.expanded (1.0f, 0.0f));
        drawSoftShape (g, slotPath, {}, 10.0f, palette::tubeGlow);
        drawSoftShape (g, slotPath, {}, 4.0f, juce::Colour (0xffffb050));
        g.setColour (juce::Colour (0xffff9d3c));
        g.fillRect (slot);
        g.setColour (juce::Colour (0xfffff0c8));
        // A smaller, paler core inside the orange slot gives the hottest centre.
        g.fillRect (slot.reduced (1.5f, 3.0f));

        // Heater ends glowing above and below the plate.
        juce::Path ends;
        ends.addRectangle (cx - 7.0f, plateTop - 4.0f, 14.0f, 3.0f);
        ends.addRectangle (cx - 7.0f, plateBottom + 7.0f, 14.0f, 3.0f);
        drawSoftShape (g, ends, {}, 7.0f, palette::tubeGlow);
        g.setColour (juce::Colour (0xffffc070));
        g.fillRect (juce::Rectangle<float> (cx - 4.0f, plateTop - 3.0f, 8.0f, 1.5f));
        g.fillRect (juce::Rectangle<float> (cx - 4.0f, plateBottom + 8.0f, 8.0f, 1.5f));

        // Faint blue fluorescence along the plate edges.
        juce::Path edges;
        edges.addRectangle (plate.getX() - 2.0f, plateTop + 6.0f, 2.0f, plate.getHeight() - 12.0f);
        edges.addRectangle (plate.getRight(), plateTop + 6.0f, 2.0f, plate.getHeight() - 12.0f);
        // A half-transparent blue glow, so it stays faint against the dark plate.
        drawSoftShape (g, edges, {}, 5.0f, juce::Colour (0x805d74ff));
    }
    else
    {
        g.setColour (juce::Colour (0xff0b0b0c));
        g.fillRect (slot);
    }

    // Glass: faint body, a long highlight on the lit side, a thin rim on the other.
    g.setColour (juce::Colours::white.withAlpha (0.035f));
    g.fillPath (bulb);
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (bulb);
        const auto tint = lit ? juce::Colour (0xffffe2c0) : juce::Colours::white;
        // A horizontal gradient from clear to clear with its peak at 45 percent, giving a narrow
        // vertical streak down the left of the bulb.
        juce::ColourGradient streak (tint.withAlpha (0.0f), cx - r + 4.0f, 0.0f, tint.withAlpha (0.0f), cx - r + 13.0f, 0.0f, false);
        streak.addColour (0.45, tint.withAlpha (0.38f));
        g.setGradientFill (streak);
        g.fillRect (cx - r + 4.0f, top + 6.0f, 9.0f, bottom - top);

        // The dome catches a small bright reflection.
        g.setColour (tint.withAlpha (0.45f));
        g.fillEllipse (cx - r * 0.45f, top + 6.0f, 6.0f, 10.0f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.strokePath (bulb, juce::PathStrokeType (1.2f));
}

void drawJewel (juce::Graphics& g, juce::Point<float> centre, bool lit)
{
    const float bezel = 21.0f, jewel = 13.0f;

    juce::Path bezelPath;
    bezelPath.addEllipse (centre.x - bezel, centre.y - bezel, bezel * 2, bezel * 2);
    // The drop shadow is offset down by 3 so the bezel looks raised off the panel.
    drawSoftShape (g, bezelPath, { 1.0f, 3.0f }, 4.0f, juce::Colours::black.withAlpha (0.75f));

    // Red light thrown onto the panel around the bezel.
    if (lit)
        drawSoftShape (g, bezelPath, {}, 12.0f, palette::jewelLit.withAlpha (0.55f));
    g.setGradientFill (chromeAcross (centre.translated (-bezel, -bezel), centre.translated (bezel, bezel), 0.95f));
    g.fillPath (bezelPath);

    // Knurled ring.
    for (int i = 0; i < 48; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 48.0f;
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        // 48 short dark ticks 3.5 px long inside the rim make the knurling.
        g.drawLine ({ polar (centre, bezel - 1.0f, a), polar (centre, bezel - 4.5f, a) }, 0.8f);
    }

    juce::Path socket;
    // A dark socket 2.5 px wider than the jewel shows as a gap between jewel and bezel.
    socket.addEllipse (centre.x - jewel - 2.5f, centre.y - jewel - 2.5f, (jewel + 2.5f) * 2, (jewel + 2.5f) * 2);
    g.setColour (juce::Colour (0xff0e0e0f));
    g.fillPath (socket);

    if (lit)
    {
        juce::Path halo;
        halo.addEllipse (centre.x - jewel, centre.y - jewel, jewel * 2, jewel * 2);
        drawSoftShape (g, halo, {}, 22.0f, palette::jewelLit.withAlpha (0.85f));
    }

    // Faceted dome: alternating facets catch the light.
    constexpr int facets = 10;
    const auto base = lit ? palette::jewelLit : palette::jewelDark;
    for (int i = 0; i < facets; ++i)
    {
        const float a0 = juce::MathConstants<float>::twoPi * (float) i / facets;
        const float a1 = juce::MathConstants<float>::twoPi * (float) (i + 1) / facets;
        // Each facet's light depends on the cosine of its middle angle offset by 0.8; positive
        // values brighten, negative ones darken.
        const float facing = std::cos ((a0 + a1) * 0.5f + 0.8f);
        juce::Path f;
        f.startNewSubPath (centre);
        f.lineTo (polar (centre, jewel, a0));
        f.lineTo (polar (centre, jewel, a1));
        f.closeSubPath();
        auto c = facing > 0 ? base.brighter (0.45f * facing) : base.darker (-0.6f * facing);
        if (lit)
            c = c.interpolatedWith (juce::Colour (0xffffd0a0), 0.18f * (float) (i & 1));
        g.setColour (c);
        g.fillPath (f);
        g.strokePath (f, juce::PathStrokeType (0.4f));
    }

    juce::Path table;
    table.addEllipse (centre.x - 5.0f, centre.y - 5.0f, 10.0f, 10.0f);
    g.setColour (lit ? juce::Colour (0xffffb38a) : base.brighter (0.3f));
    g.fillPath (table);

    // Specular highlight.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.9f : 0.55f));
    g.fillEllipse (centre.x - 7.5f, centre.y - 8.5f, 4.5f, 3.5f);
}
} // namespace

void drawTubeWindow (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (area.toNearestInt());

    // The window is inset 18 px on the sides and 12 px from the top, with a fixed height of 246;
    // the jewel goes in the space below it.
    const auto window = juce::Rectangle<float> (area.getX() + 18.0f, area.getY() + 12.0f, area.getWidth() - 36.0f, 246.0f);
    const float bezelWidth = 9.0f;
    const auto cavity = window.reduced (bezelWidth);

    juce::Path windowPath, cavityPath;
    windowPath.addRoundedRectangle (window, 18.0f);
    cavityPath.addRoundedRectangle (cavity, 11.0f);

    // Warm light spilling onto the panel around the window.
    if (lit)
        drawSoftShape (g, windowPath, {}, 7.0f, palette::tubeGlow.withAlpha (0.35f));

    drawSoftShape (g, windowPath, { 2.0f, 4.0f }, 6.0f, juce::Colours::black.withAlpha (0.8f));

    // Inside the chassis.
    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (cavityPath);

        juce::ColourGradient back (juce::Colour (0xff1a1a1c), 0.0f, cavity.getY(), juce::Colour (0xff060606), 0.0f, cavity.getBottom(), false);
        g.setGradientFill (back);
        g.fillRect (cavity);

        // Vent slots in the back wall.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 9; ++col)
            {
                // Nine vents 31 px apart starting 18 px in; any that fall past the cavity are cut
                // off by its clip.
                const float x = cavity.getX() + 18.0f + (float) col * 31.0f;
                const float y = cavity.getY() + 14.0f + (float) row * 18.0f;
                g.setColour (juce::Colours::black.withAlpha (0.55f));
                g.fillRoundedRectangle (x, y, 20.0f, 6.0f, 3.0f);
                g.setColour (juce::Colours::white.withAlpha (0.05f));
                g.drawLine (x + 2.0f, y + 6.5f, x + 18.0f, y + 6.5f, 0.8f);
            }

        if (lit)
        {
            juce::ColourGradient ambient (palette::tubeGlow.withAlpha (0.35f), cavity.getCentreX(), cavity.getBottom() - 60.0f,
                                          palette::tubeGlow.withAlpha (0.0f), cavity.getX() - 40.0f, cavity.getY(), true);
            g.setGradientFill (ambient);
            g.fillRect (cavity);
        }

        const float tubeTop = cavity.getY() + 22.0f;
        for (int k = 0; k < tubeCount; ++k)
        {
            // Tube centres sit in the middle of four equal columns: k = 0 at one eighth of the
            // width, k = 3 at seven eighths.
            const float cx = cavity.getX() + cavity.getWidth() * ((float) k + 0.5f) / (float) tubeCount;
            drawTube (g, cx, tubeTop, cavity.getBottom(), lit);
        }

        // Shadow under the bezel lip, and a sheen across the window glass.
        juce::Path lip;
        lip.addRectangle (cavity.expanded (40.0f));
        lip.addRoundedRectangle (cavity, 11.0f);
        // Even-odd filling turns the large rectangle minus the cavity into a frame; blurred and
        // shifted down 3, its soft edge falls inside the cavity as the lip's shadow.
        lip.setUsingNonZeroWinding (false);
        drawSoftShape (g, lip, { 0.0f, 3.0f }, 8.0f, juce::Colours::black.withAlpha (0.85f));

        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), cavity.getX() + 40.0f, cavity.getY(),
                                    juce::Colours::white.withAlpha (0.0f), cavity.getX() + 150.0f, cavity.getY() + 90.0f, false);
        sheen.addColour (0.5, juce::Colours::white.withAlpha (0.07f));
        g.setGradientFill (sheen);
        g.fillRect (cavity);
    }

    // Chrome bezel.
    juce::Path bezel (windowPath);
    bezel.addRoundedRectangle (cavity, 11.0f);
    // The window outline with the cavity removed by even-odd filling, leaving a 9 px chrome ring.
    bezel.setUsingNonZeroWinding (false);
    g.setGradientFill (chromeAcross (window.getTopLeft(), window.getBottomLeft().translated (0.0f, 0.0f), 0.95f));
    g.fillPath (bezel);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (cavityPath, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.strokePath (windowPath, juce::PathStrokeType (0.8f));

    // The jewel is centred 34 px below the window's bottom edge.
    drawJewel (g, { area.getCentreX(), window.getBottom() + 34.0f }, lit);
}
} // namespace artwork
