#include "BandLimitFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Exposes the loaded coefficients: b0..b6, then c1..c6.
struct CoefficientProbe : BandLimitFilter
{
    std::array<float, 13> coefficients() const { return { b0, b1, b2, b3, b4, b5, b6, c1, c2, c3, c4, c5, c6 }; }
};

CoefficientProbe makeFilter (float rate, float modeValue)
{
    CoefficientProbe filter;
    filter.setSampleRate (rate);
    filter.setCutoffMode (modeValue);
    filter.updateCoefficients();
    return filter;
}

// setCutoffMode takes x in 0..1; these give the modes 1, 2 and 3.
constexpr float mode1 = 0.0f, mode2 = 0.5f, mode3 = 1.0f;

TEST (BandLimitFilter, CutoffModeRoundsHalfUp)
{
    const std::pair<float, int> cases[] = { { 0.0f, 1 }, { 0.2f, 1 }, { 0.25f, 2 }, { 0.5f, 2 }, { 0.75f, 3 }, { 1.0f, 3 } };
    for (const auto& [x, mode] : cases)
    {
        BandLimitFilter filter;
        filter.setCutoffMode (x);
        EXPECT_EQ (filter.getCutoffMode(), mode) << "x = " << x;
    }
}

TEST (BandLimitFilter, TenKilohertzSetAt44100MatchesItsCheckValues)
{
    const auto c = makeFilter (44100.0f, mode1).coefficients();
    EXPECT_FLOAT_EQ (c[0], 0.0186798666f);
    const float feedback[] = { 0.551767826f, -0.891362309f, 0.271870852f, -0.144222707f, 0.0188094527f, -0.00237451075f };
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (c[(size_t) (7 + i)], feedback[i]) << "c" << i + 1;
    // Symmetric numerator with binomial weights.
    EXPECT_EQ (c[6], c[0]);
    EXPECT_EQ (c[5], c[1]);
    EXPECT_EQ (c[4], c[2]);
    EXPECT_FLOAT_EQ (c[3], 20.0f * c[0]);
}

