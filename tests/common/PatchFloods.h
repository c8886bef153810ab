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

// The floods that fit into patchText: attributes and names need an element and the root's end,
// the text floods a number Value element (presets, states and programs have them, the editor's
// settings file has none).
inline std::vector<Flood> around (const juce::String& patchText, size_t targetBytes)
{
    std::vector<Flood> floods;
    const auto add = [&] (const char* name, const juce::String& marker, bool before, const juce::String& flood) {
        const int at = patchText.indexOf (marker);
        if (at >= 0)
            floods.push_back ({ name, patchText.replaceSection (before ? at : at + marker.length(), 0, flood) });
    };
    const juce::String numberStart ("type=\"number\">");
    const auto firstElement = patchText.indexOf (patchText.indexOf ("?>") + 1, "<");

    // One element with as many attributes as fit (the root; after the declaration, if any).
    floods.push_back ({ "attributes",
                        patchText.replaceSection (patchText.indexOf (firstElement, ">"), 0,
                                                  repeated (targetBytes, [] (int i) { return " a" + juce::String (i) + "=\"\""; })) });
    // Elements with names never seen before, each with an attribute name never seen before.
    add ("names", "</varnexPatch>", true,
         repeated (targetBytes, [] (int i) { return "<e" + juce::String (i) + " n" + juce::String (i) + "=\"\"/>"; }));
    // One name as long as fits.
    add ("long-name", "</varnexPatch>", true, "<" + juce::String::repeatedString ("n", (int) targetBytes) + "/>");
    // A number in as many text pieces, split by empty elements, as fit; and in references.
    add ("text-pieces", numberStart, false, repeated (targetBytes, [] (int) { return juce::String ("0<b/>"); }));
    add ("references", numberStart, false, repeated (targetBytes, [] (int) { return juce::String ("&#48;&amp;"); }));
    return floods;
}
} // namespace PatchFloods
