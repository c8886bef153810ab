/*
 * Reads patch XML into the processor: a single preset into the live parameters, a full host state
 * into every program, a program's XML into the current program, and a preset compared against the
 * current channel to tell whether it was changed. Attributes are read by position, numbers through
 * readPatchNumber, and every value is snapped with valueInEffect, so the store holds what the
 * parameter would. Preset loads go through applyAndNotifyHost inside whileSuspended. State and
 * program loads write the store directly, then setCurrentProgram pushes the current program into
 * the parameters.
 */
#include "QuorlePowerAmpAudioProcessor.h"

#include "PatchXmlFormat.h"
#include "PatchXmlInput.h"
#include "PresetPathLimit.h"
#include "ProductIdentifier.h"
#include "SharedConstants.h"
#include "SwitchThreshold.h"

#include <cmath>

using namespace PatchXmlInput;

namespace
{
// A value element's text as the normalised value of a parameter, or nothing for a parameter
// no patch carries (negative maxValue) and for text that is no usable number.
std::optional<float> normalisedValueFromText (const ParameterRecord& record, const juce::String& text)
{
    // A switch is on only for the exact text "true" after trimming; "1" or "TRUE" count as off.
    if (record.maxValue == 0)
        return text.trim() == "true" ? 1.0f : 0.0f;
    if (record.maxValue < 0)
        return std::nullopt;

    const auto number = readPatchNumber (text);
    if (! number)
        return std::nullopt;
    // The inverse of ParameterRecord::normalisedValue, with the same addend for choices: a choice
    // with maxValue 3 and the text "2" gives 2 / 3.000001, about 0.6667.
    const float value = record.isChoice ? *number / ((float) record.maxValue + 0.000001f) : *number / (float) record.maxValue;
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Patches from outside may name any channel; only B is B.
int channelFromAttribute (const juce::String& text)
{
    // " 1" also gives channel B, because readInteger skips leading white space; "0", "2", "-1" and
    // "abc" all give A.
    return readInteger (text) == 1 ? 1 : 0;
}
} // namespace

void QuorlePowerAmpAudioProcessor::applyPresetValues (const juce::XmlElement* first)
{
    // Walks the sibling chain from first, matching each element against every parameter and text
    // name, so a property given twice is applied twice and the later one wins.
    for (auto* element = first; element != nullptr; element = element->getNextElement())
    {
        const auto property = attributeAt (*element, PatchXml::propertyPosition);

        // Text that is no usable number leaves the parameter as it was; a usable one is snapped by
        // applyAndNotifyHost before the host hears it.
        for (size_t i = 0; i < parameterRecords.size(); ++i)
            if (property == parameterRecords[i]->name)
                if (const auto value = normalisedValueFromText (*parameterRecords[i], ownText (*element)))
                    applyAndNotifyHost ((int) i, *value);

        for (int k = 0; k < getNumTextParameters(); ++k)
            if (property == getTextParameterName (k))
                setTextValue (k, ownText (*element));
    }
}

void QuorlePowerAmpAudioProcessor::readChannelValues (const juce::XmlElement* first, int program, int channel)
{
    // A program or channel index out of range ends the call before the store is touched.
    if (! isProgramIndex (program) || ! isChannelIndex (channel))
        return;

    auto& target = store.program (program).channels[(size_t) channel];
    for (auto* element = first; element != nullptr; element = element->getNextElement())
    {
        const auto property = attributeAt (*element, PatchXml::propertyPosition);

        // Unlike applyPresetValues the host is not told; the snapped value goes straight into the
        // store.
        for (size_t i = 0; i < parameterRecords.size(); ++i)
            if (property == parameterRecords[i]->name)
                if (const auto value = normalisedValueFromText (*parameterRecords[i], ownText (*element)))
                    target.values[i] = valueInEffect ((int) i, *value);

        for (int k = 0; k < getNumTextParameters(); ++k)
            if (property == getTextParameterName (k))
                target.texts[(size_t) k] = ownText (*element);
    }
}

int QuorlePowerAmpAudioProcessor::loadStateXml (const juce::XmlElement* xml, bool isPreset)
{
    // No XML is notAPatch (0) in either form.
    if (isPreset || xml == nullptr)
        return (int) loadPresetXml (xml);
    // A full state returns fullStateLoadResult as it stands once loading is done.
    loadFullStateXml (*xml);
    return fullStateLoadResult;
}

PresetLoadResult QuorlePowerAmpAudioProcessor::loadPresetXml (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! hasTag (*xml, PatchXml::rootTag))
        return PresetLoadResult::notAPatch;

