#include "PatchXmlInput.h"

#include "PatchXmlFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace PatchXmlInput
{
bool hasTag (const juce::XmlElement& element, const char* tag)
{
    // juce::XmlElement::hasTagName compares the same way, but asserts on a case difference.
    return element.getTagName().equalsIgnoreCase (tag);
}

const juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (hasTag (*child, tag))
            return child;
    return nullptr;
}

juce::String attributeAt (const juce::XmlElement& element, int position)
{
    // JUCE hands back the first attribute for a negative position.
    if (position < 0)
        return {};
    return element.getAttributeValue (position);
}

int readInteger (const juce::String& text)
{
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = juce::jmin (limit, value * 10 + (juce::int64) (c - '0'));

    if (negative)
        return (int) -value;
    return (int) juce::jmin (value, limit - 1);
}

std::optional<float> readPatchNumber (const juce::String& text)
{
    const double value = text.getDoubleValue();
    if (! std::isfinite (value) || std::abs (value) > PatchXml::maxNumberMagnitude)
        return std::nullopt;
    return (float) value;
}

juce::String ownText (const juce::XmlElement& element)
{
    juce::String text;
    for (auto* child : element.getChildIterator())
        if (child->isTextElement())
            text += child->getText();
    return text;
}

bool withinParserLimits (const char* text, size_t numBytes, int maxDepth)
{
    // JUCE's parser steps back and forth through the text a character at a time; over broken
    // UTF-8 its steps disagree and it can run past the end of the text.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max())))
        return false;

    enum class Markup
    {
        none,
        startTag,   // <name ...> or <name .../>
        closingTag, // </name>
        other       // <?...?>, <!-- -->, <![CDATA[: ends at the first '>'
    };

    int depth = 0;
    auto markup = Markup::none;
    char quote = 0;

    for (size_t i = 0; i < numBytes; ++i)
    {
        const char c = text[i];

        // <!DOCTYPE and the like, wherever they stand: JUCE looks for a document type anywhere
        // in the text and expands the entities it declares recursively. No patch of ours has one.
        if (c == '<' && i + 2 < numBytes && text[i + 1] == '!' && juce::CharacterFunctions::isLetter (text[i + 2]))
            return false;

        if (markup == Markup::startTag)
        {
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                markup = Markup::none;
                if (i > 0 && text[i - 1] == '/')
                    --depth;
            }
            continue;
        }

        if (markup != Markup::none)
        {
            if (c == '>')
                markup = Markup::none;
            continue;
        }

        if (c != '<')
            continue;

        const char next = i + 1 < numBytes ? text[i + 1] : 0;
        if (next == '/')
        {
            markup = Markup::closingTag;
            depth = juce::jmax (0, depth - 1);
        }
        else if (next == '?' || next == '!')
        {
            markup = Markup::other;
        }
        else
        {
            markup = Markup::startTag;
            if (++depth > maxDepth)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parsePatchText (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    if (! withinParserLimits (utf8, std::strlen (utf8), PatchXml::maxNestingDepth))
        return {};
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes)
{
    // The block is a little-endian magic number, the text's byte count, then the text:
    // the same test getXmlFromBinary makes before it reads the text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (textLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    if (! withinParserLimits (text, (size_t) juce::jmin (sizeInBytes - 8, textLength), PatchXml::maxNestingDepth))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}
} // namespace PatchXmlInput
