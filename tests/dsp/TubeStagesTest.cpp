#include "Tube1TableReader.h"
#include "TubePP1SagBias.h"
#include "tube/TubeCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using TubeCurves::numPoints;

double lookedUp (Tube1TableReader& reader, double x)
{
    reader.lookup (x);
    return x;
}

TEST (Tube1TableReader, ClampsAtBothEndsAndInterpolatesInside)
{
    const double* curve = TubeCurves::preamp;
    Tube1TableReader reader;
    reader.setTableRange (-200.0f, 200.0f, numPoints);
    reader.setTable (curve);

    EXPECT_EQ (lookedUp (reader, -1000.0), 428.0);
    EXPECT_EQ (lookedUp (reader, -200.0), curve[0]);
    EXPECT_EQ (lookedUp (reader, 1000.0), curve[2048]);
    EXPECT_EQ (lookedUp (reader, 200.001), curve[2048]);

    // indexScale is the float 5.12f, just below 5.12: input 200 lands at 2047.99995, a blend
    // just below the last point, and input 0 at 1023.99997711 rather than point 1024.
    const double at200 = lookedUp (reader, 200.0);
    EXPECT_LT (at200, curve[2048]);
    EXPECT_GT (at200, curve[2047]);
    const double a = 200.0 * (double) 5.12f;
    const double weight = a - 1023.0;
    EXPECT_DOUBLE_EQ (lookedUp (reader, 0.0), curve[1023] * (1.0 - weight) + curve[1024] * weight);
    EXPECT_NEAR (lookedUp (reader, 0.0), 144.01445, 5e-6);

    // Halfway between two points of the power curve.
    const double* powerCurve = TubeCurves::power;
    reader.setTableRange (-300.0f, 300.0f, numPoints);
    reader.setTable (powerCurve);
    const double halfway = -300.0 + 1000.5 * 600.0 / 2048.0;
    EXPECT_NEAR (lookedUp (reader, halfway), 0.5 * (powerCurve[1000] + powerCurve[1001]), 1e-4);
}

TEST (Tube1TableReader, ReadsTheTableItIsGivenInPlace)
{
    std::vector<double> curve (TubeCurves::preamp, TubeCurves::preamp + numPoints);
    Tube1TableReader reader;
    reader.setTableRange (-200.0f, 200.0f, numPoints);
    reader.setTable (curve.data());
    curve[0] = 1.0; // the owner's table, as it is when the reader reads it
    EXPECT_EQ (lookedUp (reader, -1000.0), 1.0);
}

// A power pair set up as the amplifier chain sets up both of its pairs.
class PowerPair : public TubePP1SagBias
{
public:
    explicit PowerPair (const double* curve, float rate = 44100.0f, int factorIndex = 0)
    {
        setTableRange (-300.0f, 300.0f, TubeCurves::numPoints);
        setTable (curve);
        setBiasVoltage (-50.0f);
        setBiasRange (10.0f);
        setSagCeiling (4.0f);
        setBiasKnob (0.5f);
        setSagGain (0.25f);
        setSampleRate (rate);
        setFactorIndex (factorIndex);
        clear();
        init();
        update();
    }

    double process (double x)
    {
        processMonoSample (x);
        return x;
    }

    using TubePP1SagBias::attackCoeff;
    using TubePP1SagBias::biasOffset;
    using TubePP1SagBias::envelopeLeft;
    using TubePP1SagBias::peakLeft;
    using TubePP1SagBias::releaseCoeff;
};

