#include "QuorleCabinet.h"

#include "BandLimitFilter.h"
#include "SwitchThreshold.h"
#include "cabinet/CabinetResponses.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr int numCabinetParameters = 2;
const char* const cabinetParameterNames[numCabinetParameters] = { "OnBypass", "CabType" };

constexpr int lowHeadLength = 64;
constexpr int highHeadLength = 128;
constexpr float lowRateLimit = 68000.0f;
constexpr int enginePartitions = 7;
constexpr int engineRing = 32;
constexpr float outputScale = 0.2f;

// Gain applied to each built-in response when it is loaded; "Off" and unknown types use 1.
float gainOfType (int type)
{
    switch (type)
    {
        case 0: return 0.84f;
        case 1: return 1.6f;
        case 2: return 1.28f;
        default: return 1.0f;
    }
}

// The prepared response a type plays: its own for the three built-in types, the last one for
// any other type except "Off", which plays none (-1).
int responseOfType (int type)
{
    if (type == QuorleCabinet::offType)
        return -1;
    return type >= 0 && type < QuorleCabinet::offType ? type : QuorleCabinet::numResponses - 1;
}

std::unique_ptr<float[]> zeroedArray (int count)
{
    return std::make_unique<float[]> ((size_t) count);
}

// 4-point Lagrange interpolation of w at t = n + u, between w[n] and w[n + 1]; samples
// outside the response count as zero.
float lagrangeAt (const float* w, int n, float u)
{
    const auto at = [w] (int index)
    { return index >= 0 && index <= QuorleCabinet::responseLength - 1 ? w[index] : 0.0f; };
    const float y0 = at (n), y1 = at (n + 1), y2 = at (n + 2), y3 = at (n + 3);
    return -(u - 1.0f) * (u - 2.0f) * (u - 3.0f) / 6.0f * y0 + u * (u - 2.0f) * (u - 3.0f) / 2.0f * y1
           - u * (u - 1.0f) * (u - 3.0f) / 2.0f * y2 + u * (u - 1.0f) * (u - 2.0f) / 6.0f * y3;
}

// Resamples 8192 samples at 96 kHz to the given rate, keeping the gain (factor q).
void resampleTo (float rate, const float* w, float* output)
{
    const float q = 96000.0f / rate;
    for (int i = 0; i < QuorleCabinet::responseLength; ++i)
    {
        const float t = (float) i * q;
        const int n = (int) std::floor (t);
        const float u = t - (float) n;
        output[i] = q * lagrangeAt (w, n, u);
    }
}

void bandLimit (float rate, float* samples)
{
    BandLimitFilter filter;
    filter.setSampleRate (rate);
    filter.setCutoffMode (1.0f);
    filter.updateCoefficients();
    for (int i = 0; i < QuorleCabinet::responseLength; ++i)
        filter.processInPlace (samples[i]);
}
} // namespace

QuorleCabinet::QuorleCabinet()
{
    name = "Quorle Cabinet";
    allocateParameterValues (numCabinetParameters);
    numParameters = numCabinetParameters;
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, getDefaultParameter (i));

    lowHistoryLeft = zeroedArray (lowHeadLength);
    lowHistoryRight = zeroedArray (lowHeadLength);
    highHistoryLeft = zeroedArray (highHeadLength);
    highHistoryRight = zeroedArray (highHeadLength);
    resampledResponse = zeroedArray (responseLength);
    gainedResponse = zeroedArray (responseLength);
    headTaps = zeroedArray (highHeadLength);
    preparedHeads = zeroedArray (numResponses * highHeadLength);
    lowEarlyEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2 * lowHeadLength, engineRing, numResponses);
    lowLateEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 1024, engineRing, numResponses);
    highEarlyEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2 * highHeadLength, engineRing, numResponses);
    highLateEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2048, engineRing, numResponses);

    clear();
    init();
    lowEarlyEngine->reset();
    lowLateEngine->reset();
    highEarlyEngine->reset();
    highLateEngine->reset();
}

QuorleCabinet::~QuorleCabinet() = default;

//==============================================================================
void QuorleCabinet::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    lowRate = rate < lowRateLimit;
}

void QuorleCabinet::reset()
{
    clear();
    init();
    const std::lock_guard<std::mutex> guard (parameterLock);
    lowEarlyEngine->reset();
    lowLateEngine->reset();
    highEarlyEngine->reset();
    highLateEngine->reset();
}

void QuorleCabinet::clear()
{
    historyIndex = 0;
    std::fill_n (lowHistoryLeft.get(), lowHeadLength, 0.0f);
    std::fill_n (lowHistoryRight.get(), lowHeadLength, 0.0f);
    std::fill_n (highHistoryLeft.get(), highHeadLength, 0.0f);
    std::fill_n (highHistoryRight.get(), highHeadLength, 0.0f);
}

