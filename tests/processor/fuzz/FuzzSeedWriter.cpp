// Writes the fuzz targets' seeds from the product's own writers, so the seeds never drift from
// what the product writes: qpa_fuzz_seeds <folder> fills <folder>/{state,program,preset,settings}.
// Each also gets the inputs that once hung or crashed a reader, and its text with the floods that
// once made the reader's time grow faster than the input (at the fuzzers' largest input size).
#include "EditorSettingsFile.h"
#include "PatchFloods.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <iostream>

namespace
{
void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

void write (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    write (folder, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& block)
{
    write (folder, name, block.getData(), block.getSize());
}

const char* const reproducers[] = {
    "<a><?y?>z</a>",
    "<varnexPatch><DeviceName><?x?>Quorle Power Amp</DeviceName></varnexPatch>",
    "<a>&#x",
    "<a>&#",
    "<a b=\"&#x",
    "<varnexPatch><Properties><Value property=\"volume\">0.3e4294967296</Value></Properties></varnexPatch>",
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <seed folder>\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    QuorlePowerAmpAudioProcessor processor;
    // Values off their defaults, and a path and text that need every escape the writer makes.
    processor.getParameters()[HostParameter::volume]->setValueNotifyingHost (0.25f);
    processor.getParameters()[HostParameter::cabType]->setValueNotifyingHost (1.0f);
    processor.programStore().program (3).presetPath[1] = juce::String::fromUTF8 ("Sub/\"Fat\" & <Loud> 'caf\xc3\xa9'\t.xtmbp");
    if (processor.getNumTextParameters() > 0)
        processor.setTextValue (0, "line one\nline two & more");

    const auto state = root.getChildFile ("state");
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    write (state, "full-state-block", block);
    write (state, "full-state-text", processor.createStateXml (false)->toString());

    const auto program = root.getChildFile ("program");
    processor.getCurrentProgramStateInformation (block);
    write (program, "program-block", block);
    write (program, "program-text", processor.createProgramXml()->toString());

    const auto preset = root.getChildFile ("preset");
    write (preset, "preset-file", processor.createStateXml (true)->toString());
    write (preset, "preset-file-one-line",
           processor.createStateXml (true)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    const auto settings = root.getChildFile ("settings");
    EditorSettingsFile editorSettings;
    editorSettings.v100Copied = true;
    write (settings, "settings-file", editorSettings.createSettingsXml()->toString());

    for (const auto& folder : { state, program, preset, settings })
        for (size_t i = 0; i < std::size (reproducers); ++i)
            write (folder, "reproducer-" + juce::String ((int) i), juce::String (reproducers[i]));

    const std::pair<juce::File, juce::String> texts[] = { { state, processor.createStateXml (false)->toString() },
                                                          { program, processor.createProgramXml()->toString() },
                                                          { preset, processor.createStateXml (true)->toString() },
                                                          { settings, editorSettings.createSettingsXml()->toString() } };
    constexpr size_t fuzzMaxLength = 16384;
    for (const auto& [folder, text] : texts)
        for (const auto& flood : PatchFloods::around (text, fuzzMaxLength - 64 - juce::jmin ((size_t) text.getNumBytesAsUTF8(), fuzzMaxLength / 2)))
            write (folder, "flood-" + flood.name, flood.text);

    return 0;
}