TEST (TubePP1SagBias, SilenceGivesExactlyZero)
{
    const double* curve = TubeCurves::power;
    PowerPair pair (curve);
    EXPECT_EQ (pair.biasOffset, -5.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (pair.process (0.0), 0.0);
}

TEST (TubePP1SagBias, IsOddForASteadyEnvelope)
{
    const double* curve = TubeCurves::power;
    PowerPair pair (curve);
    pair.setSagGain (0.0f); // the envelope stays at zero
    for (double x : { 0.5, 3.0, 12.5, 49.0, 120.0, 400.0 })
    {
        const double positive = pair.process (x);
        EXPECT_EQ (pair.process (-x), -positive) << x;
        EXPECT_LT (positive, 0.0) << x; // the curve falls: the pushed half conducts more
    }
}

// The rectified input is capped at sagCeiling = 4 after the sag gain of 0.25: every input
// beyond 16 drives the envelope alike.
TEST (TubePP1SagBias, SagEnvelopeSaturatesAboveSixteen)
{
    const double* curve = TubeCurves::power;
    auto envelopeAfter = [&] (double level) {
        PowerPair pair (curve);
        for (int i = 0; i < 2000; ++i)
            pair.process (i % 2 == 0 ? level : -level);
        return std::make_pair (pair.peakLeft, pair.envelopeLeft);
    };
    const auto atSixteen = envelopeAfter (16.0);
    EXPECT_EQ (atSixteen.first, 4.0);
    EXPECT_EQ (envelopeAfter (40.0), atSixteen);
    EXPECT_EQ (envelopeAfter (300.0), atSixteen);
    EXPECT_LT (envelopeAfter (8.0).second, atSixteen.second);
}

TEST (TubePP1SagBias, SagShiftsBothHalvesAfterLoudInput)
{
    const double* curve = TubeCurves::power;
    PowerPair rested (curve), driven (curve);
    for (int i = 0; i < 20000; ++i)
        driven.process (i % 2 == 0 ? 40.0 : -40.0);
    EXPECT_NE (driven.process (5.0), rested.process (5.0));
}

// The envelope runs at the chain's running rate: the host rate times the factor, capped as the
// chain's oversampler caps it (4x from 68100 Hz, 2x from 136200 Hz, 1x from 272400 Hz).
// Attack 10 ms, release 20 ms.
TEST (TubePP1SagBias, UpdateUsesTheCappedRunningRate)
{
    struct Case
    {
        float hostRate;
        int factorIndex;
        double runningRate;
    };
    const Case cases[] = {
        { 44100.0f, 0, 44100.0 },
        { 44100.0f, 3, 352800.0 },
        { 48000.0f, 2, 192000.0 },
        { 68100.0f, 3, 272400.0 },
        { 96000.0f, 3, 384000.0 },
        { 96000.0f, 1, 192000.0 },
        { 136200.0f, 3, 272400.0 },
        { 192000.0f, 3, 384000.0 },
        { 192000.0f, 0, 192000.0 },
        { 272400.0f, 3, 272400.0 },
    };
    const double* curve = TubeCurves::power;
    for (const Case& c : cases)
    {
        PowerPair pair (curve, c.hostRate, c.factorIndex);
        SCOPED_TRACE (testing::Message() << c.hostRate << " Hz, index " << c.factorIndex);
        // 1 - exp(...) in float is good to about one float step of 1.0.
        EXPECT_NEAR (pair.attackCoeff, 1.0 - std::exp (-1.0 / (c.runningRate * 0.010)), 2e-7);
        EXPECT_NEAR (pair.releaseCoeff, 1.0 - std::exp (-1.0 / (c.runningRate * 0.020)), 2e-7);
    }
}

TEST (TubePP1SagBias, SetSampleRateAloneGivesTenMillisecondsAtTheHostRate)
{
    struct Probe : TubePP1SagBias
    {
        using TubePP1SagBias::attackCoeff;
        using TubePP1SagBias::releaseCoeff;
    } pair;
    pair.setFactorIndex (3);
    pair.setSampleRate (48000.0f);
    EXPECT_EQ (pair.attackCoeff, pair.releaseCoeff);
    EXPECT_NEAR (pair.attackCoeff, 1.0 - std::exp (-1.0 / 480.0), 2e-7);
}
} // namespace
