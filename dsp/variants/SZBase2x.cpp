/*
 * Filters one or two channels through a single section whose coefficients glide toward each newly
 * set target instead of jumping. setAnalogCoefficients stores the transformed target and a
 * per-sample step for a1, a2, b0, b1 and b2. Each processed sample first advances that ramp once,
 * so both stereo channels always share the same coefficients.
 */
#include "SZBase2x.h"

#include "RateBand.h"

void SZBase2x::setSampleRate (float rate)
{
    sampleRate = rate;
    rampLength = rampLengthForRate (rate);
    rampLengthReal = (double) rampLength;
}

void SZBase2x::clear()
{
    left = State {};
    right = State {};
}

void SZBase2x::init()
{
    firstCoefficients = true;
    rampCount = 0;
    target = Coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    current = Coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    increment = Coefficients { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 }; // no stale ramp before the next prototype
}

void SZBase2x::setAnalogCoefficients (const double* denominator, const double* numerator)
{
    target = transform (denominator, numerator);
    // The first set after init has nothing to glide from, so current jumps straight to the target,
    // keeping its own rawA0, and the steps below come out as zero.
    if (firstCoefficients)
    {
        const double currentA0 = current.rawA0;
        current = target;
        current.rawA0 = currentA0;
        firstCoefficients = false;
    }
    // Steps start from wherever current is, so a change mid-ramp bends toward the new target
    // without a jump; e.g. a1 going from 0 to -1 over 2048 samples moves by -1/2048 per sample.
    increment.a1 = (target.a1 - current.a1) / rampLengthReal;
    increment.a2 = (target.a2 - current.a2) / rampLengthReal;
    increment.b0 = (target.b0 - current.b0) / rampLengthReal;
    increment.b1 = (target.b1 - current.b1) / rampLengthReal;
    increment.b2 = (target.b2 - current.b2) / rampLengthReal;
    rampCount = 0;
}

void SZBase2x::advanceRamp()
{
    if (rampCount < rampLength)
    {
        current.a1 += increment.a1;
        current.a2 += increment.a2;
        current.b0 += increment.b0;
        current.b1 += increment.b1;
        current.b2 += increment.b2;
        ++rampCount;
    }
}

void SZBase2x::processMonoSample (double& x)
{
    advanceRamp();
    x = runSection (current, left, x) + 1e-20;
}

void SZBase2x::processStereoSample (double& l, double& r)
{
    advanceRamp();
    l = runSection (current, left, l) + 1e-20;
    r = runSection (current, right, r) + 1e-20;
}
