/*
 * Loads a VST2 plug-in library, calls its VSTPluginMain entry point and drives the returned effect
 * through its raw dispatcher. The constructor opens the plug-in, applies the parameters, sets the
 * rate and block size, then resumes it; the destructor suspends and closes it in the reverse
 * order. If any loading step fails, effect stays null, and only the destructor checks for that, so
 * callers must test isLoaded() before calling process, setChunk or the accessors.
 */
#include "Vst2Reference.h"

namespace
{
using PluginEntry = Vst2::AEffect*(VSTCALLBACK*) (Vst2::audioMasterCallback);

// A host that only says which interface version it speaks: no transport (a null time info),
// no block size before it is set, automation and latency reports ignored.
Vst2::VstIntPtr VSTCALLBACK answerHost (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*, float)
{
    return opcode == Vst2::audioMasterVersion ? kVstVersion : 0;
}
} // namespace

Vst2Reference::Vst2Reference (const juce::File& file, double sampleRate, int blockSize,
                              const std::vector<std::pair<int, float>>& parameters)
{
    if (! file.existsAsFile() || ! library.open (file.getFullPathName()))
        return;
    auto entry = reinterpret_cast<PluginEntry> (library.getFunction ("VSTPluginMain"));
    if (entry == nullptr)
        return;
    effect = entry (answerHost);
    // The magic check rejects an entry point that returns something other than an AEffect;
    // resetting effect makes isLoaded() false and keeps the destructor from dispatching.
    if (effect == nullptr || effect->magic != Vst2::kEffectMagic)
    {
        effect = nullptr;
        return;
    }
    dispatch (Vst2::effOpen, 0, 0, nullptr, 0.0f);
    for (const auto& [index, value] : parameters)
        effect->setParameter (effect, index, value);
    dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (Vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    dispatch (Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
}

Vst2Reference::~Vst2Reference()
{
    if (effect == nullptr)
        return;
    dispatch (Vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    dispatch (Vst2::effClose, 0, 0, nullptr, 0.0f); // the plug-in frees itself; the library closes after
}

void Vst2Reference::setChunk (const juce::MemoryBlock& chunk)
{
    // The copy exists because effSetChunk takes a non-const pointer, and the caller's block is
    // const.
    juce::MemoryBlock copy (chunk);
    dispatch (Vst2::effSetChunk, 0, (Vst2::VstIntPtr) copy.getSize(), copy.getData(), 0.0f);
}

void Vst2Reference::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output)
{
    jassert (input.getNumChannels() >= effect->numInputs && output.getNumChannels() >= effect->numOutputs);
    jassert (input.getNumSamples() == output.getNumSamples());
    // The interface takes float** for the inputs too, although this call only reads them.
    effect->processReplacing (effect, const_cast<float**> (input.getArrayOfReadPointers()),
                              const_cast<float**> (output.getArrayOfWritePointers()), output.getNumSamples());
}

Vst2::VstIntPtr Vst2Reference::dispatch (int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    // There is no null check here, so this is valid only while isLoaded() is true.
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}
