/*
 * Checks the shared constants against exact values: character sets, colours, meter colours and
 * icon paths, embedded Open Sans faces, XML identifiers and tags, lists and layouts, choice
 * descriptors, data loaders and code-generator templates. Each test reads the constants directly
 * and needs no setup or order. The OtherUnitConstants accessors return the same constants as seen
 * from another translation unit, so comparing them with the local ones shows whether each unit
 * holds its own objects.
 */
#include "SharedConstants.h"
#include "OtherUnitConstants.h"

#include <gtest/gtest.h>

TEST (SharedConstants, NumberCharacterSets)
{
    // A length of 11 with "0" at both ends means "0" appears twice, so this is not a set of ten
    // distinct digits.
    EXPECT_EQ (digitChars.length(), 11);
    EXPECT_TRUE (digitChars.startsWith ("0"));
    EXPECT_TRUE (digitChars.endsWith ("0"));
    // Exact string equality, so the appended characters must come last and in this order, not
    // merely be present.
    EXPECT_EQ (signedNumberChars, digitChars + "-.");
    EXPECT_TRUE (signedNumberChars.endsWith ("-."));
    EXPECT_FALSE (unsignedNumberChars.containsChar ('-'));
    EXPECT_EQ (unsignedNumberChars, digitChars + ".");
}

// Each colour is compared as its packed ARGB word, so the alpha channel counts too. The colour's
// string is printed when the check fails.
TEST (SharedConstants, ColoursAndTheValuesDerivedFromThem)
{
    // clang-format off
    const std::pair<juce::Colour, juce::uint32> expected[] = {
        { textGrey, 0xffa5a4a4 },        { secondGrey, 0xffa5a4a4 },   { meterGreen, 0xff6fbe44 },
        { meterYellow, 0xfffed402 },     { meterRed, 0xffc72026 },     { roseRed, 0xffeb364b },
        { accentBlue, 0xff61d0ff },      { accentRed, 0xffcf3d28 },    { highlightOrange, 0xffed562b },
        { backgroundBlack, 0xff000000 }, { menuBackground, 0xff171717 }, { menuHighlight, 0x1aa5a4a4 },
        { outlineBlack, 0xff000000 },
    };
    // clang-format on
    for (const auto& [colour, argb] : expected)
        EXPECT_EQ (colour.getARGB(), argb) << colour.toString();

    // Two names, one value: changing one of these colours without the other breaks this check.
    EXPECT_EQ (textGrey, secondGrey);
    EXPECT_EQ (backgroundBlack, juce::Colours::black);
    EXPECT_EQ (outlineBlack, juce::Colours::black);
}

TEST (SharedConstants, MeterColoursRunGreyGreenYellowRed)
{
    // ASSERT rather than EXPECT, so the indexing below never runs past a shorter array.
    ASSERT_EQ (meterColours.size(), 11);
    EXPECT_EQ (meterColours[0], textGrey);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ (meterColours[i], meterGreen) << i;
    for (int i = 7; i <= 9; ++i)
        EXPECT_EQ (meterColours[i], meterYellow) << i;
    EXPECT_EQ (meterColours[10], meterRed);
}

