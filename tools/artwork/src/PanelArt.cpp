/*
 * Paints the amplifier's panel in painter's order: wall, cabinet, feet, then the head with its
 * grille, badge, faceplate, printing and screws. renderPanelBase draws everything except the tube
 * window. renderPanel copies that base and adds the window lit or unlit, so both states share
 * identical pixels elsewhere. Tolex, cloth and brushed metal are generated at full panel size and
 * always drawn at the origin through a clip. Their grain therefore stays continuous wherever the
 * same texture shows.
 */
#include "PanelArt.h"

#include "ArtworkLayout.h"
#include "LogoArt.h"
#include "Metal.h"
#include "Palette.h"
#include "PixelOps.h"
#include "Textures.h"
#include "TubeWindowArt.h"

#include <cmath>

namespace artwork
{
namespace
{
using R = juce::Rectangle<float>;

// Areas are in panel pixels. The head ends at y 874 and the cabinet starts at 896; the feet, from
// 868 to 896, bridge that gap.
const R headArea { 18.0f, 18.0f, 1264.0f, 856.0f };
const R grilleArea { 66.0f, 84.0f, 1168.0f, 314.0f };
const R controlArea { 66.0f, 420.0f, 1168.0f, 408.0f };
const R cabinetArea { 6.0f, 896.0f, 1288.0f, 240.0f };
// A shared baseline for the POWER, VOLUME, ATTENUATOR and CABINET labels.
const float labelBaseline = 663.0f;

// The small lettering beside the controls (dial numbers, ON/OFF, 0 dB/MAX, cabinet names):
// shown at half size in the default 650 x 530 window, so 17 px capitals read at 8.5 px there.
const float smallCapHeight = 17.0f;

juce::Path roundedRect (R r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

void drawTextured (juce::Graphics& g, const juce::Path& shape, const juce::Image& texture)
{
    // The saved state restores the clip afterwards. The texture is drawn at (0, 0) so its pixels
    // line up with the panel.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    drawImageOpaque (g, texture, 0, 0);
}

// Shadow cast inside a recess by its rim.
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Point<float> offset, float radius, juce::Colour colour)
{
    // A large rectangle with the recess cut out as an even-odd hole. Its offset soft shadow falls
    // inward and the clip keeps only the inside. The margin of radius*4 + 10 (46 px at radius 9)
    // keeps the rectangle's outer edge far enough away that its blur never reaches the clip.
    juce::Path frame;
    frame.addRectangle (shape.getBounds().expanded (radius * 4.0f + 10.0f));
    frame.addPath (shape);
    frame.setUsingNonZeroWinding (false);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    drawSoftShape (g, frame, offset, radius, colour);
}

// Rounded edge of a covered box: light along the top, falling off at the sides.
void drawCoveringEdges (juce::Graphics& g, const juce::Path& shape, R r)
{
    juce::Graphics::ScopedSaveState save (g);
    // Clipping to the shape keeps the bands inside its rounded corners. The top gets a 22 px
    // highlight, and the sides and bottom get 26 px darkening; the right and bottom reach 0.5
    // alpha and the left 0.45.
    g.reduceClipRegion (shape);

    juce::ColourGradient top (juce::Colours::white.withAlpha (0.12f), 0.0f, r.getY(), juce::Colours::white.withAlpha (0.0f), 0.0f, r.getY() + 22.0f, false);
    g.setGradientFill (top);
    g.fillRect (r.withHeight (22.0f));

    juce::ColourGradient left (juce::Colours::black.withAlpha (0.45f), r.getX(), 0.0f, juce::Colours::black.withAlpha (0.0f), r.getX() + 26.0f, 0.0f, false);
    g.setGradientFill (left);
    g.fillRect (r.withWidth (26.0f));

    juce::ColourGradient right (juce::Colours::black.withAlpha (0.0f), r.getRight() - 26.0f, 0.0f, juce::Colours::black.withAlpha (0.5f), r.getRight(), 0.0f, false);
    g.setGradientFill (right);
    g.fillRect (r.withX (r.getRight() - 26.0f).withWidth (26.0f));

    juce::ColourGradient bottom (juce::Colours::black.withAlpha (0.0f), 0.0f, r.getBottom() - 26.0f, juce::Colours::black.withAlpha (0.5f), 0.0f, r.getBottom(), false);
    g.setGradientFill (bottom);
    g.fillRect (r.withY (r.getBottom() - 26.0f).withHeight (26.0f));
}

// Cream piping cord with its twist, around a rounded rectangle.
void drawPiping (juce::Graphics& g, R r, float corner)
{
    const auto path = roundedRect (r, corner);

    juce::Path shadowCord;
    // The shadow comes from the 7 px stroke outline. A darker 7 px stroke under a 4.6 px cream
    // stroke then leaves a shaded edge on each side of the cord.
    juce::PathStrokeType (7.0f).createStrokedPath (shadowCord, path);
    drawSoftShape (g, shadowCord, { 1.0f, 2.5f }, 3.0f, juce::Colours::black.withAlpha (0.8f));

    g.setColour (palette::piping.darker (0.35f));
    g.strokePath (path, juce::PathStrokeType (7.0f));
    g.setColour (palette::piping);
    g.strokePath (path, juce::PathStrokeType (4.6f));

    const float length = path.getLength();
    // Marks every 5 px along the outline. The local direction is sampled from a point 1 unit
    // ahead, and near-zero steps are skipped so the division cannot blow up.
    for (float d = 0.0f; d < length; d += 5.0f)
    {
        const auto p = path.getPointAlongPath (d);
        const auto q = path.getPointAlongPath (d + 1.0f);
        auto dir = q - p;
        const float len = dir.getDistanceFromOrigin();
        if (len < 1.0e-3f)
            continue;
        dir /= len;
        const juce::Point<float> normal (-dir.y, dir.x);
        // The ends lie 3.4 px either side of the centre across the cord and 1.6 px along it in
        // opposite directions. This gives a slanted stroke that reads as a twist.
        const auto a = p + normal * 3.4f - dir * 1.6f;
        const auto b = p - normal * 3.4f + dir * 1.6f;
        g.setColour (juce::Colour (0xff5e5340).withAlpha (0.6f));
        g.drawLine ({ a, b }, 1.1f);
    }
}

void drawCornerCap (juce::Graphics& g, juce::Point<float> corner, int quadrantX, int quadrantY)
{
    // A pressed-steel protector wrapping the corner.
    const float s = 54.0f;
    // A sign of -1 extends the box right or down from the corner, and +1 extends it left or up.
    // The top-right head corner (1, -1) at x 1282 gives a box starting at x 1228.
    const R box (quadrantX < 0 ? corner.x : corner.x - s, quadrantY < 0 ? corner.y : corner.y - s, s, s);

    juce::Path cap;
    // Only the box corner that matches the quadrant is rounded, so the outer corner curves and the
    // inner three stay square.
    cap.addRoundedRectangle (box.getX(), box.getY(), s, s, 18.0f, 18.0f,
                             quadrantX < 0 && quadrantY<0, quadrantX> 0 && quadrantY<0, quadrantX<0 && quadrantY> 0, quadrantX> 0 && quadrantY > 0);
    drawSoftShape (g, cap, { 1.5f, 3.0f }, 5.0f, juce::Colours::black.withAlpha (0.75f));
    g.setGradientFill (chromeDome (box.getCentre(), s * 0.7f, 0.9f));
    g.fillPath (cap);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (cap, juce::PathStrokeType (1.0f));

    // Rivet.
    const juce::Point<float> rivet (box.getCentreX() + (float) quadrantX * -6.0f, box.getCentreY() + (float) quadrantY * -6.0f);
    juce::Path rivetPath;
    rivetPath.addEllipse (rivet.x - 4.5f, rivet.y - 4.5f, 9.0f, 9.0f);
    drawSoftShape (g, rivetPath, { 0.5f, 1.5f }, 2.0f, juce::Colours::black.withAlpha (0.6f));
    g.setGradientFill (chromeDome (rivet, 4.5f, 1.0f));
    g.fillPath (rivetPath);
}

void fillPrint (juce::Graphics& g, const juce::Path& text, juce::Colour colour = palette::printCream)
{
    // Screen-printed ink sits slightly proud: a hairline of shade under it.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The 1 px downward copy is drawn first, so only a hairline peeks out below the ink.
    g.fillPath (text, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (colour);
    g.fillPath (text);
}

void drawKnobScale (juce::Graphics& g, const Typefaces& tf, juce::Point<float> centre, bool numbered)
{
    // Eleven ticks at knob frames 0, 10, ..., 100, so the scale matches the knob strip's angles.
    // Ticks at 0, 5 and 10 are longer and thicker.
    for (int k = 0; k <= 10; ++k)
    {
        const float a = knobAngleForFrame (k * 10);
        const bool major = k == 0 || k == 5 || k == 10;
        const auto p1 = polar (centre, 50.0f, a);
        const auto p2 = polar (centre, major ? 59.0f : 56.0f, a);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawLine ({ p1.translated (0.0f, 1.0f), p2.translated (0.0f, 1.0f) }, major ? 2.6f : 2.0f);
        g.setColour (palette::printCream);
        g.drawLine ({ p1, p2 }, major ? 2.6f : 2.0f);

        if (numbered)
        {
            const auto font = makeFontForCapHeight (tf.semibold, smallCapHeight);
            const auto at = polar (centre, 75.0f, a);
            // The number sits at radius 75, with its baseline half a cap height below that point,
            // so the figure is vertically centred on it.
            fillPrint (g, textPath (font, juce::String (k), at.x, at.y + smallCapHeight * 0.5f));
        }
    }
}

void drawBadge (juce::Graphics& g, const Typefaces& tf)
{
    // Chrome maker's name with the red mark, mounted on the cloth.
    const auto font = makeFont (tf.bold, 104.0f, 0.12f);
    const float markSize = 118.0f, gap = 22.0f;
    // The word is laid out at the origin first to measure it. The mark, gap and word are then
    // centred as one unit on the grille, with the mark square 4 px above centre.
    const auto word = textPath (font, "VARNEX", 0.0f, 0.0f, juce::Justification::left);
    const auto wordBounds = word.getBounds();
    const float total = markSize + gap + wordBounds.getWidth();
    const float left = grilleArea.getCentreX() - total * 0.5f;
    const float centreY = grilleArea.getCentreY() + 2.0f;

    const R markSquare (left, centreY - markSize * 0.5f - 4.0f, markSize, markSize);
    juce::Path markShape;
    for (auto& f : logo::faces())
        markShape.addPath (f.path, juce::AffineTransform::scale (markSize / logo::canvasSize).translated (markSquare.getX(), markSquare.getY()));

    auto letters = word;
    letters.applyTransform (juce::AffineTransform::translation (left + markSize + gap - wordBounds.getX(),
                                                                centreY - wordBounds.getCentreY()));

    juce::Path all (letters);
    all.addPath (markShape);
    // One combined shadow for the word and mark keeps them lit as a single object.
    drawSoftShape (g, all, { 4.0f, 7.0f }, 7.0f, juce::Colours::black.withAlpha (0.85f));

    // Chrome rim around the mark, then the red faces.
    g.setGradientFill (chromeAcross (markSquare.getTopLeft(), markSquare.getBottomLeft(), 1.0f));
    // The 6 px chrome stroke is filled over by drawMark on its inner half, which leaves a 3 px rim
    // outside the faces. This is why the stroke must come first.
    g.strokePath (markShape, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved));
    logo::drawMark (g, markSquare, logo::Fill::red);

    const auto lb = letters.getBounds();
    g.setGradientFill (chromeAcross (lb.getTopLeft(), lb.getBottomLeft(), 1.0f));
    g.fillPath (letters);

    // Bevel: light on the upper-left edges, shade on the lower-right.
    {
        juce::Graphics::ScopedSaveState save (g);
        // The clip shows each shifted outline only inside the letters. The up-left dark copy lands
        // along the lower-right edges, and the down-right light copy lands along the upper-left
        // edges.
        g.reduceClipRegion (letters);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (letters, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (-1.5f, -2.0f));
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.strokePath (letters, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (1.2f, 1.5f));
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (letters, juce::PathStrokeType (1.0f));
}

void drawControlPrinting (juce::Graphics& g, const Typefaces& tf)
{
    const auto labelFont = makeFont (tf.condensedBold, 25.0f, 0.12f);
    const auto smallFont = makeFontForCapHeight (tf.condensedBold, smallCapHeight, 0.06f);

    // Power switch: lever up is on.
    const auto sw = switchBounds.toFloat();
    fillPrint (g, textPath (labelFont, "POWER", sw.getCentreX(), labelBaseline));
    // ON and OFF end 20 px into the switch's bounds, near its top and bottom respectively.
    fillPrint (g, textPath (smallFont, "ON", sw.getX() + 20.0f, sw.getY() + 36.0f, juce::Justification::right));
    fillPrint (g, textPath (smallFont, "OFF", sw.getX() + 20.0f, sw.getBottom() - 16.0f, juce::Justification::right));

    // Volume and attenuator scales.
    const auto volumeCentre = volumeKnobBounds.getPosition().toFloat() + knobCentreInFrame();
    const auto attenCentre = attenKnobBounds.getPosition().toFloat() + knobCentreInFrame();
    drawKnobScale (g, tf, volumeCentre, true);
    drawKnobScale (g, tf, attenCentre, false);
    fillPrint (g, textPath (labelFont, "VOLUME", volumeCentre.x, labelBaseline));
    fillPrint (g, textPath (labelFont, "ATTENUATOR", attenCentre.x, labelBaseline));

    const auto minMax = makeFontForCapHeight (tf.condensedBold, smallCapHeight, 0.04f);
    // The attenuator's ends are labelled on radius 72 at the sweep's start and end. The text is
    // nudged 6 px left and 4 px right, and dropped about half a cap height so it is centred on the
    // point.
    const auto minAt = polar (attenCentre, 72.0f, knobSweepStart);
    const auto maxAt = polar (attenCentre, 72.0f, knobSweepEnd);
    fillPrint (g, textPath (minMax, "0 dB", minAt.x - 6.0f, minAt.y + smallCapHeight * 0.5f + 2.0f));
    fillPrint (g, textPath (minMax, "MAX", maxAt.x + 4.0f, maxAt.y + smallCapHeight * 0.5f + 2.0f));

    // Cabinet selector: an arc through the four positions, leader lines to the labels.
    const auto pivot = selectorPivot();
    const float ring = 74.0f;
    juce::Path arc;
    // The arc runs through the four selector angles at radius 74, and each leader joins the arc to
    // its label's anchor.
    arc.addCentredArc (pivot.x, pivot.y, ring, ring, 0.0f, selectorAngleForChoice (0), selectorAngleForChoice (3), true);
    juce::Path leaders;
    for (int i = 0; i < 4; ++i)
    {
        const auto from = polar (pivot, ring, selectorAngleForChoice (i));
        const auto to = cabinetLabelAnchor (i);
        leaders.startNewSubPath (from);
        leaders.lineTo (to);
    }
    // Both paths get the same 1 px shade under cream ink that fillPrint gives text.
    for (auto* p : { &arc, &leaders })
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.strokePath (*p, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (palette::printCream);
        g.strokePath (*p, juce::PathStrokeType (2.0f));
    }

    const auto choiceFont = makeFontForCapHeight (tf.condensedBold, smallCapHeight, 0.02f);
    for (int i = 0; i < 4; ++i)
    {
        const auto anchor = cabinetLabelAnchor (i);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // Each anchor dot's shade is the same dot drawn 1 px lower.
        g.fillEllipse (anchor.x - 4.0f, anchor.y - 3.0f, 8.0f, 8.0f);
        g.setColour (palette::printCream);
        g.fillEllipse (anchor.x - 4.0f, anchor.y - 4.0f, 8.0f, 8.0f);

        const auto box = cabinetLabelBounds[(size_t) i].toFloat();
        // Labels are left-aligned in their boxes, with the baseline half a cap height below the
        // box centre so the capitals are vertically centred.
        fillPrint (g, textPath (choiceFont, cabinetLabels[(size_t) i], box.getX(), box.getCentreY() + smallCapHeight * 0.5f,
                                juce::Justification::left));
    }
    fillPrint (g, textPath (labelFont, "CABINET", pivot.x, labelBaseline));

    // Product name at the lower left, the maker at the lower right.
    const float nameLeft = sw.getX();
    fillPrint (g, textPath (makeFont (tf.extraBold, 58.0f, 0.06f), "QUORLE", nameLeft, 758.0f, juce::Justification::left));
    fillPrint (g, textPath (makeFont (tf.condensedBold, 24.0f, 0.62f), "POWER AMP", nameLeft + 3.0f, 793.0f, juce::Justification::left),
               palette::printCreamDim);

    const float right = controlArea.getRight() - 56.0f;
    const auto maker = textPath (makeFont (tf.bold, 34.0f, 0.22f), "VARNEX", right, 758.0f, juce::Justification::right);
    fillPrint (g, maker);
    const float markSize = 40.0f;
    // The mark sits 10 px left of the maker's word. Its top is at 725, so the 40 px square spans
    // 725 to 765 around the 758 baseline.
    logo::drawMark (g, { maker.getBounds().getX() - markSize - 10.0f, 758.0f - 33.0f, markSize, markSize }, logo::Fill::red);
    fillPrint (g, textPath (makeFont (tf.condensedBold, 15.0f, 0.3f), "HAND-WIRED TUBE POWER AMPLIFIER", right, 793.0f, juce::Justification::right),
               palette::printCreamDim);
}

void drawControlPanel (juce::Graphics& g, const Typefaces& tf)
{
    const auto shape = roundedRect (controlArea, 10.0f);
    // Generated at full panel size so that drawTextured's origin placement lines it up with the
    // faceplate.
    const auto metal = makeBrushedMetal (panelWidth, panelHeight, palette::panelBase, 0x51);
    drawTextured (g, shape, metal);

    // Soft pool of light towards the top left, falling off to the corners.
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        // The radial gradient is bright 380 px in along the top edge and darkens towards the
        // bottom-right corner.
        juce::ColourGradient pool (juce::Colours::white.withAlpha (0.07f), controlArea.getX() + 380.0f, controlArea.getY(),
                                   juce::Colours::black.withAlpha (0.25f), controlArea.getRight(), controlArea.getBottom(), true);
        g.setGradientFill (pool);
        g.fillPath (shape);
    }

    // The inner shadow goes after the light pool so the recess darkens on top. The printing and
    // screws come later so they sit above both.
    drawInnerShadow (g, shape, { 0.0f, 5.0f }, 9.0f, juce::Colours::black.withAlpha (0.9f));

    // Rolled edge of the faceplate.
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.strokePath (roundedRect (controlArea.reduced (3.0f), 8.0f), juce::PathStrokeType (1.0f));

    drawControlPrinting (g, tf);

    const float inset = 26.0f;
    // Each screw is given its own slot angle so the four crosses do not line up.
    drawScrew (g, { controlArea.getX() + inset, controlArea.getY() + inset }, 8.5f, 0.3f);
    drawScrew (g, { controlArea.getRight() - inset, controlArea.getY() + inset }, 8.5f, 1.1f);
    drawScrew (g, { controlArea.getX() + inset, controlArea.getBottom() - inset }, 8.5f, 0.7f);
    drawScrew (g, { controlArea.getRight() - inset, controlArea.getBottom() - inset }, 8.5f, 0.1f);
}

void drawGrille (juce::Graphics& g, const Typefaces& tf, const juce::Image& cloth)
{
    const auto shape = roundedRect (grilleArea, 14.0f);
    // Cloth, then light falloff, then the recess shadow, then the piping over the edge, then the
    // badge on top.
    drawTextured (g, shape, cloth);

    // Cloth stretched over a baffle: slightly lighter in the middle.
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.06f), grilleArea.getCentreX(), grilleArea.getY() + 80.0f,
                                    juce::Colours::black.withAlpha (0.4f), grilleArea.getRight() + 100.0f, grilleArea.getBottom(), true);
        g.setGradientFill (light);
        g.fillPath (shape);
    }
    drawInnerShadow (g, shape, { 0.0f, 6.0f }, 10.0f, juce::Colours::black.withAlpha (0.85f));

    drawPiping (g, grilleArea, 14.0f);
    drawBadge (g, tf);
}

