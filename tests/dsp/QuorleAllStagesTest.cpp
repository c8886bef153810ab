/*
 * Exercises the full amplifier chain, built from preamp and power tube tables with oversampling.
 * It checks that the oversampling factor is capped by the host rate, that a new factor waits for
 * updateFilters, and that the preamp operating point settles within the warm-up. It also checks
 * that stereo carries on from mono state, that per-sample stepping matches block processing, and
 * that louder input distorts more. Every test builds its chain through the Chain helper. A factor
 * set after construction stays inactive until updateFilters runs again.
 */
#include "QuorleAllStages.h"
#include "tube/TubeCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The chain as the power-amp module sets it up: curves handed over, rate given, filters built.
struct Chain
{
    QuorleAllStages chain;

    // Each table's range is set before the table itself. updateFilters comes last because only
    // that call makes the requested factor active, as AFactorChangeWaitsForTheRebuild shows.
    Chain (float rate, int factorIndex)
    {
        chain.setPreampTableRange (TubeCurves::preampMinInput, TubeCurves::preampMaxInput, TubeCurves::numPoints);
        chain.setPreampTable (TubeCurves::preamp);
        chain.setPowerTableRange (TubeCurves::powerMinInput, TubeCurves::powerMaxInput, TubeCurves::numPoints);
        chain.setPowerTable (TubeCurves::power);
        chain.setSampleRate (rate);
        chain.setFactorIndex (factorIndex);
        chain.updateFilters();
    }
};

// Largest absolute value over [from, to). An empty range returns 0.
float peak (const std::vector<float>& v, size_t from, size_t to)
{
    float m = 0.0f;
    for (size_t i = from; i < to; ++i)
        m = std::max (m, std::abs (v[i]));
    return m;
}
} // namespace

TEST (QuorleAllStages, FactorIsCappedByTheHostRate)
{
    struct Case
    {
        float rate;
        int requested;
        int active;
        float oversampledRate;
    };
    // At 44100 Hz index 3 stays and gives 352800 Hz. At 96000 Hz it drops to 2 (384000 Hz), at
    // 192000 Hz to 1 (384000 Hz), and at 272400 Hz to 0, so no oversampling. Index 0 always stays
    // at the host rate.
    const Case cases[] = {
        { 44100.0f, 3, 3, 352800.0f },
        { 48000.0f, 2, 2, 192000.0f },
        { 96000.0f, 3, 2, 384000.0f },
        { 192000.0f, 3, 1, 384000.0f },
        { 272400.0f, 3, 0, 272400.0f },
        { 44100.0f, 0, 0, 44100.0f },
    };
    for (const auto& c : cases)
    {
        Chain amp (c.rate, c.requested);
        EXPECT_EQ (amp.chain.getActiveFactorIndex(), c.active) << c.rate;
        EXPECT_FLOAT_EQ (amp.chain.getOversampledSampleRate(), c.oversampledRate) << c.rate;
    }
    Chain amp (44100.0f, 3);
    // The two set-ups, 44100 Hz at factor 3 and 96000 Hz capped to factor 2, are expected to
    // select different transformer tables: 6 and 7.
    EXPECT_EQ (amp.chain.getTransformer().getCurrentTable(), amp.chain.getTransformer().getTable (6));
    Chain high (96000.0f, 3);
    EXPECT_EQ (high.chain.getTransformer().getCurrentTable(), high.chain.getTransformer().getTable (7));
}

TEST (QuorleAllStages, PreampOperatingPointSettlesWithinTheWarmUp)
{
    Chain amp (44100.0f, 0);
    // Half a second at 44100 Hz is 22050 samples. The first 441 (10 ms) must show the step, and
    // from sample 15435 (0.35 s) on the peak must fall below a thousandth of it.
    std::vector<float> zeros ((size_t) (44100 * 0.5), 0.0f);
    amp.chain.processMonoBlock (zeros.data(), (int) zeros.size());
    EXPECT_GT (peak (zeros, 0, 441), 1.0e-3f) << "the operating point must come through as a step";
    EXPECT_LT (peak (zeros, (size_t) (44100 * 0.35), zeros.size()), 1.0e-3f * peak (zeros, 0, 441));
}

TEST (QuorleAllStages, AFactorChangeWaitsForTheRebuild)
{
    Chain amp (48000.0f, 0);
    amp.chain.setFactorIndex (2);
    EXPECT_EQ (amp.chain.getActiveFactorIndex(), 0);
    amp.chain.updateFilters();
    EXPECT_EQ (amp.chain.getActiveFactorIndex(), 2);
}

