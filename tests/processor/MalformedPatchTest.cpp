/*
 * Feeds damaged, random and hand-built state data to the processor through every entry point that
 * reads state, and checks after each feed that the processor holds only sane values and is not
 * left suspended. feedBytes sends each byte string twice: once wrapped in a state-block header and
 * once bare. feedEverywhere then tries the host state and the current-program state. When the text
 * parses as a patch, it also tries each XML loader in turn. All tests draw from one fixed-seed
 * juce::Random and end by checking that the saved state still restores unchanged into a fresh
 * processor.
 */
#include "PatchXmlInput.h"
#include "PatchXmlTestSupport.h"

using namespace PatchXmlTestSupport;

// States and presets from hosts, disks and other products: none may crash the processor, write
// outside its store or leave values it cannot hold.
namespace
{
struct MalformedPatch : ProcessorFixture
{
    // A fixed seed makes the random blocks and edits the same sequence on every run, so a failure
    // can be repeated.
    juce::Random random { 20240611 };

    void feedEverywhere (const void* data, int size)
    {
        // The block goes to the host-state reader first and then to the program-state reader, and
        // sanity is checked after each one.
        processor.setStateInformation (data, size);
        expectSaneState (processor);
        processor.setCurrentProgramStateInformation (data, size);
        expectSaneState (processor);

        // jmax keeps a negative size from reaching fromUTF8; such a size is read as no bytes at
        // all.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (data), juce::jmax (0, size));
        if (auto xml = PatchXmlInput::parsePatchText (text))
        {
            // Only the codes 0, 1, 2 and 4 pass; any other result is printed with the failure.
            const int result = processor.loadStateXml (xml.get(), true);
            EXPECT_TRUE (result == 0 || result == 1 || result == 2 || result == 4) << result;
            // The answers of these three calls are not checked: they only have to survive the
            // parsed input before the final sanity check.
            processor.isModifiedAgainst (xml.get());
            processor.loadStateXml (xml.get(), false);
            processor.readProgramXml (*xml);
            expectSaneState (processor);
        }
        // This is checked after every feed, whether or not the text parsed.
        EXPECT_FALSE (processor.isSuspended());
    }

    void feedText (const juce::String& text) { feedBytes (text.toStdString()); }

    // The bytes as they are, and wrapped in a state block's header.
    void feedBytes (const std::string& bytes)
    {
        // The header is the same magic the PatchXmlInput tests write, then the byte count, then
        // the bytes and one zero byte. The inner scope ends the stream before the block is read.
        juce::MemoryBlock block;
        {
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) bytes.size());
            out.write (bytes.data(), bytes.size());
            out.writeByte (0);
        }
        feedEverywhere (block.getData(), (int) block.getSize());
        feedEverywhere (bytes.data(), (int) bytes.size());
    }

    // After all of it the processor still saves and restores itself exactly.
    void expectStillRoundTrips()
    {
        const auto saved = stateOf (processor);
        AnyLayoutProcessor fresh;
        fresh.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (stateOf (fresh), saved);
    }
};

// Stores value least significant byte first in block[offset] to block[offset + 3]; the caller must
// make sure the block is at least offset + 4 bytes long.
void writeLittleEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        block[offset + i] = (char) ((value >> (8 * i)) & 0xff);
}

// Single-line text of the full (non-preset) state, the form the mutation tests edit.
juce::String validStateText (QuorlePowerAmpAudioProcessor& processor)
{
    return processor.createStateXml (false)->toString (juce::XmlElement::TextFormat().singleLine());
}
} // namespace

TEST_F (MalformedPatch, EveryTruncationOfAValidState)
{
    // A non-default active channel gives the saved state a value that differs from a fresh
    // processor's, for truncation to cut through.
    processor.programStore().program (3).activeChannel = 1;
    const auto saved = stateOf (processor);
    // Lengths run 0, 3, 6 and so on, so the whole block is fed only when its size is a multiple of
    // 3; for a size of 100 the last length is 99.
    for (size_t length = 0; length <= saved.getSize(); length += 3)
        feedEverywhere (saved.getData(), (int) length);
    expectStillRoundTrips();
}

TEST_F (MalformedPatch, RandomBinaryBlocks)
{
    for (int n = 0; n < 1500; ++n)
    {
        // Each block is 0 to 599 bytes, zero-filled and then overwritten with random bits.
        juce::MemoryBlock block ((size_t) random.nextInt (600), true);
        random.fillBitsRandomly (block.getData(), block.getSize());
        // Every second block of at least 8 bytes gets the header magic at offset 0. Of those, the
        // ones where n is a multiple of 4 also get a length equal to the bytes after the 8-byte
        // header; the rest keep random length bytes.
        if (n % 2 == 0 && block.getSize() >= 8)
        {
            // A valid header in front of garbage, with a sane or an absurd text length.
            writeLittleEndian (block, 0, 0x21324356);
            if (n % 4 == 0)
                writeLittleEndian (block, 4, (juce::uint32) block.getSize() - 8);
        }
        feedEverywhere (block.getData(), (int) block.getSize());
    }
    expectStillRoundTrips();
}

