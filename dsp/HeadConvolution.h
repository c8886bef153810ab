#pragma once

#include <array>

// The direct-form head of a zero-latency convolution, for one channel, a stretch of samples at a
// time. The earlier inputs come from the owner's ring history (the input j steps back sits at
// (index - j) & (numTaps - 1)); they and the stretch are laid out in one row, so that every output
// is a plain dot product that the compiler runs for several outputs at once. Each output still
// adds its products tap by tap from tap 0, exactly as a per-sample loop does.
class HeadConvolution
{
public:
    static constexpr int maxTaps = 128;
    static constexpr int maxStretch = 256;

    // Convolves input[0 .. n) (n <= maxStretch) with taps[0 .. numTaps), numTaps a power of two up
    // to maxTaps, and writes the inputs into the ring from index on. Returns the n outputs.
    const float* process (const float* taps, int numTaps, float* history, int index, const float* input, int n);

private:
    // Outputs computed together: enough independent sums to keep the adders busy while each one
    // waits for its previous add. The row is long enough for the last group to read past n.
    static constexpr int lanes = 32;
    std::array<float, maxTaps - 1 + maxStretch + lanes> row {};
    std::array<float, maxStretch> output {};
};