// Mono and stereo forms give the same channels (StereoMatchesMonoTest); here a switch from mono
// to stereo goes on from the state the mono blocks left in the left channel.
TEST (QuorleAllStages, MonoUsesTheLeftStateAndStereoContinuesIt)
{
    for (int factor : { 0, 1, 3 })
    {
        Chain monoThenStereo (48000.0f, factor);
        Chain stereoOnly (48000.0f, factor);
        // Only left outputs are compared later, so the silent right channel of stereoOnly does not
        // enter the comparison.
        std::vector<float> a (256), left (256), right (256, 0.0f);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = left[i] = 0.3f * std::sin (0.05f * (float) i);

        monoThenStereo.chain.processMonoBlock (a.data(), 256);
        stereoOnly.chain.processStereoBlock (left.data(), right.data(), 256);

        // l2 and r2 start as copies of l1 and r1, so any difference in the left output can only
        // come from state the first blocks left behind.
        std::vector<float> l1 (128, 0.2f), r1 (128, -0.2f), l2 (l1), r2 (r1);
        monoThenStereo.chain.processStereoBlock (l1.data(), r1.data(), 128);
        stereoOnly.chain.processStereoBlock (l2.data(), r2.data(), 128);
        for (size_t i = 0; i < l1.size(); ++i)
            ASSERT_EQ (l1[i], l2[i]) << "factor " << factor << " sample " << i;
    }
}

TEST (QuorleAllStages, WarmUpStepMatchesTheBlockLoop)
{
    for (int factor : { 0, 1, 2, 3 })
    {
        Chain block (44100.0f, factor);
        Chain stepped (44100.0f, factor);
        std::vector<float> left (64), right (64);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.1f * (float) (i % 7);
            right[i] = -0.05f * (float) (i % 5);
        }
        auto expectedLeft = left, expectedRight = right;
        block.chain.processStereoBlock (expectedLeft.data(), expectedRight.data(), 64);
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Samples are widened to double for the step and narrowed back. Each must equal the
            // block output exactly, so the step and the block loop do the same arithmetic.
            double l = left[i], r = right[i];
            stepped.chain.stepOversampledStereo (l, r);
            EXPECT_EQ ((float) l, expectedLeft[i]) << factor;
            EXPECT_EQ ((float) r, expectedRight[i]) << factor;
        }
    }
}

TEST (QuorleAllStages, LouderInputDistortsMore)
{
    // Distortion: the share of the output energy that is not the 220 Hz fundamental.
    auto distortion = [] (float level) {
        Chain amp (48000.0f, 1);
        std::vector<float> x (48000);
        // 220 Hz in radians per sample at 48 kHz.
        const double w = 2.0 * 3.141592653589793 * 220.0 / 48000.0;
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = level * (float) std::sin (w * (double) i);
        amp.chain.processMonoBlock (x.data(), (int) x.size());

        double ss = 0.0, sc = 0.0, total = 0.0;
        // Skipping the first 24000 samples leaves out the start of the run. 21600 samples at
        // 48000/220 samples per period are exactly 99 periods, so the sine and cosine sums leak
        // nothing from the fundamental.
        const size_t from = 24000, to = 24000 + 21600; // 99 whole periods
        for (size_t i = from; i < to; ++i)
        {
            ss += x[i] * std::sin (w * (double) i);
            sc += x[i] * std::cos (w * (double) i);
            total += (double) x[i] * x[i];
        }
        const double n = (double) (to - from);
        // Over n samples the projections give ss^2 + sc^2 = A^2 n^2 / 4, so this term is A^2 n /
        // 2, the energy of the fundamental. One minus its share of total is the distortion
        // fraction.
        const double fundamental = 2.0 * (ss * ss + sc * sc) / n;
        EXPECT_TRUE (std::isfinite (total));
        EXPECT_GT (total, 0.0);
        return 1.0 - fundamental / total;
    };
    // Levels 0.01 and 2.0 are about 46 dB apart. The loud note must carry more than ten times the
    // non-fundamental share of the quiet one.
    const double quiet = distortion (0.01f);
    const double loud = distortion (2.0f);
    EXPECT_LT (quiet, 0.01) << "a quiet note stays clean";
    EXPECT_GT (loud, 10.0 * quiet) << "a loud note is distorted";
}