void QuorleCabinet::init()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    withdrawResponse();
    std::fill_n (resampledResponse.get(), responseLength, 0.0f);
    std::fill_n (gainedResponse.get(), responseLength, 0.0f);
    std::fill_n (headTaps.get(), highHeadLength, 0.0f);
    std::fill_n (preparedHeads.get(), numResponses * highHeadLength, 0.0f);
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
    if (index == 0)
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
    if (index == 0)
        startBypassCrossfade();
    else if (! responsesPrepared.load())
        loadImpulseResponse(); // nothing prepared yet; once prepared, a change is only taken over
}

float QuorleCabinet::getDefaultParameter (int index)
{
    return index == 0 ? 1.0f : 0.0f;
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

const float* QuorleCabinet::getBuiltInResponse (int number)
{
    switch (number)
    {
        case 1: return CabinetResponses::responses[0];
        case 3: return CabinetResponses::responses[2];
        default: return CabinetResponses::responses[1];
    }
}

void QuorleCabinet::copyBuiltInResponse (int type)
{
    if (type == offType)
        rawResponse.fill (0.0f);
    else
    {
        const float* source = (type >= 0 && type < offType) ? getBuiltInResponse (type + 1) : getBuiltInResponse (2);
        std::copy_n (source, responseLength, rawResponse.begin());
    }
}

void QuorleCabinet::selectRawResponse()
{
    const std::lock_guard<std::mutex> guard (parameterLock);
    const int type = cabinetType.load (std::memory_order_relaxed);
    if (reloadPending || type != loadedType)
    {
        copyBuiltInResponse (type);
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
        const int type = response < offType ? response : offType + 1;
        copyBuiltInResponse (type);
        copyImpulseResponse (gainedResponse.get(), 0.0f, false, rawResponse.data(), gainOfType (type));
        resampleImpulseResponse();

        const float* w = resampledResponse.get();
        std::copy_n (w, highHeadLength, preparedHeads.get() + response * highHeadLength);
        if (lowRate)
        {
            lowEarlyEngine->loadImpulseLeft (w, lowHeadLength, response);
            lowEarlyEngine->loadImpulseRight (w, lowHeadLength, response);
            lowLateEngine->loadImpulseLeft (w, 512, response);
            lowLateEngine->loadImpulseRight (w, 512, response);
        }
        else
        {
            highEarlyEngine->loadImpulseLeft (w, highHeadLength, response);
            highEarlyEngine->loadImpulseRight (w, highHeadLength, response);
            highLateEngine->loadImpulseLeft (w, 1024, response);
            highLateEngine->loadImpulseRight (w, 1024, response);
        }
    }

    const int type = cabinetType.load (std::memory_order_relaxed);
    copyBuiltInResponse (type);
    loadedType = type;
    reloadPending = false;

    loadGeneration.fetch_add (1);
    responsesPrepared = true;
    responseReady.store (true, std::memory_order_seq_cst);
}

void QuorleCabinet::copyImpulseResponse (float* destination, float delayMs, bool invert, const float* source, float gain)
{
    std::vector<float> w ((size_t) responseLength);
    const float sign = invert ? -1.0f : 1.0f;
    for (int i = 0; i < responseLength; ++i)
        w[(size_t) i] = source[i] * gain * sign;

    const float d = delayMs * 96.0f;
    const int c = (int) std::floor (d);
    std::fill_n (destination, std::clamp (c, 0, responseLength), 0.0f);
    if (c > responseLength - 1)
        return;

    const float fraction = d - (float) c;
    for (int k = 0; k <= responseLength - 1 - c; ++k)
    {
        if (fraction == 0.0f)
            destination[c + k] = w[(size_t) k];
        else
        {
            // w at k - fraction, i.e. between w[k - 1] and w[k]; samples before 0 are zero.
            const int n = k - 2;
            const auto at = [&w] (int index) { return index >= 0 && index < responseLength ? w[(size_t) index] : 0.0f; };
            const float u = 2.0f - fraction; // position from w[n]
            const float y0 = at (n), y1 = at (n + 1), y2 = at (n + 2), y3 = at (n + 3);
            destination[c + k] = -(u - 1.0f) * (u - 2.0f) * (u - 3.0f) / 6.0f * y0
                                 + u * (u - 2.0f) * (u - 3.0f) / 2.0f * y1
                                 - u * (u - 1.0f) * (u - 3.0f) / 2.0f * y2 + u * (u - 1.0f) * (u - 2.0f) / 6.0f * y3;
        }
    }
}

void QuorleCabinet::resampleImpulseResponse()
{
    std::vector<float> w (gainedResponse.get(), gainedResponse.get() + responseLength);
    float* output = resampledResponse.get();
    const float rate = sampleRate;

    // A host may prepare at a rate of 0 before it knows its own: there is nothing to resample
    // to, so the cabinet stays silent until a real rate arrives.
    if (! (rate > 0.0f))
    {
        std::fill (output, output + responseLength, 0.0f);
        return;
    }

    // The filter is set up for the host rate even where it runs on the 96 kHz data.
    if (rate < 92100.0f)
    {
        bandLimit (rate, w.data());
        resampleTo (rate, w.data(), output);
    }
    else if (rate > 136200.0f)
    {
        resampleTo (rate, w.data(), output);
        bandLimit (rate, output);
    }
    else
    {
        std::copy (w.begin(), w.end(), output);
    }

    for (int i = 0; i < responseLength; ++i)
        output[i] *= 0.5f;
}

void QuorleCabinet::swapImpulseResponse (int response)
{
    std::copy_n (preparedHeads.get() + response * highHeadLength, highHeadLength, headTaps.get());
    if (lowRate)
    {
        lowEarlyEngine->activateImpulse (response);
        lowLateEngine->activateImpulse (response);
    }
    else
    {
        highEarlyEngine->activateImpulse (response);
        highLateEngine->activateImpulse (response);
    }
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
        swapImpulseResponse (response);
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
    if (cabinetType.load (std::memory_order_relaxed) == offType)
    {
        resumeFromSilence = true;
        return false;
    }
    if (numSamples <= 0)
        return false;
    if (resumeFromSilence)
    {
        resumeFromSilence = false;
        clear();
        (lowRate ? *lowEarlyEngine : *highEarlyEngine).clearSignal();
        (lowRate ? *lowLateEngine : *highLateEngine).clearSignal();
    }
    return true;
}

void QuorleCabinet::convolveMono (float* samples, int numSamples)
{
    if (! readyToConvolve (numSamples))
        return;

    const int taps = lowRate ? lowHeadLength : highHeadLength;
    const int mask = taps - 1;
    float* history = lowRate ? lowHistoryLeft.get() : highHistoryLeft.get();
    PartitionedConvolver& early = lowRate ? *lowEarlyEngine : *highEarlyEngine;
    PartitionedConvolver& late = lowRate ? *lowLateEngine : *highLateEngine;

    for (int start = 0; start < numSamples; start += HeadConvolution::maxStretch)
    {
        const int n = std::min (HeadConvolution::maxStretch, numSamples - start);
        float* x = samples + start;
        const float* h = headLeft.process (headTaps.get(), taps, history, historyIndex, x, n);
        historyIndex = ((historyIndex + n - 1) & mask) + 1;

        for (int i = 0; i < n; ++i)
        {
            float a = x[i], b = x[i];
            early.processSampleMono (a);
            late.processSampleMono (b);
            x[i] = (a + b + h[i]) * outputScale;
        }
    }
}

void QuorleCabinet::convolveStereo (float* left, float* right, int numSamples)
{
    if (! readyToConvolve (numSamples))
        return;

    const int taps = lowRate ? lowHeadLength : highHeadLength;
    const int mask = taps - 1;
    float* historyLeft = lowRate ? lowHistoryLeft.get() : highHistoryLeft.get();
    float* historyRight = lowRate ? lowHistoryRight.get() : highHistoryRight.get();
    PartitionedConvolver& early = lowRate ? *lowEarlyEngine : *highEarlyEngine;
    PartitionedConvolver& late = lowRate ? *lowLateEngine : *highLateEngine;

    for (int start = 0; start < numSamples; start += HeadConvolution::maxStretch)
    {
        const int n = std::min (HeadConvolution::maxStretch, numSamples - start);
        float* l = left + start;
        float* r = right + start;
        const float* hl = headLeft.process (headTaps.get(), taps, historyLeft, historyIndex, l, n);
        const float* hr = headRight.process (headTaps.get(), taps, historyRight, historyIndex, r, n);
        historyIndex = ((historyIndex + n - 1) & mask) + 1;

        for (int i = 0; i < n; ++i)
        {
            float al = l[i], ar = r[i], bl = l[i], br = r[i];
            early.processSampleStereo (al, ar);
            late.processSampleStereo (bl, br);
            l[i] = (al + bl + hl[i]) * outputScale;
            r[i] = (ar + br + hr[i]) * outputScale;
        }
    }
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
            convolveMono (samples, numSamples);
            break;
        case CrossfadeState::FadingIn:
        case CrossfadeState::FadingOut:
        {
            float* dry = dryLeft.get();
            std::copy_n (samples, std::max (numSamples, 0), dry);
            convolveMono (samples, numSamples);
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
    switch (current)
    {
        case CrossfadeState::Active:
            convolveStereo (left, right, numSamples);
            break;
        case CrossfadeState::FadingIn:
        case CrossfadeState::FadingOut:
        {
            float* dl = dryLeft.get();
            float* dr = dryRight.get();
            std::copy_n (left, std::max (numSamples, 0), dl);
            std::copy_n (right, std::max (numSamples, 0), dr);
            convolveStereo (left, right, numSamples);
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
