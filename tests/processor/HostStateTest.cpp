/*
 * Tests how the processor writes and reads its host state: the full state of all twelve
 * two-channel programs plus the view settings, the state of the current program alone, and the
 * varnexPatch XML that both are built from. The HostState fixture fills a processor so that every
 * stored value differs and compares two stores field by field. It also assembles patch XML text
 * from small string builders, which setState feeds to loadFullStateXml. The tests check round
 * trips between instances, and what malformed, oversized or out-of-range input does to the store,
 * the parameters, the current program and the editor flags.
 */
#include "PatchXmlTestSupport.h"
#include "PresetPathLimit.h"

#include <functional>
#include <iterator>

using namespace PatchXmlTestSupport;

namespace
{
struct HostState : ProcessorFixture
{
    // Every program and channel different, values on the 5-decimal grid the file keeps.
    static void fillDistinctly (QuorlePowerAmpAudioProcessor& p)
    {
        for (int i = 0; i < 12; ++i)
        {
            auto& program = p.programStore().program (i);
            program.activeChannel = i % 2;
            for (int j = 0; j < 2; ++j)
            {
                // Second-channel paths hold <, >, & and quotes, so a round trip passes only if the
                // XML escapes and unescapes them.
                program.presetPath[(size_t) j] = j == 0 ? "Program " + juce::String (i) + ".xtmbp"
                                                        : "/home/user/My <Presets> & \"more\"/P" + juce::String (i) + ".xtmbp";
                auto& v = program.channels[(size_t) j].values;
                // For program 3, channel 1: v[0] = 0, v[1] = 0, v[2] = 0.26, v[3] = 0.36, v[4] = 1
                // / 3.000001, and v[5] = 3 / 3.000001, just under 1.
                v[0] = (float) ((i + j) % 2);
                v[1] = (float) ((i + j) % 4) / 3.000001f;
                v[2] = 0.1f + 0.05f * (float) i + 0.01f * (float) j;
                v[3] = 0.02f * (float) i + 0.3f * (float) j;
                v[4] = (float) ((i + 2 * j) % 4) / 3.000001f;
                v[5] = (float) ((i * j) % 4) / 3.000001f;
            }
        }
        // Program 9 has activeChannel 1, so its name comes from the second path and reads P9 after
        // a restore. The view settings are set away from their defaults so their round trip is
        // checked too.
        p.setCurrentProgram (9);
        p.setSettingsVisible (true);
        p.setUiScale (1.5f);
    }

    static void expectSameStore (QuorlePowerAmpAudioProcessor& a, QuorlePowerAmpAudioProcessor& b)
    {
        for (size_t i = 0; i < 12; ++i)
        {
            EXPECT_EQ (a.programStore().program (i).activeChannel.get(), b.programStore().program (i).activeChannel.get()) << i;
            for (size_t j = 0; j < 2; ++j)
            {
                EXPECT_EQ (a.programStore().program (i).presetPath[j], b.programStore().program (i).presetPath[j]) << i << " " << j;
                for (size_t k = 0; k < 6; ++k)
                    EXPECT_NEAR (a.programStore().program (i).channels[j].values[k].get(), b.programStore().program (i).channels[j].values[k].get(), 0.000005f)
                        << i << " " << j << " " << k;
            }
        }
    }

    void setState (const juce::String& text)
    {
        // Text that fails to parse loads nothing and leaves the processor as it was.
        if (const auto xml = parse (text))
            processor.loadFullStateXml (*xml);
    }

    static juce::String fullState (const juce::String& properties, const juce::String& presets, const juce::String& misc = {})
    {
        // misc goes after Properties, where the miscellaneous view-setting elements sit.
        return "<varnexPatch version=\"1.0\"><Properties " + properties + ">" + presets + "</Properties>" + misc + "</varnexPatch>";
    }

    static juce::String stateProperties (const juce::String& activePreset)
    {
        return ownProperties() + " activePreset=\"" + activePreset + "\"";
    }

