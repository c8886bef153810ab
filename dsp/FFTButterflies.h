#pragma once

#include <xmmintrin.h>

namespace ffft
{

// Four floats in one SSE register (part of every x86-64 processor). The operators are the
// lane-wise IEEE operations, so a formula written once gives, in every lane, exactly the bits it
// gives on a plain float.
struct Float4
{
    __m128 v;

    Float4() = default;
    explicit Float4 (__m128 x) : v (x) {}
    explicit Float4 (double x) : v (_mm_set1_ps ((float) x)) {}

    static Float4 load (const float* p) { return Float4 (_mm_loadu_ps (p)); }
    // p[3], p[2], p[1], p[0]: for indices that run downwards.
    static Float4 loadReversed (const float* p) { return Float4 (reversed (_mm_loadu_ps (p))); }
    void store (float* p) const { _mm_storeu_ps (p, v); }
    void storeReversed (float* p) const { _mm_storeu_ps (p, reversed (v)); }

    friend Float4 operator+ (Float4 a, Float4 b) { return Float4 (_mm_add_ps (a.v, b.v)); }
    friend Float4 operator- (Float4 a, Float4 b) { return Float4 (_mm_sub_ps (a.v, b.v)); }
    friend Float4 operator* (Float4 a, Float4 b) { return Float4 (_mm_mul_ps (a.v, b.v)); }

    // Rows a..d become columns: lane j of each holds what row j held.
    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) { _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v); }

private:
    static __m128 reversed (__m128 x) { return _mm_shuffle_ps (x, x, _MM_SHUFFLE (0, 1, 2, 3)); }
};

// The butterflies of the radix-2 real FFT in FFTReal, each written once for V = a plain float and
// for V = Float4 (four independent transforms, or four neighbouring butterflies of one, side by
// side). Arrays are anything indexable: memory or a block of registers.
namespace butterflies
{
// Passes 1 and 2 on the inputs a..d taken in bit-reversed order.
template <typename V, typename Out>
void forwardFirstTwo (V a, V b, V c, V d, Out&& y)
{
    y[1] = a - b;
    y[3] = c - d;
    y[0] = (a + b) + (c + d);
    y[2] = (a + b) - (c + d);
}

// Pass 3 on a group of 8: the single inner coefficient is rotated by pi / 4.
template <typename V, typename In, typename Out>
void forwardThird (const In& s, Out&& d)
{
    const V halfRoot (0.70710678118654752440);
    d[0] = s[0] + s[4];
    d[4] = s[0] - s[4];
    d[2] = s[2];
    d[6] = s[6];
    const V rotatedRe = (s[5] - s[7]) * halfRoot;
    const V rotatedIm = (s[5] + s[7]) * halfRoot;
    d[1] = s[1] + rotatedRe;
    d[3] = s[1] - rotatedRe;
    d[5] = s[3] + rotatedIm;
    d[7] = rotatedIm - s[3];
}

// Y[k] = E[k] + w^k O[k] and Y[M - k] = conj (E[k] - w^k O[k]), w^k = c + i s: returns
// Re Y[k], Re Y[M - k], Im Y[k], -Im Y[M - k] in that order.
template <typename V>
void forward (V evenRe, V evenIm, V oddRe, V oddIm, V c, V s, V& re, V& mirrorRe, V& im, V& mirrorIm)
{
    const V rotatedRe = oddRe * c - oddIm * s;
    const V rotatedIm = oddRe * s + oddIm * c;
    re = evenRe + rotatedRe;
    mirrorRe = evenRe - rotatedRe;
    im = evenIm + rotatedIm;
    mirrorIm = rotatedIm - evenIm;
}

// The terms of a forward block without a coefficient: k = 0 and k = M / 2.
template <typename V, typename Even, typename Odd, typename Out>
void forwardEnds (const Even& even, const Odd& odd, Out&& d, int half, int quarter)
{
    d[0] = even[0] + odd[0];
    d[half] = even[0] - odd[0];
    d[quarter] = even[quarter];
    d[half + quarter] = odd[quarter];
}

// Undoes forward, unscaled: returns 2 E[k] (re, im) and 2 O[k] (re, im).
template <typename V>
void inverse (V re, V im, V mirrorRe, V mirrorIm, V c, V s, V& evenRe, V& evenIm, V& oddRe, V& oddIm)
{
    evenRe = re + mirrorRe;
    evenIm = im - mirrorIm;
    const V rotatedRe = re - mirrorRe;
    const V rotatedIm = im + mirrorIm;
    oddRe = rotatedRe * c + rotatedIm * s;
    oddIm = rotatedIm * c - rotatedRe * s;
}

template <typename V, typename In, typename Even, typename Odd>
void inverseEnds (const In& y, Even&& even, Odd&& odd, int half, int quarter)
{
    even[0] = y[0] + y[half];
    odd[0] = y[0] - y[half];
    even[quarter] = y[quarter] * V (2);
    odd[quarter] = y[half + quarter] * V (2);
}

// Undoes forwardThird, unscaled.
template <typename V, typename In, typename Out>
void inverseThird (const In& y, Out&& d)
{
    const V halfRoot (0.70710678118654752440);
    d[0] = y[0] + y[4];
    d[4] = y[0] - y[4];
    d[2] = y[2] * V (2);
    d[6] = y[6] * V (2);
    d[1] = y[1] + y[3];
    d[3] = y[5] - y[7];
    const V rotatedRe = y[1] - y[3];
    const V rotatedIm = y[5] + y[7];
    d[5] = (rotatedRe + rotatedIm) * halfRoot;
    d[7] = (rotatedIm - rotatedRe) * halfRoot;
}

// Undoes forwardFirstTwo, unscaled: the outputs for the inputs a..d.
template <typename V, typename In>
void inverseLastTwo (const In& s, V& a, V& b, V& c, V& d)
{
    const V sum = s[0] + s[2];
    const V difference = s[0] - s[2];
    const V evenNyquist = s[1] * V (2);
    const V oddNyquist = s[3] * V (2);
    a = sum + evenNyquist;
    b = sum - evenNyquist;
    c = difference + oddNyquist;
    d = difference - oddNyquist;
}
} // namespace butterflies

} // namespace ffft
