#include "PatchXmlInput.h"
#include "PatchXmlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace PatchXmlInput;

TEST (PatchXmlInput, IntegersReadLikeJuceButSaturate)
{
    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    const std::pair<const char*, int> cases[] = {
        { "0", 0 },           { "1", 1 },           { "11", 11 },          { "  7", 7 },         { "\t-3", -3 },
        { "12abc", 12 },      { "abc", 0 },         { "", 0 },             { "-", 0 },           { "+5", 0 },
        { "1.9", 1 },         { "2147483647", maxInt }, { "2147483648", maxInt }, { "4294967296", maxInt },
        { "99999999999999999999999", maxInt }, { "-2147483648", minInt }, { "-2147483649", minInt },
        { "-99999999999999999999999", minInt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (readInteger (text), expected) << text;

    // Within the int range the same as juce::String::getIntValue.
    for (const char* text : { "0", "42", " -17", "3x", "x3", "2147483647", "-2147483647" })
        EXPECT_EQ (readInteger (text), juce::String (text).getIntValue()) << text;
}

TEST (PatchXmlInput, NumbersMustBeFiniteAndBounded)
{
    const std::pair<const char*, float> usable[] = {
        { "0.48300", 0.483f }, { "1", 1.0f }, { " -2.5", -2.5f }, { "5", 5.0f }, { "", 0.0f }, { "abc", 0.0f },
        { "1000000", 1.0e6f }, { "-1e6", -1.0e6f },
    };
    for (const auto& [text, expected] : usable)
    {
        const auto value = readPatchNumber (text);
        ASSERT_TRUE (value.has_value()) << text;
        EXPECT_EQ (*value, expected) << text;
    }
    for (const char* text : { "nan", "NAN", "-nan", "inf", "-Inf", "infinity", "1000001", "2147483648", "1e30", "-3.5e38", "1e400" })
        EXPECT_FALSE (readPatchNumber (text).has_value()) << text;
}

TEST (PatchXmlInput, ParserLimitsCountNestingConservativelyAndRefuseDeclarations)
{
    const std::tuple<const char*, int, bool> cases[] = {
        { "<a><b><c/></b></a>", 3, true },
        { "<a><b><c/></b></a>", 2, false },
        { "<a/><a/><a/><a/>", 1, true },
        { "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1, false }, // markup in comments counts: refusing is safe
        { "<a x=\"/>\"><b/></a>", 2, true },                            // quoted '/>' does not close
        { "<a x=\"/>\"><b><c/></b></a>", 2, false },
        { "<a>/><a>/><a>/></a></a></a>", 2, false },                    // '/>' in text closes nothing
        { "<a x='\"'><b><c/></b></a>", 2, false },
        { "<!-- ' --><a><b><c/></b></a>", 2, false },                   // a quote in a comment hides nothing
        { "</a></a></a><b><c/></b>", 2, true },                         // stray closings do not go below zero
        { "plain text", 0, true },
        { "<!DOCTYPE x [ <!ENTITY a \"&a;\"> ]><a/>", 5, false },            // declarations are refused
        { "<!doctype x><a/>", 5, false },
        { "<a x=\"<!DOCTYPE y>\"/>", 5, false },
        { "<![CDATA[ x ]]><!-- c --><a/>", 5, true },
        { "<a x=\"caf\xc3\xa9\"/>", 5, true },                             // UTF-8 is fine...
        { "<a x=\"\xff\xff\xff\"/>", 5, false },                           // ...broken UTF-8 is not
        { "<a x=\"\xc3\"/>", 5, false },
        { "<a>\x80</a>", 5, false },
    };
    for (const auto& [text, maxDepth, within] : cases)
        EXPECT_EQ (withinParserLimits (text, std::strlen (text), maxDepth), within) << text << " " << maxDepth;
}

TEST (PatchXmlInput, DeepDocumentsAreRefusedBeforeParsing)
{
    const auto deep = juce::String::repeatedString ("<a>", 100000);
    EXPECT_EQ (parsePatchText (deep), nullptr);

    const auto block = PatchXmlTestSupport::blockFromText (deep);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), (int) block.getSize()), nullptr);

    const auto shallow = "<varnexPatch>" + juce::String::repeatedString ("<a>", 60) + juce::String::repeatedString ("</a>", 60)
                         + "</varnexPatch>";
    EXPECT_NE (parsePatchText (shallow), nullptr);
}

TEST (PatchXmlInput, StateBlocksDecodeLikeGetXmlFromBinary)
{
    juce::XmlElement xml ("varnexPatch");
    xml.setAttribute ("version", "1.0");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    auto decoded = xmlFromStateBlock (block.getData(), (int) block.getSize());
    ASSERT_NE (decoded, nullptr);
    EXPECT_TRUE (decoded->isEquivalentTo (&xml, false));

    EXPECT_EQ (xmlFromStateBlock (nullptr, 100), nullptr);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), 8), nullptr);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), -1), nullptr);

    auto badMagic = block;
    static_cast<char*> (badMagic.getData())[0] ^= 1;
    EXPECT_EQ (xmlFromStateBlock (badMagic.getData(), (int) badMagic.getSize()), nullptr);

    // A text length past the block's end reads only what is there.
    auto longer = block;
    static_cast<juce::uint8*> (longer.getData())[7] = 0x7f;
    EXPECT_NE (xmlFromStateBlock (longer.getData(), (int) longer.getSize()), nullptr);

    auto negative = block;
    static_cast<juce::uint8*> (negative.getData())[7] = 0xff;
    EXPECT_EQ (xmlFromStateBlock (negative.getData(), (int) negative.getSize()), nullptr);
}

TEST (PatchXmlInput, OwnTextIgnoresNestedElements)
{
    auto xml = juce::parseXML ("<Value property=\"volume\">0.5<b>9</b></Value>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (ownText (*xml), juce::String ("0.5"));
    EXPECT_EQ (attributeAt (*xml, 0), juce::String ("volume"));
    EXPECT_EQ (attributeAt (*xml, 1), juce::String());
    EXPECT_EQ (attributeAt (*xml, -1), juce::String());
}
