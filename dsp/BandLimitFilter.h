#pragma once

#include "cabinet/BandLimitCoefficients.h"

#include <cmath>

// 6th-order Butterworth low-pass with fixed coefficient sets, picked by the band of
// the sample rate and a cutoff mode (1: 10 kHz, 2: 15 kHz, other: 20 kHz). Used to
// band-limit impulse responses before or after resampling them.
template <typename Sample>
class BandLimitFilterBase
{
public:
    BandLimitFilterBase() { reset(); }

    void reset()
    {
        left = {};
        right = {};
    }

    void setSampleRate (float rate) { sampleRate = rate; }

    // 2x + 1 rounded half up: 0 -> 1, 0.25 and 0.5 -> 2, 0.75 and 1 -> 3.
    void setCutoffMode (float x)
    {
        const float t = 2.0f * x + 1.0f;
        const int n = (int) std::floor (t);
        cutoffMode = (t - (float) n >= 0.5f) ? n + 1 : n;
    }

    int getCutoffMode() const { return cutoffMode; }

    void updateCoefficients()
    {
        const auto& set = selectSet (bandOf (sampleRate), cutoffMode);
        b0 = set.b[0];
        b1 = set.b[1];
        b2 = set.b[2];
        b3 = set.b[3];
        b4 = set.b[4];
        b5 = set.b[5];
        b6 = set.b[6];
        c1 = set.c[0];
        c2 = set.c[1];
        c3 = set.c[2];
        c4 = set.c[3];
        c5 = set.c[4];
        c6 = set.c[5];
    }

    void processInPlace (Sample& sample) { sample = step (left, sample); }
    Sample processSample (Sample x) { return step (left, x); }
    Sample processLeft (Sample x) { return step (left, x); }
    Sample processRight (Sample x) { return step (right, x); }
    void processStereo (Sample& l, Sample& r)
    {
        l = step (left, l);
        r = step (right, r);
    }

    // Band index 0..8 of a rate, lower limits included.
    static int bandOf (float rate)
    {
        static constexpr float lowerLimits[] = { 23025.0f, 34050.0f, 46000.0f, 68000.0f,
                                                 92000.0f, 136000.0f, 184200.0f, 272400.0f };
        int band = 0;
        for (float limit : lowerLimits)
            if (rate >= limit)
                ++band;
        return band;
    }

protected:
    struct History
    {
        Sample x[6] {}; // x[n-1] .. x[n-6]
        Sample y[6] {}; // y[n-1] .. y[n-6]
    };

    static const BandLimitCoefficients::CoefficientSet<Sample>& selectSet (int band, int mode);
    static int columnOf (int mode) { return mode == 1 ? 0 : (mode == 2 ? 1 : 2); }

    // The numerator is symmetric, so b4..b6 are not read.
    Sample step (History& h, Sample x) const
    {
        Sample y = b0 * (x + h.x[5]) + b1 * (h.x[0] + h.x[4]) + b2 * (h.x[1] + h.x[3]) + b3 * h.x[2]
                   + c1 * h.y[0] + c2 * h.y[1] + c3 * h.y[2] + c4 * h.y[3] + c5 * h.y[4] + c6 * h.y[5];
        // Keeps a decaying state from turning denormal.
        y = (y + Sample (1e-20)) - Sample (1e-20);

        for (int i = 5; i > 0; --i)
        {
            h.x[i] = h.x[i - 1];
            h.y[i] = h.y[i - 1];
        }
        h.x[0] = x;
        h.y[0] = y;
        return y;
    }

    float sampleRate = 44100.0f;
    int cutoffMode = 3;
    Sample b0 {}, b1 {}, b2 {}, b3 {}, b4 {}, b5 {}, b6 {};
    Sample c1 {}, c2 {}, c3 {}, c4 {}, c5 {}, c6 {};
    History left, right;
};

// Each precision reads its own table; the double one lives with the double filter.
template <>
inline const BandLimitCoefficients::CoefficientSet<float>& BandLimitFilterBase<float>::selectSet (int band, int mode)
{
    return BandLimitCoefficients::sets[band][columnOf (mode)];
}

// Single precision: the filter the cabinet runs.
class BandLimitFilter : public BandLimitFilterBase<float>
{
};
