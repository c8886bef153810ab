/*
 * Tests the patch-input layer on its own. It covers the integer and number readers, the strict
 * patch XML parser, the limits on attributes, names, depth and file size, and the unwrapping of
 * host state blocks. It also covers the helpers that read an element's own text and its attributes
 * by index. Most tests pair inputs that must read to an exact expected result with inputs that
 * must be refused, giving a null pointer or an empty optional. Refused texts are tried both bare
 * and inside a state-block header, so the block path must refuse what the text path refuses.
 */
#include "PatchXmlInput.h"
#include "PatchXmlFormat.h"
#include "PatchXmlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace PatchXmlInput;

// readInteger skips leading whitespace and takes a minus sign but not a plus. It stops at the
// first non-digit and gives 0 when no digit comes first. Values past the int range clamp, so
// "2147483648" gives the maximum and "-2147483649" the minimum.
TEST (PatchXmlInput, IntegersReadLikeJuceButSaturate)
{
    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        { "0", 0 },           { "1", 1 },           { "11", 11 },          { "  7", 7 },         { "\t-3", -3 },
        { "12abc", 12 },      { "abc", 0 },         { "", 0 },             { "-", 0 },           { "+5", 0 },
        { "1.9", 1 },         { "2147483647", maxInt }, { "2147483648", maxInt }, { "4294967296", maxInt },
        { "99999999999999999999999", maxInt }, { "-2147483648", minInt }, { "-2147483649", minInt },
        { "-99999999999999999999999", minInt },
    };
    // clang-format on
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (readInteger (text), expected) << text;

    // Within the int range the same as juce::String::getIntValue.
    for (const char* text : { "0", "42", " -17", "3x", "x3", "2147483647", "-2147483647" })
        EXPECT_EQ (readInteger (text), juce::String (text).getIntValue()) << text;
}

// Accepted numbers are plain decimals with optional fraction, exponent, leading minus and
// surrounding whitespace, up to a magnitude of one million: "1000000" reads, "1000001" is refused.
TEST (PatchXmlInput, NumbersArePlainFiniteAndBounded)
{
    // clang-format off
    const std::pair<const char*, float> usable[] = {
        { "0.48300", 0.483f }, { "1", 1.0f }, { " -2.5", -2.5f }, { "5", 5.0f }, { "1000000", 1.0e6f }, { "-1e6", -1.0e6f },
        { "1.5e-3", 0.0015f }, { "2E+2", 200.0f }, { ".5", 0.5f }, { "-.25", -0.25f }, { "-0", 0.0f },
        { "\t0.70000\n", 0.7f },
    };
    // clang-format on
    for (const auto& [text, expected] : usable)
    {
        // The optional is checked first, and then checked for exact float equality with the
        // literal's float.
        const auto value = readPatchNumber (text);
        ASSERT_TRUE (value.has_value()) << text;
        EXPECT_EQ (*value, expected) << text;
    }
    // Refused inputs include empty text, signs without digits, a leading plus, trailing
    // characters, hex, comma decimals, nan and inf in any case, and values past one million.
    // Exponents whose digits overflow 32 bits are refused too, as are "1e0000" and the
    // 65-character zero-padded 1.
    for (const char* text : { "", " ", "abc", "-", ".", "e5", "1e", "1e+", "+5", "--1", "1.2.3", "12abc", "0x10", "1,5",
                              "nan", "NAN", "-nan", "inf", "-Inf", "infinity", "1000001", "2147483648", "1e30", "-3.5e38",
                              "1e400", "1e1000", "0.3e4294967296", "0.3e-4294967296", "1e0000",
                              "00000000000000000000000000000000000000000000000000000000000000001" })
        EXPECT_FALSE (readPatchNumber (text).has_value()) << text;
}

