#pragma once

// The highest oversampling factor index a host rate allows: 4x from 68100 Hz, 2x from
// 136200 Hz, 1x from 272400 Hz. Lower requests pass unchanged; the tests stop at the first
// band the rate falls in.
inline int capOversamplingFactorIndex (int k, float baseRate)
{
    if (baseRate >= 68100.0f && baseRate < 136200.0f)
        return k > 2 ? 2 : k;
    if (baseRate >= 136200.0f && baseRate < 272400.0f)
        return k > 1 ? 1 : k;
    if (baseRate >= 272400.0f)
        return k > 0 ? 0 : k;
    return k;
}
