/*
 * Checks each built-in cabinet response, indexed 0 to 2, against a table of measured figures. The
 * figures are the position and value of its largest sample, its energy and plain sum, how many
 * leading samples hold 99% of the energy, and the frequency of its strongest spectral bin. It also
 * fixes the table at 8192 samples and 96 kHz, and requires the first and last samples to be
 * nonzero.
 */
#include "cabinet/CabinetResponses.h"
#include "FFTReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One row of reference figures per response, matched to the response by the test parameter's index
// into figures.
struct ResponseFigures
{
    const char* label;
    int peakIndex;
    double peakValue;
    double sumOfSquares;
    double sum;
    int energy99Length;
    double strongestHz;
    double strongestToleranceHz; // the stated precision: the nearest bin, or 3.3 kHz +- 50 Hz
};

const ResponseFigures figures[] = {
    { "1 x 12", 121, 0.836625, 15.1513, -0.008142, 1740, 469.0, 5.9 },
    { "4 x 12", 79, 0.994115, 11.9684, -0.070412, 729, 3300.0, 50.0 },
    { "Bass", 80, 0.977972, 18.5027, 7.526923, 923, 105.0, 5.9 },
};

class CabinetResponseFigures : public ::testing::TestWithParam<int>
{
};

TEST_P (CabinetResponseFigures, MatchTheirTable)
{
    const auto& f = figures[GetParam()];
    const float* h = CabinetResponses::response (GetParam());
    const int n = CabinetResponses::length;
    ASSERT_EQ (n, 8192);
    ASSERT_EQ (CabinetResponses::sampleRate, 96000.0);

    int peak = 0;
    double sumOfSquares = 0.0, sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // The strict comparison keeps the earliest sample when two share the largest magnitude.
        if (std::abs (h[i]) > std::abs (h[peak]))
            peak = i;
        sumOfSquares += (double) h[i] * h[i];
        sum += h[i];
    }
    EXPECT_EQ (peak, f.peakIndex) << f.label;
    EXPECT_NEAR (h[peak], f.peakValue, 5e-7) << f.label;
    EXPECT_NEAR (sumOfSquares, f.sumOfSquares, 5e-5) << f.label;
    EXPECT_NEAR (sum, f.sum, 5e-7) << f.label;

    double running = 0.0;
    int length99 = 0;
    // Adds samples from the start until their energy reaches 99% of the total. With a positive
    // total the loop ends by sample n at the latest, because the running sum repeats the total's
    // additions in the same order.
    while (running < 0.99 * sumOfSquares)
    {
        running += (double) h[length99] * h[length99];
        ++length99;
    }
    EXPECT_EQ (length99, f.energy99Length) << f.label;

    std::vector<double> signal (h, h + n), spectrum ((size_t) n);
    ffft::FFTReal<double> fft (n);
    fft.forwardTransform (spectrum.data(), signal.data());
    int strongest = 0;
    double strongestMagnitude = 0.0;
    for (int k = 0; k <= n / 2; ++k)
    {
        // FFTReal packs bin k's real part at k and its imaginary part at n/2 + k. Bins 0 and n/2
        // are purely real, so their imaginary part is taken as zero.
        const double im = (k > 0 && k < n / 2) ? spectrum[(size_t) (n / 2 + k)] : 0.0;
        const double magnitude = std::hypot (spectrum[(size_t) k], im);
        if (magnitude > strongestMagnitude)
        {
            strongestMagnitude = magnitude;
            strongest = k;
        }
    }
    // A bin is 96000 / 8192 = 11.71875 Hz wide, so 5.9 Hz is about half a bin. For example, bin 40
    // maps to 468.75 Hz, within 5.9 of 469.
    EXPECT_NEAR (strongest * 96000.0 / n, f.strongestHz, f.strongestToleranceHz) << f.label;

    // Nonzero end samples show that neither end of the stored response has been cut to silence or
    // padded with zeros.
    EXPECT_NE (h[0], 0.0f) << f.label;
    EXPECT_NE (h[n - 1], 0.0f) << f.label;
}

INSTANTIATE_TEST_SUITE_P (BuiltIn, CabinetResponseFigures, ::testing::Values (0, 1, 2));
} // namespace
