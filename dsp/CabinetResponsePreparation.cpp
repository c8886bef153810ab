/*
 * Builds the response a cabinet plays from a built-in 96 kHz one. copyBuiltInResponse picks the
 * stored samples for a type. copyImpulseResponse scales, optionally negates and delays them, and
 * interpolates fractional delays with lagrange4. prepareForRate then band-limits and resamples the
 * result for the host rate and halves it.
 */
#include "CabinetResponsePreparation.h"

#include "BandLimitFilter.h"
#include "cabinet/CabinetResponses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CabinetResponsePreparation
{
float gainOfType (int type)
{
    switch (type)
    {
        case oneByTwelve: return 0.84f;
        case fourByTwelve: return 1.6f;
        case bass: return 1.28f;
        default: return 1.0f;
    }
}

const float* builtInResponse (int number)
{
    switch (number)
    {
        case oneByTwelve + 1: return CabinetResponses::response (0);
        case bass + 1: return CabinetResponses::response (2);
        default: return CabinetResponses::response (1);
    }
}

void copyBuiltInResponse (int type, float* destination)
{
    if (type == off)
        std::fill_n (destination, responseLength, 0.0f);
    else
    {
        // A negative or too-large type falls back to fourByTwelve + 1, which builtInResponse maps
        // to the second response.
        const float* source = (type >= 0 && type < off) ? builtInResponse (type + 1) : builtInResponse (fourByTwelve + 1);
        std::copy_n (source, responseLength, destination);
    }
}

float lagrange4 (float y0, float y1, float y2, float y3, float u)
{
    return -(u - 1.0f) * (u - 2.0f) * (u - 3.0f) / 6.0f * y0 + u * (u - 2.0f) * (u - 3.0f) / 2.0f * y1
           - u * (u - 1.0f) * (u - 3.0f) / 2.0f * y2 + u * (u - 1.0f) * (u - 2.0f) / 6.0f * y3;
}

void copyImpulseResponse (float* destination, float delayMs, bool invert, const float* source, float gain)
{
    std::vector<float> w ((size_t) responseLength);
    const float sign = invert ? -1.0f : 1.0f;
    for (int i = 0; i < responseLength; ++i)
        w[(size_t) i] = source[i] * gain * sign;

    // The delay is counted in 96 kHz samples: 0.5 ms gives d = 48 (c = 48, fraction 0), and 0.01
    // ms gives d = 0.96 (c = 0, fraction 0.96).
    const float d = delayMs * 96.0f;
    const int c = (int) std::floor (d);
    // When the delay reaches past the end, the clamp zeroes the whole destination and the early
    // return leaves it silent.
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
            // The four points are w[k-2] .. w[k+1], so k - fraction lies 2 - fraction from the
            // first. With fraction 0.25, u = 1.75, which falls between w[k-1] (u = 1) and w[k] (u
            // = 2).
            const float u = 2.0f - fraction; // position from w[n]
            destination[c + k] = lagrange4 (at (n), at (n + 1), at (n + 2), at (n + 3), u);
        }
    }
}

void resampleTo (float rate, const float* w, float* output)
{
    // Samples outside the response count as zero.
    const auto at = [w] (int index) { return index >= 0 && index <= responseLength - 1 ? w[index] : 0.0f; };
    // At 48 kHz, q = 2, so output i reads w at 2i and is doubled to keep the gain; from i = 4096
    // on, t passes the end and the output is zero. At 192 kHz, q = 0.5, and i = 3 gives t = 1.5, n
    // = 1, u = 0.5.
    const float q = recordedRate / rate;
    for (int i = 0; i < responseLength; ++i)
    {
        const float t = (float) i * q;
        const int n = (int) std::floor (t);
        const float u = t - (float) n;
        output[i] = q * lagrange4 (at (n), at (n + 1), at (n + 2), at (n + 3), u);
    }
}

void bandLimit (float rate, float* samples)
{
    BandLimitFilter filter;
    filter.setSampleRate (rate);
    // Mode 1.0 rounds to 2·1 + 1 = 3, and columnOf maps 3 to the 20 kHz column.
    filter.setCutoffMode (1.0f);
    filter.updateCoefficients();
    for (int i = 0; i < responseLength; ++i)
        filter.processInPlace (samples[i]);
}

void prepareForRate (float rate, const float* gained, float* output)
{
    // A host may prepare at a rate of 0 before it knows its own: there is nothing to resample
    // to, so the cabinet stays silent until a real rate arrives.
    if (! (rate > 0.0f))
    {
        std::fill_n (output, responseLength, 0.0f);
        return;
    }

    std::vector<float> w (gained, gained + responseLength);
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

    // The halving is applied in all three branches.
    for (int i = 0; i < responseLength; ++i)
        output[i] *= 0.5f;
}
} // namespace CabinetResponsePreparation
