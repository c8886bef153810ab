/*
 * Implements the readers for outside patch XML. Every text source, whether a juce::String, a
 * bounded file read or a host state block, funnels into parsePatchText, which caps the byte count
 * and hands the text to XmlSubsetParser with the PatchXml limits. The other helpers read the
 * resulting tree: tag lookup without regard to case, attributes by position, saturating integer
 * reading, and a strict number grammar checked by hand before std::from_chars converts it.
 */
#include "PatchXmlInput.h"

#include "BoundedFileRead.h"
#include "PatchXmlFormat.h"
#include "XmlSubsetParser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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
    // The limit is one past INT_MAX so that "-2147483648" negates to exactly INT_MIN, while
    // positive values are clamped to limit - 1.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    auto p = text.getCharPointer().findEndOfWhitespace();
    // Only '-' is taken as a sign: "+5" stops at the '+' and reads 0.
    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 value = 0;
    // Clamping after each digit keeps value at most limit, so value * 10 + 9 never overflows
    // int64; "99999999999" saturates and returns INT_MAX.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = juce::jmin (limit, value * 10 + (juce::int64) (c - '0'));

    if (negative)
        return (int) -value;
    return (int) juce::jmin (value, limit - 1);
}

std::optional<float> readPatchNumber (const juce::String& text)
{
    // -?(digits[.digits] | .digits)([eE][+-]?digits), at most 64 characters and 3 exponent digits.
    constexpr size_t maxLength = 64;
    // The length cap is checked on the trimmed UTF-8 bytes before any scanning, so a long string
    // costs nothing further.
    const auto trimmed = text.trim();
    const auto* begin = trimmed.toRawUTF8();
    const auto length = std::strlen (begin);
    if (length == 0 || length > maxLength)
        return std::nullopt;

    const auto* end = begin + length;
    const auto* p = begin;
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    const auto skipDigits = [&] {
        const auto* start = p;
        while (p < end && isDigit (*p))
            ++p;
        return (size_t) (p - start);
    };

    if (*p == '-')
        ++p;
    // A lone "-", "." or "-." has no mantissa digits and is refused here.
    size_t mantissaDigits = skipDigits();
    if (p < end && *p == '.')
    {
        ++p;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const auto exponentDigits = skipDigits();
        // Three exponent digits still admit "1e999", which from_chars reports as out of range and
        // which is then refused below.
        if (exponentDigits == 0 || exponentDigits > 3)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;

    // std::from_chars takes no '+' and no leading '.', which the syntax above allows.
    std::string plain (begin, end);
    // Examples: ".5" becomes "0.5" and "-.5" becomes "-0.5"; the minus sign stays in front of the
    // inserted zero.
    const auto digitsStart = plain[0] == '-' ? 1u : 0u;
    if (plain[digitsStart] == '.')
        plain.insert (digitsStart, "0");

    double value = 0.0;
    const auto [last, error] = std::from_chars (plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || last != plain.data() + plain.size())
        return std::nullopt;
    // A value within the magnitude bound always fits a float, so the narrowing cast only rounds.
    if (! std::isfinite (value) || std::abs (value) > PatchXml::maxNumberMagnitude)
        return std::nullopt;
    return (float) value;
}

juce::String ownText (const juce::XmlElement& element)
{
    // Joined in one growing buffer: adding to a juce::String measures and copies it every time,
    // which many short text children between elements turn into quadratic time.
    std::string joined;
    for (auto* child : element.getChildIterator())
        if (child->isTextElement())
        {
            const auto& text = child->getText();
            joined.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
    return juce::String::fromUTF8 (joined.data(), (int) joined.size());
}

std::unique_ptr<juce::XmlElement> parsePatchText (const char* text, size_t numBytes)
{
    // Oversized text is refused before the parser sees a byte.
    if (numBytes > PatchXml::maxTextBytes)
        return {};
    return XmlSubsetParser::parse (text, numBytes,
                                   { PatchXml::maxNestingDepth, PatchXml::maxAttributesPerElement, PatchXml::maxDistinctNames });
}

std::unique_ptr<juce::XmlElement> parsePatchText (const juce::String& text)
{
    // The byte count excludes the terminator, so the parser gets exactly the string's text.
    return parsePatchText (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parsePatchFile (const juce::File& file)
{
    // The file is read once into memory and the parse uses those bytes, so nothing is read from
    // the path a second time.
    const auto bytes = BoundedFileRead::readRegularFile (file, PatchXml::maxFileBytes);
    if (! bytes)
        return {};
    return parsePatchText (static_cast<const char*> (bytes->getData()), bytes->getSize());
}

std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes)
{
    // The block is a little-endian magic number, the text's byte count, then the text:
    // the same test getXmlFromBinary makes before it reads the text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    // Eight bytes are the header, magic number then length, so a block of eight bytes or fewer
    // holds no text.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    // A stored count beyond the int range converts to a negative value and is refused along with
    // zero.
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (textLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    // The shorter of the stated length and the bytes present is used: sizeInBytes 20 with a stated
    // length of 100 parses 12 bytes.
    return parsePatchText (text, (size_t) juce::jmin (sizeInBytes - 8, textLength));
}
} // namespace PatchXmlInput
