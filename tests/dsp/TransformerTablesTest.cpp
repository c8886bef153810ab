#include "transformer/TransformerTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
constexpr int last = TransformerTables::tableSize - 1;

struct Design
{
    double rate, scale, endValue;
};

// clang-format off
constexpr Design designs[TransformerTables::numTables] = {
    { 44100.0, 132863.0, 1.305369721 },   { 48000.0, 144392.0, 1.305638006 },
    { 88200.0, 263207.0, 1.307139664 },   { 96000.0, 286256.0, 1.307297069 },
    { 176400.0, 523816.0, 1.308146897 },  { 192000.0, 569909.0, 1.308233042 },
    { 352800.0, 1045000.0, 1.308688145 }, { 384000.0, 1137182.0, 1.308733337 },
};
// clang-format on

double inputOf (int j, double scale) { return ((double) j / last - 0.5) * 2.0 * scale; }

// How far entry j lies below the line v / (2.004166666666667 x rate), relative to the line.
double shortfall (int k, int j)
{
    const double line = inputOf (j, designs[k].scale) / (2.004166666666667 * designs[k].rate);
    return 1.0 - TransformerTables::table (k)[j] / line;
}
} // namespace

TEST (TransformerTables, OddIncreasingAndEndingAtTheEndValue)
{
    for (int k = 0; k < TransformerTables::numTables; ++k)
    {
        const double* t = TransformerTables::table (k);
        EXPECT_EQ (t[last], designs[k].endValue) << k;
        for (int j = 0; j <= last; ++j)
            ASSERT_EQ (t[j], -t[last - j]) << "table " << k << " entry " << j;
        for (int j = 1; j <= last; ++j)
            ASSERT_GT (t[j], t[j - 1]) << "table " << k << " entry " << j;
    }
}

TEST (TransformerTables, BendsIntoSaturationWithoutOvershoot)
{
    // Concave above zero: the slope only ever falls, so the curve never rises past its end.
    for (int k = 0; k < TransformerTables::numTables; ++k)
    {
        const double* t = TransformerTables::table (k);
        for (int j = TransformerTables::tableSize / 2 + 1; j < last; ++j)
            ASSERT_LE (t[j + 1] - 2.0 * t[j] + t[j - 1], 1e-12) << "table " << k << " entry " << j;
        // Saturated at the top: the last step is a small fraction of the steps near zero.
        EXPECT_LT (t[last] - t[last - 1], 0.05 * (t[1024] - t[1023])) << k;
    }
}

TEST (TransformerTables, FollowTheLineUpToFourFifthsOfTheScale)
{
    for (int k = 0; k < TransformerTables::numTables; ++k)
    {
        for (int j = TransformerTables::tableSize / 2; inputOf (j, 1.0) <= 0.8; ++j)
        {
            const double d = std::abs (shortfall (k, j));
            // Table 0's own design entries at 1824 and 1856 (0.424 % and 0.622 % below the
            // line) pin it a little over 0.5 % in the last steps before 0.8 x scale.
            const double limit = (k == 0 && inputOf (j, 1.0) > 0.79) ? 0.0052 : 0.005;
            ASSERT_LE (d, limit) << "table " << k << " entry " << j;
        }
    }
}

TEST (TransformerTables, HigherRatesFollowTheLineMoreClosely)
{
    for (int k = 1; k < TransformerTables::numTables; ++k)
        for (const int j : { 1280, 1536, 1792, 1842 })
            EXPECT_LT (shortfall (k, j), shortfall (k - 1, j)) << "table " << k << " entry " << j;
}

TEST (TransformerTables, PassThroughTheSampledEntries)
{
    // clang-format off
    const std::map<int, std::map<int, double>> sampled = {
        { 0, { { 1024, 0.000734 }, { 1088, 0.094688 }, { 1152, 0.188633 }, { 1216, 0.282569 }, { 1280, 0.376493 },
               { 1344, 0.470399 }, { 1408, 0.564283 }, { 1472, 0.658132 }, { 1536, 0.751932 }, { 1600, 0.845651 },
               { 1664, 0.939229 }, { 1728, 1.032525 }, { 1792, 1.125122 }, { 1824, 1.170742 }, { 1856, 1.215115 },
               { 1888, 1.255860 }, { 1920, 1.285215 }, { 1952, 1.297677 }, { 1984, 1.302186 }, { 2016, 1.304249 },
               { 2047, 1.305370 } } },
        { 7, { { 1024, 0.000722 }, { 1152, 0.185504 }, { 1280, 0.370282 }, { 1408, 0.555053 }, { 1536, 0.739809 },
               { 1664, 0.924527 }, { 1792, 1.109109 }, { 1856, 1.201129 }, { 1920, 1.289792 }, { 1952, 1.306644 },
               { 1984, 1.308130 }, { 2016, 1.308545 }, { 2047, 1.308733 } } },
    };
    // clang-format on
    for (const auto& [k, entries] : sampled)
        for (const auto& [j, value] : entries)
        {
            EXPECT_NEAR (TransformerTables::table (k)[j], value, 5e-7) << "table " << k << " entry " << j;
            EXPECT_NEAR (TransformerTables::table (k)[last - j], -value, 5e-7) << "table " << k << " entry " << last - j;
        }
}
