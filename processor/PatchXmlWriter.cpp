/*
 * Writes the processor's state as patch XML in three forms: one channel as a preset, every program
 * with both channels plus the view and scale settings as a full host state, or the current program
 * alone. Each form starts from createPatchRoot, and writeChannelValues gives a channel one element
 * per parameter a patch carries and one per text parameter, formatted so the reader takes them
 * back. savePreset writes the preset form through a temporary file and remembers the path only
 * once the file is in place.
 */
#include "QuorlePowerAmpAudioProcessor.h"

#include "PatchXmlFormat.h"
#include "ProductIdentifier.h"
#include "SharedConstants.h"
#include "SwitchThreshold.h"

namespace
{
juce::String formatStoredValue (const ParameterRecord& record, float stored)
{
    // Uses the same isSwitchedOn threshold as reading and comparison, so a stored value reads back
    // as the same switch state.
    if (record.maxValue == 0)
        return isSwitchedOn (stored) ? "true" : "false";
    // Choices are written as their index: maxValue 3 and a stored 0.6667 give round(2.0001) = 2,
    // which the reader divides back to about 0.6667.
    if (record.isChoice)
        return juce::String (juce::roundToInt ((float) record.maxValue * stored));
    // Five decimals match the 0.00001 step of the unit range.
    return juce::String (stored, 5);
}

// varnexPatch version="1.0" with its DeviceName, and a Properties element whose first three
// attributes every form shares.
std::unique_ptr<juce::XmlElement> createPatchRoot (juce::XmlElement*& properties)
{
    auto root = std::make_unique<juce::XmlElement> (PatchXml::rootTag);
    root->setAttribute ("version", PatchXml::rootVersion);
    root->createNewChildElement (PatchXml::deviceNameTag)->addTextElement (PatchXml::deviceName);

    // The caller gets Properties through the reference to fill it; the root keeps ownership of it.
    properties = root->createNewChildElement (PatchXml::propertiesTag);
    properties->setAttribute ("deviceProductID", productIdentifier);
    properties->setAttribute ("deviceVersion", PatchXml::deviceVersion);
    properties->setAttribute ("presetVersion", PatchXml::presetVersion);
    return root;
}
} // namespace

void QuorlePowerAmpAudioProcessor::writeChannelValues (juce::XmlElement& parent, int program, int channel)
{
    if (! isProgramIndex (program) || ! isChannelIndex (channel))
        return;

    const auto& values = store.program (program).channels[(size_t) channel];
    for (size_t i = 0; i < parameterRecords.size(); ++i)
    {
        const auto& record = *parameterRecords[i];
        // Parameters with a negative maxValue are left out, as the reader ignores them too.
        if (record.maxValue < 0)
            continue;
        auto* element = parent.createNewChildElement (PatchXml::valueTag);
        element->setAttribute ("property", record.name);
        element->setAttribute ("type", record.maxValue == 0 ? "boolean" : "number");
        element->addTextElement (formatStoredValue (record, values.values[i].get()));
    }

    for (int k = 0; k < getNumTextParameters(); ++k)
    {
        auto* element = parent.createNewChildElement (PatchXml::textTag);
        element->setAttribute ("property", getTextParameterName (k));
        element->setAttribute ("type", "text");
        element->addTextElement (values.texts[(size_t) k]);
    }
}

std::unique_ptr<juce::XmlElement> QuorlePowerAmpAudioProcessor::createStateXml (bool presetOnly)
{
    juce::XmlElement* properties = nullptr;
    auto root = createPatchRoot (properties);

    if (presetOnly)
    {
        // Only the active channel of the current program, written straight into Properties with no
        // Preset or Channel wrapper, which is the shape loadPresetXml reads.
        writeChannelValues (*properties, store.currentIndex(), store.current().activeChannelIndex());
        return root;
    }

    // loadFullStateXml compares this index against each Preset element's position to choose the
    // program to make current.
    properties->setAttribute ("activePreset", getCurrentProgram());
    for (int i = 0; i < numPrograms; ++i)
    {
        const auto& program = store.program (i);
        auto* preset = properties->createNewChildElement (PatchXml::presetTag);
        // The preset and channel attributes only label the elements; the reader goes by element
        // order.
        preset->setAttribute ("preset", i);
        preset->setAttribute ("activeChannel", program.activeChannel.get());
        for (int j = 0; j < numChannels; ++j)
        {
            auto* channel = preset->createNewChildElement (PatchXml::channelTag);
            channel->setAttribute ("channel", j);
            channel->setAttribute ("presetPath", program.presetPath[(size_t) j]);
            writeChannelValues (*channel, i, j);
        }
    }

    // The two miscellaneous elements are told apart by their id attribute, which is how
    // loadFullStateXml finds them.
    auto* view = root->createNewChildElement (miscellaneousTag);
    view->setAttribute (idId, viewTag);
    view->setAttribute (valueId, settingsVisible.get() ? 1 : 0);

    auto* scale = root->createNewChildElement (miscellaneousTag);
    scale->setAttribute (idId, scaleTag);
    scale->setAttribute (valueId, (double) uiScale.get());
    return root;
}

std::unique_ptr<juce::XmlElement> QuorlePowerAmpAudioProcessor::createProgramXml()
{
    juce::XmlElement* properties = nullptr;
    auto root = createPatchRoot (properties);

    const int program = store.currentIndex();
    const auto& record = store.program (program);
    properties->setAttribute ("activeChannel", record.activeChannel.get());
    for (int j = 0; j < numChannels; ++j)
    {
        auto* channel = properties->createNewChildElement (PatchXml::channelTag);
        channel->setAttribute ("channel", j);
        channel->setAttribute ("presetPath", record.presetPath[(size_t) j]);
        writeChannelValues (*channel, program, j);
    }
    return root;
}

juce::Result QuorlePowerAmpAudioProcessor::savePreset (const juce::File& file, const juce::String& pathToRemember)
{
    const auto xml = createStateXml (true);
    if (xml == nullptr)
        return juce::Result::fail ({});

    // As juce::XmlElement::writeTo (File) writes, through a temporary file that replaces the old
    // one only when it is complete, but keeping the system's reason when it fails.
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        // When the temporary file cannot be opened or written, the system's reason is returned and
        // the target file is left as it was.
        if (out.failedToOpen())
            return out.getStatus();
        xml->writeTo (out);
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }
    // Replacing the target reports no reason, so a bare failure is returned.
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ({});

    // Only a preset that is on disk becomes the channel's preset.
    setActivePresetPath (pathToRemember);
    return juce::Result::ok();
}
