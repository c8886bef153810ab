#include "QuorleCabinet.h"

#include "SwitchThreshold.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
const char* const cabinetParameterNames[QuorleCabinet::parameterCount] = { "OnBypass", "CabType" };

// The prepared response a type plays: its own for the three built-in types, the last one for
// any other type except "Off", which plays none (-1).
int responseOfType (int type)
{
    if (type == QuorleCabinet::CabinetType::off)
        return -1;
    return type >= 0 && type < QuorleCabinet::CabinetType::off ? type : QuorleCabinet::numResponses - 1;
}
} // namespace

QuorleCabinet::QuorleCabinet()
{
    name = "Quorle Cabinet";
    allocateParameterValues (parameterCount);
    numParameters = parameterCount;
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, getDefaultParameter (i));

    resampledResponse = std::make_unique<float[]> ((size_t) responseLength);
    gainedResponse = std::make_unique<float[]> ((size_t) responseLength);

    clear();
    init();
    convolver.resetEngines();
}

QuorleCabinet::~QuorleCabinet() = default;

//==============================================================================
void QuorleCabinet::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    convolver.setRate (rate);
}

void QuorleCabinet::reset()
{
    clear();
    init();
    const std::lock_guard<std::mutex> guard (parameterLock);
    convolver.resetEngines();
}

void QuorleCabinet::clear()
{
    convolver.clearHistories();
}

void QuorleCabinet::init()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    withdrawResponse();
    std::fill_n (resampledResponse.get(), responseLength, 0.0f);
    std::fill_n (gainedResponse.get(), responseLength, 0.0f);
    convolver.clearHeads();
    reloadPending = true;
    responsesPrepared = false;
}

void QuorleCabinet::update()
{
    startBypassCrossfade();
    loadImpulseResponse();
}

//==============================================================================
void QuorleCabinet::setParameter (int index, float value)
{
    if (! isParameterIndex (index))
        return;

    storeParameterValue (index, value);
    if (index == onBypass)
    {
        on.store (isSwitchedOn (value), std::memory_order_relaxed);
    }
    else
    {
        // 3x rounded half up: a choice index / 3 comes back as that index.
        const float t = 3.0f * value;
        const int k = (int) std::floor (t);
        cabinetType.store (t - (float) k >= 0.5f ? k + 1 : k, std::memory_order_relaxed);
    }
}

void QuorleCabinet::updateParameter (int index)
{
    if (index == onBypass)
        startBypassCrossfade();
    else if (! responsesPrepared.load())
        loadImpulseResponse(); // nothing prepared yet; once prepared, a change is only taken over
}

float QuorleCabinet::getDefaultParameter (int index)
{
    return index == onBypass ? 1.0f : 0.0f;
}

const char* QuorleCabinet::getParameterName (int index)
{
    return isParameterIndex (index) ? cabinetParameterNames[index] : "";
}

void QuorleCabinet::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void QuorleCabinet::allocateBuffers (int numSamples, bool reallocate)
{
    const int n = std::max (numSamples, 0);
    // Grow only: buffers that are long enough are kept even when a reallocation is asked for
    // (the audio thread asks on a longer block and must not allocate when it need not), and
    // shorter ones grow even when it is not (later blocks up to n must fit).
    juce::ignoreUnused (reallocate);
    if (n > dryCapacity)
    {
        dryLeft = std::make_unique<float[]> ((size_t) n);
        dryRight = std::make_unique<float[]> ((size_t) n);
        dryCapacity = n;
    }
    std::fill_n (dryLeft.get(), n, 0.0f);
    std::fill_n (dryRight.get(), n, 0.0f);
}

