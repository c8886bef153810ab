/*
 * Builds review images from the PNG strips in an artwork folder. load reads all six strips and
 * fails if any is invalid. compositeFull draws one chosen frame of each control strip over a copy
 * of the background, at the layout's bounds, and composite halves the result to the editor's
 * display size. renderContactSheet places two half-size composites side by side, uses Sheet to lay
 * out grids of every frame of every strip, and draws the three logo SVGs with a minimal path
 * parser. renderFullSizePreview crops the full-size default composite.
 */
#include "ContactSheet.h"

#include "ArtworkIo.h"
#include "ArtworkLayout.h"
#include "PixelOps.h"

namespace artwork
{
namespace
{
// One decoded image per strip. The logo strip appears only in the frame grid and is never
// composited.
struct Loaded
{
    juce::Image background, switchStrip, knob, selector, lamp, logoStrip;
};

juce::Rectangle<int> frameRect (const BitmapFormat& format, int frame)
{
    // Frames are stacked top to bottom in a strip, so knob frame 2, for example, is the 126 × 118
    // rectangle at y = 236.
    return { 0, frame * format.frameHeight, format.width, format.frameHeight };
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, const BitmapFormat& format, int frame, juce::Rectangle<int> dest)
{
    const auto src = frameRect (format, frame);
    // Saving the state keeps the opacity change from leaking into the caller's drawing, whatever
    // opacity the caller had set.
    juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (1.0f);
    g.drawImage (strip, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(),
                 src.getX(), src.getY(), src.getWidth(), src.getHeight());
}

// Just enough SVG for the logo drawings: M, L and Z path data, fill and stroke.
juce::Path parsePathData (const juce::String& d)
{
    juce::Path path;
    juce::StringArray tokens;
    // Command letters are padded with spaces and commas become spaces, so "M2.5,4.5L10.5,4.5Z"
    // splits into M 2.5 4.5 L 10.5 4.5 Z. Only upper-case M, L and Z are recognised.
    tokens.addTokens (d.replace ("M", " M ").replace ("L", " L ").replace ("Z", " Z ").replace (",", " "), " ", {});
    tokens.removeEmptyStrings();

    // The loop header does not advance i. Each branch consumes its own tokens: one for Z, and
    // three (the op and two numbers) for anything else. Any op other than M is drawn as a line.
    for (int i = 0; i < tokens.size();)
    {
        const auto op = tokens[i++];
        if (op == "Z")
            path.closeSubPath();
        else if (i + 1 < tokens.size() + 1)
        {
            const juce::Point<float> pt (tokens[i].getFloatValue(), tokens[i + 1].getFloatValue());
            i += 2;
            if (op == "M")
                path.startNewSubPath (pt);
            else
                path.lineTo (pt);
        }
    }
    return path;
}

void drawSvgLogo (juce::Graphics& g, const juce::File& file, juce::Rectangle<float> area)
{
    const auto svg = juce::XmlDocument::parse (file);
    if (svg == nullptr)
        return;

    // The scale assumes the 30-unit viewBox written by LogoArt.cpp and takes only the width, so a
    // 90-wide area gives 3x in both directions.
    const auto toArea = juce::AffineTransform::scale (area.getWidth() / 30.0f).translated (area.getX(), area.getY());
    for (auto* e : svg->getChildWithTagNameIterator ("path"))
    {
        const auto path = parsePathData (e->getStringAttribute ("d"));
        const auto fill = e->getStringAttribute ("fill");
        if (fill.startsWith ("#"))
        {
            // The hex attribute carries no alpha, so "ff" is prepended to make the colour opaque
            // before parsing.
            g.setColour (juce::Colour::fromString ("ff" + fill.substring (1)));
            g.fillPath (path, toArea);
        }
        const auto stroke = e->getStringAttribute ("stroke");
        if (stroke.startsWith ("#"))
        {
            g.setColour (juce::Colour::fromString ("ff" + stroke.substring (1)));
            // When a path has both a fill and a stroke, the stroke is drawn over the fill.
            g.strokePath (path, juce::PathStrokeType (e->getStringAttribute ("stroke-width").getFloatValue()), toArea);
        }
    }
}

// Frame indices for switch, volume, attenuator, selector and lamp, in the same order they are
// drawn.
struct EditorState
{
    int switchFrame, volumeFrame, attenFrame, selectorFrame, lampFrame;
};

juce::Image compositeFull (const Loaded& img, EditorState s)
{
    // The background is copied so that each composite starts from a clean panel. The Graphics
    // lives in its own scope so all drawing is finished before the image is returned.
    auto full = img.background.createCopy();
    {
        juce::Graphics g (full);
        drawFrame (g, img.switchStrip, switchFormat, s.switchFrame, switchBounds);
        drawFrame (g, img.knob, knobFormat, s.volumeFrame, volumeKnobBounds);
        drawFrame (g, img.knob, knobFormat, s.attenFrame, attenKnobBounds);
        drawFrame (g, img.selector, selectorFormat, s.selectorFrame, selectorBounds);
        drawFrame (g, img.lamp, lampFormat, s.lampFrame, lampBounds);
    }
    return full;
}

// The editor's container at full design size, halved as the editor shows it at 650 x 530.
juce::Image composite (const Loaded& img, EditorState s)
{
    // downsample2x turns the 1300 × 1060 design into the 650 × 530 image the user sees.
    return downsample2x (compositeFull (img, s));
}

bool load (const juce::File& folder, Loaded& img, juce::String& error)
{
    // All six files are read before any is checked, and the error names only the folder, not which
    // image is missing.
    img = { readPng (folder.getChildFile (backgroundFormat.fileName)), readPng (folder.getChildFile (switchFormat.fileName)),
            readPng (folder.getChildFile (knobFormat.fileName)), readPng (folder.getChildFile (selectorFormat.fileName)),
            readPng (folder.getChildFile (lampFormat.fileName)), readPng (folder.getChildFile (logoStripFormat.fileName)) };

    for (auto* i : { &img.background, &img.switchStrip, &img.knob, &img.selector, &img.lamp, &img.logoStrip })
        if (! i->isValid())
        {
            error = "missing image in " + folder.getFullPathName();
            return false;
        }
    return true;
}

// Parameter defaults: effect on, volume 0.483 (frame 49), attenuator 0, cabinet "4 x 12".
const EditorState defaultState { 1, 49, 0, 1, 1 };

class Sheet
{
public:
    // g draws straight into target, so target must outlive the Sheet. Its members are public
    // because renderContactSheet draws with g directly.
    Sheet (juce::Image& target, const Typefaces& tf) : g (target), font (makeFont (tf.semibold, 15.0f)) {}

