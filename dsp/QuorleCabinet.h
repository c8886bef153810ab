#pragma once

#include "CrossfadeState.h"
#include "ModuleModel.h"
#include "PartitionedConvolver.h"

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
// Threads: a response is rebuilt on the thread that changes the parameter and taken over
// by the audio thread at its next convolved block. `responseReady` is released after every
// write of a load and acquired before the take-over; a load first withdraws the flag and
// waits for a take-over that has already begun, so it never writes what the audio thread
// is copying. Loads (and the crossfade starts) are serialised among the parameter threads
// by `parameterLock`, which the audio thread never takes.
class QuorleCabinet : public ModuleModel
{
public:
    static constexpr int responseLength = 8192;
    static constexpr int offType = 3;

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
    static const float* getBuiltInResponse (int number);

    int getCabinetType() const { return cabinetType.load (std::memory_order_relaxed); }
    bool isOn() const { return on.load (std::memory_order_relaxed); }
    CrossfadeState getCrossfadeState() const { return state.load (std::memory_order_acquire); }
    int getFadeLength() const { return fadeLength; }

private:
    void startBypassCrossfade();
    void loadImpulseResponse();
    void copyImpulseResponse (float* destination, float delayMs, bool invert, const float* source, float gain);
    void resampleImpulseResponse();
    void swapImpulseResponse();
    void convolveMono (float* samples, int numSamples);
    void convolveStereo (float* left, float* right, int numSamples);
    bool readyToConvolve (int numSamples);

    void copyBuiltInResponse (int type);
    void withdrawResponse();
    void takeOverReadyResponse();
    void endFade (CrossfadeState from, CrossfadeState to);
    template <typename Mix>
    void processCrossfade (CrossfadeState fade, int numSamples, Mix&& mixSample);

    std::array<float, responseLength> rawResponse {};
    std::atomic<bool> on { true };
    bool currentOn = true;
    std::atomic<int> cabinetType { 0 };
    int loadedType = 0;
    bool reloadPending = true;
    std::unique_ptr<float[]> lowHistoryLeft, lowHistoryRight;
    std::unique_ptr<float[]> highHistoryLeft, highHistoryRight;
    std::unique_ptr<float[]> resampledResponse;
    std::unique_ptr<float[]> gainedResponse;
    std::unique_ptr<float[]> headTaps;
    std::atomic<bool> responseReady { false };
    std::unique_ptr<PartitionedConvolver> lowEarlyEngine, lowLateEngine;
    std::unique_ptr<PartitionedConvolver> highEarlyEngine, highLateEngine;
    int historyIndex = 0;
    bool lowRate = true;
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
