#pragma once

#include "OversamplingFilterSet.h"
#include "StereoSample.h"

// Oversampling state of the amplifier chain: the requested factor index (0..3 for 1x..8x),
// capped by the host rate, the oversampled rate, and the interpolation and decimation
// low-passes. The owner zero-stuffs, scales by 2^k and keeps one output in 2^k; this class
// only filters. Coefficients change at once in updateFilters, so owners fade out first.
class OversamplingBase2
{
public:
    OversamplingBase2();
    virtual ~OversamplingBase2() = default;

    virtual void reset();
    virtual void clear();
    virtual void init();
    virtual void setFactorIndex (int k);
    virtual void limitFactorToRate();
    virtual void updateFilters();

    void setBaseSampleRate (float rate) { baseSampleRate = rate; }

    // Filter steps, in place; they leave the sample untouched while the filters are off (1x).
    void interpolateMono (double& x)
    {
        if (filtersActive)
            filters.interpolate (x);
    }
    void interpolateStereo (double& left, double& right)
    {
        if (filtersActive)
            filters.interpolate (left, right);
    }
    void decimateMono (double& x)
    {
        if (filtersActive)
            filters.decimate (x);
    }
    void decimateStereo (double& left, double& right)
    {
        if (filtersActive)
            filters.decimate (left, right);
    }
    // The same for a chain that keeps both channels in one register.
    StereoSample interpolate (StereoSample x)
    {
        return filtersActive ? StereoSample (filters.interpolation.step (x.v, filters.b, filters.a)) : x;
    }
    StereoSample decimate (StereoSample x)
    {
        return filtersActive ? StereoSample (filters.decimation.step (x.v, filters.b, filters.a)) : x;
    }

protected:
    int requestedFactorIndex = 0;
    int activeFactorIndex = 0;
    bool filtersActive = false;
    float baseSampleRate = 44100.0f;
    float oversampledSampleRate = 44100.0f;
    OversamplingFilterSet filters;
};
