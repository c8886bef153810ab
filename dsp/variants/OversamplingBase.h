#pragma once

#include "OversamplingFilterSet.h"

// An oversampler like OversamplingBase2 that hides a factor change by itself: its decimation
// output fades out over 16384 base-rate samples, stays muted until updateFilters has loaded
// the new set, and fades back in.
class OversamplingBase
{
public:
    enum OversamplingFadeState
    {
        FadingOut = 0,
        Muted = 1,
        FadingIn = 2,
        Running = 3
    };

    OversamplingBase();
    virtual ~OversamplingBase() = default;

    virtual void reset();
    virtual void clear();
    virtual void init();
    virtual void setFactorIndex (int k);
    virtual void limitFactorToRate();
    virtual void updateFilters();

    void setBaseSampleRate (float rate) { baseSampleRate = rate; }

    void interpolateMono (double& x);
    void interpolateStereo (double& left, double& right);
    // Filter (when active), then apply the fade; both channels share one gain per step.
    void decimateMono (double& x);
    void decimateStereo (double& left, double& right);

    // Fade length, in oversampled samples, of factor index k.
    static int fadeLengthFor (int k);

protected:
    double nextFadeGain();

    int requestedFactorIndex = 0;
    int activeFactorIndex = 0;
    bool filtersActive = false;
    float baseSampleRate = 44100.0f;
    float oversampledSampleRate = 44100.0f;
    OversamplingFilterSet filters;

    int currentFactorIndex = 0;
    OversamplingFadeState fadeState = Running;
    double fadeGain = 1.0;
    double fadeInStep = 0.0;
    double fadeOutStep = 0.0;
    int fadeInLength = 0;
    int fadeOutLength = 0;
};
