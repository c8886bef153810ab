/*
 * Tests the cabinet module through the same calls a host processor makes. Those calls cover
 * parameter mapping, impulse-response convolution across types, channel modes, rates and host
 * block sizes, exact pass-through when off or bypassed, crossfades on switching, response reloads
 * on a type change, buffer growth for long blocks, and survival of invalid rates. Helpers prepare
 * a module and feed it in blocks of a chosen size. preparedResponse rebuilds the reference
 * response with the CabinetResponsePreparation steps, so measured output can be set against it tap
 * by tap.
 */
#include "QuorleCabinet.h"
#include "ModulePreparation.h"
#include "RateBand.h"
#include "cabinet/CabinetResponses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
using CabinetType = QuorleCabinet::CabinetType;
// Indexed by type 0..2. The type-change test expects 0.1 times this gain times the built-in
// response at 96 kHz.
const float typeGains[] = { 0.84f, 1.6f, 1.28f }; // by type

// The processor's preparation: rate, block size, reset, both parameters, push.
void prepare (QuorleCabinet& cabinet, float rate, int type, float onValue = 1.0f, int blockSize = 256)
{
    prepareModule (cabinet, rate, blockSize, true);
    // The type is sent as type / 3, the inverse of the 3x rounding checked below. Type 2 becomes
    // 2/3 and rounds back to 2.
    loadModuleValues (cabinet, { { QuorleCabinet::onBypass, onValue }, { QuorleCabinet::cabType, (float) type / 3.0f } });
}

void switchOn (QuorleCabinet& cabinet, bool on)
{
    // The value is set and then applied. FadeInStartsFromEnginesThatDidNotAdvanceWhileBypassed
    // expects FadingIn right after these two calls.
    cabinet.setParameter (QuorleCabinet::onBypass, on ? 1.0f : 0.0f);
    cabinet.updateParameter (QuorleCabinet::onBypass);
}

void processMono (QuorleCabinet& cabinet, std::vector<float>& x, int blockSize)
{
    // The last block is cut to whatever remains. For example, 5000 samples in blocks of 512 end
    // with one of 392.
    for (size_t pos = 0; pos < x.size(); pos += (size_t) blockSize)
        cabinet.processMonoBlock (x.data() + pos, (int) std::min (x.size() - pos, (size_t) blockSize));
}

std::vector<float> impulseResponse (QuorleCabinet& cabinet, int length, int blockSize = 256)
{
    std::vector<float> x ((size_t) length, 0.0f);
    // A unit impulse at sample 0, so the processed vector is the cabinet's impulse response, cut
    // into blocks like any signal.
    x[0] = 1.0f;
    processMono (cabinet, x, blockSize);
    return x;
}

std::vector<float> randomSignal (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = dist (rng);
    return x;
}

// The response the cabinet convolves with, from the preparation it runs on loading.
std::vector<float> preparedResponse (int type, float rate)
{
    namespace Preparation = CabinetResponsePreparation;
    // All three buffers take the preparation's fixed response length.
    std::vector<float> raw ((size_t) Preparation::responseLength), gained = raw, prepared = raw;
    Preparation::copyBuiltInResponse (type, raw.data());
    Preparation::copyImpulseResponse (gained.data(), 0.0f, false, raw.data(), Preparation::gainOfType (type));
    // Rate preparation reads the gained response and writes into a separate buffer.
    Preparation::prepareForRate (rate, gained.data(), prepared.data());
    return prepared;
}

