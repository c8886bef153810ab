/*
 * A recursive-descent parser over a byte range that builds a juce::XmlElement tree directly,
 * accepting only the narrow subset the header describes and returning nullptr at the first
 * deviation. parse cuts the input at its first NUL and runs one Parser. Its document method takes
 * an optional byte order mark and declaration, one root element and trailing white space, and
 * requires the cursor to reach the end. Every member advances the shared cursor p and reports
 * failure by returning false or nullptr; callers give up at once, so where the cursor stands after
 * a failure never matters. Names are numbered once per document, and a per-element serial makes
 * the duplicate-attribute check constant time.
 */
#include "XmlSubsetParser.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace XmlSubsetParser
{
namespace
{
// Names are ASCII only: a tag or attribute name with non-ASCII letters is refused.
bool isNameStart (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
bool isNameChar (char c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Encodes one code point as 1 to 4 UTF-8 bytes; e.g. 0xE9 gives 0xC3 0xA9. Callers pass only
// values that passed isAllowedCodePoint, so four bytes always suffice.
void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// Refuses NUL, anything past the Unicode maximum, and the UTF-16 surrogate range.
bool isAllowedCodePoint (juce::uint32 c) { return c != 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff); }

class Parser
{
public:
    // p is the cursor and end points one past the last byte; the parser borrows the text and does
    // not own it.
    Parser (const char* text, size_t numBytes, const Limits& limitsToUse) : p (text), end (text + numBytes), limits (limitsToUse)
    {
    }

    std::unique_ptr<juce::XmlElement> document()
    {
        static constexpr char bom[] = "\xef\xbb\xbf";
        // The result is ignored because the byte order mark is optional.
        skipLiteral (bom);
        // Anything starting "<?" must be the XML declaration; other processing instructions fail
        // there.
        if (startsWith ("<?") && ! declaration())
            return {};

        skipSpace();
        auto root = element (1);
        if (root == nullptr)
            return {};

        skipSpace();
        // Any non-space content after the root element refuses the whole document.
        return p == end ? std::move (root) : nullptr;
    }

private:
    bool startsWith (const char* literal) const
    {
        const auto length = std::strlen (literal);
        // The remaining length is checked before memcmp, so no comparison reads past end.
        return (size_t) (end - p) >= length && std::memcmp (p, literal, length) == 0;
    }

    bool skipLiteral (const char* literal)
    {
        if (! startsWith (literal))
            return false;
        p += std::strlen (literal);
        return true;
    }

    void skipSpace()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    // <?xml version="1.0" encoding="UTF-8"?>: plain ASCII up to "?>", nothing that opens markup.
    bool declaration()
    {
        // White space must follow "<?xml", so "<?xml-stylesheet" is refused.
        if (! skipLiteral ("<?xml") || p == end || ! isSpace (*p))
            return false;

        for (; p < end; ++p)
        {
            if (startsWith ("?>"))
            {
                p += 2;
                return true;
            }
            const char c = *p;
            // '<', '>', '&', '?' outside "?>" and every non-ASCII byte end the declaration as a
            // failure; version="1.0" uses only allowed characters.
            if (! (isNameChar (c) || isSpace (c) || c == '=' || c == '"' || c == '\''))
                return false;
        }
        return false;
    }

    bool name (std::string& out)
    {
        if (p == end || ! isNameStart (*p))
            return false;
        const auto* start = p;
        while (p < end && isNameChar (*p))
            ++p;
        out.assign (start, p);
        return true;
    }

    // One character of text in strict UTF-8, appended to out. No C0 controls but tab and line ends.
    bool rawCharacter (std::string& out)
    {
        // Callers only call with p < end, so reading *p here is in range.
        const auto b0 = (juce::uint8) *p;
        if (b0 < 0x80)
        {
            if (b0 < 0x20 && b0 != '\t' && b0 != '\n' && b0 != '\r')
                return false;
            out += (char) b0;
            ++p;
            return true;
        }

        int length = 0;
        juce::uint32 c = 0;
        juce::uint32 minimum = 0;
        // clang-format off
        if ((b0 & 0xe0) == 0xc0) { length = 2; c = b0 & 0x1fu; minimum = 0x80; }
        else if ((b0 & 0xf0) == 0xe0) { length = 3; c = b0 & 0x0fu; minimum = 0x800; }
        else if ((b0 & 0xf8) == 0xf0) { length = 4; c = b0 & 0x07u; minimum = 0x10000; }
        else return false;
        // clang-format on

        if (end - p < length)
            return false;
        // Each continuation byte must have the form 10xxxxxx, and its six low bits are shifted
        // into c.
        for (int i = 1; i < length; ++i)
        {
            const auto b = (juce::uint8) p[i];
            if ((b & 0xc0) != 0x80)
                return false;
            c = (c << 6) | (b & 0x3fu);
        }
        // The minimum refuses overlong forms: 0xC0 0x80 decodes to 0, below 0x80. 0xED 0xA0 0x80
        // decodes to 0xD800, a surrogate, and is refused too.
        if (c < minimum || ! isAllowedCodePoint (c))
            return false;

        // The bytes are already valid, so they are copied as they stand rather than re-encoded.
        out.append (p, (size_t) length);
        p += length;
        return true;
    }

    // After '&': one of the five predefined entities or a complete numeric reference.
    bool reference (std::string& out)
    {
        static constexpr std::pair<const char*, char> named[] = {
            { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' }
        };
        // The caller has consumed the '&'; named entities are tried before numeric ones.
        for (const auto& [entity, character] : named)
            if (skipLiteral (entity))
            {
                out += character;
                return true;
            }

        if (! skipLiteral ("#"))
            return false;

        const bool hex = skipLiteral ("x");
        // Six hex or seven decimal digits keep c within uint32 before the range check;
        // "&#x110000;" parses and is then refused as beyond Unicode.
        const int maxDigits = hex ? 6 : 7;
        juce::uint32 c = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits)
        {
            const int value = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *p)
                                  : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            // The digit cap is hit only when a further digit arrives, so exactly maxDigits digits
            // are accepted.
            if (value < 0 || digits == maxDigits)
                return false;
            c = c * (hex ? 16u : 10u) + (juce::uint32) value;
        }
        // Refuses a reference with no closing ';' before the end, "&#;" with no digits, and
        // "&#0;".
        if (p == end || digits == 0 || ! isAllowedCodePoint (c))
            return false;

        ++p; // ';'
        appendUtf8 (out, c);
        return true;
    }

    bool attributeValue (std::string& out)
    {
        if (p == end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;

        while (p < end && *p != quote)
        {
            // A raw '<' in a value is refused; the other quote character may appear raw.
            if (*p == '<')
                return false;
            if (*p == '&')
            {
                ++p;
                if (! reference (out))
                    return false;
            }
            else if (! rawCharacter (out))
            {
                return false;
            }
        }
        // The input ended inside the value without its closing quote.
        if (p == end)
            return false;
        ++p;
        return true;
    }

    // Text up to the next '<', with line ends as JUCE's parser leaves them.
    bool text (std::string& out)
    {
        while (p < end && *p != '<')
        {
            if (*p == '&')
            {
                ++p;
                if (! reference (out))
                    return false;
            }
            else if (*p == '\r')
            {
                // A lone "\r" becomes "\n"; in "\r\n" the '\r' is dropped and the next pass
                // appends the '\n', so either form yields one "\n".
                ++p;
                if (p == end || *p != '\n')
                    out += '\n';
            }
            else if (! rawCharacter (out))
            {
                return false;
            }
        }
        return true;
    }

    // The document's names are looked up here, not in JUCE's global pool, which keeps its strings
    // in one sorted array (each new name costs time in proportion to all the names it holds)
    // and frees them only later. Each name gets a number for the duplicate check; nullopt once
    // the document uses more distinct names than the limit allows.
    std::optional<int> nameNumber (const std::string& text)
    {
        // A name seen before keeps its number, so equal names always share one Identifier and one
        // duplicate slot.
        if (const auto found = nameNumbers.find (text); found != nameNumbers.end())
            return found->second;
        // Tag and attribute names are counted together against one limit.
        if ((int) identifiers.size() >= limits.maxDistinctNames)
            return std::nullopt;

        const auto number = (int) identifiers.size();
        identifiers.emplace_back (juce::String::fromUTF8 (text.data(), (int) text.size()));
        // Serials start at 1, so a fresh slot holding 0 never matches an element.
        elementLastUsingName.push_back (0);
        nameNumbers.emplace (text, number);
        return number;
    }

    static bool hasNonSpace (const std::string& s)
    {
        for (const char c : s)
            if (! isSpace (c))
                return true;
        return false;
    }

    // At '<': the element, its attributes and its content up to the matching end tag.
    std::unique_ptr<juce::XmlElement> element (int depth)
    {
        // The root is depth 1, so maxDepth 64 allows 64 nested levels; the check comes before
        // recursing deeper.
        if (depth > limits.maxDepth || ! skipLiteral ("<"))
            return {};

        std::string tag;
        if (! name (tag))
            return {};
        const auto tagNumber = nameNumber (tag);
        if (! tagNumber)
            return {};
        auto result = std::make_unique<juce::XmlElement> (identifiers[(size_t) *tagNumber]);
        // Each element gets a serial before its attributes; its children get later ones only after
        // all its attributes are read.
        const auto serial = ++elementSerial;

        std::string attributeName, value;
        for (int numAttributes = 0;; ++numAttributes)
        {
            const auto* beforeSpace = p;
            skipSpace();
            if (skipLiteral ("/>"))
                return result;
            if (skipLiteral (">"))
                break;
            // beforeSpace == p demands white space before each attribute, so <a b="1"c="2"> is
            // refused; with the limit at 16 the seventeenth attribute is refused.
            if (numAttributes == limits.maxAttributesPerElement || p == beforeSpace || ! name (attributeName))
                return {};

            skipSpace();
            if (! skipLiteral ("="))
                return {};
            skipSpace();
            value.clear();
            if (! attributeValue (value))
                return {};

            // A name is a duplicate when this element used it already: no walk through the list.
            const auto number = nameNumber (attributeName);
            // The slot still holds this element's serial only if this element used the name
            // already; child elements cannot interfere, because all attributes are read before any
            // child.
            if (! number || elementLastUsingName[(size_t) *number] == serial)
                return {};
            elementLastUsingName[(size_t) *number] = serial;
            result->setAttribute (identifiers[(size_t) *number], juce::String::fromUTF8 (value.data(), (int) value.size()));
        }

        // Children are collected and then prepended last to first: appending one by one walks
        // the whole list each time.
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        std::string content;
        for (;;)
        {
            content.clear();
            // Text that fails or input that ends before the closing tag refuses the element.
            if (! text (content) || p == end)
                return {};
            // Text made only of white space is dropped, as JUCE's parser drops it.
            if (hasNonSpace (content))
                children.push_back (std::unique_ptr<juce::XmlElement> (
                    juce::XmlElement::createTextElement (juce::String::fromUTF8 (content.data(), (int) content.size()))));

            if (skipLiteral ("</"))
                break;
            // "<!" and "<?" fail here, because name needs a letter, '_' or ':', which refuses
            // comments, CDATA and processing instructions.
            auto child = element (depth + 1);
            if (child == nullptr)
                return {};
            children.push_back (std::move (child));
        }

        std::string closingTag;
        // The closing name must match the opening one byte for byte, including case.
        if (! name (closingTag) || closingTag != tag)
            return {};
        skipSpace();
        if (! skipLiteral (">"))
            return {};

        // Prepending in reverse order leaves the children in document order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            result->prependChildElement (it->release());
        return result;
    }

    const char* p;
    const char* const end;
    const Limits limits;
    // Maps each name's text to its number, the index into both vectors below.
    std::unordered_map<std::string, int> nameNumbers;
    std::vector<juce::Identifier> identifiers;      // by name number
    std::vector<juce::uint64> elementLastUsingName; // by name number: serial of the last element
    // Starts at 0, so the first element gets serial 1.
    juce::uint64 elementSerial = 0;
};
} // namespace

std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes, const Limits& limits)
{
    // A null pointer is refused regardless of numBytes.
    if (text == nullptr)
        return {};
    // Example: ten bytes with a NUL at index 4 give the parser four bytes.
    const auto* nul = static_cast<const char*> (std::memchr (text, 0, numBytes));
    const auto length = nul != nullptr ? (size_t) (nul - text) : numBytes;
    return Parser (text, length, limits).document();
}
} // namespace XmlSubsetParser
