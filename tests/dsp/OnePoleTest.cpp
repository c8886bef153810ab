/*
 * Tests two one-pole filters against closed-form results. OnePole is held to a pole p =
 * exp(-2π·cutoff/rate) and a lowpass y = (1-p)x + p·y_prev, and its highpass output is the input
 * minus that lowpass. Its tests cover impulse and step responses, magnitude against the analytic
 * transfer function, output before update, stereo forms against two mono filters, and float forms
 * against double. OnePoleLowpass is checked as a prewarped bilinear one-pole: unity at DC, decay
 * at Nyquist, -3 dB at the cutoff, and silence after init. Every filter is set up by configure.
 */
#include "OnePole.h"
#include "OnePoleLowpass.h"
#include "SteadyStateGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

// Sets the rate before the frequency and calls update last. Before update, lowpass outputs stay
// zero, as a later test shows.
template <typename Filter>
void configure (Filter& f, float cutoff, float rate)
{
    f.setSampleRate (rate);
    f.setFrequency (cutoff);
    f.update();
}

// A deterministic test input: two sinusoids plus a DC offset of 0.1, so both filter paths see a
// constant and a changing part.
double signal (int n) { return std::sin (0.37 * n) + 0.25 * std::cos (1.9 * n) + 0.1; }
} // namespace

TEST (OnePole, ImpulseStartsAtOneMinusPoleAndPole)
{
    // Widening 7.23f keeps the float's exact value. 2π·7.23/44100 ≈ 0.0010301, and exp of its
    // negative is ≈ 0.998970.
    const double p = std::exp ((double) 7.23f * -twoPi / 44100.0);
    EXPECT_NEAR (p, 0.998970, 5e-7);

    OnePole lowpass;
    configure (lowpass, 7.23f, 44100.0f);
    double x = 1.0;
    lowpass.processMonoSample (x);
    // From zero state the first lowpass output is (1-p)·1. The highpass first output is 1 - (1-p)
    // = p.
    EXPECT_DOUBLE_EQ (x, 1.0 - p);

    OnePole highpass;
    configure (highpass, 7.23f, 44100.0f);
    double h = 1.0;
    highpass.processHighpass (h);
    EXPECT_DOUBLE_EQ (h, p);
}

TEST (OnePole, ConstantSettlesToItselfThroughLowpassAndToZeroThroughHighpass)
{
    OnePole lowpass;
    configure (lowpass, 7.23f, 44100.0f);
    OnePole highpass;
    configure (highpass, 7.23f, 44100.0f);
    double lp = 0.0, hp = 0.0;
    // The input is rewritten every sample because processing replaces it in place. With a time
    // constant of about 1/(1-p) ≈ 971 samples, 44100 samples leave a residue near exp(-45), far
    // below 1e-12.
    for (int n = 0; n < 44100; ++n)
    {
        lp = 0.75;
        hp = 0.75;
        lowpass.processMonoSample (lp);
        highpass.processHighpass (hp);
    }
    EXPECT_NEAR (lp, 0.75, 1e-12);
    EXPECT_NEAR (hp, 0.0, 1e-12);
}

TEST (OnePole, MagnitudeMatchesTheOnePoleTransferFunction)
{
    struct Case
    {
        float cutoff, rate;
        double frequency;
    };
    const Case cases[] = {
        { 1000.0f, 44100.0f, 100.0 },
        { 1000.0f, 44100.0f, 1000.0 },
        { 1000.0f, 44100.0f, 8000.0 },
        { 16000.0f, 88200.0f, 5000.0 },
        { 16000.0f, 352800.0f, 16000.0 },
        { 7.23f, 44100.0f, 20.0 },
    };
    for (const auto& c : cases)
    {
        // For y = (1-p)x + p·y_prev, |H| = (1-p)/|1 - p·e^{-jw}|, and the square root here is that
        // denominator.
        const double p = std::exp ((double) c.cutoff * -twoPi / (double) c.rate);
        const double w = twoPi * c.frequency / c.rate;
        const double denominator = std::sqrt (1.0 - 2.0 * p * std::cos (w) + p * p);
        const double expectedLow = (1.0 - p) / denominator;
        // The highpass is 1 - H = p(1 - e^{-jw})/(1 - p·e^{-jw}), and |1 - e^{-jw}| = 2·sin(w/2).
        const double expectedHigh = p * 2.0 * std::sin (w / 2.0) / denominator;

        OnePole lowpass;
        configure (lowpass, c.cutoff, c.rate);
        OnePole highpass;
        configure (highpass, c.cutoff, c.rate);
        // settle and measure are sample counts: one second and half a second at the case's rate.
        const int settle = (int) c.rate, measure = (int) c.rate / 2;
        const double low = steadyStateGain ([&] (double x) { lowpass.processMonoSample (x); return x; },
                                            c.frequency, c.rate, settle, measure);
        const double high = steadyStateGain ([&] (double x) { highpass.processHighpass (x); return x; },
                                             c.frequency, c.rate, settle, measure);
        // The tolerance is relative (1e-6), plus a 1e-9 floor so that very small expected gains
        // still get a nonzero band.
        EXPECT_NEAR (low, expectedLow, 1e-6 * expectedLow + 1e-9) << c.cutoff << " Hz at " << c.rate << ", " << c.frequency;
        EXPECT_NEAR (high, expectedHigh, 1e-6 * expectedHigh + 1e-9) << c.cutoff << " Hz at " << c.rate << ", " << c.frequency;
    }
}

