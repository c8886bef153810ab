#include "FFTReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<float> randomSignal (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = dist (rng);
    return x;
}

// X[k] = sum x[n] exp(-2 pi i k n / N), in double.
void directDft (const std::vector<float>& x, int k, double& re, double& im)
{
    const int n = (int) x.size();
    re = 0.0;
    im = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double angle = 2.0 * pi * (double) (((long long) k * i) % n) / (double) n;
        re += x[(size_t) i] * std::cos (angle);
        im -= x[(size_t) i] * std::sin (angle);
    }
}

// Passes from the 14th on rotate float oscillators instead of reading the cosine
// table; their error grows with the number of steps per block.
double tolerance (int n)
{
    const double table = 4e-6 * std::sqrt ((double) n) * std::max (1.0, std::log2 ((double) n));
    return n > 8192 ? table + 2e-8 * n * std::sqrt ((double) n) : table;
}

class FFTRealLength : public ::testing::TestWithParam<int>
{
};

// Up to 4096 every bin is checked; longer lengths (which rotate oscillators from pass
// 14 on) are checked on a spread of bins.
TEST_P (FFTRealLength, PackedLayoutAndSignMatchTheDirectDft)
{
    const int n = GetParam();
    const int l = n / 2;
    const auto x = randomSignal (n, 11u + (unsigned) n);
    std::vector<float> f ((size_t) n);
    ffft::FFTReal<float> fft (n);
    fft.forwardTransform (f.data(), x.data());

    std::vector<int> bins;
    const int stride = n <= 4096 ? 1 : 997;
    for (int k = 0; k <= l; k += stride)
        bins.push_back (k);
    if (stride > 1)
        bins.insert (bins.end(), { 1, 2, l - 1, l });

    for (int k : bins)
    {
        double re, im;
        directDft (x, k, re, im);
        EXPECT_NEAR (f[(size_t) k], re, tolerance (n)) << "Re, k = " << k;
        if (k > 0 && k < l)
            EXPECT_NEAR (f[(size_t) (l + k)], -im, tolerance (n)) << "Im, k = " << k;
    }
}

