#pragma once

// Reading patch XML that comes from outside (hosts, preset files, other products) without
// trusting it: one strict parser for every source, attributes by position, integers that cannot
// overflow and numbers that must be plain, finite and in range.

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace PatchXmlInput
{
// Element names of patch XML are read without regard to case.
bool hasTag (const juce::XmlElement& element, const char* tag);

// The first child element with that tag, compared without regard to case, or nullptr.
const juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const char* tag);

// The value of the attribute at that position, or "" when there is none.
juce::String attributeAt (const juce::XmlElement& element, int position);

// Leading decimal digits after optional white space and "-", else 0, as juce::String::getIntValue
// reads them, but saturated to the int range instead of wrapping around.
int readInteger (const juce::String& text);

// The text as a number, or nothing unless it is one plain decimal number, optionally surrounded by
// white space ("-0.48300", "12", "1.5e-3"), finite and no larger than PatchXml::maxNumberMagnitude.
// Read the same on every platform and without regard to the C locale; the exponent has at most
// three digits, so "0.3e4294967296" is refused rather than overflowing.
std::optional<float> readPatchNumber (const juce::String& text);

// The element's own text: its direct text children joined, without descending into elements.
juce::String ownText (const juce::XmlElement& element);

// Patch XML text through XmlSubsetParser within the limits of PatchXml (nesting, attributes per
// element, distinct names), or nullptr for text that is not what our writers produce.
std::unique_ptr<juce::XmlElement> parsePatchText (const char* text, size_t numBytes);
std::unique_ptr<juce::XmlElement> parsePatchText (const juce::String& text);

// A preset or settings file through parsePatchText: only a regular file (a symbolic link to one
// is followed) no larger than PatchXml::maxFileBytes, read once; nullptr for anything else.
std::unique_ptr<juce::XmlElement> parsePatchFile (const juce::File& file);

// The XML inside a host state block (as juce::AudioProcessor::copyXmlToBinary writes it) through
// parsePatchText.
std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes);
} // namespace PatchXmlInput
