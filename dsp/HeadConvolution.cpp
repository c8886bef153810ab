/*
 * Lays the numTaps - 1 earlier inputs and the stretch out in one row, then computes the outputs
 * one group of lanes at a time.
 */
#include "HeadConvolution.h"

#include <algorithm>

const float* HeadConvolution::process (const float* taps, int numTaps, float* history, int index, const float* input,
                                       int n)
{
    const int mask = numTaps - 1;
    float* x = row.data() + mask; // x[i] is input i, x[i - k] the input k steps before it
    // The earlier inputs are read from the ring before the stretch overwrites it.
    for (int j = 1; j < numTaps; ++j)
        x[-j] = history[(index - j) & mask];
    std::copy_n (input, n, x);
    for (int i = 0; i < n; ++i)
        history[(index + i) & mask] = input[i];

    for (int start = 0; start < n; start += lanes)
    {
        float sum[lanes] = {};
        for (int k = 0; k < numTaps; ++k)
        {
            const float tap = taps[k];
            const float* from = x + start - k;
            for (int i = 0; i < lanes; ++i)
                sum[i] += tap * from[i];
        }
        // With n = 40, the second group computes 32 sums but keeps only 8.
        const int count = n - start < lanes ? n - start : lanes;
        std::copy_n (sum, count, output.data() + start);
    }
    return output.data();
}
