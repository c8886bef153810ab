// Registration: the AAX client creates a temporary processor only to read its names, buses and
// parameters, deletes it, and later creates the instances the host uses.
#include "AaxClientEmulation.h"

#include "ProductInformation.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Checks that the emulated client's factory makes the product's own processor, marked as AAX, and
// that the process-wide current wrapper type is the same after the call as before it.
TEST (AaxRegistration, TheClientsFactoryCallMakesAnAaxProcessor)
{
    // Saved so the test can tell whether making an instance leaves the global wrapper type
    // changed.
    const auto before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    auto instance = AaxClient::createInstance();

    ASSERT_NE (dynamic_cast<QuorlePowerAmpAudioProcessor*> (instance.get()), nullptr);
    EXPECT_EQ (instance->wrapperType, juce::AudioProcessor::wrapperType_AAX);
    EXPECT_EQ (juce::PluginHostType::jucePlugInClientCurrentWrapperType, before);

    // JUCE 7 dropped a format before AAX, so its AAX value is one below the About tables' index.
    const int tableIndex = (int) instance->wrapperType + 1;
    EXPECT_EQ (wrapperTypeNames[tableIndex], "AAX");
}

// The inner block ends the temporary instance before the real one is made. The later checks then
// show that nothing done to it (volume 0.9, program 5) reaches a new instance.
TEST (AaxRegistration, TheTemporaryInstanceGivesNameBusesAndParametersAndGoesAgain)
{
    {
        auto temporary = AaxClient::createInstance();

        juce::StringArray names (temporary->getAlternateDisplayNames());
        names.insert (0, "Quorle Power Amp"); // the plug-in name the client puts first
        // Removal is case-sensitive. The one expected entry holds only if every alternate display
        // name, if there are any, is exactly the plug-in name.
        names.removeDuplicates (false);
        EXPECT_EQ (names, juce::StringArray ("Quorle Power Amp"));
        EXPECT_EQ (temporary->getName(), "Quorle Power Amp");

        EXPECT_EQ (temporary->getBusCount (true), 1);
        EXPECT_EQ (temporary->getBusCount (false), 1);
        // Six matches the six rows of the parameter table in the test below.
        EXPECT_EQ (temporary->getParameters().size(), 6);
        EXPECT_EQ (temporary->getBypassParameter(), nullptr); // the client adds its "Master Bypass"
        EXPECT_FALSE (temporary->acceptsMidi());
        EXPECT_FALSE (temporary->producesMidi());

        // Whatever the temporary instance is put through stays with it.
        temporary->getParameters()[HostParameter::volume]->setValueNotifyingHost (0.9f);
        temporary->setCurrentProgram (5);
    }

    auto real = AaxClient::createInstance();
    auto& processor = dynamic_cast<QuorlePowerAmpAudioProcessor&> (*real);
    EXPECT_EQ (real->getCurrentProgram(), 0);
    // Index 2 is volume, and 0.483 is its default in that table, not the 0.9 sent to the temporary
    // instance.
    EXPECT_FLOAT_EQ (real->getParameters()[2]->getValue(), 0.483f);
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.483f);
    // Making an instance must not prepare it for playback by itself.
    EXPECT_FALSE (processor.isPrepared());
}

// Tries every input/output pair of the client's stem formats and keeps only those it would
// register. The expected result is just mono to mono and stereo to stereo.
TEST (AaxRegistration, ComponentsAreRegisteredForMonoAndStereoOnly)
{
    auto temporary = AaxClient::createInstance();
    const auto formats = AaxClient::stemFormats();

    juce::StringArray registered;
    juce::Array<juce::int32> pluginIds;

    for (const auto& in : formats)
    {
        for (const auto& out : formats)
        {
            juce::AudioProcessor::BusesLayout layout;
            // A pair the client refuses gets no component and adds no identifiers.
            if (! AaxClient::registersLayout (*temporary, in, out, layout))
                continue;

            registered.add (in.getDescription() + " -> " + out.getDescription());
            // Native and AudioSuite components need identifiers of their own.
            pluginIds.add (temporary->getAAXPluginIDForMainBusConfig (in, out, false));
            pluginIds.add (temporary->getAAXPluginIDForMainBusConfig (in, out, true));
        }
    }

    EXPECT_EQ (registered, juce::StringArray (juce::AudioChannelSet::mono().getDescription() + " -> "
                                                  + juce::AudioChannelSet::mono().getDescription(),
                                              juce::AudioChannelSet::stereo().getDescription() + " -> "
                                                  + juce::AudioChannelSet::stereo().getDescription()));
    // Two layouts times two component kinds gives four IDs. The set is as large as the list only
    // when no two IDs are equal.
    std::set<juce::int32> unique (pluginIds.begin(), pluginIds.end());
    EXPECT_EQ (pluginIds.size(), 4);
    EXPECT_EQ ((int) unique.size(), pluginIds.size());
}

struct ParameterCase
{
    const char* id;
    const char* name;
    float defaultValue;
    bool discrete;
    int steps; // as the client gives them to the host (capped at 2048)
};

TEST (AaxRegistration, TheClientSeesSixAutomatableParametersWithTheirIdsAndDefaults)
{
    const ParameterCase cases[] = {
        { "XTMB_000000", "onBypass", 1.0f, true, 2 },
        { "XTMB_000100", "inputBoostType", 0.0f, true, 4 },
        { "XTMB_000200", "volume", 0.483f, false, 2048 },
        { "XTMB_000300", "atten", 0.0f, false, 2048 },
        { "XTMB_000400", "cabType", 1.0f / 3.0f, true, 4 },
        { "XTMB_000500", "oversampling", 0.0f, true, 4 },
    };

    auto temporary = AaxClient::createInstance();
    const auto& parameters = temporary->getParameters();
    // Guards the loop below so cases[i] never reads past the table.
    ASSERT_EQ (parameters.size(), (int) std::size (cases));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.id);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, c.id);
        EXPECT_EQ (parameters[i]->getName (31), c.name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), c.defaultValue, 1e-6f);
        EXPECT_TRUE (parameters[i]->isAutomatable());
        EXPECT_EQ (parameters[i]->isDiscrete(), c.discrete);
        // With the cap applied, volume and atten pass for any reported step count of 2048 or more.
        EXPECT_EQ (juce::jmin (parameters[i]->getNumSteps(), 2048), c.steps);
        EXPECT_FALSE (parameters[i]->isMetaParameter());
        // Not a meter: the client would hide it from automation.
        EXPECT_NE ((parameters[i]->getCategory() & 0xffff0000) >> 16, 2);
    }
}

// Each value is turned into text, and that text is parsed back. The result must land within 1e-6
// of the start, so the host's display and its text entry agree.
TEST (AaxRegistration, ParameterTextsRoundTripAsTheHostDisplaysThem)
{
    auto instance = AaxClient::createInstance();
    const auto& parameters = instance->getParameters();

    struct TextCase
    {
        int index;
        float value;
        const char* text;
    };
    // The values sit on the choices' own points. With four steps, inputBoostType's 1/3 is its
    // second choice and 1.0 its last.
    const TextCase cases[] = {
        { 1, 1.0f / 3.0f, "+6 dB" },
        { 1, 1.0f, "+24 dB" },
        { 4, 2.0f / 3.0f, "Bass" },
        { 5, 1.0f, "8 x" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // A maximum length of 1024 is far longer than any of these texts, so nothing is cut short.
        EXPECT_EQ (parameters[c.index]->getText (c.value, 1024), c.text);
        EXPECT_NEAR (parameters[c.index]->getValueForText (c.text), c.value, 1e-6f);
    }
}
} // namespace
