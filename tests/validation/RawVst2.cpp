/*
 * Calls the hosted plug-in's VST2 entry points directly, either through its dispatcher or through
 * the function pointers in the AEffect. effectOf gets that AEffect from a JUCE instance and comes
 * before any other call. Text requests hand the plug-in a zero-filled char buffer and read the
 * result back as UTF-8. State chunks are copied in both directions, so neither side keeps a
 * pointer into the other's memory.
 */
#include "RawVst2.h"

#include "HostStateBlock.h"

#include <vector>

namespace qpavalid
{
namespace
{
Vst2::VstIntPtr dispatch (Vst2::AEffect& effect, int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    return effect.dispatcher (&effect, opcode, index, value, ptr, opt);
}

juce::String textFrom (const char* text) { return juce::String::fromUTF8 (text); }

// Only this return marks the vendor-specific text request as answered. Any other value means the
// plug-in does not offer it.
constexpr Vst2::VstIntPtr hostExtensionAnswer = 0xbeef;
} // namespace

Vst2::AEffect& effectOf (juce::AudioPluginInstance& instance)
{
    auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
    // The magic check catches an instance whose platform data is not a VST2 effect.
    jassert (effect != nullptr && effect->magic == Vst2::kEffectMagic);
    return *effect;
}

float rawGetParameter (Vst2::AEffect& effect, int index) { return effect.getParameter (&effect, index); }

void rawSetParameter (Vst2::AEffect& effect, int index, float value) { effect.setParameter (&effect, index, value); }

juce::String rawCurrentText (Vst2::AEffect& effect, int index)
{
    // Zero-filled, so a plug-in that writes nothing yields an empty string.
    char text[256] = {};
    dispatch (effect, Vst2::effGetParamDisplay, index, 0, text, 0.0f);
    return textFrom (text);
}

juce::String rawTextForValue (Vst2::AEffect& effect, int index, float value)
{
    char text[1100] = {}; // the client copies texts of up to 1024 characters here
    // effGetParamDisplay goes in the index slot, the parameter index in value, and the value to
    // format in the float argument.
    if (dispatch (effect, Vst2::effVendorSpecific, Vst2::effGetParamDisplay, index, text, value) != hostExtensionAnswer)
        return {};
    return textFrom (text);
}

bool rawSetFromText (Vst2::AEffect& effect, int index, const juce::String& text)
{
    // Copies the terminating zero too (the +1), because the plug-in reads a C string through a
    // non-const pointer.
    std::vector<char> utf8 (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8() + 1);
    return dispatch (effect, Vst2::effString2Parameter, index, 0, utf8.data(), 0.0f) != 0;
}

juce::String rawProgramName (Vst2::AEffect& effect, int index)
{
    char text[256] = {};
    dispatch (effect, Vst2::effGetProgramNameIndexed, index, 0, text, 0.0f);
    return textFrom (text);
}

juce::String rawCurrentProgramName (Vst2::AEffect& effect)
{
    char text[256] = {};
    dispatch (effect, Vst2::effGetProgramName, 0, 0, text, 0.0f);
    return textFrom (text);
}

int rawCurrentProgram (Vst2::AEffect& effect) { return (int) dispatch (effect, Vst2::effGetProgram, 0, 0, nullptr, 0.0f); }

// The program number travels in the value argument, not the index.
void rawSetProgram (Vst2::AEffect& effect, int index) { dispatch (effect, Vst2::effSetProgram, 0, index, nullptr, 0.0f); }

juce::MemoryBlock rawGetChunk (Vst2::AEffect& effect, bool currentProgramOnly)
{
    void* data = nullptr;
    // The plug-in writes a pointer to its own memory into data and returns the size; index 1 asks
    // for the current program only.
    const auto size = dispatch (effect, Vst2::effGetChunk, currentProgramOnly ? 1 : 0, 0, &data, 0.0f);
    if (data == nullptr || size <= 0)
        return {};
    // Copied at once, so the result outlives the plug-in's next change to that memory.
    return juce::MemoryBlock (data, (size_t) size);
}

void rawSetChunk (Vst2::AEffect& effect, const juce::MemoryBlock& chunk, bool currentProgramOnly)
{
    juce::MemoryBlock copy (chunk); // the plug-in may not keep a pointer into our block
    dispatch (effect, Vst2::effSetChunk, currentProgramOnly ? 1 : 0, (Vst2::VstIntPtr) copy.getSize(),
              copy.getData(), 0.0f);
}

void rawResumeAt (Vst2::AEffect& effect, double sampleRate, int blockSize)
{
    // Rate and size are sent before the resume, so the resume prepares with them. The rate travels
    // as the float argument and the size in value.
    dispatch (effect, Vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effect, Vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    dispatch (effect, Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
}

void rawProcess (Vst2::AEffect& effect, juce::AudioBuffer<float>& audio)
{
    jassert (audio.getNumChannels() >= juce::jmax (effect.numInputs, effect.numOutputs));
    float* const* channels = audio.getArrayOfWritePointers();
    // The same pointers serve as input and output, so processing is in place; the assertion
    // ensures there are enough channels for both sides.
    effect.processReplacing (&effect, const_cast<float**> (channels), const_cast<float**> (channels), audio.getNumSamples());
}
juce::String chunkText (const juce::MemoryBlock& chunk) { return HostStateBlock::textOf (chunk); }

juce::MemoryBlock chunkFromText (const juce::String& text) { return HostStateBlock::fromText (text); }

void rawSetResumed (Vst2::AEffect& effect, bool resumed)
{
    // A value of 1 resumes and 0 suspends.
    dispatch (effect, Vst2::effMainsChanged, 0, resumed ? 1 : 0, nullptr, 0.0f);
}

void rawProcessReplacing (Vst2::AEffect& effect, float** inputs, float** outputs, int numSamples)
{
    effect.processReplacing (&effect, inputs, outputs, numSamples);
}
} // namespace qpavalid