    static juce::String channel (int j, const juce::String& path, const juce::String& values = {})
    {
        return "<Channel channel=\"" + juce::String (j) + "\" presetPath=\"" + path + "\">" + values + "</Channel>";
    }

    static juce::String presetElement (int i, const juce::String& activeChannel, const juce::String& channels)
    {
        return "<Preset preset=\"" + juce::String (i) + "\" activeChannel=\"" + activeChannel + "\">" + channels + "</Preset>";
    }
};
} // namespace

TEST_F (HostState, FullStateRoundTripsIntoAFreshInstanceByteForByte)
{
    fillDistinctly (processor);
    const auto saved = stateOf (processor);

    AnyLayoutProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    expectSameStore (processor, restored);
    EXPECT_EQ (restored.getCurrentProgram(), 9);
    EXPECT_TRUE (restored.isSettingsVisible());
    EXPECT_EQ (restored.getUiScale(), 1.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (restored.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << i;
    EXPECT_EQ (restored.getProgramName (9), juce::String ("P9"));
    // A restore marks the program display as pending for the editor and keeps the decoded state as
    // the last state.
    EXPECT_TRUE (restored.peekEditorFlags().programDisplayPending);
    ASSERT_NE (restored.getLastState(), nullptr);

    // Saving the restored copy must give the very same bytes, so nothing is lost or reordered in
    // either direction.
    EXPECT_EQ (stateOf (restored), saved);
}

TEST_F (HostState, FullStateRestoresOverAChangedInstance)
{
    fillDistinctly (processor);
    const auto saved = stateOf (processor);

    processor.setCurrentProgram (2);
    processor.setParameterValue (2, 0.99f);
    processor.programStore().program (9).presetPath[0] = "changed.xtmbp";
    processor.programStore().program (9).activeChannel = 0;
    processor.setSettingsVisible (false);
    processor.setUiScale (2.0f);

    // Restoring over changed values brings every changed field back, the current program included.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (stateOf (processor), saved);
    EXPECT_EQ (processor.getCurrentProgram(), 9);
}

TEST_F (HostState, ProgramStateRoundTripsIntoTheCurrentProgram)
{
    fillDistinctly (processor);
    processor.setCurrentProgram (5);
    const auto saved = programStateOf (processor);

    AnyLayoutProcessor other;
    other.setCurrentProgram (2);
    // A program state lands in the current program, 2, not in program 5 where it came from;
    // program 5 keeps the fresh instance's path.
    other.setCurrentProgramStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (other.getCurrentProgram(), 2);
    EXPECT_EQ (other.programStore().program (2).activeChannel.get(), processor.programStore().program (5).activeChannel.get());
    for (size_t j = 0; j < 2; ++j)
    {
        EXPECT_EQ (other.programStore().program (2).presetPath[j], processor.programStore().program (5).presetPath[j]);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR (other.programStore().program (2).channels[j].values[k].get(), processor.programStore().program (5).channels[j].values[k].get(), 0.000005f);
    }
    // Only the current program took it.
    EXPECT_EQ (other.programStore().program (5).presetPath[0], juce::String ("PA 4x12.xtmbp"));
    EXPECT_EQ (programStateOf (other), saved);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (other.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << i;
}

TEST_F (HostState, ProgramLoadRefusesAnotherRoot)
{
    // The Properties element is well formed but sits under another root, so the load is refused
    // before anything is stored or flagged.
    auto xml = parse ("<otherRoot><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"1\"/></otherRoot>");
    clearFlags();
    EXPECT_FALSE (processor.readProgramXml (*xml));
    EXPECT_EQ (processor.programStore().program (0).activeChannel.get(), 0);
    EXPECT_FALSE (processor.peekEditorFlags().programDisplayPending);
    // An empty patch under the right root is accepted and still asks the editor to show the
    // program.
    EXPECT_TRUE (processor.readProgramXml (*parse ("<varnexPatch/>")));
    EXPECT_TRUE (processor.peekEditorFlags().programDisplayPending);
}

TEST_F (HostState, ActiveChannelThatMatchesNoChannelEndsOnProgramZeroChannelA)
{
    processor.setCurrentProgram (6);
    processor.programStore().program (0).activeChannel = 1;
    // activePreset 1 names program 1, whose activeChannel 1 has no Channel element. With no match,
    // the state falls back to program 0 on channel A, overriding program 0's own activeChannel 1,
    // while program 1 keeps the 1 it read.
    const auto presets = presetElement (0, "1", channel (0, "a.xtmbp") + channel (1, "b.xtmbp"))
                         + presetElement (1, "1", channel (0, "c.xtmbp")); // no second channel
    setState (fullState (stateProperties ("1"), presets));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.programStore().program (0).activeChannel.get(), 0);
    EXPECT_EQ (processor.programStore().program (1).activeChannel.get(), 1);
}

TEST_F (HostState, ActivePresetAndChannelSelectTheCurrentProgram)
{
    const auto presets = presetElement (0, "0", channel (0, "a.xtmbp") + channel (1, "b.xtmbp"))
                         + presetElement (1, "1", channel (0, "c.xtmbp") + channel (1, "d.xtmbp", value ("volume", "0.25")));
    // Here the match holds, so program 1 becomes current and its channel B value sets the volume
    // parameter. The program name is the active path's file name without its extension, d.
    setState (fullState (stateProperties ("1"), presets));
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.programStore().program (1).activeChannel.get(), 1);
    EXPECT_NEAR (processor.volumeParameter().get(), 0.25f, 1e-6f);
    EXPECT_EQ (processor.getProgramName (1), juce::String ("d"));
    // Programs the state does not mention keep what they had.
    EXPECT_EQ (processor.programStore().program (2).presetPath[0], juce::String ("PA 4x12.xtmbp"));
}

TEST_F (HostState, ViewSettingsFollowTheMiscellaneousElements)
{
    processor.setSettingsVisible (true);
    processor.setUiScale (1.25f);
    // Without miscellaneous elements, both view settings stay as they were.
    setState (fullState (stateProperties ("0"), {}));
    EXPECT_TRUE (processor.isSettingsVisible());
    EXPECT_EQ (processor.getUiScale(), 1.25f);

    // A SCALE element without a value sets the scale to 0, and VIEW with the value no hides the
    // settings.
    setState (fullState (stateProperties ("0"), {}, "<MISCELLANEOUS id=\"SCALE\"/><MISCELLANEOUS id=\"VIEW\" value=\"no\"/>"));
    EXPECT_EQ (processor.getUiScale(), 0.0f);
    EXPECT_FALSE (processor.isSettingsVisible());

    // Elements are found by their id whatever their tag, and a leading space before yes still
    // shows the settings.
    setState (fullState (stateProperties ("0"), {}, "<Anything id=\"VIEW\" value=\" yes\"/><X id=\"SCALE\" value=\"0.75\"/>"));
    EXPECT_TRUE (processor.isSettingsVisible());
    EXPECT_EQ (processor.getUiScale(), 0.75f);

    // The first element with the id counts.
    setState (fullState (stateProperties ("0"), {}, "<M id=\"SCALE\" value=\"2\"/><M id=\"SCALE\" value=\"3\"/>"));
    EXPECT_EQ (processor.getUiScale(), 2.0f);
}

TEST_F (HostState, FullStateWithAnotherRootChangesNothing)
{
    const auto before = stateOf (processor);
    clearFlags();
    // The load reports code 5 for a foreign root and leaves both the state and the editor flags
    // untouched.
    EXPECT_EQ (processor.loadStateXml (parse ("<otherPatch><Properties/></otherPatch>").get(), false), 5);
    EXPECT_EQ (stateOf (processor), before);
    EXPECT_FALSE (processor.peekEditorFlags().programDisplayPending);
}

TEST_F (HostState, UndecodableBlockEmptiesLastStateOnly)
{
    fillDistinctly (processor);
    const auto saved = stateOf (processor);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_NE (processor.getLastState(), nullptr);

    const char junk[] = "definitely not a state block";
    // A block that can't be decoded clears the last state but leaves the store as it was; an empty
    // program block does the same.
    processor.setStateInformation (junk, (int) sizeof (junk));
    EXPECT_EQ (processor.getLastState(), nullptr);
    processor.setCurrentProgramStateInformation (nullptr, 0);
    EXPECT_EQ (processor.getLastState(), nullptr);
    EXPECT_EQ (stateOf (processor), saved);
}

//==============================================================================
// Patches from outside may not fit the 12 x 2 store.
TEST_F (HostState, PresetsAndChannelsBeyondTheStoreAreIgnored)
{
    juce::StringArray presets;
    for (int i = 0; i < 3000; ++i)
        presets.add (presetElement (i, "1", channel (0, "p" + juce::String (i) + "a") + channel (1, "p" + juce::String (i) + "b") + channel (2, "third", value ("volume", "0.9"))));
    setState (fullState (stateProperties ("2999"), presets.joinIntoString ({})));

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (processor.programStore().program (i).presetPath[0], "p" + juce::String (i) + "a");
        EXPECT_EQ (processor.programStore().program (i).presetPath[1], "p" + juce::String (i) + "b");
        // Program 0 also reads activeChannel 1, but the failed selection below resets it to
        // channel A.
        EXPECT_EQ (processor.programStore().program (i).activeChannel.get(), i == 0 ? 0 : 1);
        EXPECT_FLOAT_EQ (processor.programStore().program (i).channels[1].values[2].get(), 0.483f);
    }
    // activePreset names a Preset element that has no program: nothing matched.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.programStore().program (0).activeChannel.get(), 0);
}

