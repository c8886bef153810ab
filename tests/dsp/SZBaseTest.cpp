#include "QuorleFeedbackStage.h"
#include "SZBase2s.h"
#include "SteadyStateGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Exposes the coefficients that the sections keep to themselves.
struct FeedbackProbe : QuorleFeedbackStage
{
    using SZBase2s::coefficients;
};

// A prototype: a 2nd-order low-pass at 2 kHz.
constexpr double w1 = 2.0 * 3.141592653589793 * 2000.0;
constexpr double lowDen[3] = { w1 * w1, 1.4142135623730951 * w1, 1.0 };
constexpr double lowNum[3] = { w1 * w1, 0.0, 0.0 };

double signal (int n) { return std::sin (0.21 * n) + 0.5 * std::sin (2.3 * n); }

double feedbackGain (float rate, double frequency)
{
    QuorleFeedbackStage stage;
    stage.setSampleRate (rate);
    stage.update();
    // The high-pass pole sits near 1.6 Hz: let it settle for a second.
    return steadyStateGain ([&] (double x) { stage.processMonoSample (x); return x; }, frequency, rate,
                            (int) rate, (int) (rate / 4));
}
} // namespace

TEST (SZBase, BilinearCoefficientsOfOrderTwo)
{
    const double c[3] = { 3.5, -0.25, 1e-4 };
    for (const double rate : { 44100.0, 96000.0, 352800.0 })
    {
        const double k = 2.0 * rate;
        const double p0 = c[0] + c[1] * k + c[2] * k * k;
        const double p1 = 2.0 * c[0] - 2.0 * c[2] * k * k;
        const double p2 = c[0] - c[1] * k + c[2] * k * k;
        EXPECT_NEAR (SZBase::bilinearCoefficient (c, 2, 0, rate), p0, 1e-12 * std::abs (p0));
        EXPECT_NEAR (SZBase::bilinearCoefficient (c, 2, 1, rate), p1, 1e-12 * std::abs (p1));
        EXPECT_NEAR (SZBase::bilinearCoefficient (c, 2, 2, rate), p2, 1e-12 * std::abs (p2));
    }
    EXPECT_EQ (SZBase::factorial (0), 1.0);
    EXPECT_EQ (SZBase::factorial (5), 120.0);
}

TEST (QuorleFeedbackStage, CoefficientsAt44100)
{
    FeedbackProbe stage;
    stage.setSampleRate (44100.0f);
    stage.update();
    const auto& c = stage.coefficients;
    struct Case
    {
        const char* name;
        double actual, expected, halfDigit;
    };
    const Case cases[] = {
        { "a1", c.a1, -0.0229873, 5e-8 },
        { "a2", c.a2, -0.976564, 5e-7 },
        { "b0", c.b0, 0.118585, 5e-7 },
        { "b1", c.b1, -0.0232114, 5e-8 },
        { "b2", c.b2, -0.0953732, 5e-8 },
    };
    for (const auto& k : cases)
        EXPECT_NEAR (k.actual, k.expected, k.halfDigit) << k.name;
}

TEST (QuorleFeedbackStage, FlatInTheAudioBandRisingToOneAtNyquist)
{
    EXPECT_NEAR (feedbackGain (44100.0f, 1000.0), 0.1082, 5e-4);

    // At 8x oversampling of 44.1 kHz the stage is flat across the audio band.
    for (const double f : { 100.0, 1000.0, 10000.0 })
        EXPECT_NEAR (feedbackGain (352800.0f, f), 0.10825, 0.005 * 0.10825) << f << " Hz";

    QuorleFeedbackStage stage;
    stage.setSampleRate (44100.0f);
    stage.update();
    double y = 0.0;
    for (int n = 0; n < 88200; ++n)
    {
        y = (n % 2 == 0) ? 1.0 : -1.0;
        stage.processMonoSample (y);
    }
    EXPECT_NEAR (std::abs (y), 1.0, 1e-6);
}

TEST (QuorleFeedbackStage, ConstantInputDecaysToZero)
{
    QuorleFeedbackStage stage;
    stage.setSampleRate (44100.0f);
    stage.update();
    double y = 0.0;
    for (int n = 0; n < 3 * 44100; ++n)
    {
        y = 1.0;
        stage.processMonoSample (y);
    }
    EXPECT_NEAR (y, 0.0, 1e-9);
}

TEST (QuorleFeedbackStage, SilentBeforeTheFirstUpdateAndARateChangeAloneChangesNothing)
{
    FeedbackProbe stage;
    for (int n = 0; n < 16; ++n)
    {
        double x = signal (n), l = signal (n), r = -signal (n);
        stage.processMonoSample (x);
        stage.processStereoSample (l, r);
        EXPECT_EQ (x, 0.0);
        EXPECT_EQ (l, 0.0);
        EXPECT_EQ (r, 0.0);
    }
    stage.setSampleRate (44100.0f);
    stage.update();
    const double a1 = stage.coefficients.a1;
    stage.setSampleRate (96000.0f);
    EXPECT_EQ (stage.coefficients.a1, a1);
    stage.update();
    EXPECT_NE (stage.coefficients.a1, a1);
}

// Mono and stereo forms give the same channels (StereoMatchesMonoTest); here the +-1e-20 guard
// keeps a long decay out of the denormals on both channels.
TEST (SZBase2s, TheGuardKeepsStatesNormal)
{
    SZBase2s stereo;
    stereo.setAnalogCoefficients (lowDen, lowNum);
    for (int n = 0; n < 5000; ++n)
    {
        // An impulse per channel, then silence for a long decay.
        double l = n == 0 ? 1.0 : 0.0, r = n == 3 ? -2.0 : 0.0;
        stereo.processStereoSample (l, r);
        ASSERT_NE (std::fpclassify (l), FP_SUBNORMAL) << n;
        ASSERT_NE (std::fpclassify (r), FP_SUBNORMAL) << n;
    }
    double l = 0.0, r = 0.0;
    stereo.processStereoSample (l, r);
    // The +-1e-20 pair quantises the tail to steps of about 1e-36, far above the denormals.
    EXPECT_LT (std::abs (l), 1e-30);
    EXPECT_LT (std::abs (r), 1e-30);
}
