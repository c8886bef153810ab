/*
 * Defines a faceted V mark on a 30-unit canvas from fixed key points and turns it into several
 * outputs: outlined or filled SVG text, direct drawing into any square, and a 37-frame animated
 * strip. facetOutlines gives three outline facets. faces splits them into six faces, each with a
 * shade from 0 to 5 that shadeColour maps between the dark and bright palette colours. renderStrip
 * paints each frame at twice size, animating halo, outlines, face fills, glint, wordmark and rule
 * as t goes from 0 to 1, then halves and stacks the frames.
 */
#include "LogoArt.h"

#include "ArtworkLayout.h"
#include "Palette.h"
#include "PixelOps.h"

#include <cmath>

namespace artwork::logo
{
namespace
{
using P = juce::Point<float>;

// Key points of the "V" in canvas units.
const P outerLeft { 2.5f, 4.5f }, innerLeft { 10.5f, 4.5f }, notch { 15.0f, 13.5f };
const P innerRight { 19.5f, 4.5f }, outerRight { 27.5f, 4.5f }, tip { 15.0f, 27.0f };
const P waistLeft { 10.0f, 18.0f }, waistRight { 20.0f, 18.0f };

P mid (P a, P b) { return (a + b) * 0.5f; }

// The first point starts the subpath, every later point adds a straight line, and the shape is
// always closed.
juce::Path polygon (std::initializer_list<P> points)
{
    juce::Path p;
    bool first = true;
    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }
    p.closeSubPath();
    return p;
}

// Three decimals are trimmed of trailing zeros and then of a bare dot: 2.5 gives "2.500" and then
// "2.5", and 15 gives "15". The dot check stops whole numbers such as "10" from losing their zero.
juce::String number (float v)
{
    auto s = juce::String (v, 3);
    while (s.containsChar ('.') && (s.endsWithChar ('0') || s.endsWithChar ('.')))
        s = s.dropLastCharacters (1);
    return s;
}

// Only M, L and Z are written, which covers everything polygon() builds. It is the same form that
// parsePathData in ContactSheet.cpp reads back.
juce::String svgPathData (const juce::Path& path)
{
    juce::String d;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            d << "M" << number (it.x1) << "," << number (it.y1);
        else if (it.elementType == juce::Path::Iterator::lineTo)
            d << "L" << number (it.x1) << "," << number (it.y1);
        else if (it.elementType == juce::Path::Iterator::closePath)
            d << "Z";
    }
    return d;
}

juce::String hex (juce::Colour c)
{
    // toDisplayString(false) gives six hex digits without alpha, lower-cased after the "#".
    return "#" + c.toDisplayString (false).toLowerCase();
}

juce::String svgHeader()
{
    // The 30-unit viewBox matches canvasSize, and the unfilled rect fixes the drawing's extent.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30px\" height=\"30px\" viewBox=\"0 0 30 30\">\n"
           "<rect x=\"0\" y=\"0\" width=\"30\" height=\"30\" fill=\"none\"/>\n";
}

float smoothstep (float a, float b, float t)
{
    // Inputs outside a to b clamp to 0 or 1. In between the curve eases in and out, with the
    // midpoint giving 0.5.
    const float x = juce::jlimit (0.0f, 1.0f, (t - a) / (b - a));
    return x * x * (3.0f - 2.0f * x);
}
} // namespace

std::array<juce::Path, 3> facetOutlines()
{
    // The left arm, the right arm, and the lower quad between the waist points and the tip.
    return { polygon ({ outerLeft, innerLeft, notch, waistLeft }),
             polygon ({ innerRight, outerRight, waistRight, notch }),
             polygon ({ notch, waistRight, tip, waistLeft }) };
}

std::array<Face, 6> faces()
{
    // Each arm is split at the midpoints of its top and bottom edges into an outer and an inner
    // half. The lower quad is split along notch–tip into two triangles, making six faces.
    const P leftTop = mid (outerLeft, innerLeft), leftBottom = mid (notch, waistLeft);
    const P rightTop = mid (innerRight, outerRight), rightBottom = mid (waistRight, notch);

    // Light falls from the upper left.
    return { Face { polygon ({ outerLeft, leftTop, leftBottom, waistLeft }), 5 },
             Face { polygon ({ leftTop, innerLeft, notch, leftBottom }), 3 },
             Face { polygon ({ innerRight, rightTop, rightBottom, notch }), 4 },
             Face { polygon ({ rightTop, outerRight, waistRight, rightBottom }), 1 },
             Face { polygon ({ waistLeft, notch, tip }), 2 },
             Face { polygon ({ notch, waistRight, tip }), 0 } };
}