TEST_F (HostState, StoredActiveChannelIsAlwaysAOrB)
{
    struct Case
    {
        const char* text;
        int stored;
    };
    // Leading spaces and trailing junk are ignored, so " 1" and "1x" read as 1. Anything other
    // than 0 or 1 stores 0, including 4294967297 = 2^32 + 1 and -4294967295 = 1 - 2^32, which
    // would both give 1 if read modulo 2^32.
    const Case cases[] = { { "1", 1 }, { "0", 0 }, { "2", 0 }, { "-1", 0 }, { "7", 0 }, { "", 0 }, { "B", 0 }, { " 1", 1 }, { "1x", 1 }, { "4294967297", 0 }, { "-4294967295", 0 }, { "99999999999999999999", 0 } };
    for (const auto& c : cases)
    {
        // Program 0 ends on channel A because activePreset matches nothing; program 1 keeps what it read.
        setState (fullState (stateProperties ("11"), presetElement (0, "1", channel (0, "a") + channel (1, "b"))
                                                         + presetElement (1, c.text, channel (0, "a") + channel (1, "b"))));
        EXPECT_EQ (processor.programStore().program (1).activeChannel.get(), c.stored) << c.text;

        // The same text, read as a program's activeChannel, must give the same stored channel.
        auto program = parse ("<varnexPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"" + juce::String (c.text) + "\"/></varnexPatch>");
        processor.readProgramXml (*program);
        EXPECT_EQ (processor.programStore().current().activeChannel.get(), c.stored) << c.text;
    }
}