TEST_F (MalformedPatch, MutatedValidStates)
{
    const auto valid = validStateText (processor).toStdString();
    const auto preset = processor.createStateXml (true)->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    // Broken UTF-8 among them.
    const char* replacements[] = { "<", ">", "\"", "/", "=", "&", "nan", "inf", "-1", "99999999999", "1e39", "", " ", "\xc3", "\x80\xff" };

    for (int n = 0; n < 1500; ++n)
    {
        // Every third round edits the preset form instead of the full state.
        auto bytes = n % 3 == 0 ? preset : valid;
        // Draws 1 to 4 edits; the pre-decrement test runs the body exactly that many times.
        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            // at always falls inside the string. replace removes 0 to 3 characters (fewer near the
            // end) and inserts one replacement; the empty replacement only deletes.
            const auto at = (size_t) random.nextInt ((int) bytes.size());
            bytes.replace (at, (size_t) random.nextInt (4), replacements[random.nextInt ((int) std::size (replacements))]);
        }
        feedBytes (bytes);
    }
    expectStillRoundTrips();
}

TEST_F (MalformedPatch, HandWrittenCorpus)
{
    juce::StringArray presets;
    // 5000 presets whose activeChannel cycles 0, 1, 2, so every third one names a channel that
    // does not exist; each sets volume to its own index, mostly far out of range.
    for (int i = 0; i < 5000; ++i)
        presets.add ("<Preset preset=\"" + juce::String (i) + "\" activeChannel=\"" + juce::String (i % 3)
                     + "\"><Channel channel=\"0\" presetPath=\"x\">" + value ("volume", juce::String (i)) + "</Channel></Preset>");
    // activePreset 5000 is one past the last preset index.
    const auto manyPresets = "<varnexPatch><Properties a=\"\" b=\"\" c=\"\" activePreset=\"5000\">" + presets.joinIntoString ({})
                             + "</Properties></varnexPatch>";
    // 200000 unclosed Preset tags, nesting far deeper than any real patch.
    const auto deep = juce::String::repeatedString ("<Preset>", 200000);

    // Each entry goes through feedText and so is fed both wrapped and bare.
    const juce::String corpus[] = {
        "",
        "not xml at all",
        "<",
        "<varnexPatch",
        "<varnexPatch>",
        "<?xml version=\"1.0\"?>",
        "<!DOCTYPE x [ <!ENTITY a \"&a;\"> ]><varnexPatch>&a;</varnexPatch>",
        "<otherRoot><Properties/></otherRoot>",
        "<varnexPatch/>",
        "<varnexPatch><Properties/></varnexPatch>",
        "<varnexPatch><Properties><Preset/><Preset><Channel/><Channel/><Channel/></Preset></Properties></varnexPatch>",
        "<varnexPatch><Properties activePreset=\"0\" a=\"1\" b=\"2\" c=\"-5\"><Preset activeChannel=\"0\" preset=\"-1\"/></Properties></varnexPatch>",
        "<varnexPatch><Properties><Preset preset=\"0\" activeChannel=\"-2147483648\"><Channel channel=\"0\" presetPath=\"../../../../etc/passwd\">"
            + value ("volume", "-1e38") + value ("cabType", "2147483648") + value ("onBypass", "yes") + "</Channel></Preset></Properties></varnexPatch>",
        "<varnexPatch><Properties>text only</Properties></varnexPatch>",
        "<varnexPatch><Properties " + ownProperties() + ">" + value ("volume", "NaN") + value ("atten", "-inf")
            + value ("oversampling", "1e999") + value ("inputBoostType", "-0") + "</Properties></varnexPatch>",
        "<varnexPatch><MISCELLANEOUS id=\"SCALE\" value=\"nan\"/><MISCELLANEOUS id=\"VIEW\" value=\"\"/></varnexPatch>",
        "<varnexPatch><MISCELLANEOUS id=\"SCALE\" value=\"-1e308\"/></varnexPatch>",
        "<varnexPatch><Properties " + ownProperties ("999999999999999999999") + "><Value/><Value property=\"\"/><Text property=\"volume\"/></Properties></varnexPatch>",
        "<varnexPatch><Properties " + ownProperties() + "><Value property=\"volume\"><Value property=\"volume\">0.5</Value></Value></Properties></varnexPatch>",
        "<varnexPatch><Properties " + ownProperties() + "><![CDATA[<Value property=\"volume\">0.1</Value>]]></Properties></varnexPatch>",
        manyPresets,
        deep,
    };
    for (const auto& text : corpus)
        feedText (text);
    expectStillRoundTrips();
}

TEST_F (MalformedPatch, PreparedProcessorSurvivesTheCorpusAndStillRuns)
{
    // Prepared, so each fed state is followed by a real process call.
    processor.prepareToPlay (48000.0, 64);
    const auto valid = validStateText (processor);
    for (int n = 0; n < 100; ++n)
    {
        auto bytes = valid.toStdString();
        // Replaces 0 to 7 characters at a random position with a quoted 9e9, a number beyond any
        // parameter's range.
        bytes.replace ((size_t) random.nextInt ((int) bytes.size()), (size_t) random.nextInt (8), "\"9e9\"");
        feedBytes (bytes);

        auto buffer = ramp (2, 64);
        process (buffer);
        // ASSERT stops the test at the first non-finite sample in either channel.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
    // After 100 damaged states and process calls, the modules must still be ready.
    EXPECT_TRUE (processor.isDspReady());
}
