/*
 * Sets the envelope and sag-filter timing for the push-pull stage: each coefficient comes from a
 * time constant at a rate, and each change is followed by widen so the per-sample code reads the
 * new values.
 */
#include "TubePP1SagBias.h"

#include "OversamplingFactorCap.h"

#include <cmath>

namespace
{
constexpr float sagCutoff = 10.0f;
}

TubePP1SagBias::TubePP1SagBias()
{
    attackCoeff = releaseCoeff = smoothingCoefficient (sampleRate, 10.0f);
    widen();
    sagFilter.setFrequency (sagCutoff);
}

float TubePP1SagBias::smoothingCoefficient (float rate, float milliseconds)
{
    // One-pole coefficient for a time constant counted in samples; at 48000 Hz and 10 ms that is
    // 480 samples and about 0.00208.
    return 1.0f - std::exp (-1.0f / (rate * milliseconds * 0.001f));
}

void TubePP1SagBias::setSampleRate (float rate)
{
    sampleRate = rate;
    attackCoeff = releaseCoeff = smoothingCoefficient (rate, 10.0f);
    widen();
    sagFilter.setSampleRate (rate);
    sagFilter.setFrequency (sagCutoff);
    sagFilter.update();
}

void TubePP1SagBias::clear()
{
    peakLeft = peakRight = 0.0;
    envelopeLeft = envelopeRight = 0.0;
    sagFilter.clear();
}

void TubePP1SagBias::init()
{
    sagFilter.init();
    sagFilter.setFrequency (sagCutoff);
}

void TubePP1SagBias::update()
{
    // The envelope runs at the chain's oversampled rate, with the same cap by host rate.
    const int factor = 1 << capOversamplingFactorIndex (factorIndex, sampleRate);
    // Attack takes 10 ms and release 20 ms at this oversampled rate, whereas setSampleRate sets
    // both to 10 ms at the base rate.
    const float rate = (float) factor * sampleRate;
    attackCoeff = smoothingCoefficient (rate, 10.0f);
    releaseCoeff = smoothingCoefficient (rate, 20.0f);
    widen();
    sagFilter.setSampleRate (rate);
    sagFilter.setFrequency (sagCutoff);
    sagFilter.update();
}