TEST (OnePole, BetweenInitAndUpdateLowpassIsSilentAndHighpassPassesThrough)
{
    OnePole f;
    f.setSampleRate (48000.0f);
    f.setFrequency (1000.0f);
    for (int n = 0; n < 8; ++n)
    {
        // The right channel gets the negated signal, so a silent output cannot come from the two
        // channels cancelling out.
        double lp = signal (n), l = signal (n), r = -signal (n), hp = signal (n);
        f.processMonoSample (lp);
        f.processLowpass (l, r);
        f.processHighpass (hp);
        EXPECT_EQ (lp, 0.0);
        EXPECT_EQ (l, 0.0);
        EXPECT_EQ (r, 0.0);
        // Before update the lowpass yields zero, so the highpass, being input minus lowpass,
        // returns its input unchanged.
        EXPECT_EQ (hp, signal (n));

        float fl = (float) signal (n), fh = (float) signal (n);
        f.processLowpass (fl);
        f.processHighpass (fh);
        EXPECT_EQ (fl, 0.0f);
        EXPECT_EQ (fh, (float) signal (n));
    }
}

TEST (OnePole, StereoFormsMatchTheMonoFormPerChannel)
{
    OnePole stereo;
    configure (stereo, 500.0f, 44100.0f);
    OnePole left;
    configure (left, 500.0f, 44100.0f);
    OnePole right;
    configure (right, 500.0f, 44100.0f);
    // Cycling through the three stereo operations on one filter must leave it in the same state as
    // two separate mono filters. Each comparison is exact.
    for (int n = 0; n < 256; ++n)
    {
        // Alternate the stereo operations so that they all share the two states.
        double l = signal (n), r = signal (n + 1000);
        double ml = l, mr = r;
        switch (n % 3)
        {
            case 0:
                stereo.processStereoSample (l, r);
                left.processMonoSample (ml);
                right.processMonoSample (mr);
                break;
            case 1:
                stereo.processLowpass (l, r);
                left.processLowpass (ml);
                right.processLowpass (mr);
                break;
            default:
                stereo.processHighpass (l, r);
                left.processHighpass (ml);
                right.processHighpass (mr);
                break;
        }
        ASSERT_EQ (l, ml);
        ASSERT_EQ (r, mr);
    }
}

TEST (OnePole, FloatFormsRunInDoubleAndNarrowOnlyTheResult)
{
    OnePole floatFilter;
    configure (floatFilter, 2000.0f, 44100.0f);
    OnePole reference;
    configure (reference, 2000.0f, 44100.0f);
    OnePole floatStereo;
    configure (floatStereo, 2000.0f, 44100.0f);
    OnePole referenceLeft;
    configure (referenceLeft, 2000.0f, 44100.0f);
    OnePole referenceRight;
    configure (referenceRight, 2000.0f, 44100.0f);
    for (int n = 0; n < 256; ++n)
    {
        const float x = (float) signal (n);
        const float xr = (float) signal (n + 77);
        double y = x, yl = x, yr = xr;
        reference.processLowpass (y);
        referenceLeft.processLowpass (yl);
        referenceRight.processLowpass (yr);

        float f = x, l = x, r = xr;
        // The float forms alternate on one filter, so both must advance the same state as the
        // double reference.
        if (n % 2 == 0)
        {
            floatFilter.processHighpass (f);
            floatStereo.processHighpass (l, r);
            ASSERT_EQ (f, x - (float) y); // subtracted in single precision
            ASSERT_EQ (l, x - (float) yl);
            ASSERT_EQ (r, xr - (float) yr);
        }
        else
        {
            floatFilter.processLowpass (f);
            floatStereo.processLowpass (l, r);
            // The float lowpass must equal the double result narrowed once, with no float rounding
            // inside the recursion.
            ASSERT_EQ (f, (float) y);
            ASSERT_EQ (l, (float) yl);
            ASSERT_EQ (r, (float) yr);
        }
    }
}

