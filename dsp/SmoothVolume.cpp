#include "SmoothVolume.h"

SmoothVolume::SmoothVolume()
{
    init();
}

void SmoothVolume::setSampleRate (float rate)
{
    sampleRate = rate;
    if (rate < 34050.0f)
        rampLength = 1024;
    else if (rate < 68000.0f)
        rampLength = 2048;
    else if (rate < 136000.0f)
        rampLength = 4096;
    else
        rampLength = 8192;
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
