#pragma once

// Length in samples of a gain or coefficient ramp: it depends only on the sample-rate band.
inline int rampLengthForRate (float rate)
{
    if (rate < 34050.0f)
        return 1024;
    if (rate < 68000.0f)
        return 2048;
    if (rate < 136000.0f)
        return 4096;
    return 8192;
}
