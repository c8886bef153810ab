/*
 * Tests a transformer stage that runs at the host rate times 2^factorIndex, capped as the cases
 * show, and picks one of the shared tables and an input scale for that running rate. runAt sets
 * rate and factor, then calls update, and the getters reflect the result. The stage keeps state
 * between samples: a held input stops giving output, and that state outlives update until clear.
 * gainAt measures level through steadyStateGain.
 */
#include "TransformerSS.h"
#include "SteadyStateGain.h"
#include "transformer/TransformerTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// This is the float 0.002 widened to double, so expectations carry the same rounding as a float
// gain setting.
constexpr double chainOutputGain = (double) 0.002f;

void runAt (TransformerSS& t, float hostRate, int factorIndex)
{
    t.setSampleRate (hostRate);
    t.setFactorIndex (factorIndex);
    t.update();
}

// Multiplying by amplitude before the stage and dividing after gives the gain per unit input while
// the stage sees the full level. At 44100 Hz with factor 0, the sine settles for 44100 samples and
// is fitted over 8820.
double gainAt (float hostRate, int factorIndex, double frequency, double amplitude)
{
    TransformerSS t;
    t.setOutputGain (chainOutputGain);
    runAt (t, hostRate, factorIndex);
    const double rate = (double) t.getEffectiveRate();
    return steadyStateGain ([&] (double x) { x *= amplitude; t.processMono (x); return x / amplitude; },
                            frequency, rate, (int) rate, (int) (rate / 5));
}
} // namespace

// The table follows the running rate, not the host rate: 44100 Hz at factor 1 runs at 88200 Hz and
// takes table 2.
TEST (TransformerSS, TableChoiceByRunningRate)
{
    const struct
    {
        float hostRate;
        int factorIndex;
        int table;
        double scale;
        float runningRate;
    } cases[] = {
        { 44100.0f, 0, 0, 132863.0, 44100.0f }, { 48000.0f, 0, 1, 144392.0, 48000.0f }, { 44100.0f, 1, 2, 263207.0, 88200.0f }, { 96000.0f, 0, 3, 286256.0, 96000.0f }, { 88200.0f, 1, 4, 523816.0, 176400.0f }, { 48000.0f, 2, 5, 569909.0, 192000.0f }, { 44100.0f, 3, 6, 1045000.0, 352800.0f }, { 48000.0f, 3, 7, 1137182.0, 384000.0f }, { 96000.0f, 3, 7, 1137182.0, 384000.0f }, // capped at 4x from 68100 Hz
        { 192000.0f, 3, 7, 1137182.0, 384000.0f },                                                                                                                                                                                                                                                                                                                                      // capped at 2x from 136200 Hz
    };
    for (const auto& c : cases)
    {
        TransformerSS t;
        runAt (t, c.hostRate, c.factorIndex);
        EXPECT_EQ (t.getCurrentTable(), t.getTable (c.table)) << c.hostRate << " x" << c.factorIndex;
        EXPECT_EQ (t.getTableScale(), c.scale) << c.hostRate << " x" << c.factorIndex;
        EXPECT_EQ (t.getEffectiveRate(), c.runningRate) << c.hostRate << " x" << c.factorIndex;
    }
}

// The table of the nearest listed rate, its input range stretched by the ratio of the rates, so
// that it keeps following v / (2.004166666666667 x rate).
TEST (TransformerSS, UnlistedRatesTakeTheNearestTableStretchedToTheRate)
{
    TransformerSS t;
    runAt (t, 50000.0f, 0);
    EXPECT_EQ (t.getCurrentTable(), t.getTable (1));
    // 50000 Hz lies nearest 48000 Hz, so table 1's scale grows by 50000/48000, to about 150408.3.
    EXPECT_EQ (t.getTableScale(), 144392.0 * 50000.0 / 48000.0);
    EXPECT_EQ (t.getEffectiveRate(), 50000.0f);

    runAt (t, 500000.0f, 3); // capped at 1x from 272400 Hz: 500000 Hz
    EXPECT_EQ (t.getCurrentTable(), t.getTable (7));
    EXPECT_EQ (t.getTableScale(), 1137182.0 * 500000.0 / 384000.0);
    EXPECT_EQ (t.getEffectiveRate(), 500000.0f);

    // Below the lowest listed rate the first table is taken and its scale halves, to 66431.5.
    runAt (t, 22050.0f, 0);
    EXPECT_EQ (t.getCurrentTable(), t.getTable (0));
    EXPECT_EQ (t.getTableScale(), 132863.0 * 22050.0 / 44100.0);
}

