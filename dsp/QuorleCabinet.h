#pragma once

#include "CabinetResponsePreparation.h"
#include "CrossfadeState.h"
#include "ModuleModel.h"
#include "ResponseHandOver.h"
#include "ZeroLatencyConvolver.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

// Speaker-cabinet model: convolves with one of three built-in 96 kHz impulse responses,
// resampled to the host rate, or passes the signal through ("Off"). Switching on and off
// crossfades between the convolved and the unprocessed signal.
//
// The parts: CabinetResponsePreparation makes each response for the rate, ZeroLatencyConvolver
// plays one of them, ResponseHandOver passes a prepared set to the audio thread. This class maps
// the parameters, runs the crossfades and the load.
//
// Threads: all responses are prepared and loaded when the module is updated (at preparation); a
// cabinet change only names the type, and the audio thread takes that type's prepared response
// over at its next convolved block, so a change may come on the audio thread. Loads are
// serialised among the preparing threads by `parameterLock`, which neither the audio thread nor
// a parameter change takes; an on/off change moves `state` with a compare-and-swap, and the
// audio thread ends a fade with one.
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

    // Audio thread: the convolution forgets the signal it holds (its response stays), without a
    // lock or an allocation, as after a block that came out with a sample that is no number.
    void forgetSignal() noexcept { convolver.clearSignal(); }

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
    void endFade (CrossfadeState from, CrossfadeState to);
    template <int N>
    void processChannels (float* const* channels, int numSamples);
    template <int N>
    void convolve (float* const* channels, int numSamples);

    std::array<float, responseLength> rawResponse {};
    std::atomic<bool> on { true };
    std::atomic<int> cabinetType { 0 };
    int loadedType = 0;
    bool reloadPending = true;
    std::unique_ptr<float[]> resampledResponse;
    std::unique_ptr<float[]> gainedResponse;
    std::atomic<bool> responsesPrepared { false };
    ResponseHandOver handOver;
    ZeroLatencyConvolver convolver { numResponses };
    bool resumeFromSilence = false; // audio thread: "Off" was heard since the last convolution
    std::unique_ptr<float[]> dryLeft, dryRight;
    std::atomic<CrossfadeState> state { CrossfadeState::Active };
    int fadeLength = 2048;
    float fadeStep = 1.0f / 2048.0f;
    float wetGain = 1.0f, dryGain = 0.0f;

    int dryCapacity = 0; // the dry buffers only grow
    std::mutex parameterLock;
};
