/*
 * Runs the oversampling filters and hides a factor change with a fade: limitFactorToRate caps the
 * request and starts a fade-out, decimation steps the gain down to zero and then stays muted, and
 * updateFilters loads the new set and starts the fade-in. The owner has to call updateFilters once
 * muted, or the output stays silent.
 */
#include "OversamplingBase.h"

#include "OversamplingFactorCap.h"

OversamplingBase::OversamplingBase()
{
    clear();
    init();
}

void OversamplingBase::reset()
{
    clear();
    init();
}

void OversamplingBase::clear()
{
    filters.clearHistories();
}

void OversamplingBase::init()
{
    // The fade state is left as it is; only the gain and steps return to unity and zero.
    fadeGain = 1.0;
    fadeInStep = 0.0;
    fadeOutStep = 0.0;
    fadeInLength = 0;
    fadeOutLength = 0;
}

void OversamplingBase::setFactorIndex (int k)
{
    requestedFactorIndex = k;
}

int OversamplingBase::fadeLengthFor (int k)
{
    switch (k)
    {
        // Lengths double with the factor, so each fade lasts 16384 base-rate samples.
        case 1: return 32768;
        case 2: return 65536;
        case 3: return 131072;
        default: return 16384;
    }
}

void OversamplingBase::limitFactorToRate()
{
    requestedFactorIndex = capOversamplingFactorIndex (requestedFactorIndex, baseSampleRate);
    oversampledSampleRate = (float) (1 << requestedFactorIndex) * baseSampleRate;

    if (requestedFactorIndex != currentFactorIndex)
    {
        currentFactorIndex = requestedFactorIndex;
        fadeState = FadingOut;
        // The fade-out runs at the factor of the filters still loaded, the fade-in at the new one:
        // going from index 0 to 2 gives 16384 steps down and 65536 up.
        fadeOutLength = fadeLengthFor (activeFactorIndex);
        fadeOutStep = 1.0 / fadeOutLength;
        fadeInLength = fadeLengthFor (requestedFactorIndex);
        fadeInStep = 1.0 / fadeInLength;
    }
}

void OversamplingBase::updateFilters()
{
    filters.load (requestedFactorIndex);
    activeFactorIndex = requestedFactorIndex;
    filtersActive = requestedFactorIndex != 0;
    // Histories are cleared while muted, so the new set starts from silence.
    clear();
    fadeState = FadingIn;
}

void OversamplingBase::interpolateMono (double& x)
{
    if (filtersActive)
        filters.interpolate (x);
}

void OversamplingBase::interpolateStereo (double& left, double& right)
{
    if (filtersActive)
        filters.interpolate (left, right);
}

double OversamplingBase::nextFadeGain()
{
    // Returns the gain from before the step, so a fade-out begins at the current gain rather than
    // one step below it.
    const double gain = fadeGain;
    switch (fadeState)
    {
        case FadingOut:
            fadeGain -= fadeOutStep;
            if (fadeGain <= 0.0)
            {
                fadeGain = 0.0;
                fadeState = Muted;
            }
            return gain;
        case Muted:
            return 0.0;
        case FadingIn:
            fadeGain += fadeInStep;
            if (fadeGain >= 1.0)
            {
                fadeGain = 1.0;
                fadeState = Running;
            }
            return gain;
        case Running:
        default:
            return 1.0;
    }
}

void OversamplingBase::decimateMono (double& x)
{
    if (filtersActive)
        filters.decimate (x);
    if (fadeState != Running)
        x *= nextFadeGain();
}

void OversamplingBase::decimateStereo (double& left, double& right)
{
    if (filtersActive)
        filters.decimate (left, right);
    if (fadeState != Running)
    {
        const double gain = nextFadeGain();
        left *= gain;
        right *= gain;
    }
}
