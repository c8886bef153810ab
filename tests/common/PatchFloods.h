#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Patch texts shaped to make a reader spend time growing faster than their length: each is one
// of the product's own patch texts with one kind of flood let into it, about targetBytes long.
// A reader that stays linear refuses each, or reads it without any change: the floods add only
// elements that no reader looks at, or make one number too long to be a number.
namespace PatchFloods
{
struct Flood
{
    juce::String name;
    juce::String text;
};

// pieceAt (i) repeated from i = 0 until the pieces fill targetBytes.
inline juce::String repeated (size_t targetBytes, const std::function<juce::String (int)>& pieceAt)
{
    juce::MemoryOutputStream out;
    for (int i = 0; out.getDataSize() < targetBytes; ++i)
        out << pieceAt (i);
    return out.toString();
}

// The floods that fit into patchText: attributes go on the root, new elements before the root's
// end tag, the text floods into the first number Value element (presets, states and programs
// have one, the editor's settings file has none).
inline std::vector<Flood> around (const juce::String& patchText, size_t targetBytes)
{
    std::vector<Flood> floods;
    const auto insert = [&] (const char* name, int at, const juce::String& flood) {
        if (at >= 0)
            floods.push_back ({ name, patchText.replaceSection (at, 0, flood) });
    };
    const auto root = patchText.indexOf (patchText.indexOf ("?>") + 1, "<"); // after the declaration, if any
    const auto rootEnd = patchText.lastIndexOf ("</");
    const juce::String numberStart ("type=\"number\">");
    const auto number = patchText.indexOf (numberStart);
    const auto inNumber = number < 0 ? -1 : number + numberStart.length();

    // One element with as many attributes as fit.
    insert ("attributes", patchText.indexOf (root, ">"),
            repeated (targetBytes, [] (int i) { return " a" + juce::String (i) + "=\"\""; }));
    // Elements with names never seen before, each with an attribute name never seen before.
    insert ("names", rootEnd, repeated (targetBytes, [] (int i) {
                return "<e" + juce::String (i) + " n" + juce::String (i) + "=\"\"/>";
            }));
    // One name as long as fits.
    insert ("long-name", rootEnd, "<" + juce::String::repeatedString ("n", (int) targetBytes) + "/>");
    // A number in as many text pieces, split by empty elements, as fit; and in references.
    insert ("text-pieces", inNumber, repeated (targetBytes, [] (int) { return juce::String ("0<b/>"); }));
    insert ("references", inNumber, repeated (targetBytes, [] (int) { return juce::String ("&#48;&amp;"); }));
    return floods;
}
} // namespace PatchFloods
