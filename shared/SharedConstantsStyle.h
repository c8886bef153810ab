#pragma once

// Generator templates, the company's colours, the embedded Open Sans faces, layouts, the
// level-meter icon, and the choice and size descriptors. Includes the basic constants first,
// so that a unit builds them in that order.

#include "SharedConstantsBasic.h"

#include "ConstantTypes.h"
#include "GeneratorTemplates.h"
#include "OpenSansFontData.h"

namespace meterIconPathData
{
// Ten bars leaning right, 16 units tall, between x 4 and 54.
inline constexpr const char* bars[] = {
    "M4 23L7.77 23L11.55 7L7.77 7Z",
    "M8.72 23L12.49 23L16.27 7L12.49 7Z",
    "M13.43 23L17.2 23L20.98 7L17.2 7Z",
    "M18.15 23L21.92 23L25.7 7L21.92 7Z",
    "M22.87 23L26.64 23L30.42 7L26.64 7Z",
    "M27.58 23L31.35 23L35.13 7L31.35 7Z",
    "M32.3 23L36.07 23L39.85 7L36.07 7Z",
    "M37.02 23L40.79 23L44.57 7L40.79 7Z",
    "M41.74 23L45.51 23L49.29 7L45.51 7Z",
    "M46.45 23L50.22 23L54 7L50.22 7Z",
};

// Index 0: every bar in one path; index k: bar k alone.
inline juce::Array<juce::Path> buildPaths()
{
    juce::String allBars;
    for (const auto* bar : bars)
        allBars << bar << " ";

    juce::Array<juce::Path> paths;
    paths.add (juce::Drawable::parseSVGPath (allBars.trimEnd()));
    for (const auto* bar : bars)
        paths.add (juce::Drawable::parseSVGPath (bar));
    return paths;
}
} // namespace meterIconPathData

namespace
{
//==============================================================================
// Colours (ARGB)
const juce::Colour textGrey { 0xffa5a4a4 };
const juce::Colour secondGrey { 0xffa5a4a4 };
const juce::Colour meterGreen { 0xff6fbe44 };
const juce::Colour meterYellow { 0xfffed402 };
const juce::Colour meterRed { 0xffc72026 };
const juce::Colour roseRed { 0xffeb364b };
const juce::Colour accentBlue { 0xff61d0ff };
const juce::Colour accentRed { 0xffcf3d28 };
const juce::Colour highlightOrange { 0xffed562b };
const juce::Colour backgroundBlack { juce::Colours::black };
const juce::Colour menuBackground { juce::Colours::black.brighter (0.1f) };
const juce::Colour menuHighlight { textGrey.withAlpha (0.1f) };
const juce::Colour outlineBlack { juce::Colours::black };
const juce::Array<juce::Colour> meterColours { textGrey, meterGreen, meterGreen, meterGreen,
                                               meterGreen, meterGreen, meterGreen, meterYellow,
                                               meterYellow, meterYellow, meterRed };

//==============================================================================
// Open Sans, from the embedded TrueType files, in this order.
const EmbeddedTypeface openSansMedium { OpenSansFontData::OpenSans_500Medium_ttf,
                                        (size_t) OpenSansFontData::OpenSans_500Medium_ttfSize };
const EmbeddedTypeface openSansRegular { OpenSansFontData::OpenSans_400Regular_ttf,
                                         (size_t) OpenSansFontData::OpenSans_400Regular_ttfSize };
const EmbeddedTypeface openSansSemiBold { OpenSansFontData::OpenSans_600SemiBold_ttf,
                                          (size_t) OpenSansFontData::OpenSans_600SemiBold_ttfSize };
const EmbeddedTypeface openSansBold { OpenSansFontData::OpenSans_700Bold_ttf,
                                      (size_t) OpenSansFontData::OpenSans_700Bold_ttfSize };

//==============================================================================
// Layout, icon, maps and descriptors
const juce::Array<juce::Rectangle<int>> topBarLayout { juce::Rectangle<int> { 0, 0, 650, 30 }, juce::Rectangle<int> { 197, 3, 256, 24 } };
const juce::Array<juce::Path> meterIconPaths = meterIconPathData::buildPaths();
const IndexedStringMap abChannelNames { { 1, "B" }, { 0, "A" } };
const ChoiceDescriptor oversamplingChoice { { "OFF", "2x", "4x", "8x" }, "OVERSAMPLING" };
const ChoiceDescriptor fxQualityChoice { { "1x", "2x", "4x", "8x" }, "FX QUALITY" };
const UiSizeNames uiSizeNames { { "ENORMOUS", "XL" }, { "LARGE", "L" }, { "MEDIUM", "M" }, { "SMALL", "S" }, { "MINI", "XS" } };
} // namespace