//==============================================================================
TEST (QuorleCabinet, ParametersMapBackFromHostValues)
{
    QuorleCabinet cabinet;
    EXPECT_STREQ (cabinet.getName(), "Quorle Cabinet");
    EXPECT_EQ (cabinet.getNumParameters(), 2);
    EXPECT_STREQ (cabinet.getParameterName (QuorleCabinet::onBypass), "OnBypass");
    EXPECT_STREQ (cabinet.getParameterName (QuorleCabinet::cabType), "CabType");
    // One index past the last parameter gives an empty name.
    EXPECT_STREQ (cabinet.getParameterName (QuorleCabinet::parameterCount), "");
    EXPECT_EQ (cabinet.getDefaultParameter (QuorleCabinet::onBypass), 1.0f);
    EXPECT_EQ (cabinet.getDefaultParameter (QuorleCabinet::cabType), 0.0f);
    EXPECT_TRUE (cabinet.isOn());
    EXPECT_EQ (cabinet.getCabinetType(), CabinetType::oneByTwelve);

    // "CabType" is 3x rounded half up.
    const std::pair<float, int> types[] = { { 0.0f, 0 }, { 0.49f / 3.0f, 0 }, { 0.5f / 3.0f, 1 }, { 1.0f / 3.0f, 1 }, { 1.5f / 3.0f, 2 }, { 2.0f / 3.0f, 2 }, { 2.49f / 3.0f, 2 }, { 2.5f / 3.0f, 3 }, { 1.0f, 3 } };
    for (const auto& [x, type] : types)
    {
        cabinet.setParameter (QuorleCabinet::cabType, x);
        EXPECT_EQ (cabinet.getCabinetType(), type) << "x = " << x;
        // getParameter returns the stored host value unchanged, not the rounded type.
        EXPECT_EQ (cabinet.getParameter (QuorleCabinet::cabType), x);
    }

    // "OnBypass" switches on from 0.5, as the host's switch reads it.
    const std::pair<float, bool> ons[] = { { 0.0f, false }, { 1e-6f, false }, { 0.3f, false }, { 0.5f, true }, { 1.0f, true } };
    for (const auto& [x, on] : ons)
    {
        cabinet.setParameter (QuorleCabinet::onBypass, x);
        EXPECT_EQ (cabinet.isOn(), on) << "x = " << x;
    }

    // Indices -1 and parameterCount are ignored: both parameters keep their last values, 1.0 for
    // onBypass and 1.0 for cabType.
    cabinet.setParameter (-1, 0.0f);
    cabinet.setParameter (QuorleCabinet::parameterCount, 0.0f);
    EXPECT_EQ (cabinet.getParameter (QuorleCabinet::onBypass), 1.0f);
    EXPECT_EQ (cabinet.getParameter (QuorleCabinet::cabType), 1.0f);
}

//==============================================================================
struct ImpulseCase
{
    int type;
    bool stereo;
    float rate;
};

std::string describe (const ImpulseCase& c)
{
    // Names follow type values 0..2, the only types these cases use.
    const char* const names[] = { "OneByTwelve", "FourByTwelve", "Bass" };
    // For example, fourByTwelve in mono at 92100 Hz gives FourByTwelveMonoAt92100. That string
    // serves as the test name and in failure output.
    return std::string (names[c.type]) + (c.stereo ? "Stereo" : "Mono") + "At" + std::to_string ((int) c.rate);
}

// gtest calls PrintTo to show a parameter value in failure messages.
void PrintTo (const ImpulseCase& c, std::ostream* os)
{
    *os << describe (c);
}

std::string impulseCaseName (const ::testing::TestParamInfo<ImpulseCase>& info)
{
    return describe (info.param);
}

class CabinetImpulse : public ::testing::TestWithParam<ImpulseCase>
{
};

// The head, the early and the late engine together convolve with the prepared response from
// the very first output sample, scaled by 0.2: its first 4096 taps below 68 kHz, all 8192 from
// 68 kHz.
TEST_P (CabinetImpulse, UnitImpulseGivesTheScaledResponseWithZeroLatency)
{
    const auto [type, stereo, rate] = GetParam();
    QuorleCabinet cabinet;
    // Block size 333 is announced and also used, so the 8192 + 2048 = 10240 samples arrive as 30
    // full blocks and one of 250.
    prepare (cabinet, rate, type, 1.0f, 333);

    const int length = 8192 + 2048;
    std::vector<float> left ((size_t) length, 0.0f), right ((size_t) length, 0.0f);
    left[0] = 1.0f;
    right[0] = 1.0f;
    for (int pos = 0; pos < length; pos += 333)
    {
        const int n = std::min (333, length - pos);
        if (stereo)
            cabinet.processStereoBlock (left.data() + pos, right.data() + pos, n);
        else
            cabinet.processMonoBlock (left.data() + pos, n);
    }

    const auto prepared = preparedResponse (type, rate);
    // The cases at 67999 Hz and 68000 Hz sit on either side of the boundary that isLowRate draws.
    const int taps = isLowRate (rate) ? 4096 : 8192;
    for (int i = 0; i < length; ++i)
    {
        // Beyond taps the expected value is zero, so the 2048-sample margin checks that nothing
        // rings on past 4096 or 8192 samples.
        const double expected = i < taps ? 0.2 * prepared[(size_t) i] : 0.0;
        ASSERT_NEAR (left[(size_t) i], expected, 2e-7) << "left, i = " << i;
        // Both channels got the same impulse, so right must equal left exactly.
        if (stereo)
            ASSERT_EQ (right[(size_t) i], left[(size_t) i]) << "right, i = " << i;
    }
}

