/*
 * Carries a factor index from request through the rate cap to the filters: setFactorIndex stores
 * it, limitFactorToRate caps it and sets the oversampled rate, and updateFilters loads the
 * coefficients and clears the histories.
 */
#include "OversamplingBase2.h"

#include "OversamplingFactorCap.h"

OversamplingBase2::OversamplingBase2()
{
    clear();
    init();
}

void OversamplingBase2::reset()
{
    clear();
    init();
}

void OversamplingBase2::clear()
{
    filters.clearHistories();
}

void OversamplingBase2::init() {}

void OversamplingBase2::setFactorIndex (int k)
{
    requestedFactorIndex = k;
}

void OversamplingBase2::limitFactorToRate()
{
    requestedFactorIndex = capOversamplingFactorIndex (requestedFactorIndex, baseSampleRate);
    // For 96000 Hz and index 3, the cap gives 2 and a rate of 384000 Hz.
    oversampledSampleRate = (float) (1 << requestedFactorIndex) * baseSampleRate;
}

void OversamplingBase2::updateFilters()
{
    filters.load (requestedFactorIndex);
    activeFactorIndex = requestedFactorIndex;
    filtersActive = requestedFactorIndex != 0;
    clear();
}
