#pragma once

// A guard in front of JUCE's VST2 process callbacks, for hosts that slip in the protocol.
//
// JUCE 7's VST2 client trusts the host: processing after effMainsChanged(0) writes through the
// channel list that the suspend freed; a suspend or resume on another thread while a block is
// processed frees or rebuilds that list under it; and when the host hands one buffer to several
// outputs, a block longer than twice the announced size overruns the copies it makes. So:
//   - a block after a suspend, or while a resume or suspend is under way, comes out silent, and
//     a resume or suspend waits for the block in progress (a first block before any resume or
//     suspend is left to JUCE, which then resumes by itself);
//   - a block longer than every size announced since the resume is processed in pieces of that
//     size, which also spares the plug-in the growth of its buffers on the audio thread.
#ifndef __cdecl
#define __cdecl
#endif
namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace Vst2ProcessGuard
{
// Puts the guard in front of the effect's process callbacks (once, right after creation).
void install (Vst2::AEffect& effect);

// Forwards a dispatcher call to JUCE's dispatcher, keeping the guard in step with resume,
// suspend, block size and close.
Vst2::VstIntPtr dispatch (Vst2::AEffectDispatcherProc juceDispatcher, Vst2::AEffect* effect, Vst2::VstInt32 opcode,
                          Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt);
} // namespace Vst2ProcessGuard
