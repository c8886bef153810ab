/*
 * Checks that every user of the sample-rate bands switches length at the same edges: 34050, 68000
 * and 136000 Hz, with NaN falling into the top band. The free band functions are checked directly.
 * The gain ramp, the two section bases, the cabinet and the convolver are each measured by a
 * helper. One parameterised test runs every user against each boundary rate.
 */
#include "RateBand.h"
#include "QuorleCabinet.h"
#include "SZBase2.h"
#include "SZBase2x.h"
#include "SmoothVolumeFx.h"
#include "ZeroLatencyConvolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// The band edges from both sides, the ends of the rates in use, and a rate that is not a number.
const struct
{
    float rate;
    int band;
} boundaries[] = { { 22050.0f, 0 }, { 34049.0f, 0 }, { 34050.0f, 1 }, { 67999.0f, 1 }, { 68000.0f, 2 }, { 135999.0f, 2 }, { 136000.0f, 3 }, { 384000.0f, 3 }, { std::numeric_limits<float>::quiet_NaN(), 3 } };

// Makes the protected fadeLength readable.
struct CrossfadeProbe : SZBase2
{
    using SZBase2::fadeLength;
};

// Makes the protected rampLength readable.
struct RampProbe : SZBase2x
{
    using SZBase2x::rampLength;
};

// Samples until a ramp from 1 to 0 reaches 0 exactly.
int observedGainRamp (float rate)
{
    SmoothVolumeFx ramp;
    ramp.setSampleRate (rate);
    ramp.setTarget (1.0f);
    std::vector<float> block (9000, 1.0f);
    ramp.processMonoBlock (block.data(), 16); // the first block snaps to its target
    ramp.setTarget (0.0f);
    std::fill (block.begin(), block.end(), 1.0f);
    ramp.processMonoBlock (block.data(), (int) block.size());
    // The position of the first exact zero plus one is the ramp length; a ramp that never reaches
    // zero within the block gives 9001.
    return (int) (std::find (block.begin(), block.end(), 0.0f) - block.begin()) + 1;
}

int crossfadingSectionFade (float rate)
{
    CrossfadeProbe section;
    // The fade length before any rate has been set must already be 128.
    EXPECT_EQ (section.fadeLength, 128) << "before any rate";
    section.setSampleRate (rate);
    return section.fadeLength;
}

int rampingSectionRamp (float rate)
{
    RampProbe section;
    section.setSampleRate (rate);
    return section.rampLength;
}

int cabinetFade (float rate)
{
    QuorleCabinet cabinet;
    cabinet.setSampleRate (rate);
    cabinet.setMaxBlockSize (64, true);
    cabinet.reset();
    cabinet.updateAllParameters();
    return cabinet.getFadeLength();
}

// How many taps of a long response of ones the convolver plays: its head and engines together.
int convolverTaps (float rate)
{
    // Loads an 8192-tap response of ones into slot 0 and activates it, so any shortening comes
    // from the convolver itself.
    ZeroLatencyConvolver convolver (1);
    convolver.setRate (rate);
    convolver.resetEngines();
    const std::vector<float> ones (8192, 1.0f);
    convolver.load (ones.data(), 0);
    convolver.activate (0);

    // 1024 extra samples let the tail of the response play out.
    std::vector<float> x (8192 + 1024, 0.0f);
    x[0] = 1.0f;
    float* channels[] = { x.data() };
    convolver.process<1> (channels, (int) x.size());
    int taps = 0;
    // The position of the last sample above 0.1 counts the taps played; the expected values show
    // that only 4096 are played in the two lower bands.
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs (x[i]) > 0.1f)
            taps = (int) i + 1;
    return taps;
}

struct RateBandUser
{
    const char* name;
    int (*lengthAt) (float rate);
    int lengths[4]; // by band
};

// Gives gtest the user's name to print instead of raw bytes.
void PrintTo (const RateBandUser& user, std::ostream* os)
{
    *os << user.name;
}

class RateBands : public ::testing::TestWithParam<RateBandUser>
{
};

TEST_P (RateBands, EachUserFollowsTheSameBandEdges)
{
    const auto& user = GetParam();
    for (const auto& b : boundaries)
        EXPECT_EQ (user.lengthAt (b.rate), user.lengths[b.band]) << user.name << " at " << b.rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Users, RateBands,
    ::testing::Values (RateBandUser { "RampLength", rampLengthForRate, { 1024, 2048, 4096, 8192 } },
                       RateBandUser { "ShortFadeLength", shortFadeLengthForRate, { 64, 128, 256, 512 } },
                       RateBandUser { "LowRate", [] (float rate) { return (int) isLowRate (rate); }, { 1, 1, 0, 0 } },
                       RateBandUser { "GainRamp", observedGainRamp, { 1024, 2048, 4096, 8192 } },
                       RateBandUser { "CrossfadingSection", crossfadingSectionFade, { 64, 128, 256, 512 } },
                       RateBandUser { "RampingSection", rampingSectionRamp, { 1024, 2048, 4096, 8192 } },
                       RateBandUser { "CabinetFade", cabinetFade, { 1024, 2048, 4096, 8192 } },
                       RateBandUser { "CabinetConvolver", convolverTaps, { 4096, 4096, 8192, 8192 } }),
    [] (const ::testing::TestParamInfo<RateBandUser>& info) { return std::string (info.param.name); });
} // namespace
