#include "PatchXmlInput.h"
#include "PatchXmlTestSupport.h"
#include "StepStraddlingValues.h"

#include <vector>

using namespace PatchXmlTestSupport;

namespace
{
// What JUCE's plug-in client passes on to the host: every value the parameters announce.
struct ToldValues : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> told;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { told.emplace_back (index, value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Every Value element of that property, at any depth, gets the text.
void setStoredText (juce::XmlElement& xml, const juce::String& property, const juce::String& text)
{
    for (auto* child : xml.getChildIterator())
    {
        if (child->getStringAttribute ("property") == property)
        {
            child->deleteAllTextElements();
            child->addTextElement (text);
        }
        setStoredText (*child, property, text);
    }
}

struct ValuesInEffect : ProcessorFixture
{
    ToldValues host;

    ValuesInEffect() { processor.addListener (&host); }
    ~ValuesInEffect() override { processor.removeListener (&host); }
};
} // namespace

// A preset, a program state or a full state that holds a value outside the range: the host hears
// it, and the store keeps it, as the parameter holds it, on the load and on a later switch to the
// program. A preset loaded so still counts as unchanged.
TEST_F (ValuesInEffect, ValuesReadOutsideTheRangeAreToldAndStoredAsTheParametersHoldThem)
{
    struct Case
    {
        const char* property;
        const char* text;
        int parameter;
        float inEffect;
    };
    const Case cases[] = {
        { "cabType", "-1", 4, 0.0f },
        { "cabType", "33", 4, 1.0f },
        { "inputBoostType", "7", 1, 1.0f },
        { "volume", "5", 2, 1.0f },
        { "volume", "-2", 2, 0.0f },
        { "atten", "1e6", 3, 1.0f },
    };
    const char* forms[] = { "preset", "program state", "full state" };
    for (int form = 0; form < 3; ++form)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (forms[form]) + ", " + c.property + " " + c.text);
            auto xml = form == 0 ? processor.createStateXml (true) : form == 1 ? processor.createProgramXml()
                                                                               : processor.createStateXml (false);
            setStoredText (*xml, c.property, c.text);

            host.told.clear();
            if (form == 0)
                processor.loadPreset (xml.get());
            else if (form == 1)
                processor.readProgramXml (*xml);
            else
                processor.loadFullStateXml (*xml);
            processor.setCurrentProgram (processor.getCurrentProgram());

            int toldForParameter = 0;
            for (const auto& [index, value] : host.told)
            {
                EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << index << " told " << value;
                if (index == c.parameter)
                {
                    EXPECT_EQ (value, c.inEffect);
                    ++toldForParameter;
                }
            }
            EXPECT_GE (toldForParameter, 2);
            EXPECT_EQ (valueOf (*processor.getParameters()[c.parameter]), c.inEffect);
            EXPECT_EQ (processor.getStoredParameterValue (c.parameter), c.inEffect);
            if (form == 0)
                EXPECT_FALSE (processor.isModifiedAgainst (xml.get()));
        }
}

// What a parameter answers before a preset is saved, it answers to the bit after the preset is
// loaded into a fresh instance, also for values sent between two of its steps.
TEST_F (ValuesInEffect, PresetsGiveBackTheValueInEffectToTheBit)
{
    const juce::TemporaryFile file (".xtmbp");
    AnyLayoutProcessor reloaded;
    for (int parameter = 0; parameter < 6; ++parameter)
        for (const float sent : stepStraddlingValues (parameter))
        {
            auto& sentTo = *processor.getParameters()[parameter];
            sentTo.setValueNotifyingHost (sent); // as JUCE's client passes on a host's value
            const float inEffect = sentTo.getValue();
            ASSERT_TRUE (processor.savePreset (file.getFile(), "straddling.xtmbp").wasOk());

            const auto preset = PatchXmlInput::parsePatchFile (file.getFile());
            ASSERT_EQ (reloaded.loadPreset (preset.get()), PresetLoadResult::loaded);
            EXPECT_EQ (valueOf (*reloaded.getParameters()[parameter]), inEffect)
                << "parameter " << parameter << ", sent " << juce::String (sent, 9);
        }
}
