#pragma once

// JUCE 7's VST2 client accepts a mono layout from effSetSpeakerArrangement but goes on announcing
// two outputs (numOutputs), and then writes only the first: the host would play whatever its
// second buffer held. Every output the plug-in announces but its layout leaves out gets the first
// output's samples, as the processor itself fills a second output from a mono channel.
#include "Vst2Declarations.h"

namespace Vst2UnwrittenOutputs
{
// How many of the announced outputs the plug-in's layout writes, from JUCE's answers to
// effGetOutputProperties. Ask after each layout change, not on the audio thread (JUCE allocates).
int countWritten (Vst2::AEffectDispatcherProc juceDispatcher, Vst2::AEffect* effect);

// Copies output 0 into the outputs from numWritten to numAnnounced - 1 (silence when none is
// written); outputs that are missing or share output 0's buffer are left alone.
void fill (float** outputs, int numAnnounced, int numWritten, int numSamples) noexcept;
void fill (double** outputs, int numAnnounced, int numWritten, int numSamples) noexcept;
} // namespace Vst2UnwrittenOutputs