TEST (SharedConstants, MeterIconHasTenRightLeaningBarsAndTheirUnion)
{
    // Left edges of bars 1 to 10, about 4.72 apart. With each bar 7.55 wide, neighbours overlap
    // (4.0 + 7.55 = 11.55 > 8.72), and the last ends at 46.45 + 7.55 = 54.0, the union's right
    // edge checked at the end.
    const float barLeft[] = { 4.0f, 8.72f, 13.43f, 18.15f, 22.87f, 27.58f, 32.3f, 37.02f, 41.74f, 46.45f };
    // Index 0 is the union of all bars and indices 1 to 10 are the bars, which matches the 11
    // meter colours.
    ASSERT_EQ (meterIconPaths.size(), 11);
    ASSERT_EQ (meterColours.size(), meterIconPaths.size());

    // Seeded with bar 1's bounds at k == 1 instead of being united with the default-constructed
    // rectangle.
    juce::Rectangle<float> unionOfBars;
    for (int k = 1; k <= 10; ++k)
    {
        const auto& bar = meterIconPaths.getReference (k);
        const float x = barLeft[k - 1];
        const auto bounds = bar.getBounds();
        EXPECT_NEAR (bounds.getX(), x, 0.01f) << k;
        EXPECT_NEAR (bounds.getRight(), x + 7.55f, 0.01f) << k;
        // Every bar spans y 7 to 23 exactly, so exact float equality is used here, unlike the x
        // checks.
        EXPECT_FLOAT_EQ (bounds.getY(), 7.0f) << k;
        EXPECT_FLOAT_EQ (bounds.getBottom(), 23.0f) << k;

        // Leaning right: the bottom-left corner is filled, the top-left is not, and the
        // top-right is.
        EXPECT_TRUE (bar.contains (x + 0.3f, 22.8f)) << k;
        EXPECT_FALSE (bar.contains (x + 0.3f, 7.2f)) << k;
        EXPECT_TRUE (bar.contains (x + 7.3f, 7.2f)) << k;
        // The fourth corner, bottom right, stays empty, which completes the right-leaning shape.
        EXPECT_FALSE (bar.contains (x + 7.3f, 22.8f)) << k;

        // x + 3.77 is about half of 7.55, and 15 is halfway between 7 and 23, so path 0 must cover
        // the centre of every bar.
        EXPECT_TRUE (meterIconPaths.getReference (0).contains (x + 3.77f, 15.0f)) << k;
        unionOfBars = k == 1 ? bounds : unionOfBars.getUnion (bounds);
    }
    // Exact rectangle equality: path 0 must not extend past the bars in any direction.
    EXPECT_EQ (meterIconPaths.getReference (0).getBounds(), unionOfBars);
    EXPECT_NEAR (unionOfBars.getX(), 4.0f, 0.01f);
    EXPECT_NEAR (unionOfBars.getRight(), 54.0f, 0.01f);

    // The second path array must match the first path by path, compared through their string
    // forms.
    ASSERT_EQ (meterIconPaths2.size(), meterIconPaths.size());
    for (int k = 0; k < meterIconPaths.size(); ++k)
        EXPECT_EQ (meterIconPaths2.getReference (k).toString(), meterIconPaths.getReference (k).toString()) << k;
}

TEST (SharedConstants, EmbeddedOpenSansFaces)
{
    // Pairs each embedded face with the style name it should report and the size constant of its
    // font data.
    struct Face
    {
        const EmbeddedTypeface& typeface;
        const char* style;
        int embeddedBytes;
    };
    const Face faces[] = {
        { openSansMedium, "Medium", OpenSansFontData::OpenSans_500Medium_ttfSize },
        { openSansRegular, "Regular", OpenSansFontData::OpenSans_400Regular_ttfSize },
        { openSansSemiBold, "SemiBold", OpenSansFontData::OpenSans_600SemiBold_ttfSize },
        { openSansBold, "Bold", OpenSansFontData::OpenSans_700Bold_ttfSize },
    };
    // Byte counts in the same order as faces. Both the typeface's own count and the font data's
    // size constant must equal them.
    const int expectedBytes[] = { 129948, 129796, 129716, 129784 };

    for (size_t i = 0; i < std::size (faces); ++i)
    {
        // ASSERT so that the dereferences below are never reached for a face that failed to load.
        ASSERT_NE (faces[i].typeface.get(), nullptr) << faces[i].style;
        EXPECT_EQ (faces[i].typeface.getNumBytes(), (size_t) expectedBytes[i]);
        // Made once: every use gets the same face.
        EXPECT_EQ (faces[i].typeface.get().get(), faces[i].typeface.get().get());
        EXPECT_EQ (faces[i].typeface->getName(), juce::String ("Open Sans"));
        EXPECT_EQ (faces[i].typeface->getStyle(), juce::String (faces[i].style));
        EXPECT_EQ (faces[i].embeddedBytes, expectedBytes[i]) << faces[i].style;

        juce::GlyphArrangement text;
        // Lays out a word at height 20. A bounding box wider than 10 shows the face yields real
        // glyphs rather than empty ones.
        text.addLineOfText (juce::Font (faces[i].typeface.get()).withHeight (20.0f), "Quorle", 0.0f, 0.0f);
        EXPECT_GT (text.getBoundingBox (0, -1, true).getWidth(), 10.0f) << faces[i].style;
    }
}

TEST (SharedConstants, EveryUnitHoldsItsOwnCopy)
{
    // Equal values at different addresses: the other unit holds a separate object, not a reference
    // to this one.
    EXPECT_EQ (otherUnitPresetFileExtension(), presetFileExtension);
    EXPECT_NE (&otherUnitPresetFileExtension(), &presetFileExtension);
    EXPECT_EQ (otherUnitMenuBackground(), menuBackground);

    // Each unit made its own typeface from the same embedded bytes.
    ASSERT_NE (otherUnitOpenSansBold().get(), nullptr);
    // Different typeface objects whose style still matches.
    EXPECT_NE (otherUnitOpenSansBold().get(), openSansBold.get());
    EXPECT_EQ (otherUnitOpenSansBold()->getStyle(), openSansBold->getStyle());
}

