#pragma once

#include "CrossfadeState.h"
#include "ExclusiveAccess.h"
#include "ModuleModel.h"
#include "QuorleAllStages.h"
#include "SmoothVolumeFx.h"
#include "TimerStandIn.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// The power-amp model: input boost, volume, the amplifier chain and attenuation, with a
// 4.5 ms crossfade for switching on and off, and faded oversampling changes: 250 ms out to
// silence, a rebuild and 0.35 s warm-up on the message thread, 250 ms back in.
//
// Threads: parameter changes only post values and requests; the audio thread applies them at
// the start of its next block. The chain, the ramps and the fade state are used by one thread
// at a time through `chainAccess`; the audio thread never waits for it.
//   audio thread     processStereoBlock/processMonoBlock: first what forgetSignal asked for; in a
//                    non-real-time render what the timer would run (runPendingChanges);
//                    applyPendingRequests (ramp targets, on/off crossfade, the fade to silence),
//                    the wet path, the crossfade and endFade; grows the dry buffers for a block
//                    longer than any before
//   parameter thread setParameter, updateParameter, beginOversamplingChange: atomics only, no
//                    access to the chain (hosts may call them on the audio thread too)
//   preparing thread setSampleRate, setMaxBlockSize, allocateBuffers, clear, init, flush,
//                    updateAllParameters (rebuildChain, warmUp); waits for the chain
//   message thread   timerCallback (10 Hz): reinitialise or warmUp; only tries for the chain
//                    and leaves it to the next tick when the audio thread holds it; steps aside
//                    while the host renders faster than real time
//   stand-in thread  the same work at the same rate where the timer has stopped ticking (a host
//                    that stops or ends the message thread), when the owner asks for it
// The change controller (requests, rebuild, warm-up, timer) is in QuorlePAChanges.cpp.
class QuorlePA : public ModuleModel,
                 private juce::Timer
{
public:
    // Module parameters, by index.
    enum Parameter : int
    {
        onBypass,
        inputBoost,
        volume,
        attenuation,
        oversampling,
        parameterCount
    };

    // Whether the timer's work also runs on a shared background thread once the message thread's
    // timer has missed a few ticks. The plug-in's processor asks for it; tests that drive
    // runPendingWork() by hand do not, so nothing runs behind their backs.
    enum class TimerStandInUse
    {
        off,
        whenTheTimerStops
    };

    explicit QuorlePA (TimerStandInUse standInUse = TimerStandInUse::off);
    ~QuorlePA() override;

    void setSampleRate (float rate) override;
    void clear() override;
    void flush() override;
    void init() override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;
    void setParameter (int index, float value) override;
    void updateParameter (int index) override;
    float getDefaultParameter (int index) override;
    const char* getParameterName (int index) override;
    void setMaxBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void updateAllParameters() override;

    // Whether the host renders faster than real time; the processor passes it on every block.
    // Then the audio thread runs the rebuild and warm-up itself at the start of its next block,
    // where playback runs them at the next timer tick: a render then sounds as playback does,
    // however fast it runs, instead of staying silent until the timer comes.
    void setNonRealtime (bool isNonRealtime) noexcept { nonRealtime.store (isNonRealtime, std::memory_order_release); }

    // Audio thread, after a block that came out with a sample that is no number: the chain's state
    // and the gain ramps are reset at the start of the next block that has the chain (without a
    // lock or an allocation), so that nothing of that block is heard again.
    void forgetSignal() noexcept { signalToForget.store (true, std::memory_order_relaxed); }

    // Read-outs for tests and diagnostics.
    CrossfadeState getState() const noexcept { return state.load (std::memory_order_acquire); }
    int getBoostGain() const noexcept { return boostGain.load (std::memory_order_relaxed); }
    int getRequestedOversampling() const noexcept { return requestedOversampling.load (std::memory_order_relaxed); }
    int getActiveFactorIndex();
    bool isWarmedUp() const noexcept { return warmedUp.load (std::memory_order_acquire); }
    bool isChangePending() const noexcept; // work left for the timer or the audio thread
    int getFadeLength();
    float getWetGain();
    float getDryGain();

    // Runs what the 10 Hz timer would run now (tests drive it without a message loop).
    void runPendingWork() { runTimerWork(); }

private:
    void timerCallback() override;
    void runTimerWork();
    void runPendingChanges(); // the timer's work; the caller holds the chain

    void clearUnlocked();
    void initUnlocked();
    void allocateUnlocked (int numSamples, bool reallocate);
    void applyPendingRequests();
    void applyRampTargets();
    void startBypassCrossfade();
    void beginOversamplingChange();
    void reinitialise();
    void rebuildChain();
    void warmUp();

    template <int NumChannels>
    void processBlock (float* const* channels, int numSamples);
    void processWet (float* const* channels, int numChannels, int numSamples);
    void endFade (CrossfadeState next);

    QuorleAllStages chain;
    std::atomic<bool> on { true };
    bool currentOn = true;
    std::unique_ptr<float[]> dryLeft, dryRight;
    int dryCapacity = 0;
    std::atomic<CrossfadeState> state { CrossfadeState::Bypassed };
    std::atomic<int> boostGain { 1 };
    SmoothVolumeFx boostRamp, volumeRamp, attenuationRamp;
    int fadeLength = 0;
    float fadeStep = 0.0f;
    float wetGain = 0.0f;
    float dryGain = 1.0f;
    std::atomic<int> requestedOversampling { 0 };
    std::atomic<int> currentOversampling { -1 };
    std::atomic<bool> fadedOut { false };
    std::atomic<bool> hasProcessed { false };
    std::atomic<bool> pendingWarmUp { false };
    std::atomic<bool> warmedUp { false };
    std::atomic<bool> nonRealtime { false };
    std::atomic<bool> signalToForget { false }; // audio thread only; atomic for hosts that change it

    struct Curve
    {
        float min = 0.0f;
        float max = 0.0f;
        int numPoints = 0;
        const double* points = nullptr; // the curve of the resources, read in place
    };
    Curve preampCurve, powerCurve;

    // Posted by the parameter thread, taken over by the audio thread.
    std::atomic<float> boostTarget { 1.0f };
    std::atomic<float> volumeTarget { 1.0f };
    std::atomic<float> attenuationTarget { 1.0f };
    std::atomic<bool> bypassRequested { false };
    std::atomic<bool> oversamplingRequested { false };
    int appliedOversampling = -1; // the factor index the chain was last rebuilt for

    ExclusiveAccess chainAccess;

    TimerHeartbeat timerHeartbeat;
    std::unique_ptr<TimerStandIn> timerStandIn; // made last, gone first
};
