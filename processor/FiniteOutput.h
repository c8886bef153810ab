#pragma once

#include <cmath>
#include <xmmintrin.h>

// Whether every sample is a finite number: x - x is 0 for a finite x and NaN for an infinity or a
// NaN, so one unordered compare per four samples, or'ed together, finds either. Cheap enough to run
// on every processed block; it reads the samples and changes none.
inline bool allSamplesFinite (const float* samples, int numSamples) noexcept
{
    __m128 notFinite = _mm_setzero_ps();
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 x = _mm_loadu_ps (samples + i);
        const __m128 difference = _mm_sub_ps (x, x);
        notFinite = _mm_or_ps (notFinite, _mm_cmpunord_ps (difference, difference));
    }
    bool finite = _mm_movemask_ps (notFinite) == 0;
    for (; i < numSamples; ++i)
        finite = finite && std::isfinite (samples[i]);
    return finite;
}
