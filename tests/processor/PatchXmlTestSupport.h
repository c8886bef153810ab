/*
 * Provides test helpers for patch XML. Readers list an element's attribute names and child tags in
 * document order so tests can pin ordering. Text builders make preset documents and single Value
 * elements. Snapshot helpers take the serialized full or current-program state for
 * before-and-after equality, and a sanity check keeps the store, parameters and UI scale inside
 * their ranges.
 */
#pragma once

#include "HostStateBlock.h"
#include "ProcessorFixture.h"
#include "ProductIdentifier.h"

#include <cmath>

// Helpers for reading and building patch XML in tests.
namespace PatchXmlTestSupport
{
inline juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

inline juce::StringArray childTags (const juce::XmlElement& element)
{
    juce::StringArray tags;
    for (auto* child : element.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto xml = juce::parseXML (text);
    // Records a failure naming the text when parsing fails, yet still returns the null result to
    // the caller.
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}

// A preset document: properties attributes as given, then the value elements.
inline juce::String presetText (const juce::String& propertiesAttributes, const juce::String& values,
                                const juce::String& root = "varnexPatch")
{
    // The root defaults to varnexPatch but can be swapped to test root checks; the attribute
    // string goes in as given, so tests control attribute order and omission.
    return "<" + root + " version=\"1.0\"><DeviceName>Quorle Power Amp</DeviceName><Properties " + propertiesAttributes
           + ">" + values + "</Properties></" + root + ">";
}

inline juce::String ownProperties (const juce::String& presetVersion = "1.0")
{
    return "deviceProductID=\"" + juce::String (productIdentifier) + "\" deviceVersion=\"1.0.0\" presetVersion=\""
           + presetVersion + "\"";
}

inline juce::String value (const juce::String& property, const juce::String& text, const juce::String& type = "number")
{
    // type defaults to number, so boolean values must pass it explicitly.
    return "<Value property=\"" + property + "\" type=\"" + type + "\">" + text + "</Value>";
}

inline juce::MemoryBlock stateOf (QuorlePowerAmpAudioProcessor& processor)
{
    juce::MemoryBlock block;
    // The full serialized state, compared byte for byte by tests that expect a load to change
    // nothing.
    processor.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock programStateOf (QuorlePowerAmpAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getCurrentProgramStateInformation (block);
    return block;
}

// Everything the store, the parameters and the view settings hold must stay inside their
// ranges whatever a patch said.
inline void expectSaneState (QuorlePowerAmpAudioProcessor& processor)
{
    // The current program index must stay within 0 to 11, and each program's active channel must
    // be 0 or 1.
    const int current = processor.programStore().storedIndex();
    EXPECT_GE (current, 0);
    EXPECT_LT (current, 12);
    for (auto& program : processor.programStore())
    {
        const int active = program.activeChannel.get();
        EXPECT_TRUE (active == 0 || active == 1) << active;
        for (auto& channel : program.channels)
            for (auto& v : channel.values)
                EXPECT_TRUE (std::isfinite (v.get()));
    }
    for (auto* parameter : processor.getParameters())
    {
        // Parameter values are in normalised form, so anything non-finite or outside 0 to 1 fails.
        const float v = parameter->getValue();
        EXPECT_TRUE (std::isfinite (v));
        EXPECT_GE (v, 0.0f);
        EXPECT_LE (v, 1.0f);
    }
    EXPECT_TRUE (std::isfinite (processor.getUiScale()));
}
} // namespace PatchXmlTestSupport
