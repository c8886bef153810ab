#pragma once

#include <cstdint>

namespace artwork
{
// SplitMix64: tiny, seedable and identical on every platform, so textures
// come out the same on every run.
class Rng
{
public:
    explicit Rng (uint64_t seed) noexcept : state (seed) {}

    uint64_t next() noexcept
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    float unit() noexcept { return (float) (next() >> 40) * (1.0f / 16777216.0f); }

    // Uniform in [-1, 1).
    float signedUnit() noexcept { return unit() * 2.0f - 1.0f; }

private:
    uint64_t state;
};
} // namespace artwork