    void caption (const juce::String& text, int x, int y)
    {
        g.setColour (juce::Colour (0xffd0d0d0));
        g.setFont (font);
        g.drawSingleLineText (text, x, y);
    }

    // Every frame of a strip in rows, scaled by the given factor.
    int grid (const juce::Image& strip, const BitmapFormat& format, int x, int y, int perRow, float scale, const juce::String& title)
    {
        caption (title + "  (" + juce::String (strip.getWidth()) + " x " + juce::String (strip.getHeight()) + ", "
                     + juce::String (format.frames) + " frames)",
                 x, y + 14);
        y += 22;
        const int w = juce::roundToInt (format.width * scale), h = juce::roundToInt (format.frameHeight * scale);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        for (int f = 0; f < format.frames; ++f)
        {
            // Frame f goes to column f % perRow and row f / perRow, with a 4-pixel gap. For the
            // knob at 0.6, cells are 76 × 71, so 101 frames at 16 per row fill 7 rows.
            const juce::Rectangle<int> cell (x + (f % perRow) * (w + 4), y + (f / perRow) * (h + 4), w, h);
            g.setColour (juce::Colour (0xff5a5a5e));
            g.fillRect (cell);
            drawFrame (g, strip, format, f, cell);
        }
        // This returns the next free y: the rows used (frames rounded up to whole rows) times the
        // row pitch, plus a 12-pixel margin. For the knob this is 7 · 75 + 12 below the cells'
        // top.
        return y + ((format.frames + perRow - 1) / perRow) * (h + 4) + 12;
    }