TEST_F (HostState, HugeActivePresetSelectsNoProgram)
{
    // 4294967296 would wrap to 0 if it were read modulo 2^32.
    const auto presets = presetElement (0, "1", channel (0, "a") + channel (1, "b"));
    // 2^32 itself is too large to be a program index, so nothing matches and the state ends on
    // program 0, channel A.
    setState (fullState (stateProperties ("4294967296"), presets));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.programStore().program (0).activeChannel.get(), 0);
}

TEST_F (HostState, ProgramLoadStoresAtMostTwoChannelsAcrossPropertiesElements)
{
    processor.setCurrentProgram (4);
    // Channels are collected across both Properties elements: the first two are stored and the
    // third and fourth are dropped. activeChannel comes from the second Properties element.
    const auto text = "<varnexPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"0\">" + channel (0, "first", value ("atten", "0.1"))
                      + "</Properties><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"1\">" + channel (1, "second", value ("atten", "0.2"))
                      + channel (2, "third", value ("atten", "0.3")) + channel (3, "fourth") + "</Properties></varnexPatch>";
    EXPECT_TRUE (processor.readProgramXml (*parse (text)));
    auto& program = processor.programStore().program (4);
    EXPECT_EQ (program.presetPath[0], juce::String ("first"));
    EXPECT_EQ (program.presetPath[1], juce::String ("second"));
    EXPECT_EQ (program.activeChannel.get(), 1);
    EXPECT_FLOAT_EQ (program.channels[0].values[3].get(), 0.1f);
    EXPECT_FLOAT_EQ (program.channels[1].values[3].get(), 0.2f);
    // Channel B is active, so its atten value of 0.2 reaches the parameter.
    EXPECT_NEAR (processor.attenParameter().get(), 0.2f, 1e-6f);
}

