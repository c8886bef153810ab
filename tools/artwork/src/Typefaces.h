#pragma once

#include <juce_graphics/juce_graphics.h>

// The lettering faces, read from the system's font files so the generator
// needs no embedded font data of its own.
namespace artwork
{
struct Typefaces
{
    juce::Typeface::Ptr semibold, bold, extraBold, condensedBold;

    // Loads every face from the given folder; the error names the first missing file.
    static bool load (const juce::File& folder, Typefaces& result, juce::String& error);

    static juce::File defaultFolder();
};

juce::Font makeFont (const juce::Typeface::Ptr& face, float height, float tracking = 0.0f);

// A font whose capital letters stand capHeight pixels tall (measured on the outline of "H").
juce::Font makeFontForCapHeight (const juce::Typeface::Ptr& face, float capHeight, float tracking = 0.0f);

// Text outline placed with its baseline start at (x, y); justification
// left, centre or right about x.
juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float baselineY,
                     juce::Justification justification = juce::Justification::centred);
} // namespace artwork
