#pragma once

// The one parser for XML that comes from outside: host state blocks, preset files and the
// editor's settings file. It takes only what juce::XmlElement::writeTo produces and refuses
// everything else, so that JUCE's own parser (which hangs or reads past the end on some broken
// text) never sees outside input:
//   - an optional UTF-8 byte order mark and an XML declaration, only at the very start;
//   - elements with attributes (each name once, values quoted), nested at most maxDepth deep,
//     with at most maxAttributesPerElement attributes each and at most maxDistinctNames
//     different element and attribute names in the whole document;
//   - text in strict UTF-8, the five predefined entities and complete numeric character
//     references (no NUL, no surrogates);
//   - white space around the root. The text ends at its first NUL byte, as a juce::String would.
// No comments, processing instructions, CDATA sections or document types. Text children that are
// only white space are dropped and line ends in text become "\n", as JUCE's parser does.
// Time and memory are linear in the input; the recursion is bounded by maxDepth. (Names are
// pooled by JUCE at a cost that grows with the pool, hence the bound on distinct names; the
// bound on attributes keeps juce::XmlElement::setAttribute, which walks the list, in check.)

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace XmlSubsetParser
{
struct Limits
{
    int maxDepth;
    int maxAttributesPerElement;
    int maxDistinctNames;
};

std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes, const Limits& limits);
} // namespace XmlSubsetParser
