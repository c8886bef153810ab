#include "PresetPathLimit.h"

juce::String presetPathToRemember (const juce::String& path)
{
    if (path.getNumBytesAsUTF8() > (size_t) maxPresetPathBytes)
        return {};

    for (auto p = path.getCharPointer(); ! p.isEmpty();)
    {
        // Stray bytes decode to 0 (which would end the text where it is written), to surrogates
        // or to values past the last character, none of which the reader takes back.
        const auto c = (juce::uint32) p.getAndAdvance();
        if (c == 0 || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return {};
    }
    return path;
}
