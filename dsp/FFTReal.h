#pragma once

#include <cassert>
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include <xmmintrin.h>

namespace ffft
{

// Radix-2 decimation-in-time FFT of a real signal of power-of-two length N.
//
// Packed half spectrum of N values, L = N / 2:
//   f[k]     = Re X[k]            for k = 0 .. L   (DC at 0, Nyquist at L)
//   f[L + k] = sum x[n] sin(2 pi k n / N)  for k = 1 .. L - 1
// i.e. the imaginary part under the kernel exp(+2 pi i k n / N). The inverse reads the
// same layout and is unscaled: it returns N times the signal.
//
// Each pass combines two packed half spectra of length M (the even and odd
// subsequences, lying side by side after the bit-reversed start) into one of length 2M.
// Not reentrant: the work buffer is shared by both directions.
template <typename T>
class FFTReal
{
public:
    explicit FFTReal (int n)
        : length (n),
          bitCount (countBits (n)),
          bitReverseTable (n),
          cosineTable (bitCount > 3 ? n / 2 - 4 : 0),
          workBuffer (n),
          oscillators (bitCount > 12 ? bitCount - 12 : 0)
    {
        assert (n > 0 && (n & (n - 1)) == 0);
        buildBitReverseTable();
        buildCosineTable();
        buildOscillators();
    }

    FFTReal (const FFTReal&) = delete;
    FFTReal& operator= (const FFTReal&) = delete;
    virtual ~FFTReal() = default;

    int getLength() const { return length; }

    void forwardTransform (T* spectrum, const T* signal)
    {
        switch (length)
        {
            case 1:
                spectrum[0] = signal[0];
                return;
            case 2:
                spectrum[0] = signal[0] + signal[1];
                spectrum[1] = signal[0] - signal[1];
                return;
            case 4:
                spectrum[1] = signal[0] - signal[2];
                spectrum[3] = signal[1] - signal[3];
                spectrum[0] = (signal[0] + signal[2]) + (signal[1] + signal[3]);
                spectrum[2] = (signal[0] + signal[2]) - (signal[1] + signal[3]);
                return;
            default:
                break;
        }

        // The writes alternate between the work buffer and the output; the last one must land
        // in the output: one per pass, the first two (or four) passes counting as one.
        const bool fused = canRunFirstFourPassesAsOne();
        const int writes = fused ? bitCount - 3 : bitCount - 1;
        T* work = workBuffer.data.get();
        T* dest = (writes & 1) != 0 ? spectrum : work;
        T* other = dest == work ? spectrum : work;

        int pass = 4;
        if (fused)
        {
            forwardFirstFourPasses (dest, signal);
            pass = 5;
        }
        else
        {
            forwardFirstTwoPasses (dest, signal);
            std::swap (dest, other);
            forwardThirdPass (dest, other);
        }
        for (; pass <= bitCount; ++pass)
        {
            std::swap (dest, other);
            forwardPass (pass, dest, other);
        }
        assert (dest == spectrum);
    }

    void inverseTransform (const T* spectrum, T* signal)
    {
        switch (length)
        {
            case 1:
                signal[0] = spectrum[0];
                return;
            case 2:
                signal[0] = spectrum[0] + spectrum[1];
                signal[1] = spectrum[0] - spectrum[1];
                return;
            case 4:
            {
                const T sum = spectrum[0] + spectrum[2];
                const T difference = spectrum[0] - spectrum[2];
                signal[0] = sum + T (2) * spectrum[1];
                signal[2] = sum - T (2) * spectrum[1];
                signal[1] = difference + T (2) * spectrum[3];
                signal[3] = difference - T (2) * spectrum[3];
                return;
            }
            default:
                break;
        }

        // The last pass scatters into the signal, so the pass before it must write the work
        // buffer; earlier passes alternate backwards from there.
        const bool fused = canRunFirstFourPassesAsOne();
        const int writesBeforeScatter = fused ? bitCount - 4 : bitCount - 2;
        T* work = workBuffer.data.get();
        T* dest = (writesBeforeScatter & 1) != 0 ? work : signal;
        T* other = dest == work ? signal : work;
        const T* source = spectrum;

        for (int pass = bitCount; pass >= (fused ? 5 : 4); --pass)
        {
            inversePass (pass, dest, source);
            source = dest;
            std::swap (dest, other);
        }

        if (fused)
        {
            assert (source == work);
            inverseLastFourPasses (signal, source);
            return;
        }
        assert (dest == work);
        inverseThirdPass (dest, source);
        inverseLastTwoPasses (signal, dest);
    }

private:
    template <typename E>
    struct OwnedArray
    {
        explicit OwnedArray (int n) : data (n > 0 ? std::make_unique<E[]> ((size_t) n) : nullptr), count (n) {}
        ~OwnedArray()
        {
            data.reset();
            count = 0;
        }
        E& operator[] (int i) { return data[(size_t) i]; }
        const E& operator[] (int i) const { return data[(size_t) i]; }