// What the patch parser takes (with what it reads) and what it refuses, the inputs that once hung
// JUCE's parser or read past the end of the text among them.
TEST (PatchXmlInput, ParserTakesOnlyWhatOurWritersWrite)
{
    // Each accepted text is paired with text juce::parseXML reads as the expected tree. The pairs
    // cover the declaration, BOM, single quotes, the five named entities, character references up
    // to 0x10FFFF, CR and CRLF read as LF, and spacing inside tags.
    const std::pair<std::string, const char*> accepted[] = {
        { "<a/>", "<a/>" },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a x=\"1\"/>\r\n", "<a x=\"1\"/>" },
        { "\xef\xbb\xbf<a/>", "<a/>" },
        { "<a>\n  <b y='\"q\"'/>\n</a>", "<a><b y=\"&quot;q&quot;\"/></a>" },
        { "<a>x &amp; &lt;&gt;&quot;&apos; &#65;&#x42;&#xe9;&#x10FFFF;</a>", "<a>x &amp; &lt;&gt;&quot;&apos; AB&#233;&#1114111;</a>" },
        { "<a v=\"&#10;&#13;&#9;caf\xc3\xa9\"/>", "<a v=\"&#10;&#13;&#9;caf&#233;\"/>" },
        { "<a>one\r\ntwo\rthree</a>", "<a>one&#10;two&#10;three</a>" },
        { "<a>x<b/> y <c></c></a>", "<a>x<b/> y <c/></a>" },
        { "<a  x = \"1\"\ty=\"&gt;\" ></a >", "<a x=\"1\" y=\"&gt;\"/>" },
        { std::string ("<a/>\0<b><?y?>", 13), "<a/>" }, // text ends at its first NUL, as a string does
    };
    for (const auto& [text, expected] : accepted)
    {
        // Pointer and size are passed, so the NUL case reaches the parser with all 13 bytes, and
        // everything after the NUL is dropped.
        const auto xml = parsePatchText (text.data(), text.size());
        ASSERT_NE (xml, nullptr) << text;
        const auto reference = juce::parseXML (expected);
        ASSERT_NE (reference, nullptr) << expected;
        // The reference tree is compared with attribute order significant.
        EXPECT_TRUE (xml->isEquivalentTo (reference.get(), false)) << text << " read as " << xml->toString();
    }

    // clang-format off
    const std::string refused[] = {
        "<a><?y?>z</a>",
        "<varnexPatch><DeviceName><?x?>Quorle Power Amp</DeviceName></varnexPatch>",
        "<a>&#x", "<a>&#", "<a>&", "<a b=\"&#x", "<a>&#x;</a>", "<a>&#;</a>", "<a>&#0;</a>", "<a>&#x0;</a>",
        "<a>&#xD800;</a>", "<a>&#x110000;</a>", "<a>&#12345678;</a>", "<a>&#x0000041;</a>", "<a>&#x41</a>",
        "<a>&foo;</a>", "<a>&amp</a>", "<a>&AMP;</a>", "<a>& </a>",
        "<!-- c --><a/>", "<a><!-- c --></a>", "<a/><!-- c -->", "<a><![CDATA[x]]></a>", "<!DOCTYPE a><a/>",
        "<!DOCTYPE x [ <!ENTITY a \"&a;\"> ]><a>&a;</a>", "<a/><?pi?>", "<?pi?><a/>", " <?xml version=\"1.0\"?><a/>",
        "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", "<?xml?><a/>", "<?xml version=\"1.0\" <a/>",
        "", " ", "text", "<a>", "<a></b>", "<a></a", "<a/><b/>", "<a/>x", "<a", "</a>", "<a x=\"1\" x=\"2\"/>",
        "<a x=1/>", "<a x=\"<\"/>", "<a x=\"1\"y=\"2\"/>", "<a x/>", "<a x=\"1/>", "<1a/>", "< a/>", "<a><1/></a>",
        "<a>\xff</a>", "<a x=\"\xc3\"/>", "<a>\xc0\xaf</a>", "<a>\xed\xa0\x80</a>", "<a>\xf4\x90\x80\x80</a>",
        "<a>\x01</a>", "<a x=\"\x1b\"/>", "\xef\xbb<a/>",
    };
    // clang-format on
    for (const auto& text : refused)
    {
        // Every refused text must also fail once wrapped in a header: the magic, the byte count
        // and the bytes, with no trailing zero.
        EXPECT_EQ (parsePatchText (text.data(), text.size()), nullptr) << text;
        juce::MemoryBlock block;
        {
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) text.size());
            out.write (text.data(), text.size());
        }
        EXPECT_EQ (xmlFromStateBlock (block.getData(), (int) block.getSize()), nullptr) << text;
    }
}

// Our writers put at most five attributes on an element and use some twenty names in a document:
// the parser takes a margin more and refuses beyond it, so that no input costs it more than time
// in proportion to its length.
TEST (PatchXmlInput, AttributesAndNamesAreBounded)
{
    // Builds one element with count empty attributes named x0 to x(count - 1).
    const auto withAttributes = [] (int count) {
        juce::String text ("<a");
        for (int i = 0; i < count; ++i)
            text << " x" << i << "=\"\"";
        return text + "/>";
    };
    // Exactly the limit reads; one attribute more is refused.
    EXPECT_NE (parsePatchText (withAttributes (PatchXml::maxAttributesPerElement)), nullptr);
    EXPECT_EQ (parsePatchText (withAttributes (PatchXml::maxAttributesPerElement + 1)), nullptr);

    // Element and attribute names together, the root's included.
    const auto withNames = [] (int count) {
        juce::String text ("<r>");
        // Each step adds an element and, unless it would pass count, an attribute. For count 4
        // that is r, e1, n1, e3, which is 4 names; count 5 adds n3.
        for (int i = 1; i < count; i += 2)
            text << "<e" << i << (i + 1 < count ? " n" + juce::String (i) + "=\"\"" : juce::String()) << "/>";
        return text + "</r>";
    };
    EXPECT_NE (parsePatchText (withNames (PatchXml::maxDistinctNames)), nullptr);
    EXPECT_EQ (parsePatchText (withNames (PatchXml::maxDistinctNames + 1)), nullptr);

    // Names met again count once.
    EXPECT_NE (parsePatchText ("<r>" + juce::String::repeatedString ("<e a=\"1\" b=\"2\"/>", 10000) + "</r>"), nullptr);
}

