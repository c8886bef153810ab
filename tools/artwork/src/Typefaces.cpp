/*
 * Loads the lettering faces from font files on disk and turns them into fonts and glyph outlines
 * for the artwork. Faces are read once through Typefaces::load, which fills the struct field by
 * field, and the helpers then build fonts from those faces. makeFontForCapHeight sizes a font by
 * measuring a probe glyph, and textPath lays a line out as a path that can be placed left, centred
 * or right of a point.
 */
#include "Typefaces.h"

namespace artwork
{
namespace
{
juce::Typeface::Ptr loadFace (const juce::File& folder, const char* fileName, juce::String& error)
{
    juce::MemoryBlock data;
    const auto file = folder.getChildFile (fileName);

    // A missing file and an empty file both count as failures; the face comes back null and
    // loading continues with the next file.
    if (! file.loadFileAsData (data) || data.isEmpty())
    {
        // Only the first failure is recorded, so after several missing files the message still
        // names the first one.
        if (error.isEmpty())
            error = "cannot read font " + file.getFullPathName();
        return {};
    }

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

juce::File Typefaces::defaultFolder()
{
    return juce::File ("/usr/share/fonts/truetype/open-sans");
}

bool Typefaces::load (const juce::File& folder, Typefaces& result, juce::String& error)
{
    // Every face is attempted even after a failure, so the error check comes only at the end and
    // failed fields are left null.
    result.semibold = loadFace (folder, "OpenSans-Semibold.ttf", error);
    result.bold = loadFace (folder, "OpenSans-Bold.ttf", error);
    result.extraBold = loadFace (folder, "OpenSans-ExtraBold.ttf", error);
    result.condensedBold = loadFace (folder, "OpenSans-CondBold.ttf", error);
    return error.isEmpty();
}

juce::Font makeFont (const juce::Typeface::Ptr& face, float height, float tracking)
{
    juce::Font font (face);
    font.setHeight (height);
    font.setExtraKerningFactor (tracking);
    return font;
}

juce::Font makeFontForCapHeight (const juce::Typeface::Ptr& face, float capHeight, float tracking)
{
    // Cap height is roughly proportional to font height, so one measurement at height 100 gives
    // the scale: if "H" measures 71.4 there, a cap height of 10 needs a height of about 14.
    constexpr float probe = 100.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (makeFont (face, probe), "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    const float capAtProbe = outline.getBounds().getHeight();
    // When the probe outline is empty the requested cap height is used as the font height
    // unchanged.
    return makeFont (face, capAtProbe > 0.0f ? probe * capHeight / capAtProbe : capHeight, tracking);
}

juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float baselineY,
                     juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Path path;
    glyphs.createPath (path);

    // Measure by advance, not ink, so tracking and spaces count as a typesetter would
    // (minus the trailing tracking after the last letter).
    float width = 0.0f;
    if (glyphs.getNumGlyphs() > 0)
    {
        auto& last = glyphs.getGlyph (glyphs.getNumGlyphs() - 1);
        // Example: at height 20 with tracking 0.1, each glyph carries 2 px of extra advance, and
        // the 2 px after the last glyph is taken off the width.
        width = last.getRight() - font.getExtraKerningFactor() * font.getHeight();
    }

    float left = x;
    // Any justification without the horizontal-centre or right flag leaves the text starting at x.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        left = x - width * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        left = x - width;

    path.applyTransform (juce::AffineTransform::translation (left, baselineY));
    return path;
}
} // namespace artwork
