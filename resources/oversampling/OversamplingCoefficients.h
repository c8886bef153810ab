#pragma once

// Interpolation and decimation low-passes of the oversampled amplifier chain, one set per
// factor: set 0 for 2x, 1 for 4x, 2 for 8x. Each array holds coefficient 14 first and
// coefficient 0 last; every denominator ends with a0 = 1.0. The numerators are symmetric.
namespace OversamplingCoefficients
{
constexpr int numSets = 3;
constexpr int numCoefficients = 15;

extern const double numerators[numSets][numCoefficients];
extern const double denominators[numSets][numCoefficients];
} // namespace OversamplingCoefficients
