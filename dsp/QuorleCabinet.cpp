#include "QuorleCabinet.h"

#include "Crossfade.h"
#include "RateBand.h"
#include "SwitchThreshold.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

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
    handOver.withdraw();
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

        fadeLength = rampLengthForRate (sampleRate);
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

// The audio thread ends a fade only if no new one was started meanwhile: the compare is with the
// state its block started from, so `state` always ends in step with `on`.
void QuorleCabinet::endFade (CrossfadeState from, CrossfadeState to)
{
    state.compare_exchange_strong (from, to, std::memory_order_acq_rel, std::memory_order_relaxed);
}

//==============================================================================
void QuorleCabinet::loadImpulseResponse()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    handOver.withdraw();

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

    responsesPrepared = true;
    handOver.publish();
}

//==============================================================================
// First makes the convolver hold the prepared response of the selected type, when it holds
// another one or one from an earlier load ("Off" keeps what it holds). While "Off" the convolver
// stands still; what it holds is from before "Off", so the next convolution starts from silence
// (with the response kept), or it would play that old audio again.
template <int N>
void QuorleCabinet::convolve (float* const* channels, int numSamples)
{
    handOver.takeOver (responseOfType (cabinetType.load (std::memory_order_relaxed)),
                       [this] (int response) { convolver.activate (response); });
    if (cabinetType.load (std::memory_order_relaxed) == CabinetType::off)
    {
        resumeFromSilence = true;
        return;
    }
    if (numSamples <= 0)
        return;
    if (resumeFromSilence)
    {
        resumeFromSilence = false;
        convolver.clearSignal();
    }
    convolver.process<N> (channels, numSamples);
}

//==============================================================================
// The dry input is kept only while a fade needs it; "Bypassed" leaves the samples as they are
// and does not advance the convolver.
template <int N>
void QuorleCabinet::processChannels (float* const* channels, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);

    const CrossfadeState current = state.load (std::memory_order_acquire);
    switch (current)
    {
        case CrossfadeState::Active:
            convolve<N> (channels, numSamples);
            break;
        case CrossfadeState::FadingIn:
        case CrossfadeState::FadingOut:
        {
            float* const dry[] = { dryLeft.get(), dryRight.get() };
            for (int ch = 0; ch < N; ++ch)
                std::copy_n (channels[ch], std::max (numSamples, 0), dry[ch]);
            convolve<N> (channels, numSamples);
            const bool fadingIn = current == CrossfadeState::FadingIn;
            if (Crossfade::mixAndStep<N> (fadingIn ? Crossfade::Direction::in : Crossfade::Direction::out, channels, dry,
                                          numSamples, wetGain, dryGain, fadeStep))
                endFade (current, fadingIn ? CrossfadeState::Active : CrossfadeState::Bypassed);
            break;
        }
        default:
            break;
    }
}

void QuorleCabinet::processMonoBlock (float* samples, int numSamples)
{
    processChannels<1> (&samples, numSamples);
}

void QuorleCabinet::processStereoBlock (float* left, float* right, int numSamples)
{
    float* const channels[] = { left, right };
    processChannels<2> (channels, numSamples);
}
