#pragma once

#include <juce_core/juce_core.h>

// A host state block as juce::AudioProcessor::copyXmlToBinary writes one: a magic number, the
// text's byte count, the UTF-8 text and a closing zero byte.
namespace HostStateBlock
{
inline juce::MemoryBlock fromText (const juce::String& text)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
    }
    return block;
}

inline juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}
} // namespace HostStateBlock