// Each type runs in mono and stereo at 96 kHz, plus single cases at 92100, 136200, 44100, 67999,
// 68000 and 192000 Hz.
INSTANTIATE_TEST_SUITE_P (
    Types, CabinetImpulse,
    ::testing::Values (ImpulseCase { CabinetType::oneByTwelve, false, 96000.0f }, ImpulseCase { CabinetType::fourByTwelve, false, 96000.0f },
                       ImpulseCase { CabinetType::bass, false, 96000.0f }, ImpulseCase { CabinetType::oneByTwelve, true, 96000.0f },
                       ImpulseCase { CabinetType::fourByTwelve, true, 96000.0f }, ImpulseCase { CabinetType::bass, true, 96000.0f },
                       ImpulseCase { CabinetType::fourByTwelve, false, 92100.0f }, ImpulseCase { CabinetType::bass, true, 136200.0f },
                       ImpulseCase { CabinetType::fourByTwelve, false, 44100.0f }, ImpulseCase { CabinetType::oneByTwelve, true, 67999.0f },
                       ImpulseCase { CabinetType::bass, false, 68000.0f }, ImpulseCase { CabinetType::fourByTwelve, true, 192000.0f }),
    impulseCaseName);

struct BlockCase
{
    float rate;
    int blockSize;
};

class CabinetBlocks : public ::testing::TestWithParam<BlockCase>
{
};

// However the host cuts the stream, the output is the direct convolution of the input
// with the cabinet's impulse response, without delay.
TEST_P (CabinetBlocks, OutputIsTheDirectConvolutionForAnyBlockSize)
{
    const auto [rate, blockSize] = GetParam();
    const int taps = isLowRate (rate) ? 4096 : 8192;

    // The reference response comes from a cabinet of its own. The test therefore checks linearity
    // and independence from block size, not the response values.
    QuorleCabinet measured;
    prepare (measured, rate, CabinetType::fourByTwelve);
    const auto response = impulseResponse (measured, taps);

    const auto input = randomSignal (taps + 3000, 8u);
    QuorleCabinet cabinet;
    // The announced block size is 64, while the fed blocks range from 1 up to 4096 at 192 kHz.
    prepare (cabinet, rate, CabinetType::fourByTwelve, 1.0f, 64);
    auto left = input, right = input;
    // Right is -0.5 times left, so the right output must be -0.5 times the left expectation. This
    // checks that both channels apply the same linear filter.
    for (auto& v : right)
        v = -0.5f * v;
    for (size_t pos = 0; pos < left.size(); pos += (size_t) blockSize)
        cabinet.processStereoBlock (left.data() + pos, right.data() + pos,
                                    (int) std::min ((size_t) blockSize, left.size() - pos));

    for (size_t n = 0; n < input.size(); ++n)
    {
        double expected = 0.0;
        // k stops at n and at taps: a causal sum with no delay term, matching a zero-latency
        // convolution.
        for (size_t k = 0; k <= n && k < (size_t) taps; ++k)
            expected += (double) response[k] * input[n - k];
        ASSERT_NEAR (left[n], expected, 2e-6) << "left, n = " << n;
        ASSERT_NEAR (right[n], -0.5 * expected, 2e-6) << "right, n = " << n;
    }
}

