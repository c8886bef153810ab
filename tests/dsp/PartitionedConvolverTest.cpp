/*
 * Checks a partitioned FFT convolution engine against a direct time-domain sum computed in double.
 * An engine is built from a partition count P, an FFT size and a ring size. With block length L
 * equal to half the FFT size, it convolves with the P x L taps of the loaded response that start
 * at the load offset, and its output comes L samples late. A load reaches the output only after
 * activateImpulse, and reset silences the engine again. Five shapes run through stereo block
 * processing and mono per-sample processing.
 */
#include "PartitionedConvolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
std::vector<float> randomValues (int n, unsigned seed, float scale)
{
    // Fixed seeds make every vector reproducible, so a failing sample replays exactly. Different
    // seeds per channel let a mix-up between left and right show.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-scale, scale);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

// out[n] = sum over k < P x L of response[offset + k] x in[n - L - k].
std::vector<double> delayedDirectConvolution (const std::vector<float>& in, const std::vector<float>& response,
                                              int offset, int taps, int delay)
{
    // Accumulating in double makes this the reference that the float engine must meet within 2e-5.
    std::vector<double> out (in.size(), 0.0);
    for (size_t n = 0; n < in.size(); ++n)
        for (int k = 0; k < taps; ++k)
        {
            // Signed 64-bit arithmetic lets source go below zero. Because source only falls as k
            // grows, the first negative value ends the inner loop, which treats everything before
            // the input as zero.
            const long long source = (long long) n - delay - k;
            if (source < 0)
                break;
            out[n] += (double) response[(size_t) (offset + k)] * in[(size_t) source];
        }
    return out;
}

struct EngineShape
{
    int partitions, fftSize, ringSize;
};

class PartitionedConvolverShape : public ::testing::TestWithParam<EngineShape>
{
};

// Runs past more than R blocks so that the ring has wrapped; the response is loaded
// from offset L as the cabinet does, and extra samples beyond the stretch must be ignored.
TEST_P (PartitionedConvolverShape, StereoOutputIsTheDirectConvolutionDelayedByL)
{
    const auto shape = GetParam();
    // With FFT size 128 and 7 partitions, l = 64 and taps = 448. The response then holds 64 + 448
    // + 37 = 549 samples, of which the first 64 and the last 37 must not reach the output.
    const int l = shape.fftSize / 2;
    const int taps = shape.partitions * l;
    const int responseLength = l + taps + 37;
    // Scaling by 1/sqrt(taps) keeps each output sum near unit size for every shape, so one
    // absolute tolerance fits all of them.
    const float scale = 1.0f / std::sqrt ((float) taps);
    const auto responseLeft = randomValues (responseLength, 1u, scale);
    const auto responseRight = randomValues (responseLength, 2u, scale);
    // For ring size 32 and l = 64 this is 35 x 64 + 17 = 2257 samples, so the run passes the
    // ring's length and ends part-way into a block.
    const int length = (shape.ringSize + 3) * l + 17;
    auto left = randomValues (length, 3u, 1.0f);
    auto right = randomValues (length, 4u, 1.0f);
    const auto expectedLeft = delayedDirectConvolution (left, responseLeft, l, taps, l);
    const auto expectedRight = delayedDirectConvolution (right, responseRight, l, taps, l);

    PartitionedConvolver engine (shape.partitions, shape.fftSize, shape.ringSize);
    engine.loadImpulseLeft (responseLeft.data(), l);
    engine.loadImpulseRight (responseRight.data(), l);
    engine.activateImpulse();
    engine.processBlockStereo (left.data(), right.data(), length);

    for (int n = 0; n < length; ++n)
    {
        ASSERT_NEAR (left[(size_t) n], expectedLeft[(size_t) n], 2e-5) << "left, n = " << n;
        ASSERT_NEAR (right[(size_t) n], expectedRight[(size_t) n], 2e-5) << "right, n = " << n;
    }
}

TEST_P (PartitionedConvolverShape, MonoImpulseGivesTheLoadedStretchAfterLCalls)
{
    const auto shape = GetParam();
    const int l = shape.fftSize / 2;
    const int taps = shape.partitions * l;
    const auto response = randomValues (l + taps, 9u, 1.0f);

    PartitionedConvolver engine (shape.partitions, shape.fftSize, shape.ringSize);
    engine.loadImpulseLeft (response.data(), l);
    engine.activateImpulse();

    for (int n = 0; n < l + taps + 2 * l; ++n)
    {
        float x = n == 0 ? 1.0f : 0.0f;
        engine.processSampleMono (x);
        // With the impulse at n = 0, the L-sample delay and the load offset of L cancel. Output
        // sample n therefore equals response[n] for l <= n < l + taps, and zero elsewhere.
        const double expected = (n >= l && n < l + taps) ? response[(size_t) n] : 0.0;
        ASSERT_NEAR (x, expected, 1e-6) << "n = " << n;
    }
}

// Four shapes share 7 partitions and a 32-block ring, with FFT sizes from 128 to 2048. The last
// has l = 8 and an 8-block ring, so its 11 x 8 + 17 = 105 samples pass the ring's length quickly.
INSTANTIATE_TEST_SUITE_P (Shapes, PartitionedConvolverShape,
                          ::testing::Values (EngineShape { 7, 128, 32 }, EngineShape { 7, 256, 32 },
                                             EngineShape { 7, 1024, 32 }, EngineShape { 7, 2048, 32 },
                                             EngineShape { 3, 16, 8 }));

TEST (PartitionedConvolver, SilentUntilALoadIsActivated)
{
    // 64 offset samples plus 7 partitions of 64, matching the 128-point FFT of this engine.
    const auto response = randomValues (64 + 7 * 64, 5u, 1.0f);
    auto input = randomValues (1000, 6u, 1.0f);
    PartitionedConvolver engine (7, 128, 32);

    auto firstPass = input;
    engine.processBlockMono (firstPass.data(), 300);
    // A load made between two blocks must not change the output: all of the first 600 samples stay
    // exactly zero.
    engine.loadImpulseLeft (response.data(), 64);
    engine.processBlockMono (firstPass.data() + 300, 300);
    for (int n = 0; n < 600; ++n)
        ASSERT_EQ (firstPass[(size_t) n], 0.0f) << "n = " << n;

    engine.activateImpulse();
    engine.processBlockMono (firstPass.data() + 600, 400);
    bool anyNonZero = false;
    for (int n = 600; n < 1000; ++n)
        anyNonZero = anyNonZero || firstPass[(size_t) n] != 0.0f;
    EXPECT_TRUE (anyNonZero);

    // After reset, all 1000 samples are zero even though a response had been activated before.
    engine.reset();
    auto afterReset = input;
    engine.processBlockMono (afterReset.data(), 1000);
    for (float y : afterReset)
        ASSERT_EQ (y, 0.0f);
}
} // namespace