TEST (PatchXmlInput, DeepDocumentsAreRefused)
{
    // Depth 64 reads and depth 65 is refused.
    const auto nested = [] (int depth) {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };
    EXPECT_NE (parsePatchText (nested (64)), nullptr);
    EXPECT_EQ (parsePatchText (nested (65)), nullptr);

    // 100000 open tags with no close are refused as text and again through HostStateBlock
    // wrapping.
    const auto deep = juce::String::repeatedString ("<a>", 100000);
    EXPECT_EQ (parsePatchText (deep), nullptr);
    const auto block = HostStateBlock::fromText (deep);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), (int) block.getSize()), nullptr);
}

// Only regular files no larger than the limit are read; a FIFO or a device is refused without
// blocking or reading on and on.
TEST (PatchXmlInput, FilesAreReadOnlyWhenRegularAndSmall)
{
    // TemporaryFile only supplies a unique path; a directory is created there and removed at the
    // end.
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());

    const auto valid = folder.getChildFile ("valid.xtmbp");
    ASSERT_TRUE (valid.replaceWithText ("<varnexPatch/>"));
    EXPECT_NE (parsePatchFile (valid), nullptr);

    const auto large = folder.getChildFile ("large.xtmbp");
    // The spaces alone reach maxFileBytes, so the tags push the file past the limit.
    ASSERT_TRUE (large.replaceWithText ("<varnexPatch>" + juce::String::repeatedString (" ", (int) PatchXml::maxFileBytes)
                                        + "</varnexPatch>"));
    EXPECT_EQ (parsePatchFile (large), nullptr);

    // A directory and a missing file are both refused.
    EXPECT_EQ (parsePatchFile (folder), nullptr);
    EXPECT_EQ (parsePatchFile (folder.getChildFile ("missing.xtmbp")), nullptr);

#if ! JUCE_WINDOWS
    const auto device = folder.getChildFile ("zero.xtmbp");
    // A link to /dev/zero must be refused, rather than the parser reading zeros without end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    EXPECT_EQ (parsePatchFile (device), nullptr);

    const auto fifo = folder.getChildFile ("fifo.xtmbp");
    // Opening a FIFO with no writer blocks, so a parser that opened this one would hang the test.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (parsePatchFile (fifo), nullptr);

    const auto link = folder.getChildFile ("link.xtmbp");
    // A link to a regular valid file is followed and read.
    ASSERT_TRUE (valid.createSymbolicLink (link, true));
    EXPECT_NE (parsePatchFile (link), nullptr);
#endif

    folder.deleteRecursively();
}

TEST (PatchXmlInput, StateBlocksDecodeLikeGetXmlFromBinary)
{
    juce::XmlElement xml ("varnexPatch");
    xml.setAttribute ("version", "1.0");
    juce::MemoryBlock block;
    // copyXmlToBinary writes the block in JUCE's own format, which xmlFromStateBlock must read
    // back.
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    auto decoded = xmlFromStateBlock (block.getData(), (int) block.getSize());
    ASSERT_NE (decoded, nullptr);
    EXPECT_TRUE (decoded->isEquivalentTo (&xml, false));

    // Null data, a block cut to its 8-byte header, and a negative size are each refused.
    EXPECT_EQ (xmlFromStateBlock (nullptr, 100), nullptr);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), 8), nullptr);
    EXPECT_EQ (xmlFromStateBlock (block.getData(), -1), nullptr);

    auto badMagic = block;
    // Flipping the lowest bit of the first byte breaks the magic.
    static_cast<char*> (badMagic.getData())[0] ^= 1;
    EXPECT_EQ (xmlFromStateBlock (badMagic.getData(), (int) badMagic.getSize()), nullptr);

    // A text length past the block's end reads only what is there.
    auto longer = block;
    // Byte 7 is the top byte of the little-endian length at offset 4. Setting it to 0x7f makes a
    // large positive count past the end, which is cut to the bytes present.
    static_cast<juce::uint8*> (longer.getData())[7] = 0x7f;
    EXPECT_NE (xmlFromStateBlock (longer.getData(), (int) longer.getSize()), nullptr);

    auto negative = block;
    static_cast<juce::uint8*> (negative.getData())[7] = 0xff;
    // 0xff in the top byte makes the length negative as an int, so the block is refused.
    EXPECT_EQ (xmlFromStateBlock (negative.getData(), (int) negative.getSize()), nullptr);
}

TEST (PatchXmlInput, OwnTextIgnoresNestedElements)
{
    // The tree comes from juce::parseXML, so the helpers are tried on a tree JUCE built.
    auto xml = juce::parseXML ("<Value property=\"volume\">0.5<b>9</b></Value>");
    ASSERT_NE (xml, nullptr);
    // Only the element's own text counts; the child's 9 is left out.
    EXPECT_EQ (ownText (*xml), juce::String ("0.5"));
    // Attributes are read by index: 0 gives the one attribute's value, while 1 and -1 fall outside
    // and give an empty string.
    EXPECT_EQ (attributeAt (*xml, 0), juce::String ("volume"));
    EXPECT_EQ (attributeAt (*xml, 1), juce::String());
    EXPECT_EQ (attributeAt (*xml, -1), juce::String());
}
