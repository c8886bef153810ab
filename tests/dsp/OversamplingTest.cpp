#include "OversamplingBase2.h"
#include "oversampling/OversamplingCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int numTaps = OversamplingFilterSet::numTaps;

// Access to the state an owning chain reads directly.
struct Oversampler : OversamplingBase2
{
    using OversamplingBase2::activeFactorIndex;
    using OversamplingBase2::filters;
    using OversamplingBase2::filtersActive;
    using OversamplingBase2::oversampledSampleRate;
    using OversamplingBase2::requestedFactorIndex;

    Oversampler (int k, float baseRate = 44100.0f)
    {
        setBaseSampleRate (baseRate);
        setFactorIndex (k);
        limitFactorToRate();
        updateFilters();
    }

    bool historiesAreZero() const { return filters.historiesAreZero(); }
};

// Coefficient j (j = 0 belongs to the current sample) of set k; the tables run from 14 down.
double b (int k, int j) { return OversamplingCoefficients::numerators[k - 1][numTaps - 1 - j]; }
double a (int k, int j) { return OversamplingCoefficients::denominators[k - 1][numTaps - 1 - j]; }

// Frequency response of set k as the filter step computes it (numerator mirrored from
// b0..b7), at frequency f given as a fraction of the base rate. The 8x denominator nearly
// cancels on the unit circle near DC (|A| is about 1e-10 at 0.44), so it is evaluated in
// extended precision.
std::complex<double> response (int k, double f)
{
    using Extended = long double;
    const Extended omega = 2.0L * 3.14159265358979323846264338L * (Extended) f / (Extended) (1 << k);
    std::complex<Extended> numerator, denominator;
    for (int j = 0; j < numTaps; ++j)
    {
        const std::complex<Extended> z = std::polar (1.0L, -omega * j);
        numerator += (Extended) b (k, j <= 7 ? j : numTaps - 1 - j) * z;
        denominator += (Extended) a (k, j) * z;
    }
    const std::complex<Extended> h = numerator / denominator;
    return { (double) h.real(), (double) h.imag() };
}

// How closely a measured run of the step can follow the exact response of set k: the 8x
// recursion carries rounding of a few 1e-6 in the pass band, about 1e-4 at DC.
double roundingTolerance (int k) { return k == 3 ? 2e-5 : 1e-7; }
double dcTolerance (int k) { return k == 3 ? 2e-4 : 1e-6; }

double decibels (std::complex<double> gain) { return 20.0 * std::log10 (std::abs (gain)); }

// Steady-state complex gain of a system at omega (radians per sample), by a least-squares fit
// of its output to a cosine and a sine.
std::complex<double> measureGain (const std::function<double (double)>& system, double omega)
{
    const int settle = 1 << 15, measure = 1 << 14;
    for (int n = 0; n < settle; ++n)
        system (std::cos (omega * n));
    double cc = 0, cs = 0, ss = 0, yc = 0, ys = 0;
    for (int n = settle; n < settle + measure; ++n)
    {
        const double c = std::cos (omega * n), s = std::sin (omega * n);
        const double y = system (c);
        cc += c * c;
        cs += c * s;
        ss += s * s;
        yc += y * c;
        ys += y * s;
    }
    const double det = cc * ss - cs * cs;
    const double cosPart = (yc * ss - ys * cs) / det;
    const double sinPart = (ys * cc - yc * cs) / det;
    return { cosPart, -sinPart };
}

TEST (OversamplingBase2, CapsTheFactorByHostRate)
{
    struct Case
    {
        float rate;
        int requested;
        int capped;
        float oversampledRate;
    };
    const Case cases[] = {
        { 44100.0f, 3, 3, 352800.0f },
        { 44100.0f, 1, 1, 88200.0f },
        { 48000.0f, 0, 0, 48000.0f },
        { 68099.0f, 3, 3, 544792.0f },
        { 68100.0f, 3, 2, 272400.0f },
        { 96000.0f, 3, 2, 384000.0f },
        { 96000.0f, 1, 1, 192000.0f },
        { 136199.0f, 3, 2, 544796.0f },
        { 136200.0f, 3, 1, 272400.0f },
        { 192000.0f, 2, 1, 384000.0f },
        { 272399.0f, 2, 1, 544798.0f },
        { 272400.0f, 1, 0, 272400.0f },
        { 384000.0f, 3, 0, 384000.0f },
    };
    for (const Case& c : cases)
    {
        Oversampler os (0, c.rate);
        os.setFactorIndex (c.requested);
        os.limitFactorToRate();
        EXPECT_EQ (os.requestedFactorIndex, c.capped) << c.rate << " Hz, index " << c.requested;
        EXPECT_EQ (os.oversampledSampleRate, c.oversampledRate) << c.rate << " Hz, index " << c.requested;
        EXPECT_EQ (os.activeFactorIndex, 0) << "the set changes only in updateFilters";
    }
}

TEST (OversamplingBase2, OffAtOneTimesLeavesSamplesAndHistoriesAlone)
{
    Oversampler os (0);
    EXPECT_FALSE (os.filtersActive);
    const double input = 0.123456789012345;
    double x = input, left = -input, right = 2.0 * input;
    os.interpolateMono (x);
    os.decimateMono (x);
    os.interpolateStereo (left, right);
    os.decimateStereo (left, right);
    EXPECT_EQ (x, input);
    EXPECT_EQ (left, -input);
    EXPECT_EQ (right, 2.0 * input);
    EXPECT_TRUE (os.historiesAreZero());
}

