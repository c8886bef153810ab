#pragma once

#include "StereoSample.h"

#include <emmintrin.h>

// A table position split into the entry at or below it and the fraction towards the next:
// for 0 <= position < 2^31 exactly (int) position and position - (double) (int) position.
// Both conversions stay in the SSE registers (part of every x86-64 processor) instead of
// going to an integer register and back, which shortens the path from position to value.
struct TablePosition
{
    int index;
    double fraction;

    static TablePosition of (double position)
    {
        const __m128i whole = _mm_cvttpd_epi32 (_mm_set_sd (position));
        return { _mm_cvtsi128_si32 (whole), position - _mm_cvtsd_f64 (_mm_cvtepi32_pd (whole)) };
    }
};

// The same split for the two lanes of a stereo sample.
struct StereoTablePosition
{
    int left;
    int right;
    StereoSample fraction;

    static StereoTablePosition of (StereoSample position)
    {
        const __m128i whole = _mm_cvttpd_epi32 (position.v);
        return { _mm_cvtsi128_si32 (whole), _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1)),
                 position - StereoSample (_mm_cvtepi32_pd (whole)) };
    }
};
