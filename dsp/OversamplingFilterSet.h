#pragma once

#include <emmintrin.h>

// The interpolation and decimation low-passes of an oversampler, for two channels: one
// 14th-order recursive filter per direction and channel, sharing one coefficient set that is
// chosen by the oversampling factor index (1 = 2x, 2 = 4x, 3 = 8x).
//
// Each direction runs both channels at once, left in the low and right in the high half of one
// SSE2 register (part of every x86-64 processor); every lane does exactly the operations of a
// scalar step, in the same order. The mono forms run the left lane with a silent right lane.
struct OversamplingFilterSet
{
    static constexpr int numTaps = 15;
    static constexpr int order = numTaps - 1;

    OversamplingFilterSet()
    {
        load (0);
        clearHistories();
    }

    // Loads the set of factor index k (1..3) in coefficient order; any other index zeroes
    // every coefficient. Leaves the histories alone.
    void load (int k);
    void clearHistories();
    bool historiesAreZero() const;

    void interpolate (double& x) { x = left (interpolation.step (stereo (x, 0.0), b, a)); }
    void decimate (double& x) { x = left (decimation.step (stereo (x, 0.0), b, a)); }
    void interpolate (double& l, double& r) { split (interpolation.step (stereo (l, r), b, a), l, r); }
    void decimate (double& l, double& r) { split (decimation.step (stereo (l, r), b, a), l, r); }

    // One direction for both channels. The delay lines are rings written twice, at p and at
    // p + order, so that the order most recent values always lie in a row from p: element
    // p + j - 1 is the value of j steps back.
    struct Filter
    {
        __m128d input[2 * order];
        __m128d output[2 * order];
        int position = 0;

        __m128d step (__m128d x, const __m128d* b, const __m128d* a);
    };

    // Coefficients, the same in both lanes.
    __m128d b[numTaps];
    __m128d a[numTaps];
    Filter interpolation;
    Filter decimation;

private:
    static __m128d stereo (double l, double r) { return _mm_set_pd (r, l); }
    static double left (__m128d v) { return _mm_cvtsd_f64 (v); }
    static void split (__m128d v, double& l, double& r)
    {
        l = _mm_cvtsd_f64 (v);
        r = _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }
};

inline __m128d OversamplingFilterSet::Filter::step (__m128d x, const __m128d* b, const __m128d* a)
{
    const __m128d* in = input + position;
    const __m128d* out = output + position;

    // Symmetric numerator: b8..b14 mirror b6..b0 and are not stored.
    __m128d acc = _mm_mul_pd (_mm_add_pd (x, in[order - 1]), b[0]);
    for (int j = 1; j < 7; ++j)
        acc = _mm_add_pd (acc, _mm_mul_pd (_mm_add_pd (in[j - 1], in[order - 1 - j]), b[j]));
    acc = _mm_add_pd (acc, _mm_mul_pd (in[6], b[7]));

    for (int j = 1; j < numTaps; ++j)
        acc = _mm_sub_pd (acc, _mm_mul_pd (a[j], out[j - 1]));

    // Adding and removing 1e-20 keeps a decaying state out of the denormal range.
    const __m128d tiny = _mm_set1_pd (1e-20);
    const __m128d y = _mm_sub_pd (_mm_add_pd (acc, tiny), tiny);

    position = position == 0 ? order - 1 : position - 1;
    input[position] = input[position + order] = x;
    output[position] = output[position + order] = y;
    return y;
}
