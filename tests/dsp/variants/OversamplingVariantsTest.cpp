#include "OversamplingBase.h"
#include "OversamplingFxBase.h"
#include "oversampling/OversamplingCoefficients.h"

#include <gtest/gtest.h>

namespace
{
// Coefficient j (j = 0 belongs to the current sample) of set k; the tables run from 14 down.
double b (int k, int j)
{
    return OversamplingCoefficients::numerators[k - 1][OversamplingFilterSet::numTaps - 1 - j];
}

struct FadingOversampler : OversamplingBase
{
    using OversamplingBase::fadeState;
    using OversamplingBase::oversampledSampleRate;
    using OversamplingBase::requestedFactorIndex;

    double decimated (double x)
    {
        decimateMono (x);
        return x;
    }
};

TEST (OversamplingBase, FadesOutAndBackInAroundAFactorChange)
{
    FadingOversampler os;
    os.setBaseSampleRate (44100.0f);
    os.setFactorIndex (0);
    os.limitFactorToRate(); // no change: keeps running
    EXPECT_EQ (os.fadeState, OversamplingBase::Running);
    EXPECT_EQ (os.decimated (0.5), 0.5);

    os.setFactorIndex (1);
    os.limitFactorToRate();
    EXPECT_EQ (os.fadeState, OversamplingBase::FadingOut);
    EXPECT_EQ (os.oversampledSampleRate, 88200.0f);
    // The fade-out runs over the old factor's length (16384 at 1x); the filters are still off.
    EXPECT_EQ (os.decimated (1.0), 1.0);
    EXPECT_EQ (os.decimated (1.0), 1.0 - 1.0 / 16384.0);
    for (int i = 2; i < 16384; ++i)
        os.decimated (1.0);
    EXPECT_EQ (os.fadeState, OversamplingBase::Muted);
    EXPECT_EQ (os.decimated (1.0), 0.0);

    os.updateFilters();
    EXPECT_EQ (os.fadeState, OversamplingBase::FadingIn);
    EXPECT_EQ (os.decimated (1.0), 0.0); // gain 0 on the first sample of the fade-in
    int steps = 1;
    while (os.fadeState != OversamplingBase::Running && steps < 100000)
    {
        os.decimated (0.0);
        ++steps;
    }
    EXPECT_EQ (steps, OversamplingBase::fadeLengthFor (1)); // 32768 oversampled samples
}

struct FxOversampler : OversamplingFxBase
{
    void processStereoBlock (float*, float*, int) override {}
    void processMonoBlock (float*, int) override {}

    double interpolated (double x)
    {
        interpolateMono (x);
        return x;
    }
};

TEST (OversamplingFxBase, UpdateCapsByItsRateAndKeepsTheHistories)
{
    FxOversampler os;
    EXPECT_STREQ (os.getName(), "FxModuleBase");
    EXPECT_EQ (os.interpolated (0.75), 0.75); // off until update

    os.setSampleRate (96000.0f);
    os.setFactorIndex (3);
    os.update();
    EXPECT_EQ (os.getFactorIndex(), 2);
    EXPECT_EQ (os.interpolated (1.0), b (2, 0));
    const double second = os.interpolated (0.0);

    // A second update reloads the set without clearing: the impulse response continues.
    FxOversampler reference;
    reference.setSampleRate (96000.0f);
    reference.setFactorIndex (2);
    reference.update();
    reference.interpolated (1.0);
    os.update();
    EXPECT_EQ (second, reference.interpolated (0.0));
    EXPECT_EQ (os.interpolated (0.0), reference.interpolated (0.0));

    os.setSampleRate (300000.0f);
    os.update();
    EXPECT_EQ (os.getFactorIndex(), 0);
    EXPECT_EQ (os.interpolated (0.3), 0.3);

    os.init();
    EXPECT_EQ (os.getFactorIndex(), 0);
}
} // namespace
