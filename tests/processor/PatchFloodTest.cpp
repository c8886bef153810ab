// Preset files shaped to make the patch reader spend time growing faster than their length (a
// 1 MB file of attributes once froze the editor for some forty seconds): each is refused, or read
// without any change, the way the preset list reads a chosen preset, in time in proportion to
// its length.
#include "HangWatchdog.h"
#include "PatchFloods.h"
#include "PatchXmlFormat.h"
#include "PatchXmlInput.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <gtest/gtest.h>

TEST (PatchFlood, FloodedPresetFilesAreReadInLinearTimeAndChangeNothing)
{
    QuorlePowerAmpAudioProcessor processor;
    processor.setParameterValue (2, 0.25f);
    const auto before = processor.createStateXml (false)->toString();
    const auto preset = processor.createStateXml (true)->toString();

    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());

    // As large as a preset file may be.
    const auto floodBytes = PatchXml::maxFileBytes - (size_t) preset.getNumBytesAsUTF8() - 64;
    const auto floods = PatchFloods::around (preset, floodBytes);
    ASSERT_EQ (floods.size(), 5u);

    // Hang check only: a linear reader takes a small fraction of a second for each.
    HangWatchdog watchdog (std::chrono::seconds (30), "flooded preset files");
    for (const auto& flood : floods)
    {
        const auto file = folder.getChildFile (flood.name + ".xtmbp");
        ASSERT_TRUE (file.replaceWithText (flood.text));
        const auto xml = PatchXmlInput::parsePatchFile (file);
        processor.loadPreset (xml.get());
        EXPECT_FALSE (processor.isModifiedAgainst (xml.get())) << flood.name;
        EXPECT_EQ (processor.createStateXml (false)->toString(), before) << flood.name;
    }
    folder.deleteRecursively();
}