void drawCabinet (juce::Graphics& g, const juce::Image& tolex, const juce::Image& cloth)
{
    // The speaker cabinet the head stands on, running off the bottom edge.
    const auto shape = roundedRect (cabinetArea, 24.0f);
    drawTextured (g, shape, tolex);
    drawCoveringEdges (g, shape, cabinetArea);

    // The baffle's bottom edge falls at y 1348, past the cabinet's bottom at 1136, so it also runs
    // off below. For that reason only the two top corner caps are drawn.
    const R baffle (cabinetArea.getX() + 48.0f, cabinetArea.getY() + 52.0f, cabinetArea.getWidth() - 96.0f, 400.0f);
    const auto baffleShape = roundedRect (baffle, 14.0f);
    drawTextured (g, baffleShape, cloth);
    drawInnerShadow (g, baffleShape, { 0.0f, 6.0f }, 10.0f, juce::Colours::black.withAlpha (0.85f));
    drawPiping (g, baffle, 14.0f);

    drawCornerCap (g, cabinetArea.getTopLeft(), -1, -1);
    drawCornerCap (g, cabinetArea.getTopRight(), 1, -1);

    // The head throws its shadow onto the cabinet's top.
    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.75f), 0.0f, cabinetArea.getY(),
                                juce::Colours::black.withAlpha (0.0f), 0.0f, cabinetArea.getY() + 34.0f, false);
    // Drawn last and clipped to the cabinet, so the 34 px band darkens the tolex, cloth, piping
    // and caps beneath the head.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    g.setGradientFill (shade);
    g.fillRect (cabinetArea.withHeight (34.0f));
}

