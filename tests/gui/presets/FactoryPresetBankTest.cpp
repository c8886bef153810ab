#include "FactoryPresetBank.h"
#include "PatchXmlInput.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
const juce::File shippedFolder { QPA_SOURCE_DIR "/resources/presets" };
}

TEST (FactoryPresetBank, ShippedFilesAreExactlyWhatTheProcessorWrites)
{
    juce::StringArray expectedNames;
    for (const auto& entry : FactoryPresetBank::entries())
    {
        const auto file = FactoryPresetBank::presetFileIn (shippedFolder, entry);
        expectedNames.add (file.getFileName());
        ASSERT_TRUE (file.existsAsFile()) << "regenerate with qpa-make-factory-presets: " << entry.name;
        EXPECT_EQ (file.loadFileAsString(), FactoryPresetBank::createPresetFileText (entry)) << entry.name;
    }

    juce::StringArray shippedNames;
    for (const auto& file : shippedFolder.findChildFiles (juce::File::findFiles, false, "*.xtmbp"))
        shippedNames.add (file.getFileName());
    shippedNames.sort (false);
    expectedNames.sort (false);
    EXPECT_EQ (shippedNames, expectedNames);
}

TEST (FactoryPresetBank, PA4x12IsTheDefaultSound)
{
    const auto& first = FactoryPresetBank::entries().front();
    ASSERT_STREQ (first.name, "PA 4x12");
    QuorlePowerAmpAudioProcessor fresh;
    EXPECT_EQ (FactoryPresetBank::createPresetFileText (first), fresh.createStateXml (true)->toString());
}

TEST (FactoryPresetBank, EveryPresetLoadsAsItsEntrySays)
{
    for (const auto& entry : FactoryPresetBank::entries())
    {
        const auto xml = PatchXmlInput::parsePatchText (FactoryPresetBank::presetFileIn (shippedFolder, entry).loadFileAsString());
        ASSERT_NE (xml, nullptr) << entry.name;

        QuorlePowerAmpAudioProcessor processor;
        EXPECT_EQ (processor.loadPresetXml (xml.get()), PresetLoadResult::loaded) << entry.name;
        EXPECT_FALSE (processor.isModifiedAgainst (xml.get())) << entry.name;

        EXPECT_EQ (processor.onBypassParameter().get(), entry.effectOn) << entry.name;
        EXPECT_EQ (processor.inputBoostParameter().getIndex(), entry.inputBoost) << entry.name;
        EXPECT_NEAR (processor.volumeParameter().get(), entry.volume, 0.000005f) << entry.name;
        EXPECT_NEAR (processor.attenParameter().get(), entry.attenuation, 0.000005f) << entry.name;
        EXPECT_EQ (processor.cabTypeParameter().getIndex(), entry.cabinet) << entry.name;
        EXPECT_EQ (processor.oversamplingParameter().getIndex(), entry.oversampling) << entry.name;
    }
}

TEST (FactoryPresetBank, CoversEveryChoiceWithDistinctNames)
{
    std::set<juce::String> names;
    std::set<int> boosts, cabinets, factors;
    for (const auto& entry : FactoryPresetBank::entries())
    {
        names.insert (entry.name);
        boosts.insert (entry.inputBoost);
        cabinets.insert (entry.cabinet);
        factors.insert (entry.oversampling);
    }
    EXPECT_EQ (names.size(), FactoryPresetBank::entries().size());
    EXPECT_EQ (boosts, (std::set<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (cabinets, (std::set<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (factors, (std::set<int> { 0, 1, 2, 3 }));
}
