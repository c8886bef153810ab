/*
 * Tests how the processor writes and reads its patch XML. It covers the preset form from
 * createStateXml(true) with one Value per parameter, and the full state with twelve programs of
 * two channels plus view settings. It also covers the single-program form and how loadPresetXml
 * and isModifiedAgainst treat incoming documents. Each test builds XML through processor methods
 * or the support text builders, then checks tag names, attribute order, value texts or load result
 * codes. Order matters in most tests: values are set in the store or parameters first, then XML is
 * created or loaded and compared.
 */
#include "PatchXmlTestSupport.h"

using namespace PatchXmlTestSupport;

namespace
{
// Fixture with two readers. loadPreset parses text and returns the load result as an int so table
// cases can list plain codes. valueTexts collects each child's text in document order.
struct PatchXmlFile : ProcessorFixture
{
    int loadPreset (const juce::String& text)
    {
        auto xml = parse (text);
        // The int cast lets cases compare codes such as 0, 1, 2 and 4 directly; parse has already
        // recorded a failure if the text was not XML.
        return (int) processor.loadPresetXml (xml.get());
    }

    static juce::StringArray valueTexts (const juce::XmlElement& parent)
    {
        juce::StringArray texts;
        for (auto* e : parent.getChildIterator())
            texts.add (e->getAllSubText());
        return texts;
    }
};
} // namespace

TEST_F (PatchXmlFile, FreshPresetHasSixValuesInParameterOrder)
{
    auto preset = processor.createStateXml (true);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getTagName(), juce::String ("varnexPatch"));
    EXPECT_EQ (attributeNames (*preset), juce::StringArray { "version" });
    EXPECT_EQ (preset->getStringAttribute ("version"), juce::String ("1.0"));
    EXPECT_EQ (childTags (*preset), (juce::StringArray { "DeviceName", "Properties" }));
    EXPECT_EQ (preset->getChildByName ("DeviceName")->getAllSubText(), juce::String ("Quorle Power Amp"));

    auto* properties = preset->getChildByName ("Properties");
    EXPECT_EQ (attributeNames (*properties), (juce::StringArray { "deviceProductID", "deviceVersion", "presetVersion" }));
    EXPECT_EQ (properties->getAttributeValue (0), juce::String (productIdentifier));
    EXPECT_EQ (properties->getAttributeValue (1), juce::String ("1.0.0"));
    EXPECT_EQ (properties->getAttributeValue (2), juce::String ("1.0"));

    EXPECT_EQ (childTags (*properties), (juce::StringArray { "Value", "Value", "Value", "Value", "Value", "Value" }));
    // The texts show the per-kind formats: booleans as true or false, choices as whole indices,
    // continuous values with five decimals, so the fresh volume writes as 0.48300.
    EXPECT_EQ (valueTexts (*properties), (juce::StringArray { "true", "0", "0.48300", "0.00000", "1", "0" }));
    const char* names[] = { "onBypass", "inputBoostType", "volume", "atten", "cabType", "oversampling" };
    int i = 0;
    for (auto* value : properties->getChildIterator())
    {
        EXPECT_EQ (attributeNames (*value), (juce::StringArray { "property", "type" }));
        EXPECT_EQ (value->getAttributeValue (0), juce::String (names[i]));
        // Only the first value, onBypass, is typed boolean; the other five are numbers.
        EXPECT_EQ (value->getAttributeValue (1), juce::String (i == 0 ? "boolean" : "number"));
        ++i;
    }
}