    juce::Graphics g;
    juce::Font font;
};
} // namespace

juce::Image renderContactSheet (const juce::File& folder, const Typefaces& tf, juce::String& error)
{
    Loaded img;
    if (! load (folder, img, error))
        return {};

    constexpr int margin = 20, width = 1360, height = 1880;
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    Sheet s (sheet, tf);
    s.g.fillAll (juce::Colour (0xff323236));

    s.caption ("Editor at 650 x 530, parameter defaults", margin, margin + 12);
    drawImageOpaque (s.g, composite (img, defaultState), margin, margin + 20);
    s.caption ("Other states: off, volume max, attenuator half, cabinet Off", margin + 670, margin + 12);
    // The second state: switch frame 0, volume frame 100, attenuator frame 50, selector frame 3
    // ("Off") and lamp frame 0.
    drawImageOpaque (s.g, composite (img, { 0, 100, 50, 3, 0 }), margin + 670, margin + 20);

    // 20 + 20 + 530 + 16 = 586, just below the two composites.
    int y = margin + 20 + 530 + 16;
    s.grid (img.switchStrip, switchFormat, margin, y, 2, 1.0f, "switch");
    s.grid (img.selector, selectorFormat, margin + 200, y, 4, 1.0f, "cabinet selector");
    const int lampBottom = s.grid (img.lamp, lampFormat, margin + 890, y, 2, 0.62f, "lamp (62 %)");
    // The switch grid ends at y + 22 + 160 + 16, which matches what grid returns for it. The lamp
    // at 62 % (207 pixels high) ends lower, at 831, so jmax picks the lamp.
    y = juce::jmax (y + 22 + 160 + 16, lampBottom);
    y = s.grid (img.knob, knobFormat, margin, y, 16, 0.6f, "knob (60 %)");

    // The logo strip at 42 % has 101 × 101 cells on a 105-pixel pitch. 37 frames at 12 per row
    // make 4 rows, and the last row holds only frame 36.
    y = s.grid (img.logoStrip, logoStripFormat, margin, y, 12, 0.42f, "About logo strip (42 %)");

    // The logo button's three drawings beside the strip's last frame: at button
    // size on the top bar's black, and enlarged.
    const int row = y - 12 - 105;
    const int left = margin + 160;
    s.caption ("logo button: normal, over, down (30 x 30 and 3x)", left + 430, row + 20);
    for (int i = 0; i < 3; ++i)
    {
        const auto file = folder.getChildFile (logoSvgFiles[(size_t) i]);
        // Each 134-pixel box sits on a 140-pixel pitch and holds the drawing at 30 × 30 (button
        // size) and at 90 × 90 (3x).
        const juce::Rectangle<float> box ((float) (left + i * 140), (float) row, 134.0f, 100.0f);
        s.g.setColour (juce::Colours::black);
        s.g.fillRect (box);
        drawSvgLogo (s.g, file, { box.getX() + 4.0f, box.getY() + 4.0f, 30.0f, 30.0f });
        drawSvgLogo (s.g, file, { box.getX() + 40.0f, box.getY() + 5.0f, 90.0f, 90.0f });
    }

    return sheet;
}

juce::Image renderFullSizePreview (const juce::File& folder, juce::Rectangle<int> area, juce::String& error)
{
    Loaded img;
    if (! load (folder, img, error))
        return {};

    // The crop is taken from the undownsampled composite, so the area is in 1300 × 1060 design
    // coordinates.
    return crop (compositeFull (img, defaultState), area);
}
} // namespace artwork
