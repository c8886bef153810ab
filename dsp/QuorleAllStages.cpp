#include "QuorleAllStages.h"

#include "FlattenAttribute.h"

namespace
{
constexpr float couplingHz = 7.23f; // the float 7.230000019073486
constexpr float tubeLowpassHz = 16000.0f;
constexpr float outputHighpassHz = 10.0f;

// Below a running rate of 44.1 kHz the tube low-passes keep their place relative to the rate:
// left at 16 kHz they would hardly damp the top of the band, and the feedback loop, which has a
// gain of about 1 at half the rate, would ring there.
float tubeLowpassFor (float rate)
{
    return rate < 44100.0f ? tubeLowpassHz * (rate / 44100.0f) : tubeLowpassHz;
}
} // namespace

QuorleAllStages::QuorleAllStages()
{
    powerPair.setBiasVoltage (-50.0f);
    powerPair.setBiasRange (10.0f);
    powerPair.setSagCeiling (4.0f);
    powerPair.setBiasKnob (0.5f);
    powerPair.setSagGain (0.25f);
    transformer.setOutputGain ((double) 0.002f);
    clear();
    init();
}

void QuorleAllStages::setSampleRate (float rate)
{
    sampleRate = rate;
    inputHighpass.setSampleRate (rate);
    preampTube.setSampleRate (rate);
    preampLowpass.setSampleRate (rate);
    interstageHighpass.setSampleRate (rate);
    powerPair.setSampleRate (rate);
    pairLowpass.setSampleRate (rate);
    transformer.setSampleRate (rate);
    feedbackFilter.setSampleRate (rate);
    outputHighpass.setSampleRate (rate);
    setBaseSampleRate (rate);
}

void QuorleAllStages::clear()
{
    feedbackLeft = 0.0;
    feedbackRight = 0.0;
    inputHighpass.clear();
    preampTube.clear();
    preampLowpass.clear();
    interstageHighpass.clear();
    powerPair.clear();
    pairLowpass.clear();
    transformer.clear();
    feedbackFilter.clear();
    outputHighpass.clear();
    OversamplingBase2::clear();
}

void QuorleAllStages::init()
{
    inputHighpass.init();
    preampTube.init();
    preampLowpass.init();
    interstageHighpass.init();
    powerPair.init();
    pairLowpass.init();
    transformer.init();
    feedbackFilter.init();
    outputHighpass.init();
    OversamplingBase2::init();
}

void QuorleAllStages::update()
{
    const float tubeLowpassHz = tubeLowpassFor (preampLowpass.getSampleRate());
    inputHighpass.setFrequency (couplingHz);
    preampLowpass.setFrequency (tubeLowpassHz);
    interstageHighpass.setFrequency (couplingHz);
    pairLowpass.setFrequency (tubeLowpassHz);
    outputHighpass.setFrequency (outputHighpassHz);

    inputHighpass.update();
    preampTube.update();
    preampLowpass.update();
    interstageHighpass.update();
    powerPair.update();
    pairLowpass.update();
    transformer.update();
    feedbackFilter.update();
    outputHighpass.update();
}

void QuorleAllStages::updateFilters()
{
    limitFactorToRate();
    const int k = requestedFactorIndex;

    for (auto* filter : { &inputHighpass, &preampLowpass, &interstageHighpass, &pairLowpass })
        filter->setSampleRate (oversampledSampleRate);
    feedbackFilter.setSampleRate (oversampledSampleRate);
    outputHighpass.setSampleRate (oversampledSampleRate);

    preampTube.setFactorIndex (k);
    powerPair.setFactorIndex (k);
    transformer.setFactorIndex (k);

    OversamplingBase2::updateFilters();
    clear();
    update();
}

// The steps take the feedback of the step before by reference and leave the new one there:
// a block keeps it in a register instead of storing and reloading a member every step, which
// would add to the loop around the whole chain that each step waits for.
void QuorleAllStages::stepMono (double& x, double& feedback)
{
    interpolateMono (x);
    inputHighpass.processHighpass (x);
    x = x - feedback;
    preampTube.processMonoSample (x);
    preampLowpass.processMonoSample (x);
    interstageHighpass.processHighpass (x);

    powerPair.processMonoSample (x);
    pairLowpass.processMonoSample (x);
    x = x + x;

    transformer.processMono (x);
    feedback = x;
    feedbackFilter.processMonoSample (feedback);
    outputHighpass.processHighpass (x);
    decimateMono (x);
}

// Both channels run in one register (see StereoSample).
StereoSample QuorleAllStages::stepStereo (StereoSample x, StereoSample& feedback)
{
    x = interpolate (x);
    x = inputHighpass.processHighpass (x);
    x = x - feedback;
    x = preampTube.map (x);
    x = preampLowpass.processLowpass (x);
    x = interstageHighpass.processHighpass (x);

    x = powerPair.process (x);
    x = pairLowpass.processLowpass (x);
    x = x + x;

    x = transformer.process (x);
    feedback = feedbackFilter.process (x);
    x = outputHighpass.processHighpass (x);
    return decimate (x);
}

// One host-rate sample: scaled by 2^k, one chain step, then 2^k - 1 steps on zeros whose
// outputs are dropped (the decimation keeps the first of each group).
void QuorleAllStages::stepOversampledMono (double& x, double& feedback)
{
    const int k = activeFactorIndex;
    if (k > 0)
        x = x * (double) (1 << k);
    stepMono (x, feedback);
    for (int s = 0; s < (1 << k) - 1; ++s)
    {
        double zero = 0.0;
        stepMono (zero, feedback);
    }
}

StereoSample QuorleAllStages::stepOversampledStereo (StereoSample x, StereoSample& feedback)
{
    const int k = activeFactorIndex;
    if (k > 0)
        x = x * (double) (1 << k);
    x = stepStereo (x, feedback);
    for (int s = 0; s < (1 << k) - 1; ++s)
        stepStereo (0.0, feedback);
    return x;
}

// The entry points are flattened: every per-sample call is inlined, so samples and feedback
// stay in registers through the whole chain.
QPA_FLATTEN void QuorleAllStages::stepOversampledStereo (double& left, double& right)
{
    if (activeFactorIndex < 0 || activeFactorIndex > 3)
        return;
    StereoSample feedback (feedbackLeft, feedbackRight);
    stepOversampledStereo (StereoSample (left, right), feedback).store (left, right);
    feedback.store (feedbackLeft, feedbackRight);
}

QPA_FLATTEN void QuorleAllStages::processMonoBlock (float* samples, int numSamples)
{
    if (activeFactorIndex < 0 || activeFactorIndex > 3)
        return;
    double feedback = feedbackLeft;
    for (int i = 0; i < numSamples; ++i)
    {
        double x = (double) samples[i];
        stepOversampledMono (x, feedback);
        samples[i] = (float) x;
    }
    feedbackLeft = feedback;
}

QPA_FLATTEN void QuorleAllStages::processStereoBlock (float* left, float* right, int numSamples)
{
    if (activeFactorIndex < 0 || activeFactorIndex > 3)
        return;
    StereoSample feedback (feedbackLeft, feedbackRight);
    for (int i = 0; i < numSamples; ++i)
    {
        const StereoSample y = stepOversampledStereo (StereoSample ((double) left[i], (double) right[i]), feedback);
        left[i] = (float) y.left();
        right[i] = (float) y.right();
    }
    feedback.store (feedbackLeft, feedbackRight);
}