TEST (SharedConstants, XmlIdentifiersAndTags)
{
    // clang-format off
    const std::pair<juce::Identifier, const char*> identifiers[] = {
        { paramId, "PARAM" },     { valueId, "value" },   { idId, "id" },           { uiId, "UI" },
        { versionId, "VERSION" }, { settingsId, "SETTINGS" }, { nameId, "name" }, { headersId, "HEADERS" },
        { columnId, "COLUMN" },   { itemId, "ITEM" },     { dataId, "DATA" },       { choicesId, "choices" },
        { typeId, "type" },       { labelId, "label" },   { numericId, "numeric" }, { parametersId, "PARAMETERS" },
    };
    // clang-format on
    for (const auto& [identifier, text] : identifiers)
        EXPECT_EQ (identifier.toString(), juce::String (text));

    // clang-format off
    const std::pair<juce::String, const char*> tags[] = {
        { oversamplingTag, "OVERSAMPLING" }, { scaleTag, "SCALE" },   { pageTag, "PAGE" },
        { bypassTag, "BYPASS" },             { miscellaneousTag, "MISCELLANEOUS" }, { viewTag, "VIEW" },
        { topTag, "TOP" },                   { cabinetTag, "CABINET" }, { bottomTag, "BOTTOM" },
        { osTag, "OS" },                     { syncTag, "SYNC" },     { stereoTag, "STEREO" },
        { linkTag, "LINK" },                 { pingPongTag, "PINGPONG" }, { presetFileExtension, "xtmbp" },
    };
    // clang-format on
    for (const auto& [tag, text] : tags)
        EXPECT_EQ (tag, juce::String (text));
}

TEST (SharedConstants, ListsAndLayouts)
{
    // The label is compared exactly, including the space before the colon.
    EXPECT_EQ (creditNames.size(), 14);
    EXPECT_EQ (developedByLabel, juce::String ("Developed by :"));
    // juce::Array<float> equality compares each element exactly, so these literals must match the
    // stored floats as parsed.
    EXPECT_EQ (fractionSteps, (juce::Array<float> { 0.58f, 0.512f, 0.444f, 0.376f, 0.296f }));
    EXPECT_EQ (outClipNames, (juce::StringArray { "OUT", "CLIP" }));
    EXPECT_EQ (oversamplingNames, (juce::StringArray { "OFF", "2x", "4x", "8x" }));
    EXPECT_EQ (panModeNames, (juce::StringArray { "L", "R", "CENTER" }));
    EXPECT_TRUE (stringArrayList.isEmpty());

    using Box = juce::Rectangle<int>;
    // Rectangles are x, y, width, height. Both inner boxes are centred in the 650-wide bar: 197 +
    // 256 / 2 = 325 and 130 + 390 / 2 = 325. Their y of 3 and height of 24 leave 3 pixels above
    // and below in the 30-pixel bar.
    EXPECT_EQ (topBarLayout, (juce::Array<Box> { Box { 0, 0, 650, 30 }, Box { 197, 3, 256, 24 } }));
    EXPECT_EQ (topBarLayoutWide, (juce::Array<Box> { Box { 0, 0, 650, 30 }, Box { 130, 3, 390, 24 } }));
    EXPECT_TRUE (productPageUrl.startsWith ("https://"));
    // The extension is stored without a leading dot.
    EXPECT_FALSE (presetFileExtension.startsWith ("."));
}

TEST (SharedConstants, ChannelNamesMapOnlyAAndB)
{
    EXPECT_EQ (abChannelNames.size(), 2);
    EXPECT_EQ (abChannelNames[0], juce::String ("A"));
    EXPECT_EQ (abChannelNames[1], juce::String ("B"));
    // Only 0 and 1 are present; the neighbours on both sides are absent.
    EXPECT_FALSE (abChannelNames.contains (2));
    EXPECT_FALSE (abChannelNames.contains (-1));
}

