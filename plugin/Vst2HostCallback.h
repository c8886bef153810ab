#pragma once

// The callback JUCE's client is given in place of the host's. It passes every call on to the
// host of the calling effect, and answers audioMasterGetTime with a copy of the host's time
// info whose numbers JUCE's client can convert: it rounds the sample position to int64 and the
// system time to uint64 on every block, which a position of 1e300 or NaN would make undefined.
// No lock, no allocation: JUCE's client asks for the time on the audio thread. No lock of ours
// is held while the host answers (Vst2MessageThread::HostCall).
#include "Vst2Declarations.h"

namespace Vst2HostCallback
{
// The host's callback for the calls JUCE's client makes on this thread while it creates an
// effect, before the effect's record knows the effect.
void setCreatingHost (Vst2::audioMasterCallback host) noexcept;

Vst2::VstIntPtr VSTCALLBACK forward (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                     Vst2::VstIntPtr value, void* ptr, float opt);
} // namespace Vst2HostCallback