// Blocks of 1 and 7 move the block boundaries to every sample or to odd places; 4096 at 192 kHz
// exceeds the announced 64.
INSTANTIATE_TEST_SUITE_P (HostBlocks, CabinetBlocks,
                          ::testing::Values (BlockCase { 48000.0f, 1 }, BlockCase { 48000.0f, 7 },
                                             BlockCase { 44100.0f, 333 }, BlockCase { 96000.0f, 1 },
                                             BlockCase { 96000.0f, 129 }, BlockCase { 192000.0f, 4096 }));

//==============================================================================
TEST (QuorleCabinet, OffAndBypassedPassTheInputExactly)
{
    const auto input = randomSignal (5000, 1u);
    for (int blockSize : { 1, 17, 512 })
    {
        QuorleCabinet off;
        // Type off with the switch on: the input passes exactly, yet the crossfade state reads
        // Active.
        prepare (off, 48000.0f, CabinetType::off);
        auto x = input;
        processMono (off, x, blockSize);
        EXPECT_EQ (x, input) << "Off, block " << blockSize;
        EXPECT_EQ (off.getCrossfadeState(), CrossfadeState::Active);

        QuorleCabinet bypassed;
        // onValue 0 prepares the cabinet switched off, so it starts in Bypassed with no fade to
        // run.
        prepare (bypassed, 48000.0f, CabinetType::fourByTwelve, 0.0f);
        EXPECT_EQ (bypassed.getCrossfadeState(), CrossfadeState::Bypassed);
        auto l = input, r = input;
        for (size_t pos = 0; pos < l.size(); pos += (size_t) blockSize)
            bypassed.processStereoBlock (l.data() + pos, r.data() + pos, (int) std::min (l.size() - pos, (size_t) blockSize));
        EXPECT_EQ (l, input) << "Bypassed, block " << blockSize;
        EXPECT_EQ (r, input) << "Bypassed, block " << blockSize;
    }
}

// While bypassed nothing advances: a fade-in after a bypassed stretch mixes the input
// with exactly the wet signal of a cabinet that never saw that stretch.
TEST (QuorleCabinet, FadeInStartsFromEnginesThatDidNotAdvanceWhileBypassed)
{
    const auto bypassedStretch = randomSignal (3000, 2u);
    const auto later = randomSignal (4000, 3u);

    QuorleCabinet cabinet;
    // Prepared bypassed; 3000 samples pass through before the switch to on.
    prepare (cabinet, 48000.0f, CabinetType::oneByTwelve, 0.0f);
    auto x = bypassedStretch;
    processMono (cabinet, x, 128);
    switchOn (cabinet, true);
    EXPECT_EQ (cabinet.getCrossfadeState(), CrossfadeState::FadingIn);
    auto y = later;
    processMono (cabinet, y, 128);

    QuorleCabinet fresh;
    prepare (fresh, 48000.0f, CabinetType::oneByTwelve);
    auto wet = later;
    processMono (fresh, wet, 128);

    // The fade is linear, stepping each gain by 1/2048 per sample. Once wetGain is no longer below
    // 1, the gains are pinned to 1 and 0.
    float wetGain = 0.0f, dryGain = 1.0f;
    const float step = 1.0f / 2048.0f;
    for (size_t i = 0; i < later.size(); ++i)
    {
        // ASSERT_FLOAT_EQ allows four ulps between the cabinet's mix and the one computed here.
        ASSERT_FLOAT_EQ (y[i], wet[i] * wetGain + later[i] * dryGain) << "i = " << i;
        if (wetGain < 1.0f)
        {
            wetGain += step;
            dryGain -= step;
        }
        else
        {
            wetGain = 1.0f;
            dryGain = 0.0f;
        }
    }
    // After 4000 samples, longer than the 2048-sample fade, the state is Active again.
    EXPECT_EQ (cabinet.getCrossfadeState(), CrossfadeState::Active);
}

