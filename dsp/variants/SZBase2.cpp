/*
 * Crossfades from an old filter section to a new one after each coefficient change:
 * setAnalogCoefficients builds the new section, the sample calls blend the old and new outputs
 * over fadeLength samples, and afterwards they copy the new section into the old one. Left and
 * right share one fade counter.
 */
#include "SZBase2.h"

#include "RateBand.h"

void SZBase2::setSampleRate (float rate)
{
    sampleRate = rate;
    fadeLength = shortFadeLengthForRate (rate);
    fadeLengthReal = (double) fadeLength;
}

void SZBase2::clear()
{
    newLeft = State {};
    oldLeft = State {};
    newRight = State {};
    oldRight = State {};
    lastNewOutputLeft = 0.0;
    lastNewOutputRight = 0.0;
}

void SZBase2::init()
{
    firstCoefficients = true;
    fadeCount = 0;
    newSectionReady = false;
    newCoefficients = Coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    oldCoefficients = Coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
}

void SZBase2::restartTransition()
{
    fadeCount = 0;
    newSectionReady = false;
}

void SZBase2::setAnalogCoefficients (const double* denominator, const double* numerator)
{
    newCoefficients = transform (denominator, numerator);
    if (firstCoefficients)
    {
        // On the first call the old section takes the new coefficients too, keeping its own rawA0,
        // so the first fade blends two equal filters.
        const double oldA0 = oldCoefficients.rawA0;
        oldCoefficients = newCoefficients;
        oldCoefficients.rawA0 = oldA0;
        firstCoefficients = false;
    }
    // The new section starts from zero state; the fade counter is reset only by restartTransition.
    newLeft = State {};
    newRight = State {};
    newSectionReady = true;
}

double SZBase2::runNew (Channel ch, double x)
{
    if (newSectionReady)
    {
        const double n = runSection (newCoefficients, ch.newState, x);
        ch.lastNewOutput = n + 1e-20;
        return n;
    }
    // Without a new section its state is held at zero and the last output is repeated.
    ch.newState = State {};
    return ch.lastNewOutput;
}

void SZBase2::takeOverNewSection (Channel ch)
{
    const double oldA0 = oldCoefficients.rawA0;
    oldCoefficients = newCoefficients;
    oldCoefficients.rawA0 = oldA0;
    ch.oldState = ch.newState;
}

void SZBase2::processMonoSample (double& x)
{
    // Channel binds the left members, so runNew, runOld and takeOverNewSection update them in
    // place.
    const Channel ch { newLeft, oldLeft, lastNewOutputLeft };
    const double n = runNew (ch, x);
    if (fadeCount < fadeLength)
    {
        // t rises from 0 by 1/fadeLength per sample: with fadeLength 4 the new section gets
        // weights 0, 0.25, 0.5 and 0.75, then is used alone.
        const double t = (double) fadeCount / fadeLengthReal;
        ++fadeCount;
        const double o = runOld (ch, x);
        x = (1.0 - t) * o + t * n;
    }
    else
    {
        // After the fade every sample copies the new coefficients, except rawA0, and the new state
        // into the old section, so the next fade starts from the filter now playing.
        takeOverNewSection (ch);
        x = n;
    }
}

void SZBase2::processStereoSample (double& left, double& right)
{
    const Channel l { newLeft, oldLeft, lastNewOutputLeft };
    const Channel r { newRight, oldRight, lastNewOutputRight };
    const double nLeft = runNew (l, left);
    const double nRight = runNew (r, right);
    if (fadeCount < fadeLength)
    {
        const double t = (double) fadeCount / fadeLengthReal;
        ++fadeCount;
        const double oLeft = runOld (l, left);
        const double oRight = runOld (r, right);
        left = (1.0 - t) * oLeft + t * nLeft;
        right = (1.0 - t) * oRight + t * nRight;
    }
    else
    {
        takeOverNewSection (l);
        takeOverNewSection (r);
        left = nLeft;
        right = nRight;
    }
}
