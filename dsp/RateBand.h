#pragma once

// The sample-rate bands that set ramp, fade and head lengths: below 34050 Hz, below 68000 Hz,
// below 136000 Hz, and from 136000 Hz up. A rate that is not a number compares false everywhere
// and so falls in the top band.
//
// Pure functions; any thread.
inline int rateBand (float rate)
{
    if (rate < 34050.0f)
        return 0;
    if (rate < 68000.0f)
        return 1;
    if (rate < 136000.0f)
        return 2;
    return 3;
}

// Samples per gain or coefficient ramp, and per cabinet crossfade: 1024, 2048, 4096, 8192.
inline int rampLengthForRate (float rate)
{
    return 1024 << rateBand (rate);
}

// Samples per crossfade of the crossfading filter section: 64, 128, 256, 512.
inline int shortFadeLengthForRate (float rate)
{
    return 64 << rateBand (rate);
}

// Below 68000 Hz the cabinet's head and engines are half as long.
inline bool isLowRate (float rate)
{
    return rateBand (rate) < 2;
}