void drawFeet (juce::Graphics& g)
{
    for (float x : { 130.0f, 1090.0f })
    {
        // Each foot starts 6 px above the head's bottom. Feet are drawn before the head, so the
        // head covers that overlap and only the part reaching the cabinet shows.
        const R foot (x, headArea.getBottom() - 6.0f, 80.0f, 28.0f);
        juce::Path p;
        p.addRoundedRectangle (foot, 6.0f);
        drawSoftShape (g, p, { 0.0f, 4.0f }, 5.0f, juce::Colours::black.withAlpha (0.8f));
        juce::ColourGradient rubber (juce::Colour (0xff2a2a2b), 0.0f, foot.getY(), juce::Colour (0xff0a0a0a), 0.0f, foot.getBottom(), false);
        g.setGradientFill (rubber);
        g.fillPath (p);
    }
}

void drawHead (juce::Graphics& g, const Typefaces& tf, const juce::Image& tolex, const juce::Image& cloth)
{
    const auto shape = roundedRect (headArea, 26.0f);
    // The head's large shadow falls onto the cabinet and feet drawn before it. The corner caps are
    // drawn last, over the tolex edges.
    drawSoftShape (g, shape, { 0.0f, 8.0f }, 12.0f, juce::Colours::black.withAlpha (0.9f));
    drawTextured (g, shape, tolex);
    drawCoveringEdges (g, shape, headArea);

    drawGrille (g, tf, cloth);
    drawControlPanel (g, tf);

    drawCornerCap (g, headArea.getTopLeft(), -1, -1);
    drawCornerCap (g, headArea.getTopRight(), 1, -1);
    drawCornerCap (g, headArea.getBottomLeft(), -1, 1);
    drawCornerCap (g, headArea.getBottomRight(), 1, 1);
}
} // namespace

juce::Image renderPanelBase (const Typefaces& tf)
{
    // Starts transparent, but the wall gradient fills every pixel before anything else.
    juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);

    juce::ColourGradient wall (palette::wall.brighter (0.3f), 0.0f, 0.0f, palette::wall, 0.0f, (float) panelHeight, false);
    g.setGradientFill (wall);
    g.fillAll();

    // Built once and shared, so the head and cabinet show the same tolex and cloth grain.
    const auto tolex = makeTolex (panelWidth, panelHeight, palette::tolexBase, 0x7011);
    const auto cloth = makeGrilleCloth (panelWidth, panelHeight, 0xc107);

    drawCabinet (g, tolex, cloth);
    drawFeet (g);
    drawHead (g, tf, tolex, cloth);
    return image;
}

juce::Image renderPanel (const juce::Image& base, bool lampLit)
{
    // Works on a copy so the base stays unchanged and can produce both lamp states.
    auto image = base.createCopy();
    juce::Graphics g (image);
    drawTubeWindow (g, lampBounds.toFloat(), lampLit);
    return image;
}
} // namespace artwork
