#include "PatchXmlInput.h"
#include "PatchXmlTestSupport.h"
#include "StepStraddlingValues.h"
#include "ValuesOutsideTheRange.h"

#include <vector>

using namespace PatchXmlTestSupport;

namespace
{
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
    const char* forms[] = { "preset", "program state", "full state" };
    for (int form = 0; form < 3; ++form)
        for (const auto& c : valuesOutsideTheRange())
        {
            SCOPED_TRACE (juce::String (forms[form]) + ", " + c.property + " " + c.stored);
            auto xml = form == 0 ? processor.createStateXml (true) : form == 1 ? processor.createProgramXml()
                                                                               : processor.createStateXml (false);
            setStoredText (*xml, c.property, c.stored);

            host.take();
            if (form == 0)
                processor.loadPreset (xml.get());
            else if (form == 1)
                processor.readProgramXml (*xml);
            else
                processor.loadFullStateXml (*xml);
            processor.setCurrentProgram (processor.getCurrentProgram());

            EXPECT_GE (expectToldAsInEffect (host.take(), c), 2);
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