TEST_F (HostState, NumbersThatAreNotFiniteOrAbsurdlyLargeAreIgnored)
{
    for (const char* text : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e39", "-1e400", "1e999999", "2147483648", "-1e7" })
    {
        // The same bad text goes to three parameters, and each keeps what it held: volume 0.483
        // and cabType 1/3.
        const auto values = value ("volume", text) + value ("cabType", text) + value ("atten", text);
        setState (fullState (stateProperties ("0"), presetElement (0, "0", channel (0, "a", values))));
        EXPECT_FLOAT_EQ (processor.programStore().program (0).channels[0].values[2].get(), 0.483f) << text;
        EXPECT_FLOAT_EQ (processor.programStore().program (0).channels[0].values[4].get(), 1.0f / 3.0f) << text;

        clearFlags();
        // The preset path gets the same text; there, atten keeps 0.
        ASSERT_EQ (processor.loadPresetXml (parse (presetText (ownProperties(), values)).get()), PresetLoadResult::loaded) << text;
        EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.483f) << text;
        EXPECT_FLOAT_EQ (processor.getStoredParameterValue (3), 0.0f) << text;
        expectSaneState (processor);
    }
}

TEST_F (HostState, OutOfRangeNumbersAreStoredClampedAsTheParametersHoldThem)
{
    // Unlike the texts above, these values are clamped rather than dropped: volume -3 becomes 0,
    // atten 1e6 becomes 1, and cabType 5 becomes 1, its last index, 3.
    const auto values = value ("volume", "-3") + value ("cabType", "5") + value ("atten", "1e6");
    setState (fullState (stateProperties ("0"), presetElement (0, "0", channel (0, "a", values))));
    EXPECT_EQ (processor.programStore().program (0).channels[0].values[2].get(), 0.0f);
    EXPECT_EQ (processor.programStore().program (0).channels[0].values[4].get(), 1.0f);
    EXPECT_EQ (processor.programStore().program (0).channels[0].values[3].get(), 1.0f);
    EXPECT_EQ (processor.volumeParameter().get(), 0.0f);
    EXPECT_EQ (processor.attenParameter().get(), 1.0f);
    EXPECT_EQ (processor.cabTypeParameter().getIndex(), 3);
    expectSaneState (processor);
}

