#pragma once

// Reading patch XML that comes from outside (hosts, preset files, other products) without
// trusting it: attributes by position, integers that cannot overflow, numbers that must be finite,
// and limits checked before JUCE's recursive parser sees the text.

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

// The text as a number (as juce::String::getDoubleValue reads it), or nothing when that is not
// finite or larger than PatchXml::maxNumberMagnitude ("nan", "inf", "1e999", "2147483648").
std::optional<float> readPatchNumber (const juce::String& text);

// The element's own text: its direct text children joined, without descending into elements.
juce::String ownText (const juce::XmlElement& element);

// True when JUCE's recursive parser can take the text: valid UTF-8 (up to the first NUL), no
// element nested deeper than maxDepth and no document type declaration (whose entities JUCE
// expands recursively). Nesting is
// over-counted rather than under-counted (markup inside comments and CDATA counts), which is
// safe for refusing.
bool withinParserLimits (const char* text, size_t numBytes, int maxDepth);

// Parses patch XML text, refusing text beyond the parser limits above. The editor's preset
// list reads preset files through this.
std::unique_ptr<juce::XmlElement> parsePatchText (const juce::String& text);

// The XML inside a host state block (juce::AudioProcessor::getXmlFromBinary), refusing blocks
// whose text is beyond the parser limits above.
std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes);
} // namespace PatchXmlInput