// A one-pole lowpass should pass a constant unchanged and suppress a tone at the Nyquist
// frequency.
TEST (OnePoleLowpass, ConstantPassesAndNyquistDecays)
{
    OnePoleLowpass f;
    configure (f, 10.0f, 44100.0f);
    double x = 0.0;
    for (int n = 0; n < 44100; ++n)
    {
        x = -0.5;
        f.processMonoSample (x);
    }
    EXPECT_NEAR (x, -0.5, 1e-12);

    OnePoleLowpass g;
    configure (g, 10.0f, 44100.0f);
    double peak = 0.0;
    for (int n = 0; n < 4410; ++n)
    {
        double y = (n % 2 == 0) ? 1.0 : -1.0;
        g.processMonoSample (y);
        // Only the last 10 of 4410 samples are measured, once the start-up transient has died out.
        if (n >= 4400)
            peak = std::max (peak, std::abs (y));
    }
    EXPECT_LT (peak, 1e-3);
}

TEST (OnePoleLowpass, MagnitudeIsThePrewarpedBilinearOnePole)
{
    struct Case
    {
        float cutoff, rate;
        double frequency;
    };
    const Case cases[] = {
        { 10.0f, 44100.0f, 10.0 },
        { 1000.0f, 44100.0f, 1000.0 },
        { 1000.0f, 44100.0f, 200.0 },
        { 1000.0f, 44100.0f, 15000.0 },
        { 10.0f, 352800.0f, 40.0 },
        { 12000.0f, 48000.0f, 12000.0 },
    };
    for (const auto& c : cases)
    {
        // Prewarping g = tan(π·cutoff/rate) and t = tan(π·f/rate) gives the bilinear one-pole gain
        // 1/√(1 + (t/g)²). For example, 200 Hz through a 1000 Hz cutoff at 44100 gives t/g ≈
        // 0.1997 and a gain of about 0.981.
        const double g = std::tan ((double) c.cutoff * 3.141592653589793 / (double) c.rate);
        const double t = std::tan (3.141592653589793 * c.frequency / c.rate);
        const double expected = 1.0 / std::sqrt (1.0 + (t / g) * (t / g));

        OnePoleLowpass f;
        configure (f, c.cutoff, c.rate);
        const double gain = steadyStateGain ([&] (double x) { f.processMonoSample (x); return x; },
                                             c.frequency, c.rate, (int) c.rate, (int) c.rate / 2);
        EXPECT_NEAR (gain, expected, 1e-6) << c.cutoff << " Hz at " << c.rate << ", " << c.frequency;
        // When the frequency equals the cutoff, t = g and the gain is √0.5 ≈ 0.7071, which is -3
        // dB. Three cases hit this exactly.
        if (c.frequency == (double) c.cutoff)
        {
            EXPECT_NEAR (gain, std::sqrt (0.5), 1e-6);
        }
    }
}

TEST (OnePoleLowpass, InitZeroesCutoffAndSilencesUntilUpdate)
{
    OnePoleLowpass f;
    configure (f, 1000.0f, 44100.0f);
    // init follows a full configure with no update afterwards. The cutoff then reads 0 and both
    // the mono and stereo outputs are zero.
    f.init();
    EXPECT_EQ (f.getFrequency(), 0.0f);
    double x = 1.0, l = 1.0, r = -1.0;
    f.processMonoSample (x);
    f.processStereoSample (l, r);
    EXPECT_EQ (x, 0.0);
    EXPECT_EQ (l, 0.0);
    EXPECT_EQ (r, 0.0);
}