// A crossfade is a blend of two continuous signals with slowly moving gains, so the
// output may not step further than the wet or the dry signal does on its own.
TEST (QuorleCabinet, SwitchingOnAndOffDoesNotClick)
{
    const float rate = 48000.0f;
    const int length = 20000;
    std::vector<float> input ((size_t) length);
    for (int i = 0; i < length; ++i)
        input[(size_t) i] = 0.5f * (float) std::sin (2.0 * pi * 220.0 * i / rate);

    QuorleCabinet reference;
    prepare (reference, rate, CabinetType::fourByTwelve);
    auto wet = input;
    processMono (reference, wet, 64);

    QuorleCabinet cabinet;
    prepare (cabinet, rate, CabinetType::fourByTwelve);
    std::vector<float> out = input;
    // off at 3000, back on half way through that fade (reversal), off again at 9000, on at 14000
    const std::pair<int, bool> switches[] = { { 3000, false }, { 4000, true }, { 9000, false }, { 14000, true } };
    size_t next = 0;
    for (int pos = 0; pos < length; pos += 64)
    {
        // A switch takes effect at the first 64-sample block starting at or after its position.
        // For example, 3000 acts at 3008 and 9000 at 9024.
        if (next < std::size (switches) && pos >= switches[next].first)
            switchOn (cabinet, switches[next++].second);
        cabinet.processMonoBlock (out.data() + pos, std::min (64, length - pos));
    }
    EXPECT_EQ (cabinet.getCrossfadeState(), CrossfadeState::Active);

    // Up to the last switch: after a bypassed stretch the engines resume with the tails
    // they held, which the fade-in covers.
    double largestWetStep = 0.0, largestDryStep = 0.0, largestStep = 0.0, largestGap = 0.0;
    for (int i = 1; i < 14000; ++i)
    {
        largestWetStep = std::max (largestWetStep, (double) std::abs (wet[(size_t) i] - wet[(size_t) i - 1]));
        largestDryStep = std::max (largestDryStep, (double) std::abs (input[(size_t) i] - input[(size_t) i - 1]));
        largestStep = std::max (largestStep, (double) std::abs (out[(size_t) i] - out[(size_t) i - 1]));
        largestGap = std::max (largestGap, (double) std::abs (wet[(size_t) i] - input[(size_t) i]));
    }
    // Mixing wet and dry with gain g, each output step is bounded by the larger of their own steps
    // plus the gain change of 1/2048 times the wet-dry gap. The bound allows that twice, plus 1e-6
    // for rounding.
    EXPECT_LE (largestStep, std::max (largestWetStep, largestDryStep) + 2.0 * largestGap / 2048.0 + 1e-6);
    // The bypassed stretch (after 9000 + 2048) is the input itself.
    for (int i = 11100; i < 14000; ++i)
        ASSERT_EQ (out[(size_t) i], input[(size_t) i]) << "i = " << i;
}

//==============================================================================
TEST (QuorleCabinet, ReloadingTheSameTypeChangesNothing)
{
    const auto input = randomSignal (12000, 4u);
    QuorleCabinet a, b;
    prepare (a, 44100.0f, CabinetType::bass);
    prepare (b, 44100.0f, CabinetType::bass);
    auto x = input, y = input;
    for (size_t pos = 0; pos < x.size(); pos += 100)
    {
        // At 5000, b reapplies its unchanged type mid-stream. Outputs must stay identical, so no
        // reload or crossfade may follow.
        if (pos == 5000)
            b.updateParameter (QuorleCabinet::cabType);
        a.processMonoBlock (x.data() + pos, 100);
        b.processMonoBlock (y.data() + pos, 100);
    }
    EXPECT_EQ (x, y);
}

TEST (QuorleCabinet, ATypeChangeIsTakenOverAtTheNextBlock)
{
    QuorleCabinet cabinet;
    prepare (cabinet, 96000.0f, CabinetType::oneByTwelve);
    // This first impulse response is discarded; it only leaves products in the engines for the
    // silence to drain.
    impulseResponse (cabinet, 9000);
    cabinet.setParameter (QuorleCabinet::cabType, (float) CabinetType::bass / 3.0f);
    cabinet.updateParameter (QuorleCabinet::cabType);
    std::vector<float> silence (20000, 0.0f); // lets the ring's earlier products run out
    processMono (cabinet, silence, 512);
    const auto second = impulseResponse (cabinet, 8192);
    for (int i = 0; i < 8192; ++i)
        ASSERT_NEAR (second[(size_t) i], 0.1f * typeGains[CabinetType::bass] * CabinetResponses::response (2)[i], 2e-7) << "i = " << i;

    // Switching to "Off" passes through at once, before any new response is taken over.
    cabinet.setParameter (QuorleCabinet::cabType, (float) CabinetType::off / 3.0f);
    // Off is only set, never applied with updateParameter, yet this block must already pass
    // unchanged.
    auto input = randomSignal (256, 5u), x = input;
    cabinet.processMonoBlock (x.data(), 256);
    EXPECT_EQ (x, input);
}