juce::Colour shadeColour (Fill fill, int shade)
{
    const auto dark = fill == Fill::red ? palette::logoRedDark : palette::logoGreyDark;
    const auto bright = fill == Fill::red ? palette::logoRedBright : palette::logoGreyBright;
    // Shade 0 is the dark colour and 5 the bright one. Shade 3, for example, lies 60 % of the way,
    // rounded per channel. The uint8 channels promote to int, so b − a may be negative.
    const float t = (float) shade / 5.0f;

    auto lerp = [t] (juce::uint8 a, juce::uint8 b) { return (juce::uint8) std::lround (a + (b - a) * t); };
    return juce::Colour (lerp (dark.getRed(), bright.getRed()), lerp (dark.getGreen(), bright.getGreen()),
                         lerp (dark.getBlue(), bright.getBlue()));
}

void drawMark (juce::Graphics& g, juce::Rectangle<float> square, Fill fill)
{
    // Only the square's width sets the scale, so a non-square area draws the mark square anyway.
    const float k = square.getWidth() / canvasSize;
    const auto toSquare = juce::AffineTransform::scale (k).translated (square.getX(), square.getY());

    for (auto& face : faces())
    {
        g.setColour (shadeColour (fill, face.shade));
        // The path is copied because applyTransform changes it in place.
        auto p = face.path;
        p.applyTransform (toSquare);
        g.fillPath (p);
        // A hairline of the same colour closes the anti-aliasing seams between faces.
        g.strokePath (p, juce::PathStrokeType (0.6f));
    }
}

juce::String svgOutline()
{
    auto svg = svgHeader();
    for (auto& facet : facetOutlines())
        svg << "<path d=\"" << svgPathData (facet) << "\" fill=\"none\" stroke=\"" << hex (palette::logoOutline)
            << "\" stroke-width=\"1\" stroke-linejoin=\"round\"/>\n";
    return svg + "</svg>\n";
}

juce::String svgFilled (Fill fill)
{
    auto svg = svgHeader();
    // A hairline stroke in the face's own colour closes the anti-aliasing seams between faces.
    for (auto& face : faces())
    {
        const auto colour = hex (shadeColour (fill, face.shade));
        svg << "<path d=\"" << svgPathData (face.path) << "\" fill=\"" << colour << "\" stroke=\"" << colour
            << "\" stroke-width=\"0.3\" stroke-linejoin=\"round\"/>\n";
    }
    return svg + "</svg>\n";
}