void QuorleCabinet::updateAllParameters()
{
    {
        const std::lock_guard<std::mutex> guard (parameterLock);
        const bool isOnNow = on.load (std::memory_order_relaxed);
        wetGain = isOnNow ? 1.0f : 0.0f;
        dryGain = isOnNow ? 0.0f : 1.0f;
        state.store (isOnNow ? CrossfadeState::Active : CrossfadeState::Bypassed, std::memory_order_release);

        const float rate = sampleRate;
        fadeLength = rate < 34050.0f ? 1024 : rate < 68000.0f ? 2048 : rate < 136000.0f ? 4096 : 8192;
        fadeStep = (float) (1.0 / (double) fadeLength);
    }
    update();
}

//==============================================================================
void QuorleCabinet::setOn (bool shouldBeOn)
{
    on.store (shouldBeOn, std::memory_order_relaxed);
}

void QuorleCabinet::setCabinetType (int type)
{
    cabinetType.store (type, std::memory_order_relaxed);
}

void QuorleCabinet::selectRawResponse()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    const int type = cabinetType.load (std::memory_order_relaxed);
    if (reloadPending || type != loadedType)
    {
        CabinetResponsePreparation::copyBuiltInResponse (type, rawResponse.data());
        loadedType = type;
        reloadPending = false;
    }
}

//==============================================================================
// Without a lock, since it may run on the audio thread: whether the cabinet is on is read from
// `state` (Active and FadingIn are on), so one compare-and-swap moves it. A switch made by
// another thread meanwhile is seen on the next round, so `state` always ends in step with `on`.
void QuorleCabinet::startBypassCrossfade()
{
    for (;;)
    {
        const bool target = on.load();
        auto current = state.load();
        const bool isOnNow = current == CrossfadeState::Active || current == CrossfadeState::FadingIn;
        if (isOnNow == target)
            return;

        // Gains and fade length continue from where they are.
        if (state.compare_exchange_weak (current, target ? CrossfadeState::FadingIn : CrossfadeState::FadingOut)
            && on.load() == target)
            return;
    }
}

// The audio thread ends a fade only if no new one was started meanwhile, so `state`
// always ends in step with `on`.
void QuorleCabinet::endFade (CrossfadeState from, CrossfadeState to)
{
    state.compare_exchange_strong (from, to, std::memory_order_acq_rel, std::memory_order_relaxed);
}

//==============================================================================
void QuorleCabinet::withdrawResponse()
{
    // Dekker-style pairing with takeOverReadyResponse: either the audio thread sees the
    // flag cleared, or this thread sees its take-over running and waits for the copy.
    responseReady.store (false, std::memory_order_seq_cst);
    while (takeOverRunning.load (std::memory_order_seq_cst))
        std::this_thread::yield();
}

void QuorleCabinet::loadImpulseResponse()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    withdrawResponse();

    for (int response = 0; response < numResponses; ++response)
    {
        const int type = response < CabinetType::off ? response : CabinetType::off + 1; // the last: any other number
        CabinetResponsePreparation::copyBuiltInResponse (type, rawResponse.data());
        CabinetResponsePreparation::copyImpulseResponse (gainedResponse.get(), 0.0f, false, rawResponse.data(),
                                                         CabinetResponsePreparation::gainOfType (type));
        CabinetResponsePreparation::prepareForRate (sampleRate, gainedResponse.get(), resampledResponse.get());
        convolver.load (resampledResponse.get(), response);
    }

    const int type = cabinetType.load (std::memory_order_relaxed);
    CabinetResponsePreparation::copyBuiltInResponse (type, rawResponse.data());
    loadedType = type;
    reloadPending = false;

    loadGeneration.fetch_add (1);
    responsesPrepared = true;
    responseReady.store (true, std::memory_order_seq_cst);
}