TEST_F (PatchXmlFile, PresetTextIsExactlyTheFileFormat)
{
    // Written single-line and headerless so the whole document compares as one string; any change
    // to attribute order, spacing or number formatting breaks this test.
    const auto text = processor.createStateXml (true)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_EQ (text, "<varnexPatch version=\"1.0\"><DeviceName>Quorle Power Amp</DeviceName><Properties deviceProductID=\""
                         + juce::String (productIdentifier)
                         + "\" deviceVersion=\"1.0.0\" presetVersion=\"1.0\">"
                           "<Value property=\"onBypass\" type=\"boolean\">true</Value>"
                           "<Value property=\"inputBoostType\" type=\"number\">0</Value>"
                           "<Value property=\"volume\" type=\"number\">0.48300</Value>"
                           "<Value property=\"atten\" type=\"number\">0.00000</Value>"
                           "<Value property=\"cabType\" type=\"number\">1</Value>"
                           "<Value property=\"oversampling\" type=\"number\">0</Value>"
                           "</Properties></varnexPatch>");
}

TEST_F (PatchXmlFile, ValueTextsFollowTheStoredValues)
{
    struct Case
    {
        int parameter;
        float stored;
        const char* text;
    };
    // A choice text is the stored value times the top index, rounded half to even, with 3 as the
    // top index for inputBoostType and oversampling. So 2/3.000001*3 is just under 2 and gives 2,
    // 0.5*3 = 1.5 rounds to even 2, and 1/6*3 = 0.5 rounds to even 0. Booleans read true at 0.5
    // and false at 0.3 or below. cabType 5/3.000001 gives about 4.99999 and is written 5, past the
    // range.
    const Case cases[] = {
        { 0, 0.0f, "false" },
        { 0, 0.3f, "false" },
        { 0, 0.5f, "true" },
        { 0, -1.0f, "false" },
        { 1, 2.0f / 3.000001f, "2" },
        { 1, 0.5f, "2" },
        { 1, 1.0f / 6.0f, "0" }, // ties go to even
        { 2, 0.4831234f, "0.48312" },
        { 3, 1.0f, "1.00000" },
        { 4, 5.0f / 3.000001f, "5" },
        { 5, 1.0f, "3" },
    };
    for (const auto& c : cases)
    {
        // Writes straight into the active channel's stored values, not through the parameters, so
        // out-of-range values like 5/3.000001 reach the writer unclamped.
        processor.programStore().current().activeValues().values[(size_t) c.parameter] = c.stored;
        auto preset = processor.createStateXml (true);
        auto* value = preset->getChildByName ("Properties")->getChildElement (c.parameter);
        EXPECT_EQ (value->getAllSubText(), juce::String (c.text)) << c.parameter << " " << c.stored;
    }
}