    const auto* properties = firstChildWithTag (*xml, PatchXml::propertiesTag);
    if (properties == nullptr)
        return PresetLoadResult::notAPatch;

    // A patch of another product is refused before any value is applied; the identifier must match
    // exactly.
    if (attributeAt (*properties, PatchXml::productIdPosition) != juce::String (productIdentifier))
        return PresetLoadResult::otherProduct;

    // Both checks come first; the version is read only after the values are applied, so a newer
    // preset still loads and is merely flagged.
    whileSuspended ([this, properties] { applyPresetValues (properties->getFirstChildElement()); });

    const auto version = readPatchNumber (attributeAt (*properties, PatchXml::presetVersionPosition));
    // A missing or unreadable version counts as 0 and loads normally: "1.1" gives
    // newerPresetVersion, "1.0" gives loaded.
    return version.value_or (0.0f) > 1.0f ? PresetLoadResult::newerPresetVersion : PresetLoadResult::loaded;
}

void QuorlePowerAmpAudioProcessor::loadFullStateXml (const juce::XmlElement& xml)
{
    if (! hasTag (xml, PatchXml::rootTag))
        return;

    // Program and channel to make current at the end; they stay 0 and 0 when no channel matches
    // the active preset and its active channel.
    int cur = 0;
    int ch = 0;
    for (auto* properties : xml.getChildIterator())
    {
        if (! hasTag (*properties, PatchXml::propertiesTag))
            continue;

        // Read for each Properties element; a second Properties element fills the programs again
        // from index 0.
        const int activePreset = readInteger (attributeAt (*properties, PatchXml::activeIndexPosition));
        int i = 0;
        // Preset elements past the twelfth have no program to go to.
        for (auto* preset = properties->getFirstChildElement(); preset != nullptr && i < numPrograms;
             preset = preset->getNextElement(), ++i)
        {
            const auto activeChannelText = attributeAt (*preset, PatchXml::activeChannelPosition);
            store.program (i).activeChannel = channelFromAttribute (activeChannelText);

            int j = 0;
            // Likewise Channel elements past the second.
            for (auto* channel = preset->getFirstChildElement(); channel != nullptr && j < numChannels;
                 channel = channel->getNextElement(), ++j)
            {
                store.program (i).presetPath[(size_t) j] = presetPathToRemember (attributeAt (*channel, PatchXml::presetPathPosition));
                // Compared with the raw integer rather than channelFromAttribute: an activeChannel
                // of "5" stores channel A for that program but matches no channel, so cur and ch
                // keep their earlier values.
                if (activePreset == i && readInteger (activeChannelText) == j)
                {
                    cur = i;
                    ch = j;
                }
                readChannelValues (channel->getFirstChildElement(), i, j);
            }
        }
    }

    // The view and scale elements are found by their id attribute, whatever their tag.
    if (auto* view = xml.getChildByAttribute (idId.toString(), viewTag))
        settingsVisible = view->getBoolAttribute (valueId, false);

    // No value reads as 0; a value that is no usable number leaves the scale as it was.
    if (auto* scale = xml.getChildByAttribute (idId.toString(), scaleTag))
    {
        if (! scale->hasAttribute (valueId.toString()))
            uiScale = 0.0f;
        else if (const auto value = readPatchNumber (scale->getStringAttribute (valueId)))
            uiScale = *value;
    }

    // cur and ch are already in range because the loops stop at numPrograms and numChannels;
    // setCurrentProgram then loads that channel into the parameters.
    store.setCurrent (cur);
    store.program (cur).activeChannel = ch;
    setCurrentProgram (store.storedIndex());
}

