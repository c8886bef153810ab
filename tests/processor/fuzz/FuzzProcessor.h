#pragma once

// What the processor-reading fuzz targets share: one processor for the whole run, the checks that
// it still holds only what it can hold, and that what it now holds saves and loads back to itself.
#include "QuorlePowerAmpAudioProcessor.h"

#include <cmath>
#include <cstdlib>

namespace FuzzProcessor
{
inline QuorlePowerAmpAudioProcessor& processor()
{
    static QuorlePowerAmpAudioProcessor instance;
    return instance;
}

inline void require (bool condition)
{
    if (! condition)
        std::abort();
}

inline void initialise()
{
    juce::MessageManager::getInstance();
    processor();
}

// The bytes as a host state block, unless they already are one (they start with its magic number).
inline juce::MemoryBlock asStateBlock (const uint8_t* data, size_t size)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (size >= 4 && juce::ByteOrder::littleEndianInt (data) == magicXmlNumber)
        return { data, size };

    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) magicXmlNumber);
    out.writeInt ((int) size);
    out.write (data, size);
    out.writeByte (0);
    out.flush();
    return block;
}

inline void checkInvariants()
{
    auto& p = processor();
    require (p.programStore().storedIndex() >= 0 && p.programStore().storedIndex() < numPrograms);
    require (! p.isSuspended());
    require (std::isfinite (p.getUiScale()));
    for (auto& program : p.programStore())
    {
        require (program.activeChannel.get() == 0 || program.activeChannel.get() == 1);
        for (auto& channel : program.channels)
            for (auto& value : channel.values)
                require (std::isfinite (value.get()));
    }
    for (auto* parameter : p.getParameters())
    {
        const float v = parameter->getValue();
        require (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }
}

inline void checkInvariantsAndRoundTrip()
{
    checkInvariants();

    auto& p = processor();
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    require (again == saved);
}
} // namespace FuzzProcessor
