#pragma once

#include "CabinetResponsePreparation.h"
#include "CrossfadeState.h"
#include "ModuleModel.h"
#include "ZeroLatencyConvolver.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

// Speaker-cabinet model: convolves with one of three built-in 96 kHz impulse
// responses, resampled to the host rate, or passes the signal through ("Off").
//
// Zero latency: a direct-form head (64 taps below 68 kHz, 128 from 68 kHz) plus an early
// and a late partitioned engine, each loaded from the offset that equals its own delay.
//
// Threads: all three responses are resampled and loaded when the module is updated (at
// preparation); a cabinet change only names the type, and the audio thread takes that type's
// prepared response over at its next convolved block, so a change may come on the audio
// thread. `responseReady` is released after every write of a load and acquired before the
// take-over; a load first withdraws the flag and waits for a take-over that has already begun,
// so it never writes what the audio thread is copying. Loads are serialised among the
// preparing threads by `parameterLock`, which neither the audio thread nor a parameter change
// takes; an on/off change moves `state` with a compare-and-swap.
class QuorleCabinet : public ModuleModel
{
public:
    // Module parameters, by index.
    enum Parameter : int
    {
        onBypass,
        cabType,
        parameterCount
    };

    using CabinetType = CabinetResponsePreparation::CabinetType;

    static constexpr int responseLength = CabinetResponsePreparation::responseLength;
    // Prepared responses: the three built-in types, and the one any other type number gets.
    static constexpr int numResponses = 4;

    QuorleCabinet();
    ~QuorleCabinet() override;

    void setSampleRate (float rate) override;
    void reset() override;
    void clear() override;
    void init() override;
    void update() override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;
    void setParameter (int index, float value) override;
    void updateParameter (int index) override;
    float getDefaultParameter (int index) override;
    const char* getParameterName (int index) override;
    void setMaxBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void updateAllParameters() override;

    // Setters that take already-mapped values, and the raw-data selection on its own.
    void setOn (bool shouldBeOn);
    void setCabinetType (int type);
    void selectRawResponse();
    // 1: the first response, 3: the third, any other number: the second.
    static const float* getBuiltInResponse (int number) { return CabinetResponsePreparation::builtInResponse (number); }

    int getCabinetType() const { return cabinetType.load (std::memory_order_relaxed); }
    bool isOn() const { return on.load (std::memory_order_relaxed); }
    CrossfadeState getCrossfadeState() const { return state.load (std::memory_order_acquire); }
    int getFadeLength() const { return fadeLength; }

private:
    void startBypassCrossfade();
    void loadImpulseResponse();
    template <int N>
    void convolve (float* const* channels, int numSamples);
    bool readyToConvolve (int numSamples);

    void withdrawResponse();
    void takeOverReadyResponse();
    void endFade (CrossfadeState from, CrossfadeState to);
    template <typename Mix>
    void processCrossfade (CrossfadeState fade, int numSamples, Mix&& mixSample);

    std::array<float, responseLength> rawResponse {};
    std::atomic<bool> on { true };
    std::atomic<int> cabinetType { 0 };
    int loadedType = 0;
    bool reloadPending = true;
    std::unique_ptr<float[]> resampledResponse;
    std::unique_ptr<float[]> gainedResponse;
    std::atomic<bool> responseReady { false };
    std::atomic<bool> responsesPrepared { false };
    std::atomic<int> loadGeneration { 0 };
    int takenResponse = -1, takenGeneration = -1; // audio thread: what the head and engines hold
    ZeroLatencyConvolver convolver { numResponses };
    bool resumeFromSilence = false; // audio thread: "Off" was heard since the last convolution
    std::unique_ptr<float[]> dryLeft, dryRight;
    std::atomic<CrossfadeState> state { CrossfadeState::Active };
    int fadeLength = 2048;
    float fadeStep = 1.0f / 2048.0f;
    float wetGain = 1.0f, dryGain = 0.0f;

    // Hand-over and growth guards.
    std::atomic<bool> takeOverRunning { false };
    int dryCapacity = 0;
    std::mutex parameterLock;
};
