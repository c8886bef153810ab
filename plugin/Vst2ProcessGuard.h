#pragma once

// A guard in front of JUCE's VST2 process callbacks, for hosts that slip in the protocol.
//
// JUCE 7's VST2 client trusts the host: processing after effMainsChanged(0) writes through the
// channel list that the suspend freed; a suspend or resume on another thread while a block is
// processed frees or rebuilds that list under it; a block size announced on another thread
// while a block is processed sizes the scratch buffer that block then copies into; and when the
// host hands one buffer to several outputs, a block longer than twice the announced size
// overruns those copies. So:
//   - a block after a suspend, or while a resume, suspend, block size or rate is being set,
//     comes out silent, and those calls wait for the block in progress (a first block before
//     any resume or suspend is left to JUCE, which then resumes by itself);
//   - a block that starts while such a call or a close waits comes out silent too, so the call
//     waits for one block at most, however closely the host's blocks follow each other;
//   - a block longer than the size announced last is processed in pieces of that size, though
//     never longer than the size prepared for at the resume nor twice the smallest size since
//     (those copies), which also spares the plug-in the growth of its buffers on the audio thread;
//   - sizes beyond maxBlockSize reach JUCE's client as maxBlockSize: preparing for them would
//     take gigabytes, and longer blocks are processed in pieces anyway; a size of 0 or below
//     does not reach it (a size the effect cannot process in would leave it silent);
//   - a rate outside lowestSampleRate..highestSampleRate (or no number) does not reach JUCE's
//     client, which keeps the last usable one (it converts rate times tail length to an
//     integer, and the effect converts rate times fade and response lengths); resumed at such
//     a rate, the effect is silent until the next resume;
//   - an input the host gives no buffer for is silence;
//   - a block that throws comes out silent, and so does every block until the next resume;
//   - a close waits for the block in progress; a block that meets the close comes out silent
//     without reading the AEffect, which is being freed, and a block after it is ignored.
#include "Vst2Instances.h"

namespace Vst2ProcessGuard
{
// 2^18 samples: over five seconds at 48 kHz, beyond any host's block (audio interfaces stop at
// a few thousand, offline renders at tens of thousands); preparing for it takes a few megabytes.
constexpr int maxBlockSize = 1 << 18;

// The rates the effect runs at. Far beyond any audio interface either way; its fades, warm-up
// and cabinet response are sized in whole samples from the rate, which stay inside int here.
constexpr float lowestSampleRate = 1.0f;
constexpr float highestSampleRate = 1.0e9f;

// Puts the guard in front of the effect's process callbacks (once, right after creation).
void install (Vst2Instance& record, Vst2::AEffect& effect);

// Forwards a dispatcher call to JUCE's dispatcher, keeping the guard in step with resume,
// suspend, block size, rate and close. Exceptions from JUCE's dispatcher are passed on.
Vst2::VstIntPtr dispatch (Vst2::AEffectDispatcherProc juceDispatcher, Vst2Instance& record, Vst2::AEffect* effect,
                          Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt);
} // namespace Vst2ProcessGuard
