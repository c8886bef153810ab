/*
 * Tests a gain ramp that scales mono or stereo blocks in place. The first block after construction
 * or reset applies the target at once. Later target changes move the gain linearly over a
 * rate-dependent count of samples: 1024 at 32 kHz, 2048 at 44.1 and 48 kHz. The gain steps before
 * each sample is scaled. Every block holds 1.0, so each output sample reads back as the gain
 * applied to it.
 */
#include "SmoothVolumeFx.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> ones (int n) { return std::vector<float> ((size_t) n, 1.0f); }

// A ramp that sits at gain 1.0, as after its first block.
void settleAtUnity (SmoothVolumeFx& ramp, float rate)
{
    ramp.setSampleRate (rate);
    ramp.setTarget (1.0f);
    // This first block uses up the snap, so a later setTarget by the caller starts a ramp from
    // 1.0.
    auto block = ones (16);
    ramp.processMonoBlock (block.data(), 16);
}
} // namespace

TEST (SmoothVolumeFx, FirstUpdateAfterInitSnapsToTheTarget)
{
    SmoothVolumeFx ramp;
    ramp.setSampleRate (44100.0f);
    ramp.setTarget (2.0f);
    auto left = ones (64), right = ones (64);
    ramp.processStereoBlock (left.data(), right.data(), 64);
    for (size_t i = 0; i < 64; ++i)
    {
        ASSERT_EQ (left[i], 2.0f);
        ASSERT_EQ (right[i], 2.0f);
    }
}

TEST (SmoothVolumeFx, RampAdvancesBeforeApplyingAndEndsExactlyOnTarget)
{
    const struct
    {
        float rate;
        int length;
    } cases[] = { { 32000.0f, 1024 }, { 44100.0f, 2048 } };
    for (const auto& c : cases)
    {
        SmoothVolumeFx ramp;
        settleAtUnity (ramp, c.rate);
        ramp.setTarget (0.0f);
        // The extra 100 samples run past the ramp's end to check that it holds at 0.0. At 32 kHz,
        // sample 512 reads 1 - 512/1024 = 0.5.
        const int n = c.length + 100;
        auto left = ones (n), right = ones (n);
        ramp.processStereoBlock (left.data(), right.data(), n);
        for (int i = 1; i <= n; ++i)
        {
            // The gain steps before it is applied: sample 1 already gets 1 - 1/length.
            const float expected = i < c.length ? 1.0f - (float) i / (float) c.length : 0.0f;
            ASSERT_EQ (left[(size_t) i - 1], expected) << c.rate << " " << i;
            ASSERT_EQ (right[(size_t) i - 1], expected) << c.rate << " " << i;
        }
    }
}

TEST (SmoothVolumeFx, TheSameTargetAgainDoesNotRestartTheRamp)
{
    SmoothVolumeFx ramp;
    settleAtUnity (ramp, 32000.0f);
    ramp.setTarget (0.0f);
    auto first = ones (512);
    ramp.processMonoBlock (first.data(), 512);
    // Repeating the current target keeps the ramp that began 512 samples ago. second[510] is step
    // 1023 of 1024, so it reads 1/1024, and second[511] lands on 0.
    ramp.setTarget (0.0f);
    auto second = ones (512);
    ramp.processMonoBlock (second.data(), 512);
    EXPECT_GT (second[510], 0.0f);
    EXPECT_EQ (second[511], 0.0f); // still ends at sample 1024 of the first ramp
}

TEST (SmoothVolumeFx, JumpToTargetEndsARunningRamp)
{
    SmoothVolumeFx ramp;
    settleAtUnity (ramp, 44100.0f);
    ramp.setTarget (0.25f);
    auto block = ones (100);
    ramp.processMonoBlock (block.data(), 100);
    // After 100 of 2048 steps the gain is still near 1.0; jumpToTarget makes the next block sit at
    // 0.25 from its first sample.
    ramp.jumpToTarget();
    auto after = ones (8);
    ramp.processMonoBlock (after.data(), 8);
    for (const float x : after)
        ASSERT_EQ (x, 0.25f);
}

TEST (SmoothVolumeFx, AnEmptyBlockStillRunsTheRetargetCheck)
{
    SmoothVolumeFx ramp;
    ramp.setSampleRate (48000.0f);
    ramp.setTarget (2.0f);
    float unused = 0.0f;
    ramp.processMonoBlock (&unused, 0); // the snap to 2.0 happens here
    ramp.setTarget (1.0f);
    auto block = ones (2);
    ramp.processMonoBlock (block.data(), 2);
    EXPECT_EQ (block[0], 2.0f - 1.0f / 2048.0f); // ramps from 2.0 instead of snapping to 1.0
}

TEST (SmoothVolumeFx, ResetSnapsAgain)
{
    SmoothVolumeFx ramp;
    settleAtUnity (ramp, 44100.0f);
    // reset brings back the first-block behaviour, so the next target is applied at once instead
    // of ramped from 1.0.
    ramp.reset();
    ramp.setTarget (0.5f);
    auto block = ones (4);
    ramp.processMonoBlock (block.data(), 4);
    EXPECT_EQ (block[0], 0.5f);
}