TEST (SharedConstants, SizeNamesPairLongAndShortNames)
{
    // Long and short names, largest size first. sizeNames holds the long names alone, in the same
    // order.
    const char* expected[][2] = { { "ENORMOUS", "XL" }, { "LARGE", "L" }, { "MEDIUM", "M" }, { "SMALL", "S" }, { "MINI", "XS" } };
    ASSERT_EQ (uiSizeNames.namePairs.size(), 5);
    EXPECT_EQ (uiSizeNames.sizeNames.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (uiSizeNames.sizeNames[i], juce::String (expected[i][0]));
        EXPECT_EQ (uiSizeNames.namePairs[i], (juce::StringArray { expected[i][0], expected[i][1] }));
    }
    EXPECT_EQ (uiSizeNames.namePairs[2][1], juce::String ("M"));
}

TEST (SharedConstants, ChoiceDescriptorsMapEveryIndexFromZero)
{
    // clang-format off
    const std::tuple<const ChoiceDescriptor&, juce::StringArray, const char*> expected[] = {
        { oversamplingChoice, { "OFF", "2x", "4x", "8x" }, "OVERSAMPLING" },
        { fxQualityChoice, { "1x", "2x", "4x", "8x" }, "FX QUALITY" },
    };
    // clang-format on
    for (const auto& [descriptor, labels, title] : expected)
    {
        EXPECT_EQ (descriptor.labels, labels);
        EXPECT_EQ (descriptor.title, juce::String (title));
        // indexToLabel has one entry per label, from 0 to size - 1, and the index just past the
        // end is absent.
        EXPECT_EQ (descriptor.indexToLabel.size(), labels.size());
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ (descriptor.indexToLabel[i], labels[i]) << title << " " << i;
        EXPECT_FALSE (descriptor.indexToLabel.contains (labels.size()));
    }
}

TEST (SharedConstants, DataLoadersAreJucesOwn)
{
    // The length argument is the byte count, here all 4 bytes of "gain".
    EXPECT_EQ (stringFromDataLoader ("gain", 4), juce::String ("gain"));
    // 12 is the byte length of the text, which is not image data, so the result must be an invalid
    // image.
    EXPECT_FALSE (imageFromDataLoader ("not an image", 12).isValid());
    // Builds a typeface straight from the raw Bold font bytes, independent of the openSansBold
    // constant.
    auto typeface = typefaceFromDataLoader (OpenSansFontData::OpenSans_700Bold_ttf,
                                            (size_t) OpenSansFontData::OpenSans_700Bold_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getStyle(), juce::String ("Bold"));
    EXPECT_EQ (fileChooserHolder, nullptr);
}

TEST (SharedConstants, GeneratorTemplatesHaveTheirPlaceholders)
{
    const juce::String* templates[] = { &svgDocumentTemplate, &svgPathLineTemplate, &pathArrayTemplate,
                                        &imageArrayTemplate, &rawSvgStringTemplate, &drawableFromSvgTemplate,
                                        &generatedButtonHeaderTemplate };
    for (const auto* text : templates)
    {
        // At least one placeholder, and markers come in pairs around a word.
        const int markers = (text->length() - text->replace ("%%", "").length()) / 2;
        EXPECT_GE (markers, 2) << *text;
        EXPECT_EQ (markers % 2, 0) << *text;
    }

    // The SVG document is well-formed once its drawing is filled in.
    auto svg = juce::parseXML (svgDocumentTemplate.replace ("%%drawing%%", "<path d=\"M0 0L10 10\"/>"));
    ASSERT_NE (svg, nullptr);
    EXPECT_EQ (svg->getTagName(), juce::String ("svg"));
    EXPECT_EQ (svg->getStringAttribute ("width"), juce::String ("300px"));
    EXPECT_EQ (svg->getStringAttribute ("height"), juce::String ("300px"));
    EXPECT_NE (svg->getChildByName ("path"), nullptr);

    // The same delimiter must appear at both ends, or the raw string literal in generated code
    // would not close.
    EXPECT_TRUE (rawSvgStringTemplate.startsWith ("R\"VarnexSVG("));
    EXPECT_TRUE (rawSvgStringTemplate.endsWith (")VarnexSVG\""));
    EXPECT_TRUE (svgPathLineTemplate.startsWith ("\t\t"));
    EXPECT_TRUE (svgPathLineTemplate.endsWith (","));
    // The header template must contain each of these pieces, including all four placeholders it
    // uses.
    for (const char* piece : { "#pragma once", "juce::DrawableButton", "JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR",
                               "%%namespaceName%%", "%%className%%", "%%buttonStyle%%", "%%imagePointers%%" })
        EXPECT_TRUE (generatedButtonHeaderTemplate.contains (piece)) << piece;
}