TEST_P (FFTRealLength, InverseIsUnscaled)
{
    const int n = GetParam();
    const auto x = randomSignal (n, 5u + (unsigned) n);
    std::vector<float> f ((size_t) n), y ((size_t) n);
    ffft::FFTReal<float> fft (n);
    fft.forwardTransform (f.data(), x.data());
    fft.inverseTransform (f.data(), y.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (y[(size_t) i], (double) n * x[(size_t) i], (double) n * tolerance (n)) << "i = " << i;
}

TEST_P (FFTRealLength, UnitImpulseHasAFlatRealSpectrum)
{
    const int n = GetParam();
    std::vector<float> x ((size_t) n, 0.0f), f ((size_t) n);
    x[0] = 1.0f;
    ffft::FFTReal<float> fft (n);
    fft.forwardTransform (f.data(), x.data());
    for (int k = 0; k < n; ++k)
        ASSERT_NEAR (f[(size_t) k], k <= n / 2 ? 1.0 : 0.0, 1e-6) << "k = " << k;
}

namespace
{
// A float that the transform cannot tell is a float: it runs the plain one-value-at-a-time code,
// doing float operations in the order the source writes them.
struct PlainFloat
{
    float v = 0.0f;
    PlainFloat() = default;
    PlainFloat (double x) : v ((float) x) {}
    static PlainFloat of (float x)
    {
        PlainFloat p;
        p.v = x;
        return p;
    }
    friend PlainFloat operator+ (PlainFloat a, PlainFloat b) { return of (a.v + b.v); }
    friend PlainFloat operator- (PlainFloat a, PlainFloat b) { return of (a.v - b.v); }
    friend PlainFloat operator* (PlainFloat a, PlainFloat b) { return of (a.v * b.v); }
};

template <typename A, typename B>
void expectSameBits (const A* a, const B* b, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
    {
        uint32_t x, y;
        std::memcpy (&x, a + i, 4);
        std::memcpy (&y, b + i, 4);
        ASSERT_EQ (x, y) << what << " differs at " << i;
    }
}
} // namespace

// The float transform runs several values at once in vector registers; it must give exactly the
// bits of the plain code, since the plug-in's output is pinned to them.
TEST_P (FFTRealLength, VectorPathsGiveThePlainCodesBits)
{
    const int n = GetParam();
    const auto x = randomSignal (n, 11u + (unsigned) n);
    std::vector<PlainFloat> plainX ((size_t) n), plainF ((size_t) n), plainY ((size_t) n);
    for (int i = 0; i < n; ++i)
        plainX[(size_t) i] = PlainFloat::of (x[(size_t) i]);
    std::vector<float> f ((size_t) n), y ((size_t) n);

    ffft::FFTReal<float> fft (n);
    ffft::FFTReal<PlainFloat> plain (n);
    fft.forwardTransform (f.data(), x.data());
    plain.forwardTransform (plainF.data(), plainX.data());
    expectSameBits (f.data(), plainF.data(), n, "forward");

    fft.inverseTransform (f.data(), y.data());
    plain.inverseTransform (plainF.data(), plainY.data());
    expectSameBits (y.data(), plainY.data(), n, "inverse");
}

INSTANTIATE_TEST_SUITE_P (Lengths, FFTRealLength, ::testing::Values (1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 32768));

// The product of two packed spectra (kernel sign included) transforms back to the
// circular convolution, which is what the convolver relies on.
TEST (FFTReal, SpectrumProductGivesCircularConvolution)
{
    const int n = 64, l = n / 2;
    const auto a = randomSignal (n, 1u), b = randomSignal (n, 2u);
    ffft::FFTReal<float> fft (n);
    std::vector<float> fa ((size_t) n), fb ((size_t) n), p ((size_t) n), y ((size_t) n);
    fft.forwardTransform (fa.data(), a.data());
    fft.forwardTransform (fb.data(), b.data());
    p[0] = fa[0] * fb[0];
    p[(size_t) l] = fa[(size_t) l] * fb[(size_t) l];
    for (int k = 1; k < l; ++k)
    {
        p[(size_t) k] = fa[(size_t) k] * fb[(size_t) k] - fa[(size_t) (l + k)] * fb[(size_t) (l + k)];
        p[(size_t) (l + k)] = fa[(size_t) (l + k)] * fb[(size_t) k] + fa[(size_t) k] * fb[(size_t) (l + k)];
    }
    fft.inverseTransform (p.data(), y.data());
    for (int i = 0; i < n; ++i)
    {
        double expected = 0.0;
        for (int j = 0; j < n; ++j)
            expected += (double) a[(size_t) j] * b[(size_t) ((i - j + n) % n)];
        EXPECT_NEAR (y[(size_t) i] / n, expected, 1e-5) << "i = " << i;
    }
}

TEST (FFTReal, SmallLengthsUseTheirClosedForms)
{
    struct Case
    {
        int n;
        std::vector<float> signal, spectrum;
    };
    const Case cases[] = {
        { 1, { 3.0f }, { 3.0f } },
        { 2, { 3.0f, 1.0f }, { 4.0f, 2.0f } },
        { 4, { 1.0f, 2.0f, 3.0f, 5.0f }, { 11.0f, -2.0f, -3.0f, -3.0f } },
    };
    for (const auto& c : cases)
    {
        ffft::FFTReal<float> fft (c.n);
        std::vector<float> f ((size_t) c.n), x ((size_t) c.n);
        fft.forwardTransform (f.data(), c.signal.data());
        EXPECT_EQ (f, c.spectrum) << "N = " << c.n;
        fft.inverseTransform (f.data(), x.data());
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ (x[(size_t) i], (float) c.n * c.signal[(size_t) i]) << "N = " << c.n;
    }
}
} // namespace
