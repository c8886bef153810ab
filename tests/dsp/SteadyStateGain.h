#pragma once

#include <cmath>

// Amplitude gain of a per-sample process for a sine of the given frequency: the sine runs for
// settleSamples, then a least-squares fit of a sin + b cos over measureSamples gives the
// output amplitude (exact for any window length, no leakage).
template <typename Step>
double steadyStateGain (Step&& step, double frequency, double sampleRate, int settleSamples, int measureSamples)
{
    const double w = 2.0 * 3.141592653589793 * frequency / sampleRate;
    double ss = 0.0, cc = 0.0, sc = 0.0, ys = 0.0, yc = 0.0;
    for (int n = 0; n < settleSamples + measureSamples; ++n)
    {
        const double s = std::sin (w * n);
        const double y = step (s);
        if (n < settleSamples)
            continue;
        const double c = std::cos (w * n);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y * s;
        yc += y * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    return std::sqrt (a * a + b * b);
}
