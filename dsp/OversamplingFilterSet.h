#pragma once

// The interpolation and decimation low-passes of an oversampler, for two channels: one
// 14th-order recursive filter per direction and channel, sharing one coefficient set that is
// chosen by the oversampling factor index (1 = 2x, 2 = 4x, 3 = 8x).
struct OversamplingFilterSet
{
    static constexpr int numTaps = 15;

    // Histories, in storage order. Element 0 receives the newest value, elements 1..14 are the
    // delay line (1 = previous step).
    enum History
    {
        interpolationInputLeft,
        interpolationOutputLeft,
        decimationInputLeft,
        decimationOutputLeft,
        interpolationInputRight,
        interpolationOutputRight,
        decimationInputRight,
        decimationOutputRight,
        numHistories
    };

    // Loads the set of factor index k (1..3) in coefficient order; any other index zeroes
    // every coefficient. Leaves the histories alone.
    void load (int k);
    void clearHistories();

    // One filter step on x through the given input and output histories.
    double step (double x, History input, History output);

    // Steps of the four filters; the mono forms use the left histories.
    void interpolate (double& x) { x = step (x, interpolationInputLeft, interpolationOutputLeft); }
    void decimate (double& x) { x = step (x, decimationInputLeft, decimationOutputLeft); }
    void interpolate (double& left, double& right)
    {
        interpolate (left);
        right = step (right, interpolationInputRight, interpolationOutputRight);
    }
    void decimate (double& left, double& right)
    {
        decimate (left);
        right = step (right, decimationInputRight, decimationOutputRight);
    }

    double b[numTaps] {};
    double a[numTaps] {};
    double history[numHistories][numTaps] {};
};

inline double OversamplingFilterSet::step (double x, History input, History output)
{
    double* in = history[input];
    double* out = history[output];
    in[0] = x;

    // Symmetric numerator: b8..b14 mirror b6..b0 and are not read.
    double acc = (x + in[14]) * b[0];
    acc += (in[1] + in[13]) * b[1];
    acc += (in[2] + in[12]) * b[2];
    acc += (in[3] + in[11]) * b[3];
    acc += (in[4] + in[10]) * b[4];
    acc += (in[5] + in[9]) * b[5];
    acc += (in[6] + in[8]) * b[6];
    acc += in[7] * b[7];

    for (int j = 1; j < numTaps; ++j)
        acc -= a[j] * out[j];

    // Adding and removing 1e-20 keeps a decaying state out of the denormal range.
    acc += 1e-20;
    out[0] = acc;
    const double y = acc - 1e-20;

    for (int j = numTaps - 1; j >= 2; --j)
    {
        in[j] = in[j - 1];
        out[j] = out[j - 1];
    }
    in[1] = x;
    out[1] = y;
    return y;
}
