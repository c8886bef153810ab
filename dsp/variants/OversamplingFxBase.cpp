/*
 * Block-module form of the oversampling filters: update caps the factor index by the module's rate
 * and loads that set, while index 0 just switches the filters off so every call passes samples
 * through unchanged.
 */
#include "OversamplingFxBase.h"

#include "OversamplingFactorCap.h"

void OversamplingFxBase::clear()
{
    // Only histories are zeroed; the loaded set and the index stay.
    filters.clearHistories();
}

void OversamplingFxBase::init()
{
    factorIndex = 0;
    filtersOn = false;
    filters.load (0);
}

void OversamplingFxBase::update()
{
    factorIndex = capOversamplingFactorIndex (factorIndex, sampleRate);
    if (factorIndex == 0)
    {
        filtersOn = false;
        return;
    }
    filtersOn = true;
    filters.load (factorIndex);
}

void OversamplingFxBase::interpolateMono (double& x)
{
    if (filtersOn)
        filters.interpolate (x);
}

void OversamplingFxBase::interpolateStereo (double& left, double& right)
{
    if (filtersOn)
        filters.interpolate (left, right);
}

void OversamplingFxBase::decimateMono (double& x)
{
    if (filtersOn)
        filters.decimate (x);
}

void OversamplingFxBase::decimateStereo (double& left, double& right)
{
    if (filtersOn)
        filters.decimate (left, right);
}
