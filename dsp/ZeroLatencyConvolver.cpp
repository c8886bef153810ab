/*
 * Implements the zero-latency convolver: a short direct-form head computed a stretch at a time,
 * plus an early and a late partitioned engine per rate band, summed and scaled by 0.2. Each slot
 * keeps a prepared head and engine partitions, so activating a slot is a copy plus an engine
 * switch. Only the engine pair of the current rate band is loaded, activated or cleared, so after
 * setRate changes the band the responses have to be loaded again.
 */
#include "ZeroLatencyConvolver.h"

#include "RateBand.h"

#include <algorithm>

namespace
{
constexpr int lowHeadLength = 64;
constexpr int highHeadLength = 128;
constexpr int enginePartitions = 7;
constexpr int engineRing = 32;
constexpr float outputScale = 0.2f;

// make_unique of an array value-initialises it, so every element starts at zero.
std::unique_ptr<float[]> zeroedArray (int count)
{
    return std::make_unique<float[]> ((size_t) count);
}
} // namespace

ZeroLatencyConvolver::ZeroLatencyConvolver (int slots) : numSlots (slots)
{
    lowHistoryLeft = zeroedArray (lowHeadLength);
    lowHistoryRight = zeroedArray (lowHeadLength);
    highHistoryLeft = zeroedArray (highHeadLength);
    highHistoryRight = zeroedArray (highHeadLength);
    headTaps = zeroedArray (highHeadLength);
    // Each slot keeps the full high-rate head length whichever band runs, so slot offsets do not
    // depend on the rate.
    preparedHeads = zeroedArray (numSlots * highHeadLength);
    lowEarlyEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2 * lowHeadLength, engineRing, numSlots);
    lowLateEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 1024, engineRing, numSlots);
    highEarlyEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2 * highHeadLength, engineRing, numSlots);
    highLateEngine = std::make_unique<PartitionedConvolver> (enginePartitions, 2048, engineRing, numSlots);
}

void ZeroLatencyConvolver::setRate (float rate)
{
    lowRate = isLowRate (rate);
}

void ZeroLatencyConvolver::clearHistories()
{
    historyIndex = 0;
    std::fill_n (lowHistoryLeft.get(), lowHeadLength, 0.0f);
    std::fill_n (lowHistoryRight.get(), lowHeadLength, 0.0f);
    std::fill_n (highHistoryLeft.get(), highHeadLength, 0.0f);
    std::fill_n (highHistoryRight.get(), highHeadLength, 0.0f);
}

void ZeroLatencyConvolver::clearHeads()
{
    std::fill_n (headTaps.get(), highHeadLength, 0.0f);
    std::fill_n (preparedHeads.get(), numSlots * highHeadLength, 0.0f);
}

void ZeroLatencyConvolver::resetEngines()
{
    lowEarlyEngine->reset();
    lowLateEngine->reset();
    highEarlyEngine->reset();
    highLateEngine->reset();
}

void ZeroLatencyConvolver::clearSignal()
{
    // Only the current band's engines lose their signal; the other pair is left as it is.
    clearHistories();
    (lowRate ? *lowEarlyEngine : *highEarlyEngine).clearSignal();
    (lowRate ? *lowLateEngine : *highLateEngine).clearSignal();
}

void ZeroLatencyConvolver::load (const float* response, int slot)
{
    // The stored head is always 128 samples; at low rate process reads only its first 64.
    std::copy_n (response, highHeadLength, preparedHeads.get() + slot * highHeadLength);
    if (lowRate)
    {
        // Left and right take the same response, so both channels are convolved alike; in each
        // band the late engine is given eight times the head length.
        lowEarlyEngine->loadImpulseLeft (response, lowHeadLength, slot);
        lowEarlyEngine->loadImpulseRight (response, lowHeadLength, slot);
        lowLateEngine->loadImpulseLeft (response, 512, slot);
        lowLateEngine->loadImpulseRight (response, 512, slot);
    }
    else
    {
        highEarlyEngine->loadImpulseLeft (response, highHeadLength, slot);
        highEarlyEngine->loadImpulseRight (response, highHeadLength, slot);
        highLateEngine->loadImpulseLeft (response, 1024, slot);
        highLateEngine->loadImpulseRight (response, 1024, slot);
    }
}

void ZeroLatencyConvolver::activate (int slot)
{
    std::copy_n (preparedHeads.get() + slot * highHeadLength, highHeadLength, headTaps.get());
    if (lowRate)
    {
        lowEarlyEngine->activateImpulse (slot);
        lowLateEngine->activateImpulse (slot);
    }
    else
    {
        highEarlyEngine->activateImpulse (slot);
        highLateEngine->activateImpulse (slot);
    }
}

// The head runs a stretch at a time; the engines run sample by sample, each on its own copy of
// the input (mono through their mono entries).
template <int N>
void ZeroLatencyConvolver::process (float* const* channels, int numSamples)
{
    static_assert (N == 1 || N == 2, "mono or stereo");
    const int taps = lowRate ? lowHeadLength : highHeadLength;
    // Both head lengths are powers of two, so the mask wraps the history position.
    const int mask = taps - 1;
    float* const histories[2] = { lowRate ? lowHistoryLeft.get() : highHistoryLeft.get(),
                                  lowRate ? lowHistoryRight.get() : highHistoryRight.get() };
    PartitionedConvolver& early = lowRate ? *lowEarlyEngine : *highEarlyEngine;
    PartitionedConvolver& late = lowRate ? *lowLateEngine : *highLateEngine;

    for (int start = 0; start < numSamples; start += HeadConvolution::maxStretch)
    {
        const int n = std::min (HeadConvolution::maxStretch, numSamples - start);
        float* x[N];
        const float* h[N];
        for (int ch = 0; ch < N; ++ch)
        {
            x[ch] = channels[ch] + start;
            // Each channel's head uses its own history and the shared position; h points at its
            // output for these n samples.
            h[ch] = heads[ch].process (headTaps.get(), taps, histories[ch], historyIndex, x[ch], n);
        }
        // Advances the shared position once for both channels, keeping it in 1..taps: with 64
        // taps, position 60 and n = 10 give (69 & 63) + 1 = 6.
        historyIndex = ((historyIndex + n - 1) & mask) + 1;

        for (int i = 0; i < n; ++i)
        {
            if constexpr (N == 1)
            {
                // The engines get copies because x is overwritten in place with the sum.
                float a = x[0][i], b = x[0][i];
                early.processSampleMono (a);
                late.processSampleMono (b);
                x[0][i] = (a + b + h[0][i]) * outputScale;
            }
            else
            {
                float al = x[0][i], ar = x[1][i], bl = x[0][i], br = x[1][i];
                early.processSampleStereo (al, ar);
                late.processSampleStereo (bl, br);
                x[0][i] = (al + bl + h[0][i]) * outputScale;
                x[1][i] = (ar + br + h[1][i]) * outputScale;
            }
        }
    }
}

// Both instantiations are emitted here, since the template is defined in this file.
template void ZeroLatencyConvolver::process<1> (float* const*, int);
template void ZeroLatencyConvolver::process<2> (float* const*, int);