        std::unique_ptr<E[]> data;
        int count;
    };

    // A rotating (cos, sin) pair: turns by a fixed angle per step.
    struct Oscillator
    {
        T cosine = T (1), sine = T (0);
        T stepCosine = T (1), stepSine = T (0);

        void restart()
        {
            cosine = T (1);
            sine = T (0);
        }
        void step()
        {
            const T c = cosine * stepCosine - sine * stepSine;
            const T s = cosine * stepSine + sine * stepCosine;
            cosine = c;
            sine = s;
        }
    };

    static int countBits (int n)
    {
        int bits = 0;
        while ((1 << bits) < n)
            ++bits;
        return bits;
    }

    void buildBitReverseTable()
    {
        int reversed = 0;
        bitReverseTable[0] = 0;
        for (int i = 1; i < length; ++i)
        {
            // Increment in mirrored order: carry runs from the top bit downwards.
            int bit = length >> 1;
            reversed ^= bit;
            while ((reversed & bit) == 0)
            {
                bit >>= 1;
                reversed ^= bit;
            }
            bitReverseTable[i] = reversed;
        }
    }

    void buildCosineTable()
    {
        for (int level = 3; level < bitCount; ++level)
        {
            const int count = 1 << (level - 1);
            const double angleStep = 3.14159265358979323846 / (double) (1 << level);
            for (int i = 0; i < count; ++i)
                cosineTable[count - 4 + i] = (T) std::cos ((double) i * angleStep);
        }
    }

    void buildOscillators()
    {
        for (int m = 0; m < oscillators.count; ++m)
        {
            const double angle = (3.14159265358979323846 / 2.0) / (double) (1 << (12 + m));
            oscillators[m].stepCosine = (T) std::cos (angle);
            oscillators[m].stepSine = (T) std::sin (angle);
        }
    }

    bool canRunFirstFourPassesAsOne() const { return std::is_same_v<T, float> && length >= 64; }

