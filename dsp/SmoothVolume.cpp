/*
 * setSampleRate picks the ramp length from the rate band, and update turns the distance to the
 * target into a per-sample step that nextGain adds until the count reaches that length.
 */
#include "SmoothVolume.h"

#include "RampLength.h"

SmoothVolume::SmoothVolume()
{
    init();
}

void SmoothVolume::setSampleRate (float rate)
{
    sampleRate = rate;
    rampLength = rampLengthForRate (rate);
    rampLengthReal = (double) rampLength;
}

void SmoothVolume::init()
{
    firstUpdate = true;
    rampCount = 0;
    currentGain = 0.0;
    gainStep = 0.0;
}

void SmoothVolume::update()
{
    // The first update after init starts at the target, so it does not ramp up from zero.
    if (firstUpdate)
    {
        currentGain = targetGain;
        firstUpdate = false;
    }
    gainStep = (1.0 / rampLengthReal) * (targetGain - currentGain);
    rampCount = 0;
}

void SmoothVolume::jumpToTarget()
{
    currentGain = targetGain;
    rampCount = (std::int16_t) rampLength;
    gainStep = 0.0;
}

void SmoothVolume::processMonoSample (double& x)
{
    x *= nextGain();
}

void SmoothVolume::processStereoSample (double& left, double& right)
{
    const double gain = nextGain();
    left *= gain;
    right *= gain;
}
