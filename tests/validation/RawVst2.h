#pragma once

// Direct calls into the hosted plug-in's VST2 interface, for what JUCE's hosting classes do not
// offer: the plug-in's own value texts, text-to-value, program names, state chunks and
// re-preparing while running. Calls made here bypass the JUCE host's dispatch lock, as a host
// calling the plug-in directly would; the tests make them from one thread at a time.
#include <juce_audio_processors/juce_audio_processors.h>

#include "Vst2Interface.h"

namespace qpavalid
{
Vst2::AEffect& effectOf (juce::AudioPluginInstance& instance);

float rawGetParameter (Vst2::AEffect& effect, int index);
void rawSetParameter (Vst2::AEffect& effect, int index, float value);

// The text the plug-in shows for its parameter's current value (effGetParamDisplay).
juce::String rawCurrentText (Vst2::AEffect& effect, int index);

// The text the plug-in shows for a given value, without changing the parameter (the host
// extension JUCE's client answers with 0xbeef); empty when the plug-in does not offer it.
juce::String rawTextForValue (Vst2::AEffect& effect, int index, float value);

// Sets a parameter from a text (effString2Parameter); false when the plug-in refuses it.
bool rawSetFromText (Vst2::AEffect& effect, int index, const juce::String& text);

juce::String rawProgramName (Vst2::AEffect& effect, int index); // effGetProgramNameIndexed
juce::String rawCurrentProgramName (Vst2::AEffect& effect);     // effGetProgramName
int rawCurrentProgram (Vst2::AEffect& effect);
void rawSetProgram (Vst2::AEffect& effect, int index);

// The plug-in's own state bytes (effGetChunk): the whole state, or the current program only.
juce::MemoryBlock rawGetChunk (Vst2::AEffect& effect, bool currentProgramOnly);
void rawSetChunk (Vst2::AEffect& effect, const juce::MemoryBlock& chunk, bool currentProgramOnly);

// The XML text inside a state chunk, and a chunk around any text, wrapped as the plug-in wraps
// its XML (magic number, length, text, terminating zero).
juce::String chunkText (const juce::MemoryBlock& chunk);
juce::MemoryBlock chunkFromText (const juce::String& text);

// The VST2 preparation sequence without suspending first: new rate and size, then "resume"
// while already resumed, so that the plug-in prepares again without releasing its resources.
void rawResumeAt (Vst2::AEffect& effect, double sampleRate, int blockSize);

// Processes in place through processReplacing, with no host layer in between.
void rawProcess (Vst2::AEffect& effect, juce::AudioBuffer<float>& audio);

// effMainsChanged: resume (true) or suspend (false), with nothing else around it.
void rawSetResumed (Vst2::AEffect& effect, bool resumed);

// processReplacing with channel pointers of the caller's choosing (they may repeat or alias).
void rawProcessReplacing (Vst2::AEffect& effect, float** inputs, float** outputs, int numSamples);
} // namespace qpavalid