TEST (TransformerSS, EveryInstanceReadsTheSharedTablesInPlace)
{
    TransformerSS first, second;
    for (int k = 0; k < TransformerSS::numTables; ++k)
    {
        EXPECT_EQ (first.getTable (k), TransformerTables::table (k)) << k;
        EXPECT_EQ (second.getTable (k), TransformerTables::table (k)) << k;
    }
}

TEST (TransformerSS, ZeroInGivesZeroOut)
{
    TransformerSS t;
    runAt (t, 44100.0f, 0);
    double l = 0.0, r = 0.0;
    t.processStereo (l, r);
    EXPECT_NEAR (l, 0.0, 1e-15);
    EXPECT_NEAR (r, 0.0, 1e-15);
}

TEST (TransformerSS, ASaturatingStepPassesOnlyItsFirstChangeOfFlux)
{
    TransformerSS t;
    t.setOutputGain (chainOutputGain);
    runAt (t, 44100.0f, 0);
    const double endValue = t.getTable (0)[2047];
    // The first step moves the table reading from zero to the entry at 2047. The output is that
    // change divided by one 44100 Hz sample period, times fixed factors and the output gain.
    double x = 100000.0;
    t.processMono (x);
    EXPECT_DOUBLE_EQ (x, (chainOutputGain * 2.31739506256) * (endValue * (0.13 / (1.0 / 44100.0))));
    for (int n = 0; n < 8; ++n)
    {
        // Holding the same input leaves the table reading where it was, so every later sample
        // gives exactly 0.
        x = 100000.0;
        t.processMono (x);
        ASSERT_EQ (x, 0.0) << n;
    }
}

TEST (TransformerSS, SmallSignalsPassAtTheChainsOutputGain)
{
    const struct
    {
        float hostRate;
        int factorIndex;
        double frequency;
    } cases[] = { { 44100.0f, 0, 100.0 }, { 44100.0f, 0, 1000.0 }, { 44100.0f, 0, 10000.0 }, { 48000.0f, 3, 1000.0 }, { 96000.0f, 1, 5000.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (gainAt (c.hostRate, c.factorIndex, c.frequency, 1.0), 0.002, 0.005 * 0.002)
            << c.hostRate << " x" << c.factorIndex << " " << c.frequency << " Hz";
}

TEST (TransformerSS, LargeLowFrequencySignalsLoseLevel)
{
    const double small = gainAt (44100.0f, 0, 1000.0, 1.0);
    // At amplitude 200, a 20 Hz sine loses over a fifth of the small-signal gain while 2000 Hz
    // stays within 0.5%.
    EXPECT_LT (gainAt (44100.0f, 0, 20.0, 200.0), 0.8 * small);
    EXPECT_NEAR (gainAt (44100.0f, 0, 2000.0, 200.0), small, 0.005 * small);
}

TEST (TransformerSS, FluxSurvivesUpdateAndOnlyClearZeroesIt)
{
    TransformerSS t;
    runAt (t, 44100.0f, 0);
    double x = 100000.0;
    t.processMono (x); // flux at the end value

    // Running update again at factor 1 keeps the saturated state, so a zero input reads the fall
    // from it as a large negative output.
    runAt (t, 44100.0f, 1);
    x = 0.0;
    t.processMono (x);
    EXPECT_LT (x, -1.0); // the flux falls back from where it was

    t.clear();
    x = 0.0;
    t.processMono (x);
    EXPECT_NEAR (x, 0.0, 1e-12);
}