// Makes the head and the engines hold the prepared response of the selected type, when they
// hold another one or one from an earlier load. "Off" keeps what they hold.
void QuorleCabinet::takeOverReadyResponse()
{
    const int response = responseOfType (cabinetType.load (std::memory_order_relaxed));
    if (response < 0 || ! responseReady.load (std::memory_order_acquire))
        return;
    if (response == takenResponse && loadGeneration.load (std::memory_order_relaxed) == takenGeneration)
        return;

    takeOverRunning.store (true, std::memory_order_seq_cst);
    if (responseReady.load (std::memory_order_seq_cst))
    {
        convolver.activate (response);
        takenResponse = response;
        takenGeneration = loadGeneration.load (std::memory_order_relaxed);
    }
    takeOverRunning.store (false, std::memory_order_release);
}

//==============================================================================
// Takes a ready response over and tells whether to convolve. While "Off" the head and the
// engines stand still; what they hold is from before "Off", so the next convolution starts
// from silence (with the response kept), or it would play that old audio again.
bool QuorleCabinet::readyToConvolve (int numSamples)
{
    takeOverReadyResponse();
    if (cabinetType.load (std::memory_order_relaxed) == CabinetType::off)
    {
        resumeFromSilence = true;
        return false;
    }
    if (numSamples <= 0)
        return false;
    if (resumeFromSilence)
    {
        resumeFromSilence = false;
        convolver.clearSignal();
    }
    return true;
}

template <int N>
void QuorleCabinet::convolve (float* const* channels, int numSamples)
{
    if (readyToConvolve (numSamples))
        convolver.process<N> (channels, numSamples);
}

//==============================================================================
// One crossfade step after each output sample; once the fade is complete the gains
// stay at their end values for the rest of the block.
template <typename Mix>
void QuorleCabinet::processCrossfade (CrossfadeState fade, int numSamples, Mix&& mixSample)
{
    const bool fadingIn = fade == CrossfadeState::FadingIn;
    bool ended = false;
    for (int i = 0; i < numSamples; ++i)
    {
        mixSample (i, wetGain, dryGain);
        float& rising = fadingIn ? wetGain : dryGain;
        float& falling = fadingIn ? dryGain : wetGain;
        if (rising < 1.0f)
        {
            rising += fadeStep;
            falling -= fadeStep;
        }
        else
        {
            rising = 1.0f;
            falling = 0.0f;
            if (! ended)
            {
                ended = true;
                endFade (fade, fadingIn ? CrossfadeState::Active : CrossfadeState::Bypassed);
            }
        }
    }
}

void QuorleCabinet::processMonoBlock (float* samples, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);

    const CrossfadeState current = state.load (std::memory_order_acquire);
    switch (current)
    {
        case CrossfadeState::Active:
            convolve<1> (&samples, numSamples);
            break;
        case CrossfadeState::FadingIn:
        case CrossfadeState::FadingOut:
        {
            float* dry = dryLeft.get();
            std::copy_n (samples, std::max (numSamples, 0), dry);
            convolve<1> (&samples, numSamples);
            processCrossfade (current, numSamples, [samples, dry] (int i, float wet, float dryGain) {
                samples[i] = samples[i] * wet + dry[i] * dryGain;
            });
            break;
        }
        default:
            break;
    }
}

void QuorleCabinet::processStereoBlock (float* left, float* right, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);

    const CrossfadeState current = state.load (std::memory_order_acquire);
    float* const channels[] = { left, right };
    switch (current)
    {
        case CrossfadeState::Active:
            convolve<2> (channels, numSamples);
            break;
        case CrossfadeState::FadingIn:
        case CrossfadeState::FadingOut:
        {
            float* dl = dryLeft.get();
            float* dr = dryRight.get();
            std::copy_n (left, std::max (numSamples, 0), dl);
            std::copy_n (right, std::max (numSamples, 0), dr);
            convolve<2> (channels, numSamples);
            processCrossfade (current, numSamples, [left, right, dl, dr] (int i, float wet, float dryGain) {
                left[i] = left[i] * wet + dl[i] * dryGain;
                right[i] = right[i] * wet + dr[i] * dryGain;
            });
            break;
        }
        default:
            break;
    }
}
