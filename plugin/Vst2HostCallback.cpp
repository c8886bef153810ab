#include "Vst2HostCallback.h"

#include "Vst2Instances.h"
#include "Vst2MessageThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Per thread: while one thread's creation waits for its host, another thread may create an effect.
thread_local Vst2::audioMasterCallback creatingHost = nullptr;

// Far inside int64 after rounding, and still millions of years at any audio rate.
constexpr double maxSamplePosition = 4.0e18;
constexpr double maxNanoSeconds = 1.8e19; // inside uint64

double finiteOrZero (double value) noexcept { return std::isfinite (value) ? value : 0.0; }

double bounded (double value, double low, double high) noexcept
{
    return std::clamp (finiteOrZero (value), low, high);
}

void makeConvertible (Vst2::VstTimeInfo& time) noexcept
{
    time.samplePos = bounded (time.samplePos, -maxSamplePosition, maxSamplePosition);
    time.nanoSeconds = bounded (time.nanoSeconds, 0.0, maxNanoSeconds);
    // A rate that is no number reads as "no position" in JUCE's client, as 0 already does.
    time.sampleRate = finiteOrZero (time.sampleRate);
    for (double* value : { &time.ppqPos, &time.tempo, &time.barStartPos, &time.cycleStartPos, &time.cycleEndPos })
        *value = finiteOrZero (*value);
}
} // namespace

void Vst2HostCallback::setCreatingHost (Vst2::audioMasterCallback host) noexcept
{
    creatingHost = host;
}

Vst2::VstIntPtr VSTCALLBACK Vst2HostCallback::forward (Vst2::AEffect* effect, Vst2::VstInt32 opcode,
                                                       Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr,
                                                       float opt)
{
    auto* record = Vst2Instances::find (effect);
    const auto host = record != nullptr ? record->host.load (std::memory_order_acquire)
                                        : creatingHost;
    if (host == nullptr)
        return 0;

    const auto result = [&] {
        const Vst2MessageThread::HostCall outsideOurTurn (record != nullptr ? effect : nullptr);
        return host (effect, opcode, index, value, ptr, opt);
    }();
    if (opcode != Vst2::audioMasterGetTime)
        return result;

    // The copy belongs to the effect; only its block in progress asks for the time.
    const auto* hostTime = reinterpret_cast<const Vst2::VstTimeInfo*> (result);
    if (record == nullptr || hostTime == nullptr)
        return 0;
    record->hostTime = *hostTime;
    makeConvertible (record->hostTime);
    return reinterpret_cast<Vst2::VstIntPtr> (&record->hostTime);
}