TEST_F (HostState, ScaleThatIsNoUsableNumberIsIgnored)
{
    // Non-finite or huge scales leave 1.25 in place, while an ordinary 0.3 is taken.
    for (const char* text : { "nan", "inf", "-inf", "1e300", "2e6" })
    {
        processor.setUiScale (1.25f);
        setState (fullState (stateProperties ("0"), {}, "<MISCELLANEOUS id=\"SCALE\" value=\"" + juce::String (text) + "\"/>"));
        EXPECT_EQ (processor.getUiScale(), 1.25f) << text;
    }
    setState (fullState (stateProperties ("0"), {}, "<MISCELLANEOUS id=\"SCALE\" value=\"0.3\"/>"));
    EXPECT_EQ (processor.getUiScale(), 0.3f);
}

TEST_F (HostState, ReadingChannelsOutsideTheStoreStoresNothing)
{
    const auto before = stateOf (processor);
    auto values = parse ("<Channel>" + value ("volume", "0.1") + "</Channel>");
    // Negative indices, indices one past the store and a huge pair are each ignored, so the saved
    // bytes don't change.
    for (auto [program, channel] : { std::pair { -1, 0 }, { 12, 0 }, { 0, -1 }, { 0, 2 }, { 1 << 30, 1 << 30 } })
        processor.readChannelValues (values->getFirstChildElement(), program, channel);
    EXPECT_EQ (stateOf (processor), before);
}

// The editor, a program state and a full state all hand the store preset paths. It keeps only
// those the state it writes can carry and read back, and forgets the others.
TEST_F (HostState, PresetPathsAreKeptOnlyWhenTheStateCanCarryThem)
{
    // longest is exactly maxPresetPathBytes bytes long: a slash followed by maxPresetPathBytes - 1
    // letters.
    const auto longest = "/" + juce::String::repeatedString ("p", maxPresetPathBytes - 1);
    const auto strayBytes = juce::String (juce::CharPointer_UTF8 ("/presets/\xed\xa0\x80.xtmbp"));
    const auto setIn = [] (juce::XmlElement* channel, const juce::String& path) {
        ASSERT_NE (channel, nullptr);
        channel->setAttribute ("presetPath", path);
    };
    // These are the three ways a path reaches the store: the editor's setter, a program state and
    // a full state.
    const std::function<void (AnyLayoutProcessor&, const juce::String&)> entries[] = {
        [] (AnyLayoutProcessor& p, const juce::String& path) { p.setActivePresetPath (path); },
        [&] (AnyLayoutProcessor& p, const juce::String& path) {
            auto xml = p.createProgramXml();
            setIn (xml->getChildByName ("Properties")->getChildByName ("Channel"), path);
            p.readProgramXml (*xml);
        },
        [&] (AnyLayoutProcessor& p, const juce::String& path) {
            auto xml = p.createStateXml (false);
            setIn (xml->getChildByName ("Properties")->getChildByName ("Preset")->getChildByName ("Channel"), path);
            p.loadFullStateXml (*xml);
        },
    };
    struct Case
    {
        const char* what;
        juce::String path;
        bool kept;
        bool editorOnly; // no patch XML carries stray bytes
    };
    const Case cases[] = {
        { "longest", longest, true, false },
        { "one byte longer", longest + "p", false, false },
        { "stray bytes", strayBytes, false, true },
    };
    for (const auto& c : cases)
        for (size_t entry = 0; entry < (c.editorOnly ? 1 : std::size (entries)); ++entry)
        {
            AnyLayoutProcessor p;
            entries[entry](p, c.path);
            // A rejected path leaves the slot empty.
            const auto expected = c.kept ? c.path : juce::String();
            EXPECT_EQ (p.getPresetPath (0), expected) << c.what << ", entry " << entry;

            const auto saved = stateOf (p);
            AnyLayoutProcessor restored;
            // A fresh instance restored from the saved state must hold the same path, which shows
            // that the written state carries it.
            restored.setStateInformation (saved.getData(), (int) saved.getSize());
            EXPECT_NE (restored.getLastState(), nullptr) << c.what << ", entry " << entry;
            EXPECT_EQ (restored.getPresetPath (0), expected) << c.what << ", entry " << entry;
        }
}