PresetLoadResult QuorlePowerAmpAudioProcessor::loadPreset (const juce::XmlElement* preset)
{
    announceProgramChange();
    return loadPresetXml (preset);
}

bool QuorlePowerAmpAudioProcessor::readProgramXml (const juce::XmlElement& xml)
{
    if (! hasTag (xml, PatchXml::rootTag))
        return false;

    // The program is read into whichever program is current; there is no activePreset here to pick
    // another.
    auto& program = store.current();
    const int programIndex = store.currentIndex();
    int k = 0;
    for (auto* properties : xml.getChildIterator())
    {
        if (! hasTag (*properties, PatchXml::propertiesTag))
            continue;

        program.activeChannel = channelFromAttribute (attributeAt (*properties, PatchXml::activeIndexPosition));
        // The count runs on across Properties elements; channels past the second are not stored.
        for (auto* channel = properties->getFirstChildElement(); channel != nullptr && k < numChannels;
             channel = channel->getNextElement(), ++k)
        {
            program.presetPath[(size_t) k] = presetPathToRemember (attributeAt (*channel, PatchXml::presetPathPosition));
            // readChannelValues stores without telling the host; the setCurrentProgram below
            // pushes the values out.
            readChannelValues (channel->getFirstChildElement(), programIndex, k);
        }
    }

    setCurrentProgram (store.storedIndex());
    return true;
}

StoredValueLookup QuorlePowerAmpAudioProcessor::lookupStoredValue (const juce::XmlElement& element)
{
    const auto property = attributeAt (element, PatchXml::propertyPosition);
    const auto& channel = store.current().activeValues();

    // Parameters are searched first, so a text parameter sharing a parameter's name is never
    // reached.
    for (size_t i = 0; i < parameterRecords.size(); ++i)
        if (property == parameterRecords[i]->name)
            return { StoredValueLookup::Kind::parameter, parameterRecords[i]->maxValue, channel.values[i].get(), (int) i };

    // For text, stored is a flag: 1 when the stored text differs from the element's text, else 0.
    for (int k = 0; k < getNumTextParameters(); ++k)
        if (property == getTextParameterName (k))
            return { StoredValueLookup::Kind::text, 0, channel.texts[(size_t) k] != ownText (element) ? 1.0f : 0.0f };

    return {};
}

bool QuorlePowerAmpAudioProcessor::isModifiedAgainst (const juce::XmlElement* preset)
{
    // No preset, or a root that is no patch, counts as unmodified.
    if (preset == nullptr || ! hasTag (*preset, PatchXml::rootTag))
        return false;

    // Differences under one parameter step in normalised value count as equal.
    constexpr float tolerance = 0.00001f;
    for (auto* properties : preset->getChildIterator())
    {
        if (! hasTag (*properties, PatchXml::propertiesTag))
            continue;

        for (auto* element : properties->getChildIterator())
        {
            const auto found = lookupStoredValue (*element);
            if (found.kind == StoredValueLookup::Kind::text)
            {
                if (found.stored != 0.0f)
                    return true;
            }
            else if (found.kind == StoredValueLookup::Kind::parameter)
            {
                const auto text = ownText (*element);
                if (found.maxValue > 0)
                {
                    // A number that loading ignores cannot differ from what is stored; any other is
                    // compared as loading would apply it.
                    const auto number = normalisedValueFromText (*parameterRecords[(size_t) found.index], text);
                    // Both sides are snapped the same way before the difference is taken, so a
                    // preset number between steps compares as the value it would load.
                    if (number && std::abs (found.stored - valueInEffect (found.index, *number)) >= tolerance)
                        return true;
                }
                else if (found.maxValue == 0)
                {
                    // Both sides are reduced to 0 or 1, the stored value through the switch
                    // threshold and the preset through its "true" text, the same rules loading and
                    // writing use.
                    const float stored = isSwitchedOn (found.stored) ? 1.0f : 0.0f;
                    const float inPreset = text.trim() == "true" ? 1.0f : 0.0f;
                    if (std::abs (stored - inPreset) >= tolerance)
                        return true;
                }
            }
        }
    }
    // Reached only when every recognised element matches; elements naming no known property are
    // skipped.
    return false;
}
