/*
 * Checks that the double-precision band-limit filter turns the cutoff setting 0.25 into mode 2.
 * For every band's design rate and every cutoff column, it also checks that each of its thirteen
 * coefficients rounds to the float held in BandLimitCoefficients::sets but is not equal to that
 * float as a double.
 */
#include "BandLimitFilterDouble.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
struct CoefficientProbe : BandLimitFilterDouble
{
    // Puts the seven b and six c coefficients in one array with b first, so index i below 7 is
    // b[i] and the rest is c[i - 7].
    std::array<double, 13> coefficients() const { return { b0, b1, b2, b3, b4, b5, b6, c1, c2, c3, c4, c5, c6 }; }
};
} // namespace

TEST (BandLimitFilterDouble, CutoffModeSetterReturnsTheMode)
{
    BandLimitFilterDouble filter;
    EXPECT_EQ (filter.setCutoffMode (0.25f), 2);
    EXPECT_EQ (filter.getCutoffMode(), 2);
}

TEST (BandLimitFilterDouble, LoadsTheDesignsThatTheFloatFilterHoldsRounded)
{
    // Indexed by band, so the filter run at designRates[band] is compared with sets[band].
    const float designRates[] = { 22050.0f, 24000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f, 384000.0f };
    for (int band = 0; band < BandLimitCoefficients::numBands; ++band)
        for (int column = 0; column < BandLimitCoefficients::numCutoffs; ++column)
        {
            CoefficientProbe filter;
            filter.setSampleRate (designRates[band]);
            // Column 0, 1, 2 and so on is requested as the cutoff setting 0, 0.5, 1 and so on.
            filter.setCutoffMode (0.5f * (float) column);
            filter.updateCoefficients();
            const auto c = filter.coefficients();
            const auto& rounded = BandLimitCoefficients::sets[band][column];
            for (int i = 0; i < 13; ++i)
            {
                const float expected = i < 7 ? rounded.b[i] : rounded.c[i - 7];
                EXPECT_EQ ((float) c[(size_t) i], expected) << "band " << band << ", column " << column << ", coefficient " << i;
                // The double must differ from its float rounding, so the filter holds its designs
                // more precisely than the float table.
                EXPECT_NE (c[(size_t) i], (double) expected) << "band " << band << ", column " << column << ", coefficient " << i;
            }
        }
}
