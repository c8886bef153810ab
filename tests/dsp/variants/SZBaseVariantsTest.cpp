/*
 * Tests two filter sections that switch their coefficients against the plain section SZBase2s.
 * After restartTransition, SZBase2 crossfades its output from the old section to the new one over
 * 128 samples, and the new one starts from zero state. Both stereo channels of SZBase2 share one
 * fade position. SZBase2x instead moves its coefficients linearly from current to target over
 * rampLength samples, and takes its first prototype at once.
 */
#include "SZBase2.h"
#include "SZBase2s.h"
#include "SZBase2x.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Exposes the ramp's coefficient sets and its length, so the test can read the coefficients
// halfway through and at the end.
struct RampProbe : SZBase2x
{
    using SZBase2x::current;
    using SZBase2x::rampLength;
    using SZBase2x::target;
};

// Two prototypes: a 2nd-order low-pass at 2 kHz and a band-pass at 500 Hz.
constexpr double w1 = 2.0 * 3.141592653589793 * 2000.0;
// Index i holds the coefficient of s to the power i: this denominator is w1² + √2·w1·s + s², and
// with numerator w1² it is a Butterworth low-pass.
constexpr double lowDen[3] = { w1 * w1, 1.4142135623730951 * w1, 1.0 };
constexpr double lowNum[3] = { w1 * w1, 0.0, 0.0 };
constexpr double w2 = 2.0 * 3.141592653589793 * 500.0;
constexpr double bandDen[3] = { w2 * w2, 0.5 * w2, 1.0 };
// The numerator 0.5·w2·s over s² + 0.5·w2·s + w2² gives a band-pass with a gain of one at its
// centre.
constexpr double bandNum[3] = { 0.0, 0.5 * w2, 0.0 };

// A slow and a fast sine, so that the two prototypes respond differently.
double signal (int n) { return std::sin (0.21 * n) + 0.5 * std::sin (2.3 * n); }
} // namespace

TEST (SZBase2, CrossfadesFromTheOldSectionToTheNewOneStartedFromZero)
{
    SZBase2 section;
    section.init();
    section.setAnalogCoefficients (lowDen, lowNum);
    SZBase2s oldReference, newReference;
    oldReference.setAnalogCoefficients (lowDen, lowNum);
    newReference.setAnalogCoefficients (bandDen, bandNum);

    int n = 0;
    for (; n < 300; ++n) // the first fade is between equal sections
    {
        double x = signal (n), ref = x;
        section.processMonoSample (x);
        oldReference.processMonoSample (ref);
        ASSERT_NEAR (x, ref, 1e-12);
    }

    // Restarting the count before loading the band-pass makes this change a crossfade; the last
    // block shows that without a restart the change happens at once.
    section.restartTransition();
    section.setAnalogCoefficients (bandDen, bandNum);
    for (int i = 0; i < 400; ++i, ++n)
    {
        // o continues the old low-pass, and nw runs the band-pass from zero state starting at this
        // sample.
        double x = signal (n), o = x, nw = x;
        section.processMonoSample (x);
        oldReference.processMonoSample (o);
        newReference.processMonoSample (nw);
        // The weight is linear: at i = 64 the output is half old and half new, and from i = 128 on
        // it is the new section alone.
        const double t = i < 128 ? i / 128.0 : 1.0;
        ASSERT_NEAR (x, (1.0 - t) * o + t * nw, 1e-12) << i;
    }

    // With the count run out a new prototype switches at once, from zero state.
    section.setAnalogCoefficients (lowDen, lowNum);
    // fresh starts from zero state at this sample, so matching it shows that the switch also
    // dropped the section's history.
    SZBase2s fresh;
    fresh.setAnalogCoefficients (lowDen, lowNum);
    for (int i = 0; i < 64; ++i, ++n)
    {
        double x = signal (n), ref = x;
        section.processMonoSample (x);
        fresh.processMonoSample (ref);
        ASSERT_NEAR (x, ref, 1e-12) << i;
    }
}

TEST (SZBase2, StereoUsesOneFadePositionForBothChannels)
{
    // Two mono sections, fed the left and right signals on their own, are the reference; exact
    // equality shows both stereo channels fade with the same weight at each sample.
    SZBase2 stereo, left, right;
    for (auto* s : { &stereo, &left, &right })
    {
        s->init();
        s->setAnalogCoefficients (lowDen, lowNum);
    }
    for (int n = 0; n < 600; ++n)
    {
        if (n == 200)
            for (auto* s : { &stereo, &left, &right })
            {
                s->restartTransition();
                s->setAnalogCoefficients (bandDen, bandNum);
            }
        // The right channel is the signal shifted by 9 samples, so the two channels carry
        // different data.
        double l = signal (n), r = signal (n + 9), ml = l, mr = r;
        stereo.processStereoSample (l, r);
        left.processMonoSample (ml);
        right.processMonoSample (mr);
        ASSERT_EQ (l, ml) << n;
        ASSERT_EQ (r, mr) << n;
    }
}

TEST (SZBase2x, CoefficientsMoveLinearlyOverTheRamp)
{
    RampProbe s;
    s.setSampleRate (44100.0f);
    // At 44100 Hz the ramp spans 2048 samples.
    EXPECT_EQ (s.rampLength, 2048);
    s.init();
    s.setAnalogCoefficients (lowDen, lowNum);

    // The first prototype is taken at once: the section equals a plain one.
    SZBase2s plain;
    plain.setSampleRate (44100.0f);
    plain.setAnalogCoefficients (lowDen, lowNum);
    for (int n = 0; n < 100; ++n)
    {
        double x = signal (n), ref = x;
        s.processMonoSample (x);
        plain.processMonoSample (ref);
        ASSERT_EQ (x, ref);
    }

    // from is taken before the new prototype arrives, so it holds the low-pass coefficients.
    const auto from = s.current;
    s.setAnalogCoefficients (bandDen, bandNum);
    const auto to = s.target;
    for (int n = 0; n < 1024; ++n)
    {
        double x = 0.0;
        s.processMonoSample (x);
    }
    // After 1024 of the 2048 ramp samples, each coefficient lies halfway between from and to.
    EXPECT_NEAR (s.current.a1, 0.5 * (from.a1 + to.a1), 1e-12);
    EXPECT_NEAR (s.current.b1, 0.5 * (from.b1 + to.b1), 1e-12);
    // Stereo samples advance the ramp too: 1024 + 2000 is more than 2048, so the coefficients must
    // have reached the target.
    for (int n = 0; n < 2000; ++n)
    {
        double l = 0.0, r = 0.0;
        s.processStereoSample (l, r);
    }
    EXPECT_NEAR (s.current.a1, to.a1, 1e-12);
    EXPECT_NEAR (s.current.a2, to.a2, 1e-12);
    EXPECT_NEAR (s.current.b0, to.b0, 1e-12);
    EXPECT_NEAR (s.current.b2, to.b2, 1e-12);
}