TEST_F (PatchXmlFile, FullStateLayoutAndAttributeOrder)
{
    // Program 4 gets active channel 1 and its own channel-1 path before it becomes current, so
    // only its Preset element differs from the other eleven defaults.
    processor.programStore().program (4).activeChannel = 1;
    processor.programStore().program (4).presetPath[1] = "/abs/B path.xtmbp";
    processor.setCurrentProgram (4);
    processor.setSettingsVisible (true);
    processor.setUiScale (1.5f);

    // false asks for the full state: all programs plus the two MISCELLANEOUS settings, where true
    // gave a single preset.
    auto state = processor.createStateXml (false);
    EXPECT_EQ (childTags (*state), (juce::StringArray { "DeviceName", "Properties", "MISCELLANEOUS", "MISCELLANEOUS" }));

    auto* properties = state->getChildByName ("Properties");
    EXPECT_EQ (attributeNames (*properties),
               (juce::StringArray { "deviceProductID", "deviceVersion", "presetVersion", "activePreset" }));
    EXPECT_EQ (properties->getAttributeValue (3), juce::String ("4"));
    // Twelve Preset elements, numbered 0 to 11 in their preset attribute, each holding two Channel
    // elements with a default path unless one was set.
    ASSERT_EQ (properties->getNumChildElements(), 12);
    for (int i = 0; i < 12; ++i)
    {
        auto* preset = properties->getChildElement (i);
        EXPECT_EQ (preset->getTagName(), juce::String ("Preset"));
        EXPECT_EQ (attributeNames (*preset), (juce::StringArray { "preset", "activeChannel" }));
        EXPECT_EQ (preset->getAttributeValue (0), juce::String (i));
        EXPECT_EQ (preset->getAttributeValue (1), juce::String (i == 4 ? "1" : "0"));
        ASSERT_EQ (preset->getNumChildElements(), 2);
        for (int j = 0; j < 2; ++j)
        {
            auto* channel = preset->getChildElement (j);
            EXPECT_EQ (channel->getTagName(), juce::String ("Channel"));
            EXPECT_EQ (attributeNames (*channel), (juce::StringArray { "channel", "presetPath" }));
            EXPECT_EQ (channel->getAttributeValue (0), juce::String (j));
            EXPECT_EQ (channel->getAttributeValue (1), juce::String (i == 4 && j == 1 ? "/abs/B path.xtmbp" : "PA 4x12.xtmbp"));
            EXPECT_EQ (valueTexts (*channel), (juce::StringArray { "true", "0", "0.48300", "0.00000", "1", "0" }));
        }
    }

    auto* view = state->getChildElement (2);
    EXPECT_EQ (attributeNames (*view), (juce::StringArray { "id", "value" }));
    EXPECT_EQ (view->getAttributeValue (0), juce::String ("VIEW"));
    EXPECT_EQ (view->getAttributeValue (1), juce::String ("1"));
    auto* scale = state->getChildElement (3);
    EXPECT_EQ (attributeNames (*scale), (juce::StringArray { "id", "value" }));
    EXPECT_EQ (scale->getAttributeValue (0), juce::String ("SCALE"));
    // The scale keeps one decimal: 1.5 writes as 1.5 and 1.0 as 1.0, not 1.
    EXPECT_EQ (scale->getAttributeValue (1), juce::String ("1.5"));

    // Changing both settings and writing again shows VIEW and SCALE follow the current settings on
    // each call.
    processor.setUiScale (1.0f);
    processor.setSettingsVisible (false);
    state = processor.createStateXml (false);
    EXPECT_EQ (state->getChildElement (2)->getAttributeValue (1), juce::String ("0"));
    EXPECT_EQ (state->getChildElement (3)->getAttributeValue (1), juce::String ("1.0"));
}

TEST_F (PatchXmlFile, ProgramXmlHoldsTheCurrentProgramsTwoChannels)
{
    processor.programStore().program (7).activeChannel = 1;
    processor.programStore().program (7).presetPath[0] = "A.xtmbp";
    processor.programStore().program (7).presetPath[1] = "B.xtmbp";
    // Channel 1's volume is set to 0.25 in the store; it appears as 0.25000 while channel 0 keeps
    // the default 0.48300.
    processor.programStore().program (7).channels[1].values[2] = 0.25f;
    processor.setCurrentProgram (7);

    // createProgramXml writes only the current program: an activeChannel attribute and its two
    // Channel elements, with no activePreset or Preset wrapping.
    auto xml = processor.createProgramXml();
    EXPECT_EQ (childTags (*xml), (juce::StringArray { "DeviceName", "Properties" }));
    auto* properties = xml->getChildByName ("Properties");
    EXPECT_EQ (attributeNames (*properties),
               (juce::StringArray { "deviceProductID", "deviceVersion", "presetVersion", "activeChannel" }));
    EXPECT_EQ (properties->getAttributeValue (3), juce::String ("1"));
    ASSERT_EQ (childTags (*properties), (juce::StringArray { "Channel", "Channel" }));
    EXPECT_EQ (properties->getChildElement (0)->getAttributeValue (1), juce::String ("A.xtmbp"));
    EXPECT_EQ (properties->getChildElement (1)->getAttributeValue (1), juce::String ("B.xtmbp"));
    EXPECT_EQ (valueTexts (*properties->getChildElement (0))[2], juce::String ("0.48300"));
    EXPECT_EQ (valueTexts (*properties->getChildElement (1))[2], juce::String ("0.25000"));
}

