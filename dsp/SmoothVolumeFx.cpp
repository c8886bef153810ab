/*
 * Each block first compares the target with the one last applied, and only on a change does update
 * recompute the step from the current gain; nextGain then advances once per sample, or per pair in
 * stereo, and lands exactly on the target at the ramp's end.
 */
#include "SmoothVolumeFx.h"

#include "RateBand.h"

SmoothVolumeFx::SmoothVolumeFx()
{
    init();
}

void SmoothVolumeFx::setSampleRate (float rate)
{
    sampleRate = rate;
    rampLength = rampLengthForRate (rate);
}

void SmoothVolumeFx::reset()
{
    clear();
    init();
}

void SmoothVolumeFx::clear() {}

void SmoothVolumeFx::init()
{
    firstUpdate = true;
    rampCount = 0;
    currentGain = 0.0f;
    gainStep = 0.0f;
}

void SmoothVolumeFx::update()
{
    if (firstUpdate)
    {
        currentGain = targetGain;
        firstUpdate = false;
    }
    // Example: at 48 kHz the ramp is 2048 samples, so going from 0.25 to 0.75 steps 0.5 / 2048 per
    // sample.
    gainStep = (1.0f / (float) rampLength) * (targetGain - currentGain);
    rampCount = 0;
}

void SmoothVolumeFx::jumpToTarget()
{
    // The jump is the snap: every later target ramps.
    firstUpdate = false;
    currentGain = targetGain;
    // Storing the target here keeps the next block from seeing a change and ramping.
    previousTarget = targetGain;
    rampCount = (std::int16_t) rampLength;
    gainStep = 0.0f;
}

void SmoothVolumeFx::retargetIfChanged()
{
    // != is also true when either value is not a number.
    if (previousTarget != targetGain)
    {
        update();
        previousTarget = targetGain;
    }
}

void SmoothVolumeFx::processMonoBlock (float* samples, int numSamples)
{
    // previousTarget starts at -1, so the first block retargets, and snaps, unless jumpToTarget
    // ran.
    retargetIfChanged();
    for (int i = 0; i < numSamples; ++i)
        samples[i] *= nextGain();
}

void SmoothVolumeFx::processStereoBlock (float* left, float* right, int numSamples)
{
    retargetIfChanged();
    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = nextGain();
        left[i] *= gain;
        right[i] *= gain;
    }
}