TEST (BandLimitFilter, SetsFollowTheBandOfTheRate)
{
    struct Case
    {
        float rate, mode, sameAsRate, sameAsMode;
    };
    const Case cases[] = {
        { 34049.9f, mode1, 24000.0f, mode1 },
        { 34049.9f, mode2, 24000.0f, mode1 },
        { 34049.9f, mode3, 24000.0f, mode1 },
        { 34050.0f, mode3, 44100.0f, mode3 },
        { 88200.0f, mode3, 44100.0f, mode1 },
        { 48000.0f, mode3, 32000.0f, mode1 },
        { 48000.0f, mode3, 32000.0f, mode3 },
        { 352800.0f, mode1, 384000.0f, mode1 },
        { 67999.0f, mode2, 48000.0f, mode2 },
        { 68000.0f, mode2, 88200.0f, mode2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (makeFilter (c.rate, c.mode).coefficients(), makeFilter (c.sameAsRate, c.sameAsMode).coefficients())
            << c.rate << " Hz, x = " << c.mode;

    EXPECT_NE (makeFilter (34049.9f, mode3).coefficients(), makeFilter (34050.0f, mode3).coefficients());

    // Modes 0 and 4 act as mode 3 (x = -0.5 and x = 1.5).
    EXPECT_EQ (makeFilter (96000.0f, -0.5f).coefficients(), makeFilter (96000.0f, mode3).coefficients());
    EXPECT_EQ (makeFilter (96000.0f, 1.5f).coefficients(), makeFilter (96000.0f, mode3).coefficients());
}

struct Design
{
    float rate;    // design rate, also used to select the band
    float mode;    // setCutoffMode value
    double cutoff; // Hz
    double dcGain; // gain at DC of the float-rounded set
    double dcTolerance;
};

class BandLimitDesign : public ::testing::TestWithParam<Design>
{
};

// |H| at a frequency, from the loaded float coefficients, evaluated in double.
double magnitude (const std::array<float, 13>& c, double frequency, double rate)
{
    std::complex<double> numerator = 0.0, denominator = 1.0;
    for (int k = 0; k <= 6; ++k)
        numerator += (double) c[(size_t) k] * std::polar (1.0, -2.0 * pi * frequency * k / rate);
    for (int k = 1; k <= 6; ++k)
        denominator -= (double) c[(size_t) (6 + k)] * std::polar (1.0, -2.0 * pi * frequency * k / rate);
    return std::abs (numerator / denominator);
}

// Every distinct set: unity DC gain up to the float rounding of the coefficients (which
// moves the top band's sets visibly), -3 dB at the design cutoff, and an impulse
// response that follows the recursion and decays without denormals.
TEST_P (BandLimitDesign, ButterworthResponseAndCleanDecay)
{
    const auto d = GetParam();
    CoefficientProbe filter = makeFilter (d.rate, d.mode);
    const auto c = filter.coefficients();

    const double dc = magnitude (c, 0.0, d.rate);
    EXPECT_NEAR (dc, d.dcGain, d.dcTolerance);
    // The top band's 10 kHz set has its poles so close to 1 that rounding moves its corner.
    EXPECT_NEAR (magnitude (c, d.cutoff, d.rate) / dc, std::sqrt (0.5), d.rate > 300000.0f ? 0.015 : 1e-3);
    EXPECT_LT (magnitude (c, 0.5 * d.rate, d.rate), 1e-4); // all zeros at Nyquist

    // The same recursion in double with the same coefficients. A 6th-order direct form
    // amplifies float rounding roughly with the square of its coefficient sizes.
    double coefficientSum = 0.0;
    for (float v : c)
        coefficientSum += std::abs (v);
    double x[7] {}, y[7] {};
    for (int n = 0; n < 4000; ++n)
    {
        float sample = n == 0 ? 1.0f : 0.0f;
        filter.processInPlace (sample);

        for (int i = 6; i > 0; --i)
        {
            x[i] = x[i - 1];
            y[i] = y[i - 1];
        }
        x[0] = n == 0 ? 1.0 : 0.0;
        double reference = 0.0;
        for (int k = 0; k <= 6; ++k)
            reference += c[(size_t) k] * x[k];
        for (int k = 1; k <= 6; ++k)
            reference += c[(size_t) (6 + k)] * y[k];
        y[0] = reference;

        if (n < 64)
            ASSERT_NEAR (sample, reference, 1e-6 * coefficientSum * coefficientSum) << "n = " << n;
        ASSERT_TRUE (sample == 0.0f || std::abs (sample) > 3e-28f) << "denormal-sized output at n = " << n;
        if (n >= 3000)
            ASSERT_LT (std::abs (sample), 1e-20f) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (
    DistinctSets, BandLimitDesign,
    ::testing::Values (Design { 22050.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 24000.0f, mode1, 10000.0, 1.0, 4e-4 },
                       Design { 44100.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 44100.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 48000.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 48000.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 88200.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 88200.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 96000.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 96000.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 176400.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 176400.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 192000.0f, mode1, 10000.0, 1.0, 4e-4 }, Design { 192000.0f, mode2, 15000.0, 1.0, 4e-4 },
                       Design { 384000.0f, mode1, 10000.0, 0.987, 5e-4 }, Design { 384000.0f, mode2, 15000.0, 0.9994, 5e-5 }));

// The guard rounds away results below about 4e-28 instead of letting them turn denormal.
TEST (BandLimitFilter, TinyResultsComeOutAsZero)
{
    BandLimitFilter filter = makeFilter (48000.0f, mode3);
    float tiny = 1e-27f;
    filter.processInPlace (tiny);
    EXPECT_EQ (tiny, 0.0f);
    float small = 1e-20f;
    filter.processInPlace (small);
    EXPECT_NE (small, 0.0f);
}
} // namespace