juce::Image renderStrip (const Typefaces& typefaces)
{
    const auto format = logoStripFormat;
    constexpr float ss = 2.0f; // supersampling factor
    // Each frame is 480 × 480 while drawing and 240 × 240 after halving.
    const float size = (float) format.width * ss;

    // Mark square and wordmark placement inside a frame (supersampled units).
    const auto markSquare = juce::Rectangle<float> (size * 0.19f, size * 0.06f, size * 0.62f, size * 0.62f);
    const auto toMark = juce::AffineTransform::scale (markSquare.getWidth() / canvasSize)
                            .translated (markSquare.getX(), markSquare.getY());
    const auto wordFont = makeFont (typefaces.bold, 36.0f * ss, 0.32f);
    const juce::String word ("VARNEX");
    const float wordBaseline = size * 0.885f;

    // Letters placed one by one so each can fade in on its own.
    juce::GlyphArrangement glyphs;
    // Glyphs are laid out at the origin, so each can later be moved to the centred position and
    // coloured on its own.
    glyphs.addLineOfText (wordFont, word, 0.0f, 0.0f);
    const float wordWidth = glyphs.getBoundingBox (0, -1, false).getWidth();
    const float wordLeft = (size - wordWidth) * 0.5f;

    const auto allFaces = faces();
    const auto outlines = facetOutlines();

    // The union of all six faces, used as the halo's shape and as the glint's clip.
    juce::Path markShape;
    for (auto& f : allFaces)
        markShape.addPath (f.path, toMark);

    std::vector<juce::Image> frames;

    for (int i = 0; i < format.frames; ++i)
    {
        // Frame 0 gives t = 0 and frame 36 gives t = 1.
        const float t = (float) i / (float) (format.frames - 1);
        juce::Image big (juce::Image::ARGB, (int) size, (int) size, true);
        juce::Graphics g (big);
        g.fillAll (juce::Colours::black);

        // A warm halo that rises as the mark lights up.
        const float halo = 0.42f * juce::jlimit (0.0f, 1.0f, (t - 0.3f) / 0.7f);
        if (halo > 0.0f)
            drawSoftShape (g, markShape, {}, 26.0f * ss, palette::logoRedBright.withAlpha (halo));

        // Grey outlines, as on the top bar button: they brighten as the animation
        // starts and fade out as the faces fill.
        const float outlineAlpha = (0.5f + 0.5f * juce::jlimit (0.0f, 1.0f, t / 0.2f)) * (1.0f - smoothstep (0.25f, 0.55f, t));
        if (outlineAlpha > 0.0f)
        {
            g.setColour (palette::logoOutline.withAlpha (outlineAlpha));
            for (auto& o : outlines)
            {
                auto p = o;
                p.applyTransform (toMark);
                g.strokePath (p, juce::PathStrokeType (2.4f * ss, juce::PathStrokeType::curved));
            }
        }

        // Faces fill one after another, darkest first, each flashing bright as it lands.
        for (auto& face : allFaces)
        {
            // Shade 0 begins at t = 0. Shade 5 begins at 0.375 and is fully in at 0.595.
            const float start = 0.075f * (float) face.shade;
            const float p = smoothstep (start, start + 0.22f, t);
            if (p <= 0.0f)
                continue;

            // 4p(1 − p) peaks at 1 when p = 0.5, so the flash reaches 0.55 mid-fill and is gone
            // once the face is fully in.
            const float flash = 4.0f * p * (1.0f - p) * 0.55f;
            auto c = shadeColour (Fill::red, face.shade).interpolatedWith (juce::Colour (0xffffd9b0), flash);
            auto path = face.path;
            path.applyTransform (toMark);
            g.setColour (c.withAlpha (p));
            g.fillPath (path);
            g.strokePath (path, juce::PathStrokeType (0.6f * ss));
        }

        // A glint sweeps across the finished mark.
        const float sweep = (t - 0.58f) / 0.36f;
        if (sweep > 0.0f && sweep < 1.0f)
        {
            const float cx = markSquare.getX() - markSquare.getWidth() * 0.35f + markSquare.getWidth() * 1.7f * sweep;
            juce::Path band;
            const float half = markSquare.getWidth() * 0.09f;
            // The bottom corners are shifted left by half the square's height, which slants the
            // band down to the left.
            band.addQuadrilateral (cx - half, markSquare.getY() - 10.0f, cx + half, markSquare.getY() - 10.0f,
                                   cx + half - markSquare.getHeight() * 0.5f, markSquare.getBottom() + 10.0f,
                                   cx - half - markSquare.getHeight() * 0.5f, markSquare.getBottom() + 10.0f);
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (markShape);
            // Shade across the slanted band: along its normal, through its middle.
            const juce::Point<float> normal (0.894f, 0.447f);
            // The band's mid-height lies half way down the slant, a quarter of the height left of
            // cx.
            const juce::Point<float> centre (cx - markSquare.getHeight() * 0.25f, markSquare.getCentreY());
            const float w = half * 0.894f;
            juce::ColourGradient grad (juce::Colours::white.withAlpha (0.0f), centre - normal * w,
                                       juce::Colours::white.withAlpha (0.0f), centre + normal * w, false);
            grad.addColour (0.5, juce::Colours::white.withAlpha (0.6f));
            g.setGradientFill (grad);
            g.fillPath (band);
        }

        // The maker's name, letter by letter from dim grey to white.
        for (int k = 0; k < glyphs.getNumGlyphs(); ++k)
        {
            // Letter k begins fading at 0.3 + 0.06k and finishes 0.2 later, so a six-letter word
            // ends at t = 0.8.
            const float a = smoothstep (0.3f + 0.06f * (float) k, 0.5f + 0.06f * (float) k, t);
            const auto colour = juce::Colour (0xff4a4a4a).interpolatedWith (juce::Colours::white, a);
            juce::Path letter;
            glyphs.getGlyph (k).createPath (letter);
            letter.applyTransform (juce::AffineTransform::translation (wordLeft, wordBaseline));
            g.setColour (colour);
            g.fillPath (letter);
        }

        // A red rule opens out under the name to close the animation.
        const float rule = juce::jlimit (0.0f, 1.0f, (t - 0.7f) / 0.3f);
        if (rule > 0.0f)
        {
            // The rule grows outward from the centre, from zero to the word's width, as t goes
            // from 0.7 to 1. It sits 9 pixels below the baseline and is 2.5 pixels thick in final
            // pixels.
            const float w = wordWidth * rule;
            g.setColour (palette::logoRedBright);
            g.fillRect (juce::Rectangle<float> ((size - w) * 0.5f, wordBaseline + 9.0f * ss, w, 2.5f * ss));
        }

        frames.push_back (downsample2x (big));
    }

    return stackFrames (frames);
}
} // namespace artwork::logo
