#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "FFTButterflies.h"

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

    // Passes 1 and 2: 4-point transforms of the input taken in bit-reversed order.
    void forwardFirstTwoPasses (T* dest, const T* signal) const
    {
        for (int i = 0; i < length; i += 4)
            butterflies::forwardFirstTwo<T> (signal[bitReverseTable[i]], signal[bitReverseTable[i + 1]],
                                             signal[bitReverseTable[i + 2]], signal[bitReverseTable[i + 3]], dest + i);
    }

    void forwardThirdPass (T* dest, const T* src) const
    {
        for (int i = 0; i < length; i += 8)
            butterflies::forwardThird<T> (src + i, dest + i);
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
            butterflies::forwardEnds<T> (even, odd, d, half, quarter);

            Oscillator* oscillator = pass >= 14 ? &oscillators[pass - 14] : nullptr;
            if (oscillator != nullptr)
                oscillator->restart();

            int k = 1;
            if constexpr (std::is_same_v<T, float>)
                if (oscillator == nullptr)
                    k = forEachFourFromTable (pass, [&] (int j, Float4 c, Float4 s) {
                        Float4 re, mirrorRe, im, mirrorIm;
                        butterflies::forward (Float4::load (even + j), Float4::load (even + quarter + j),
                                              Float4::load (odd + j), Float4::load (odd + quarter + j), c, s, re,
                                              mirrorRe, im, mirrorIm);
                        re.store (d + j);
                        mirrorRe.storeReversed (d + half - j - 3);
                        im.store (d + half + j);
                        mirrorIm.storeReversed (d + blockSize - j - 3);
                    });

            for (; k < quarter; ++k)
            {
                T c, s;
                twiddle (pass, k, oscillator, c, s);
                butterflies::forward (even[k], even[quarter + k], odd[k], odd[quarter + k], c, s, d[k], d[half - k],
                                      d[half + k], d[blockSize - k]);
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
            butterflies::inverseEnds<T> (y, even, odd, half, quarter);

            Oscillator* oscillator = pass >= 14 ? &oscillators[pass - 14] : nullptr;
            if (oscillator != nullptr)
                oscillator->restart();

            int k = 1;
            if constexpr (std::is_same_v<T, float>)
                if (oscillator == nullptr)
                    k = forEachFourFromTable (pass, [&] (int j, Float4 c, Float4 s) {
                        Float4 evenRe, evenIm, oddRe, oddIm;
                        butterflies::inverse (Float4::load (y + j), Float4::load (y + half + j),
                                              Float4::loadReversed (y + half - j - 3),
                                              Float4::loadReversed (y + blockSize - j - 3), c, s, evenRe, evenIm,
                                              oddRe, oddIm);
                        evenRe.store (even + j);
                        evenIm.store (even + quarter + j);
                        oddRe.store (odd + j);
                        oddIm.store (odd + quarter + j);
                    });

            for (; k < quarter; ++k)
            {
                T c, s;
                twiddle (pass, k, oscillator, c, s);
                butterflies::inverse (y[k], y[half + k], y[half - k], y[blockSize - k], c, s, even[k],
                                      even[quarter + k], odd[k], odd[quarter + k]);
            }
        }
    }

    void inverseThirdPass (T* dest, const T* src) const
    {
        for (int i = 0; i < length; i += 8)
            butterflies::inverseThird<T> (src + i, dest + i);
    }

    void inverseLastTwoPasses (T* signal, const T* src) const
    {
        for (int i = 0; i < length; i += 4)
            butterflies::inverseLastTwo<T> (src + i, signal[bitReverseTable[i]], signal[bitReverseTable[i + 1]],
                                            signal[bitReverseTable[i + 2]], signal[bitReverseTable[i + 3]]);
    }

    // Calls fourButterflies (k, c, s) for the butterflies k .. k + 3 of a table pass, with their
    // coefficients, as far as whole groups of four go; returns the first k left for the plain
    // loop. The last group starts at quarter - 4 and so repeats a few butterflies of the one
    // before: each writes the same values again.
    template <typename FourButterflies>
    int forEachFourFromTable (int pass, FourButterflies&& fourButterflies) const
    {
        const int quarter = 1 << (pass - 2);
        if (quarter < 8)
            return 1;
        const float* level = &cosineTable[quarter - 4];
        for (int start = 1; start < quarter; start += 4)
        {
            const int k = std::min (start, quarter - 4);
            fourButterflies (k, Float4::load (level + k), Float4::loadReversed (level + quarter - k - 3));
        }
        return quarter;
    }

    // The first four passes for four blocks of 16 at a time, one block per lane. The block
    // starting at i (a multiple of 16) takes its inputs from br(i) + {0, N/2, N/4, 3N/4}, then
    // N/8 and N/16 further on; for the four blocks whose br(i) are r .. r + 3 these are plain
    // vector loads. Transposes turn the lanes back into each block's own run of values.
    void forwardFirstFourPasses ([[maybe_unused]] T* dest, [[maybe_unused]] const T* signal) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n2 = length / 2, n4 = length / 4, n8 = length / 8, n16 = length / 16;
            const auto firstThree = [&] (const float* x, Float4* s) {
                Float4 y[8];
                butterflies::forwardFirstTwo (Float4::load (x), Float4::load (x + n2), Float4::load (x + n4),
                                              Float4::load (x + n2 + n4), y);
                x += n8;
                butterflies::forwardFirstTwo (Float4::load (x), Float4::load (x + n2), Float4::load (x + n4),
                                              Float4::load (x + n2 + n4), y + 4);
                butterflies::forwardThird<Float4> (y, s);
            };

            for (int r = 0; r < n16; r += 4)
            {
                Float4 even[8], odd[8], d[16];
                firstThree (signal + r, even);
                firstThree (signal + r + n16, odd);

                butterflies::forwardEnds<Float4> (even, odd, d, 8, 4);
                for (int k = 1; k < 4; ++k)
                    butterflies::forward (even[k], even[4 + k], odd[k], odd[4 + k], Float4 (cosineTable[k]),
                                          Float4 (cosineTable[4 - k]), d[k], d[8 - k], d[8 + k], d[16 - k]);

                for (int quad = 0; quad < 16; quad += 4)
                    Float4::transpose (d[quad], d[quad + 1], d[quad + 2], d[quad + 3]);
                for (int lane = 0; lane < 4; ++lane)
                    for (int quad = 0; quad < 4; ++quad)
                        d[4 * quad + lane].store (dest + bitReverseTable[r + lane] + 4 * quad);
            }
        }
    }

    // Undoes forwardFirstFourPasses, unscaled, in the same lane layout, scattering into the
    // signal with vector stores.
    void inverseLastFourPasses ([[maybe_unused]] T* signal, [[maybe_unused]] const T* src) const
    {
        if constexpr (std::is_same_v<T, float>)
        {
            const int n2 = length / 2, n4 = length / 4, n8 = length / 8, n16 = length / 16;
            const auto lastThree = [&] (const Float4* y, float* x) {
                Float4 s[8];
                butterflies::inverseThird<Float4> (y, s);
                Float4 a, b, c, d;
                for (int group = 0; group < 2; ++group, x += n8)
                {
                    butterflies::inverseLastTwo (s + 4 * group, a, b, c, d);
                    a.store (x);
                    b.store (x + n2);
                    c.store (x + n4);
                    d.store (x + n2 + n4);
                }
            };

            for (int r = 0; r < n16; r += 4)
            {
                Float4 y[16], even[8], odd[8];
                for (int lane = 0; lane < 4; ++lane)
                    for (int quad = 0; quad < 4; ++quad)
                        y[4 * quad + lane] = Float4::load (src + bitReverseTable[r + lane] + 4 * quad);
                for (int quad = 0; quad < 16; quad += 4)
                    Float4::transpose (y[quad], y[quad + 1], y[quad + 2], y[quad + 3]);

                butterflies::inverseEnds<Float4> (y, even, odd, 8, 4);
                for (int k = 1; k < 4; ++k)
                    butterflies::inverse (y[k], y[8 + k], y[8 - k], y[16 - k], Float4 (cosineTable[k]),
                                          Float4 (cosineTable[4 - k]), even[k], even[4 + k], odd[k], odd[4 + k]);

                lastThree (even, signal + r);
                lastThree (odd, signal + r + n16);
            }
        }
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
