// Fuzz target for everything that reads patch XML from outside: the host state, the current-program
// state and the preset loader with its modified check. The first input byte picks the road.
#include "PatchXmlInput.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
QuorlePowerAmpAudioProcessor& processor()
{
    static QuorlePowerAmpAudioProcessor instance;
    return instance;
}

juce::MemoryBlock wrapAsStateBlock (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    out.flush();
    return block;
}

void require (bool condition)
{
    if (! condition)
        std::abort();
}

// Whatever came in, the processor must still hold only what it can hold.
void checkInvariants (QuorlePowerAmpAudioProcessor& p)
{
    require (p.currentProgram.get() >= 0 && p.currentProgram.get() < numPrograms);
    require (! p.isSuspended());
    require (std::isfinite (p.uiScale.get()));
    for (auto& program : p.programs)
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
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::MessageManager::getInstance();
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    auto& p = processor();
    const auto* body = reinterpret_cast<const char*> (data + 1);
    const int bodySize = (int) juce::jmin (size - 1, (size_t) 1 << 20);
    const auto text = juce::String::fromUTF8 (body, bodySize);

    switch (data[0] % 5)
    {
        case 0: p.setStateInformation (body, bodySize); break;
        case 1:
        {
            const auto block = wrapAsStateBlock (text);
            p.setStateInformation (block.getData(), (int) block.getSize());
            break;
        }
        case 2:
        {
            const auto block = wrapAsStateBlock (text);
            p.setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
            break;
        }
        default:
            if (auto xml = PatchXmlInput::parsePatchText (text))
            {
                const int result = p.loadStateXml (xml.get(), true);
                require (result == 0 || result == 1 || result == 2 || result == 4);
                p.isModifiedAgainst (xml.get());
            }
            break;
    }

    checkInvariants (p);

    // What the processor now holds must save and load back to itself.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    require (again == saved);
    return 0;
}