TEST_F (PatchXmlFile, WritingChannelsOutsideTheStoreWritesNothing)
{
    juce::XmlElement parent ("Channel");
    // Programs run 0 to 11 and channels 0 to 1; each pair here falls outside one of those ranges,
    // including a very large program, and must add no child.
    for (auto [program, channel] : { std::pair { -1, 0 }, { 12, 0 }, { 0, -1 }, { 0, 2 }, { 1000000, 7 } })
        processor.writeChannelValues (parent, program, channel);
    EXPECT_EQ (parent.getNumChildElements(), 0);
    // The last valid pair, program 11 channel 1, adds all six Value elements.
    processor.writeChannelValues (parent, 11, 1);
    EXPECT_EQ (parent.getNumChildElements(), 6);
}

//==============================================================================
TEST_F (PatchXmlFile, PresetLoadResults)
{
    struct Case
    {
        const char* what;
        juce::String text;
        int result;
    };
    // The table pins these codes: 1 loaded, 0 not a patch (other root or no Properties), 2 another
    // product, 4 a newer presetVersion. Root and Properties tags match in any case, and a missing
    // presetVersion is accepted. The product identifier must match in exact case, and swapped
    // attributes are rejected like another product.
    const Case cases[] = {
        { "own preset", presetText (ownProperties(), value ("volume", "0.7")), 1 },
        { "no presetVersion", presetText ("deviceProductID=\"" + juce::String (productIdentifier) + "\" deviceVersion=\"1.0.0\"", ""), 1 },
        { "newer version", presetText (ownProperties ("1.1"), value ("volume", "0.7")), 4 },
        { "root in other case", presetText (ownProperties(), value ("volume", "0.7"), "VARNEXPATCH"), 1 },
        { "properties in other case", "<varnexPatch><properties " + ownProperties() + "/></varnexPatch>", 1 },
        { "other product", presetText ("deviceProductID=\"com.other.product\" deviceVersion=\"1.0.0\" presetVersion=\"1.0\"", ""), 2 },
        { "identifier in other case", presetText ("deviceProductID=\"" + juce::String (productIdentifier).toUpperCase() + "\"", ""), 2 },
        { "swapped attributes", presetText ("deviceVersion=\"1.0.0\" deviceProductID=\"" + juce::String (productIdentifier) + "\" presetVersion=\"1.0\"", ""), 2 },
        { "no attributes", presetText ("", ""), 2 },
        { "other root", "<otherPatch><Properties " + ownProperties() + "/></otherPatch>", 0 },
        { "no properties", "<varnexPatch><DeviceName>Quorle Power Amp</DeviceName></varnexPatch>", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (loadPreset (c.text), c.result) << c.what;
    // A null document gives 0 in both the preset and the full-state form.
    EXPECT_EQ (processor.loadStateXml (nullptr, true), 0);
    EXPECT_EQ (processor.loadStateXml (nullptr, false), 0);
}

TEST_F (PatchXmlFile, PresetIsAppliedThroughTheParameters)
{
    processor.prepareToPlay (48000.0, 256);
    clearFlags();
    // Inputs the parser must handle: padded boolean text still reads false, cabType 5 lies past
    // the last choice, atten is absent, and one property name is unknown.
    const auto values = value ("onBypass", " false ", "boolean") + value ("inputBoostType", "2") + value ("volume", "0.7")
                        + value ("cabType", "5") + value ("unknownThing", "1");
    // Loaded after prepareToPlay with the flags cleared, so every flag checked below comes from
    // this load.
    ASSERT_EQ (loadPreset (presetText (ownProperties(), values)), 1);

    const auto& stored = processor.programStore().current().activeValues().values;
    EXPECT_EQ (stored[0].get(), 0.0f);
    // inputBoostType text 2 is stored as 2/3, the index over the top index 3.
    EXPECT_FLOAT_EQ (stored[1].get(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (stored[2].get(), 0.7f);
    EXPECT_FLOAT_EQ (stored[3].get(), 0.0f); // missing: kept
    EXPECT_EQ (stored[4].get(), 1.0f);       // clamped as the parameter holds it
    EXPECT_FALSE (processor.onBypassParameter().get());
    EXPECT_EQ (processor.inputBoostParameter().getIndex(), 2);
    EXPECT_NEAR (processor.volumeParameter().get(), 0.7f, 1e-6f);
    // The parameter clamps cabType 5 to its last index 3, and the store keeps that clamped value,
    // 1.0, rather than 5/3.
    EXPECT_EQ (processor.cabTypeParameter().getIndex(), 3); // clamped by the parameter
    // A preset load asks the editor to resync controls and recheck the preset, but not to refresh
    // the program display.
    EXPECT_TRUE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_TRUE (processor.peekEditorFlags().presetCheckPending);
    EXPECT_FALSE (processor.peekEditorFlags().programDisplayPending);
    EXPECT_TRUE (processor.isDspReady());
    EXPECT_FALSE (processor.isSuspended());
}

TEST_F (PatchXmlFile, RejectedPresetsChangeNothing)
{
    // Snapshots the whole serialized state, so any write by a rejected load would show in the
    // comparison.
    const auto before = stateOf (processor);
    clearFlags();
    EXPECT_EQ (loadPreset (presetText ("deviceProductID=\"com.other.product\"", value ("volume", "0.9"))), 2);
    EXPECT_EQ (loadPreset ("<otherPatch><Properties " + ownProperties() + ">" + value ("volume", "0.9") + "</Properties></otherPatch>"), 0);
    EXPECT_EQ (stateOf (processor), before);
    EXPECT_FALSE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_FALSE (processor.peekEditorFlags().presetCheckPending);
}

TEST_F (PatchXmlFile, FullStateLoadedAsPresetChangesNoValueButReinitialises)
{
    processor.prepareToPlay (48000.0, 256);
    processor.programStore().program (0).channels[0].values[2] = 0.2f;
    processor.setCurrentProgram (0);
    auto state = processor.createStateXml (false);

    processor.setParameterValue (2, 0.9f);
    const auto before = stateOf (processor);
    // A full state passes as a preset because its root and Properties match, yet its values sit
    // inside Preset and Channel elements; none of them replaces the current volume of 0.9.
    EXPECT_EQ (processor.loadPresetXml (state.get()), PresetLoadResult::loaded);
    EXPECT_EQ (stateOf (processor), before);
    // A preset load after preparation leaves the modules ready, with the values they had.
    EXPECT_TRUE (processor.isDspReady());
    // The power amp still holds 0.9, not the 0.2 the saved state carried.
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (QuorlePA::volume), 0.9f);
}

TEST_F (PatchXmlFile, PresetWithoutPreparationLeavesModulesUnready)
{
    // Loading before prepareToPlay stores the value but leaves the modules unready.
    ASSERT_EQ (loadPreset (presetText (ownProperties(), value ("volume", "0.3"))), 1);
    EXPECT_FALSE (processor.isDspReady());
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.3f);
}

TEST_F (PatchXmlFile, PresetGoesToTheActiveChannelOfTheCurrentProgram)
{
    processor.setCurrentProgram (3);
    processor.programStore().program (3).activeChannel = 1;
    // The value lands only in program 3's active channel 1; channel 0 and every other program keep
    // the default atten of 0.
    ASSERT_EQ (loadPreset (presetText (ownProperties(), value ("atten", "0.6"))), 1);
    EXPECT_FLOAT_EQ (processor.programStore().program (3).channels[1].values[3].get(), 0.6f);
    EXPECT_FLOAT_EQ (processor.programStore().program (3).channels[0].values[3].get(), 0.0f);
    for (int p = 0; p < 12; ++p)
        if (p != 3)
            EXPECT_FLOAT_EQ (processor.programStore().program (p).channels[1].values[3].get(), 0.0f) << p;
}

//==============================================================================
TEST_F (PatchXmlFile, ModifiedCheckAgainstTheLoadedPreset)
{
    auto saved = processor.createStateXml (true);
    ASSERT_EQ (processor.loadPresetXml (saved.get()), PresetLoadResult::loaded);
    // A preset just written and loaded back compares as unmodified.
    EXPECT_FALSE (processor.isModifiedAgainst (saved.get()));

    // A step of 0.0001 lies beyond the comparison tolerance.
    processor.setParameterValue (2, processor.getStoredParameterValue (2) + 0.0001f);
    EXPECT_TRUE (processor.isModifiedAgainst (saved.get()));

    // 0.4831234 writes as 0.48312. Compared back against the stored 0.4831234 it differs by about
    // 3.4e-6 and still counts as unmodified, so rounding on save does not show as a change here.
    processor.setParameterValue (2, 0.4831234f);
    auto fine = processor.createStateXml (true);
    EXPECT_EQ (fine->getChildByName ("Properties")->getChildElement (2)->getAllSubText(), juce::String ("0.48312"));
    EXPECT_FALSE (processor.isModifiedAgainst (fine.get()));

    // onBypass off against the saved true counts as a change.
    processor.setParameterValue (0, 0.0f);
    EXPECT_TRUE (processor.isModifiedAgainst (fine.get()));
}

TEST_F (PatchXmlFile, ModifiedCheckCases)
{
    // Puts cabType on choice 2, stored as 2/3, so the choice cases compare texts 2 and 1 against
    // 2/3*3 = 2.
    processor.setParameterValue (4, 2.0f / 3.0f); // cabType "Bass", stored 0.6666667
    struct Case
    {
        const char* what;
        juce::String values;
        bool modified;
    };
    // An empty or all-unknown Properties is unmodified, and names match case-sensitively, so
    // Volume is unknown. Boolean text is trimmed, but TRUE does not read as true. Volume 0.483004
    // is within tolerance of 0.483 and 0.48302 is not. One differing value makes the result
    // modified even when later values match.
    const Case cases[] = {
        { "nothing to compare", "", false },
        { "unknown names only", value ("gain", "9") + value ("Volume", "9"), false },
        { "same choice", value ("cabType", "2"), false },
        { "other choice", value ("cabType", "1"), true },
        { "bool true matches on", value ("onBypass", "true", "boolean"), false },
        { "bool with spaces", value ("onBypass", "  true\n", "boolean"), false },
        { "bool TRUE is not true", value ("onBypass", "TRUE", "boolean"), true },
        { "volume within tolerance", value ("volume", "0.483004"), false },
        { "volume outside tolerance", value ("volume", "0.48302"), true },
        { "first difference wins over later matches", value ("atten", "0.5") + value ("volume", "0.48300"), true },
    };
    for (const auto& c : cases)
    {
        auto preset = parse (presetText (ownProperties(), c.values));
        EXPECT_EQ (processor.isModifiedAgainst (preset.get()), c.modified) << c.what;
    }
    // Null and a document with another root both report unmodified.
    EXPECT_FALSE (processor.isModifiedAgainst (nullptr));
    auto otherRoot = parse ("<notAPatch><Properties>" + value ("volume", "0.9") + "</Properties></notAPatch>");
    EXPECT_FALSE (processor.isModifiedAgainst (otherRoot.get()));
}

TEST_F (PatchXmlFile, LookupNamesKindAndStoredValue)
{
    // Lookup gives the kind, the top choice index and the stored value: cabType has top index 3
    // and a fresh stored value of 1/3, which is choice 1.
    auto element = parse (value ("cabType", "2"));
    const auto found = processor.lookupStoredValue (*element);
    EXPECT_EQ (found.kind, StoredValueLookup::Kind::parameter);
    EXPECT_EQ (found.maxValue, 3);
    EXPECT_FLOAT_EQ (found.stored, 1.0f / 3.0f);

    auto boolean = parse (value ("onBypass", "true"));
    // A boolean reports 0 as its top index, and an unknown name reports kind none.
    EXPECT_EQ (processor.lookupStoredValue (*boolean).maxValue, 0);
    EXPECT_EQ (processor.lookupStoredValue (*parse (value ("nothing", "1"))).kind, StoredValueLookup::Kind::none);
}