    // The first four passes for four blocks of 16 at a time, one block per SSE lane, each lane
    // doing the scalar passes' operations in the same order. The block starting at i (a multiple
    // of 16) takes its inputs from br(i) + {0, N/2, N/4, 3N/4}, then N/8 and N/16 further on;
    // for the four blocks whose br(i) are r .. r + 3 these are plain vector loads. 4 x 4
    // transposes turn the lanes back into each block's own run of values.
    void forwardFirstFourPasses ([[maybe_unused]] T* dest, [[maybe_unused]] const T* signal) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n16 = length / 16;
            for (int r = 0; r < n16; r += 4)
            {
                __m128 even[8], odd[8], d[16];
                forwardFirstThreePassesOfLanes (signal + r, even);
                forwardFirstThreePassesOfLanes (signal + r + n16, odd);

                // Pass 4, as forwardPass (4, ...) does it for each block.
                d[0] = _mm_add_ps (even[0], odd[0]);
                d[8] = _mm_sub_ps (even[0], odd[0]);
                d[4] = even[4];
                d[12] = odd[4];
                for (int k = 1; k < 4; ++k)
                {
                    const __m128 c = _mm_set1_ps (cosineTable[k]);
                    const __m128 s = _mm_set1_ps (cosineTable[4 - k]);
                    const __m128 rotatedRe = _mm_sub_ps (_mm_mul_ps (odd[k], c), _mm_mul_ps (odd[4 + k], s));
                    const __m128 rotatedIm = _mm_add_ps (_mm_mul_ps (odd[k], s), _mm_mul_ps (odd[4 + k], c));
                    d[k] = _mm_add_ps (even[k], rotatedRe);
                    d[8 - k] = _mm_sub_ps (even[k], rotatedRe);
                    d[8 + k] = _mm_add_ps (even[4 + k], rotatedIm);
                    d[16 - k] = _mm_sub_ps (rotatedIm, even[4 + k]);
                }

                for (int quad = 0; quad < 16; quad += 4)
                    _MM_TRANSPOSE4_PS (d[quad], d[quad + 1], d[quad + 2], d[quad + 3]);
                for (int lane = 0; lane < 4; ++lane)
                {
                    float* block = dest + bitReverseTable[r + lane];
                    for (int quad = 0; quad < 4; ++quad)
                        _mm_storeu_ps (block + 4 * quad, d[4 * quad + lane]);
                }
            }
        }
    }

    // Passes 1 to 3 of the four groups of 8 whose first inputs are x[0 .. 3], lane by lane.
    void forwardFirstThreePassesOfLanes ([[maybe_unused]] const T* x, [[maybe_unused]] __m128* s) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n2 = length / 2, n4 = length / 4, n8 = length / 8;
            const auto fourPoint = [&] (const float* in, __m128* out) {
                const __m128 a = _mm_loadu_ps (in), b = _mm_loadu_ps (in + n2);
                const __m128 c = _mm_loadu_ps (in + n4), d = _mm_loadu_ps (in + n2 + n4);
                const __m128 ab = _mm_add_ps (a, b), cd = _mm_add_ps (c, d);
                out[0] = _mm_add_ps (ab, cd);
                out[1] = _mm_sub_ps (a, b);
                out[2] = _mm_sub_ps (ab, cd);
                out[3] = _mm_sub_ps (c, d);
            };
            __m128 y[8];
            fourPoint (x, y);
            fourPoint (x + n8, y + 4);

            const __m128 halfRoot = _mm_set1_ps ((float) 0.70710678118654752440);
            const __m128 rotatedRe = _mm_mul_ps (_mm_sub_ps (y[5], y[7]), halfRoot);
            const __m128 rotatedIm = _mm_mul_ps (_mm_add_ps (y[5], y[7]), halfRoot);
            s[0] = _mm_add_ps (y[0], y[4]);
            s[4] = _mm_sub_ps (y[0], y[4]);
            s[2] = y[2];
            s[6] = y[6];
            s[1] = _mm_add_ps (y[1], rotatedRe);
            s[3] = _mm_sub_ps (y[1], rotatedRe);
            s[5] = _mm_add_ps (y[3], rotatedIm);
            s[7] = _mm_sub_ps (rotatedIm, y[3]);
        }
    }

    // Undoes forwardFirstFourPasses, unscaled, in the same lane layout, scattering into the
    // signal with vector stores.
    void inverseLastFourPasses ([[maybe_unused]] T* signal, [[maybe_unused]] const T* src) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n16 = length / 16;
            const __m128 two = _mm_set1_ps (2.0f);
            for (int r = 0; r < n16; r += 4)
            {
                __m128 y[16], even[8], odd[8];
                for (int lane = 0; lane < 4; ++lane)
                {
                    const float* block = src + bitReverseTable[r + lane];
                    for (int quad = 0; quad < 4; ++quad)
                        y[4 * quad + lane] = _mm_loadu_ps (block + 4 * quad);
                }
                for (int quad = 0; quad < 16; quad += 4)
                    _MM_TRANSPOSE4_PS (y[quad], y[quad + 1], y[quad + 2], y[quad + 3]);

                // Pass 4, as inversePass (4, ...) does it for each block.
                even[0] = _mm_add_ps (y[0], y[8]);
                odd[0] = _mm_sub_ps (y[0], y[8]);
                even[4] = _mm_mul_ps (y[4], two);
                odd[4] = _mm_mul_ps (y[12], two);
                for (int k = 1; k < 4; ++k)
                {
                    const __m128 c = _mm_set1_ps (cosineTable[k]);
                    const __m128 s = _mm_set1_ps (cosineTable[4 - k]);
                    const __m128 re = y[k], im = y[8 + k], mirrorRe = y[8 - k], mirrorIm = y[16 - k];
                    even[k] = _mm_add_ps (re, mirrorRe);
                    even[4 + k] = _mm_sub_ps (im, mirrorIm);
                    const __m128 rotatedRe = _mm_sub_ps (re, mirrorRe);
                    const __m128 rotatedIm = _mm_add_ps (im, mirrorIm);
                    odd[k] = _mm_add_ps (_mm_mul_ps (rotatedRe, c), _mm_mul_ps (rotatedIm, s));
                    odd[4 + k] = _mm_sub_ps (_mm_mul_ps (rotatedIm, c), _mm_mul_ps (rotatedRe, s));
                }

                inverseLastThreePassesOfLanes (even, signal + r);
                inverseLastThreePassesOfLanes (odd, signal + r + n16);
            }
        }
    }

    // The inverse third pass and the last two passes of four groups of 8, lane by lane, writing
    // the signal values x[0 .. 3], x[N/2 ...], ...
    void inverseLastThreePassesOfLanes ([[maybe_unused]] const __m128* y, [[maybe_unused]] T* x) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n2 = length / 2, n4 = length / 4, n8 = length / 8;
            const __m128 halfRoot = _mm_set1_ps ((float) 0.70710678118654752440);
            const __m128 two = _mm_set1_ps (2.0f);
            const auto fourPoint = [&] (float* out, __m128 y0, __m128 y1, __m128 y2, __m128 y3) {
                const __m128 sum = _mm_add_ps (y0, y2), difference = _mm_sub_ps (y0, y2);
                const __m128 evenNyquist = _mm_mul_ps (y1, two), oddNyquist = _mm_mul_ps (y3, two);
                _mm_storeu_ps (out, _mm_add_ps (sum, evenNyquist));
                _mm_storeu_ps (out + n2, _mm_sub_ps (sum, evenNyquist));
                _mm_storeu_ps (out + n4, _mm_add_ps (difference, oddNyquist));
                _mm_storeu_ps (out + n2 + n4, _mm_sub_ps (difference, oddNyquist));
            };

            const __m128 rotatedRe = _mm_sub_ps (y[1], y[3]);
            const __m128 rotatedIm = _mm_add_ps (y[5], y[7]);
            fourPoint (x, _mm_add_ps (y[0], y[4]), _mm_add_ps (y[1], y[3]), _mm_mul_ps (y[2], two), _mm_sub_ps (y[5], y[7]));
            fourPoint (x + n8, _mm_sub_ps (y[0], y[4]), _mm_mul_ps (_mm_add_ps (rotatedRe, rotatedIm), halfRoot),
                       _mm_mul_ps (y[6], two), _mm_mul_ps (_mm_sub_ps (rotatedIm, rotatedRe), halfRoot));
        }
    }

    // Passes 1 and 2: 4-point transforms of the input taken in bit-reversed order.
    void forwardFirstTwoPasses (T* dest, const T* signal) const
    {
        for (int i = 0; i < length; i += 4)
        {
            const T a = signal[bitReverseTable[i]];
            const T b = signal[bitReverseTable[i + 1]];
            const T c = signal[bitReverseTable[i + 2]];
            const T d = signal[bitReverseTable[i + 3]];
            dest[i + 1] = a - b;
            dest[i + 3] = c - d;
            dest[i] = (a + b) + (c + d);
            dest[i + 2] = (a + b) - (c + d);
        }
    }

    // Pass 3: the single inner coefficient is rotated by pi / 4.
    void forwardThirdPass (T* dest, const T* src) const
    {
        const T halfRoot = T (0.70710678118654752440);
        for (int i = 0; i < length; i += 8)
        {
            const T* s = src + i;
            T* d = dest + i;
            d[0] = s[0] + s[4];
            d[4] = s[0] - s[4];
            d[2] = s[2];
            d[6] = s[6];
            const T rotatedRe = (s[5] - s[7]) * halfRoot;
            const T rotatedIm = (s[5] + s[7]) * halfRoot;
            d[1] = s[1] + rotatedRe;
            d[3] = s[1] - rotatedRe;
            d[5] = s[3] + rotatedIm;
            d[7] = rotatedIm - s[3];
        }
    }

    // Pass v: blocks of 2^v values; the even half E and the odd half O (each packed on
    // M = 2^(v-1) values) give Y[k] = E[k] + w^k O[k] and Y[M-k] = conj(E[k] - w^k O[k]),
    // w = exp(i pi / M).
    void forwardPass (int pass, T* dest, const T* src)
    {
        const int blockSize = 1 << pass;
        const int half = blockSize >> 1;
        const int quarter = half >> 1;

        for (int start = 0; start < length; start += blockSize)
        {
            const T* even = src + start;
            const T* odd = even + half;
            T* d = dest + start;

            d[0] = even[0] + odd[0];
            d[half] = even[0] - odd[0];
            d[quarter] = even[quarter];
            d[half + quarter] = odd[quarter];

            Oscillator* oscillator = pass >= 14 ? &oscillators[pass - 14] : nullptr;
            if (oscillator != nullptr)
                oscillator->restart();

            int k = 1;
            if (oscillator == nullptr)
                k = forwardButterfliesFromTable (pass, even, odd, d);

            for (; k < quarter; ++k)
            {
                T c, s;
                twiddle (pass, k, oscillator, c, s);
                const T oddRe = odd[k];
                const T oddIm = odd[quarter + k];
                const T rotatedRe = oddRe * c - oddIm * s;
                const T rotatedIm = oddRe * s + oddIm * c;
                const T evenRe = even[k];
                const T evenIm = even[quarter + k];
                d[k] = evenRe + rotatedRe;
                d[half - k] = evenRe - rotatedRe;
                d[half + k] = evenIm + rotatedIm;
                d[blockSize - k] = rotatedIm - evenIm;
            }
        }
    }

    // Undoes a forward pass, unscaled: produces 2E and 2O.
    void inversePass (int pass, T* dest, const T* src)
    {
        const int blockSize = 1 << pass;
        const int half = blockSize >> 1;
        const int quarter = half >> 1;

        for (int start = 0; start < length; start += blockSize)
        {
            const T* y = src + start;
            T* even = dest + start;
            T* odd = even + half;

            even[0] = y[0] + y[half];
            odd[0] = y[0] - y[half];
            even[quarter] = y[quarter] * T (2);
            odd[quarter] = y[half + quarter] * T (2);

            Oscillator* oscillator = pass >= 14 ? &oscillators[pass - 14] : nullptr;
            if (oscillator != nullptr)
                oscillator->restart();

            int k = 1;
            if (oscillator == nullptr)
                k = inverseButterfliesFromTable (pass, y, even, odd);

            for (; k < quarter; ++k)
            {
                T c, s;
                twiddle (pass, k, oscillator, c, s);
                const T re = y[k];
                const T im = y[half + k];
                const T mirrorRe = y[half - k];
                const T mirrorIm = y[blockSize - k];
                even[k] = re + mirrorRe;
                even[quarter + k] = im - mirrorIm;
                const T rotatedRe = re - mirrorRe;
                const T rotatedIm = im + mirrorIm;
                odd[k] = rotatedRe * c + rotatedIm * s;
                odd[quarter + k] = rotatedIm * c - rotatedRe * s;
            }
        }
    }

    void inverseThirdPass (T* dest, const T* src) const
    {
        const T halfRoot = T (0.70710678118654752440);
        for (int i = 0; i < length; i += 8)
        {
            const T* y = src + i;
            T* d = dest + i;
            d[0] = y[0] + y[4];
            d[4] = y[0] - y[4];
            d[2] = y[2] * T (2);
            d[6] = y[6] * T (2);
            d[1] = y[1] + y[3];
            d[3] = y[5] - y[7];
            const T rotatedRe = y[1] - y[3];
            const T rotatedIm = y[5] + y[7];
            d[5] = (rotatedRe + rotatedIm) * halfRoot;
            d[7] = (rotatedIm - rotatedRe) * halfRoot;
        }
    }

    void inverseLastTwoPasses (T* signal, const T* src) const
    {
        for (int i = 0; i < length; i += 4)
        {
            const T sum = src[i] + src[i + 2];
            const T difference = src[i] - src[i + 2];
            const T evenNyquist = src[i + 1] * T (2);
            const T oddNyquist = src[i + 3] * T (2);
            signal[bitReverseTable[i]] = sum + evenNyquist;
            signal[bitReverseTable[i + 1]] = sum - evenNyquist;
            signal[bitReverseTable[i + 2]] = difference + oddNyquist;
            signal[bitReverseTable[i + 3]] = difference - oddNyquist;
        }
    }

    // The butterflies k = 1, 2, ... of a table pass, four at a time in one SSE register, as far as
    // whole groups of four go; returns the first k left for the scalar loop. Each lane does the
    // scalar loop's operations in the same order, so the result is the same to the bit. The
    // mirrored indices (half - k, quarter - k, ...) run downwards, hence the reversed loads and
    // stores.
    static __m128 reversed (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 1, 2, 3)); }

    int forwardButterfliesFromTable ([[maybe_unused]] int pass, [[maybe_unused]] const T* even,
                                     [[maybe_unused]] const T* odd, [[maybe_unused]] T* d) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int blockSize = 1 << pass;
            const int half = blockSize >> 1;
            const int quarter = half >> 1;
            const T* level = &cosineTable[quarter - 4];
            if (quarter < 8)
                return 1;
            // The last group of four starts at quarter - 4 and so repeats a few butterflies of
            // the one before: each writes the same values again.
            for (int start = 1; start < quarter; start += 4)
            {
                const int k = std::min (start, quarter - 4);
                const __m128 c = _mm_loadu_ps (level + k);
                const __m128 s = reversed (_mm_loadu_ps (level + quarter - k - 3));
                const __m128 oddRe = _mm_loadu_ps (odd + k);
                const __m128 oddIm = _mm_loadu_ps (odd + quarter + k);
                const __m128 rotatedRe = _mm_sub_ps (_mm_mul_ps (oddRe, c), _mm_mul_ps (oddIm, s));
                const __m128 rotatedIm = _mm_add_ps (_mm_mul_ps (oddRe, s), _mm_mul_ps (oddIm, c));
                const __m128 evenRe = _mm_loadu_ps (even + k);
                const __m128 evenIm = _mm_loadu_ps (even + quarter + k);
                _mm_storeu_ps (d + k, _mm_add_ps (evenRe, rotatedRe));
                _mm_storeu_ps (d + half - k - 3, reversed (_mm_sub_ps (evenRe, rotatedRe)));
                _mm_storeu_ps (d + half + k, _mm_add_ps (evenIm, rotatedIm));
                _mm_storeu_ps (d + blockSize - k - 3, reversed (_mm_sub_ps (rotatedIm, evenIm)));
            }
            return quarter;
        }
        return 1;
    }

    int inverseButterfliesFromTable ([[maybe_unused]] int pass, [[maybe_unused]] const T* y,
                                     [[maybe_unused]] T* even, [[maybe_unused]] T* odd) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int blockSize = 1 << pass;
            const int half = blockSize >> 1;
            const int quarter = half >> 1;
            const T* level = &cosineTable[quarter - 4];
            if (quarter < 8)
                return 1;
            // The last group of four starts at quarter - 4 and so repeats a few butterflies of
            // the one before: each writes the same values again.
            for (int start = 1; start < quarter; start += 4)
            {
                const int k = std::min (start, quarter - 4);
                const __m128 c = _mm_loadu_ps (level + k);
                const __m128 s = reversed (_mm_loadu_ps (level + quarter - k - 3));
                const __m128 re = _mm_loadu_ps (y + k);
                const __m128 im = _mm_loadu_ps (y + half + k);
                const __m128 mirrorRe = reversed (_mm_loadu_ps (y + half - k - 3));
                const __m128 mirrorIm = reversed (_mm_loadu_ps (y + blockSize - k - 3));
                _mm_storeu_ps (even + k, _mm_add_ps (re, mirrorRe));
                _mm_storeu_ps (even + quarter + k, _mm_sub_ps (im, mirrorIm));
                const __m128 rotatedRe = _mm_sub_ps (re, mirrorRe);
                const __m128 rotatedIm = _mm_add_ps (im, mirrorIm);
                _mm_storeu_ps (odd + k, _mm_add_ps (_mm_mul_ps (rotatedRe, c), _mm_mul_ps (rotatedIm, s)));
                _mm_storeu_ps (odd + quarter + k, _mm_sub_ps (_mm_mul_ps (rotatedIm, c), _mm_mul_ps (rotatedRe, s)));
            }
            return quarter;
        }
        return 1;
    }

    // cos and sin of k pi / 2^(pass-1): from the table up to pass 13, then from the
    // pass's oscillator, which advances one step per coefficient.
    void twiddle (int pass, int k, Oscillator* oscillator, T& c, T& s) const
    {
        if (oscillator == nullptr)
        {
            const int quarter = 1 << (pass - 2);
            const T* level = &cosineTable[quarter - 4];
            c = level[k];
            s = level[quarter - k];
        }
        else
        {
            oscillator->step();
            c = oscillator->cosine;
            s = oscillator->sine;
        }
    }

    int length;
    int bitCount;
    OwnedArray<int> bitReverseTable;
    OwnedArray<T> cosineTable;
    OwnedArray<T> workBuffer;
    OwnedArray<Oscillator> oscillators;
};

} // namespace ffft