// A block longer than announced grows the dry buffers first, in any state.
TEST (QuorleCabinet, LongerBlocksGrowTheBuffersBeforeProcessing)
{
    QuorleCabinet cabinet;
    prepare (cabinet, 48000.0f, CabinetType::fourByTwelve, 1.0f, 512);
    // Lowered to 128 without reallocation, below the 512 prepared just before.
    cabinet.setMaxBlockSize (128, false);
    EXPECT_EQ (cabinet.getMaxBlockSize(), 128);

    switchOn (cabinet, false); // FadingOut uses the dry buffers
    auto x = randomSignal (1500, 6u), y = x;
    // 1500 exceeds both 128 and 512, and getMaxBlockSize must then report 1500.
    cabinet.processStereoBlock (x.data(), y.data(), 1500);
    // Both channels carried the same samples through the same state, so they must stay equal
    // whatever the fade did to them.
    EXPECT_EQ (x, y);
    EXPECT_EQ (cabinet.getMaxBlockSize(), 1500);

    // Announced without reallocation, but larger than anything allocated: still safe.
    cabinet.setMaxBlockSize (4000, false);
    auto l = randomSignal (4000, 7u), r = l;
    switchOn (cabinet, true);
    // 4000 exceeds anything allocated so far; again, left and right must match, and the reported
    // maximum follows the block.
    cabinet.processStereoBlock (l.data(), r.data(), 4000);
    EXPECT_EQ (l, r);
    EXPECT_EQ (cabinet.getMaxBlockSize(), 4000);
}

// A type outside 0..3 loads the second response with gain 1.
TEST (QuorleCabinet, AnUnknownTypePlaysTheSecondResponseAtUnityGain)
{
    QuorleCabinet cabinet;
    prepare (cabinet, 96000.0f, CabinetType::fourByTwelve);
    // 9 is set directly, beyond the 0..3 that the host mapping can produce.
    cabinet.setCabinetType (9);
    cabinet.updateParameter (QuorleCabinet::cabType);
    std::vector<float> silence (20000, 0.0f);
    processMono (cabinet, silence, 512);
    const auto out = impulseResponse (cabinet, 4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (out[(size_t) i], 0.1f * CabinetResponses::response (1)[i], 2e-7) << "i = " << i;
}
} // namespace

TEST (QuorleCabinetRates, ARateOfZeroFromTheHostIsSurvived)
{
    // Zero, a negative rate and NaN are each tried on a fresh cabinet.
    for (float rate : { 0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        QuorleCabinet cabinet;
        cabinet.setSampleRate (rate);
        cabinet.setMaxBlockSize (16, true);
        cabinet.reset();
        cabinet.setParameter (QuorleCabinet::cabType, (float) CabinetType::fourByTwelve / 3.0f);
        cabinet.updateAllParameters();
        // Only the first sample of each array is 1; the remaining elements are zero-initialised.
        float left[16] = { 1.0f }, right[16] = { 1.0f };
        cabinet.processStereoBlock (left, right, 16);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << rate;

        // A real rate afterwards brings the cabinet back.
        cabinet.setSampleRate (48000.0f);
        cabinet.reset();
        cabinet.setParameter (QuorleCabinet::cabType, (float) CabinetType::fourByTwelve / 3.0f);
        cabinet.updateAllParameters();
        float impulse[64] = { 1.0f };
        cabinet.processMonoBlock (impulse, 64);
        float energy = 0.0f;
        for (float v : impulse)
            energy += v * v;
        // With zero latency, the impulse must produce some energy within these 64 samples.
        EXPECT_GT (energy, 0.0f) << rate;
    }
}