TEST (OversamplingBase2, ImpulseStartsWithB0AndUpdateFiltersAlwaysClears)
{
    const double firstTap[] = { 0.0028462845327064832, 0.00021791096865603215, 2.7041144637563127e-05 };
    for (int k = 1; k <= 3; ++k)
    {
        Oversampler os (k);
        EXPECT_TRUE (os.filtersActive);
        EXPECT_EQ (os.activeFactorIndex, k);
        double x = 1.0;
        os.interpolateMono (x);
        EXPECT_EQ (x, firstTap[k - 1]) << "k = " << k;
        for (int n = 0; n < 100; ++n)
        {
            double y = 0.5, l = 0.5, r = -0.5;
            os.decimateMono (y);
            os.interpolateStereo (l, r);
        }
        EXPECT_FALSE (os.historiesAreZero());
        os.updateFilters(); // same factor again
        EXPECT_TRUE (os.historiesAreZero());
        x = 1.0;
        os.decimateMono (x);
        EXPECT_EQ (x, firstTap[k - 1]) << "k = " << k;
    }
}

TEST (OversamplingBase2, EachSetHasUnitGainAtDc)
{
    for (int k = 1; k <= 3; ++k)
    {
        Oversampler os (k);
        double x = 0.0;
        for (int n = 0; n < 1 << 15; ++n)
        {
            x = 1.0;
            os.interpolateMono (x);
        }
        EXPECT_NEAR (x, 1.0, dcTolerance (k)) << "k = " << k;
        EXPECT_NEAR (std::abs (response (k, 0.0)), 1.0, 1e-5) << "k = " << k;
    }
}

// The filter step realises the tabulated coefficients: measured gains equal the computed
// response in pass band, transition band and stop band.
TEST (OversamplingBase2, StepRealisesTheCoefficients)
{
    for (int k = 1; k <= 3; ++k)
        for (double f : { 0.05, 0.3, 0.44, 0.455, 0.6, 0.45 * (1 << k) })
        {
            Oversampler os (k);
            const auto measured = measureGain ([&] (double x) { os.interpolateMono (x); return x; },
                                               2.0 * pi * f / (1 << k));
            EXPECT_NEAR (std::abs (measured - response (k, f)), 0.0, roundingTolerance (k)) << "k = " << k << ", f = " << f;
        }
}

// Pass band flat within 0.07 dB to 0.44 of the base rate, -3 dB near 0.455, and at least
// 80 dB down from 0.5 of the base rate to the oversampled Nyquist frequency.
TEST (OversamplingBase2, ResponseOfEachSet)
{
    for (int k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE (testing::Message() << "k = " << k);
        double worstPassBand = 0.0;
        for (int i = 0; i <= 440; ++i)
            worstPassBand = std::max (worstPassBand, std::abs (decibels (response (k, i * 0.001))));
        EXPECT_LT (worstPassBand, 0.07);

        double low = 0.44, high = 0.5;
        for (int i = 0; i < 50; ++i)
            (decibels (response (k, 0.5 * (low + high))) > -3.0 ? low : high) = 0.5 * (low + high);
        EXPECT_NEAR (low, 0.455, 0.003);

        const double nyquist = 0.5 * (1 << k);
        double worstStopBand = -1000.0;
        for (int i = 0; i <= 20000; ++i)
            worstStopBand = std::max (worstStopBand, decibels (response (k, 0.5 + (nyquist - 0.5) * i / 20000.0)));
        EXPECT_LT (worstStopBand, -80.0);
    }
}

// Delay at low frequencies, in oversampled samples: the centroid of the impulse response,
// which for these filters is the group delay at DC that the coefficients imply.
TEST (OversamplingBase2, LatencyMatchesTheCoefficients)
{
    const double expectedDelay[] = { 3.8693, 8.9895, 19.8683 };
    for (int k = 1; k <= 3; ++k)
    {
        long double bSum = 0, bMoment = 0, aSum = 0, aMoment = 0;
        for (int j = 0; j < numTaps; ++j)
        {
            const long double bj = b (k, j <= 7 ? j : numTaps - 1 - j);
            bSum += bj;
            bMoment += j * bj;
            aSum += a (k, j);
            aMoment += j * a (k, j);
        }
        const double groupDelay = (double) (bMoment / bSum - aMoment / aSum);

        Oversampler os (k);
        double sum = 0, moment = 0;
        for (int n = 0; n < 1 << 15; ++n)
        {
            double x = n == 0 ? 1.0 : 0.0;
            os.interpolateMono (x);
            sum += x;
            moment += n * x;
        }
        EXPECT_NEAR (moment / sum, groupDelay, dcTolerance (k)) << "k = " << k;
        EXPECT_NEAR (groupDelay, expectedDelay[k - 1], 1e-3) << "k = " << k;
    }
}

// Up and down again as the amplifier chain does it: each base-rate sample, scaled by 2^k,
// followed by 2^k - 1 zeros, through both filters, keeping the first output of each group.
// The images are removed, so the base-rate result is the input shaped by H twice.
TEST (OversamplingBase2, RoundTripShapesTheSignalByBothFilters)
{
    for (int k = 1; k <= 3; ++k)
        for (double f : { 0.02, 0.25, 0.4 })
        {
            Oversampler os (k);
            const int factor = 1 << k;
            auto roundTrip = [&] (double x) {
                double kept = x * factor;
                os.interpolateMono (kept);
                os.decimateMono (kept);
                for (int i = 1; i < factor; ++i)
                {
                    double discarded = 0.0;
                    os.interpolateMono (discarded);
                    os.decimateMono (discarded);
                }
                return kept;
            };
            const auto measured = measureGain (roundTrip, 2.0 * pi * f);
            const auto h = response (k, f);
            SCOPED_TRACE (testing::Message() << "k = " << k << ", f = " << f);
            EXPECT_NEAR (std::abs (measured - h * h), 0.0, roundingTolerance (k));
            EXPECT_NEAR (decibels (measured), 0.0, 0.14);
        }
}
} // namespace
