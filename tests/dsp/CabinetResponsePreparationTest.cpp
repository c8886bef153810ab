#include "CabinetResponsePreparation.h"
#include "cabinet/CabinetResponses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace Preparation = CabinetResponsePreparation;
using Preparation::responseLength;

constexpr double pi = 3.14159265358979323846;
const int builtInTypes[] = { Preparation::oneByTwelve, Preparation::fourByTwelve, Preparation::bass };
const float typeGains[] = { 0.84f, 1.6f, 1.28f }; // by type

// The stored response of a type with its gain, at 96 kHz, as the cabinet loads it.
std::vector<float> gainedResponse (int type)
{
    std::vector<float> raw ((size_t) responseLength), gained ((size_t) responseLength);
    Preparation::copyBuiltInResponse (type, raw.data());
    Preparation::copyImpulseResponse (gained.data(), 0.0f, false, raw.data(), Preparation::gainOfType (type));
    return gained;
}

std::vector<float> preparedResponse (int type, float rate)
{
    const auto gained = gainedResponse (type);
    std::vector<float> out ((size_t) responseLength);
    Preparation::prepareForRate (rate, gained.data(), out.data());
    return out;
}

double magnitudeAt (const float* h, int n, double frequency, double rate)
{
    std::complex<double> sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) h[i] * std::polar (1.0, -2.0 * pi * frequency * i / rate);
    return std::abs (sum);
}

// RMS magnitude over a third of an octave around a frequency: robust against the
// narrow notches of a room-coloured response.
double bandMagnitude (const float* h, int n, double centre, double rate)
{
    double energy = 0.0;
    const int points = 16;
    for (int i = 0; i < points; ++i)
    {
        const double frequency = centre * std::pow (2.0, ((i + 0.5) / points - 0.5) / 3.0);
        energy += std::pow (magnitudeAt (h, n, frequency, rate), 2.0);
    }
    return std::sqrt (energy / points);
}
} // namespace

TEST (CabinetResponsePreparation, BuiltInResponsesAreNumberedFromOne)
{
    EXPECT_EQ (Preparation::builtInResponse (1), CabinetResponses::response (0));
    EXPECT_EQ (Preparation::builtInResponse (2), CabinetResponses::response (1));
    EXPECT_EQ (Preparation::builtInResponse (3), CabinetResponses::response (2));
    EXPECT_EQ (Preparation::builtInResponse (0), CabinetResponses::response (1));
    EXPECT_EQ (Preparation::builtInResponse (7), CabinetResponses::response (1));
}

// Each type loads its own response with its gain; "Off" loads silence at unity gain and any
// other number the second response at unity gain.
TEST (CabinetResponsePreparation, EachTypeLoadsItsResponseWithItsGain)
{
    const struct
    {
        int type;
        const float* response; // null: silence
        float gain;
    } cases[] = { { Preparation::oneByTwelve, CabinetResponses::response (0), 0.84f },
                  { Preparation::fourByTwelve, CabinetResponses::response (1), 1.6f },
                  { Preparation::bass, CabinetResponses::response (2), 1.28f },
                  { Preparation::off, nullptr, 1.0f },
                  { 9, CabinetResponses::response (1), 1.0f },
                  { -1, CabinetResponses::response (1), 1.0f } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Preparation::gainOfType (c.type), c.gain) << "type " << c.type;
        const auto gained = gainedResponse (c.type);
        for (int i = 0; i < responseLength; ++i)
            ASSERT_EQ (gained[(size_t) i], c.response != nullptr ? c.response[i] * c.gain : 0.0f)
                << "type " << c.type << ", i = " << i;
    }
}

// A whole-sample delay shifts the response and fills the start with zeros; the invert flag
// negates it; a fraction of a sample is interpolated between its neighbours.
TEST (CabinetResponsePreparation, CopyingDelaysAndInverts)
{
    std::vector<float> source ((size_t) responseLength), out ((size_t) responseLength, 7.0f);
    for (int i = 0; i < responseLength; ++i)
        source[(size_t) i] = (float) std::sin (0.01 * i);

    Preparation::copyImpulseResponse (out.data(), 0.5f, true, source.data(), 2.0f); // 48 samples
    for (int i = 0; i < responseLength; ++i)
        ASSERT_EQ (out[(size_t) i], i < 48 ? 0.0f : source[(size_t) i - 48] * 2.0f * -1.0f) << "i = " << i;

    // A quarter sample later: between the neighbours, near the sine at that position (the
    // first two and the last sample lack a neighbour).
    Preparation::copyImpulseResponse (out.data(), 0.25f / 96.0f, false, source.data(), 1.0f);
    for (int i = 2; i < responseLength - 1; ++i)
        ASSERT_NEAR (out[(size_t) i], std::sin (0.01 * (i - 0.25)), 1e-6) << "i = " << i;

    // A delay past the end leaves only zeros.
    Preparation::copyImpulseResponse (out.data(), 100.0f, false, source.data(), 1.0f);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float v) { return v == 0.0f; }));
}

// Lagrange interpolation through four points reproduces any cubic between them.
TEST (CabinetResponsePreparation, LagrangeReproducesACubic)
{
    const auto cubic = [] (float x) { return 0.5f - 0.25f * x + 0.125f * x * x - 0.0625f * x * x * x; };
    for (float u : { 0.0f, 0.25f, 0.5f, 1.0f, 1.75f, 3.0f })
        EXPECT_NEAR (Preparation::lagrange4 (cubic (0.0f), cubic (1.0f), cubic (2.0f), cubic (3.0f), u), cubic (u), 1e-6f) << u;
}

//==============================================================================
// From 92100 to 136200 Hz the 96 kHz data is used as it is, only halved.
TEST (CabinetResponsePreparation, BetweenTheResamplingBandsTheResponseIsOnlyHalved)
{
    for (float rate : { 92100.0f, 96000.0f, 136200.0f })
        for (int type : builtInTypes)
        {
            const auto prepared = preparedResponse (type, rate);
            const float* raw = CabinetResponses::response (type);
            for (int i = 0; i < responseLength; ++i)
                ASSERT_EQ (prepared[(size_t) i], raw[i] * typeGains[type] * 0.5f)
                    << "type " << type << " at " << rate << " Hz, i = " << i;
        }
}

TEST (CabinetResponsePreparation, ARateThatIsNotPositiveGivesSilence)
{
    const auto gained = gainedResponse (Preparation::fourByTwelve);
    for (float rate : { 0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        std::vector<float> out ((size_t) responseLength, 1.0f);
        Preparation::prepareForRate (rate, gained.data(), out.data());
        EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float v) { return v == 0.0f; })) << rate;
    }
}

struct RateCase
{
    float rate;
    int lastNonZeroTap; // samples from here on carry nothing: the response ended
};

class PreparedAtRate : public ::testing::TestWithParam<RateCase>
{
};

// Resampled to the host rate, every type keeps its 96 kHz magnitude response in the audible
// range (halved), and its length ends where the rate says.
TEST_P (PreparedAtRate, EachTypeKeepsItsResponseAcrossRates)
{
    const auto c = GetParam();
    for (int type : builtInTypes)
    {
        const auto out = preparedResponse (type, c.rate);
        const float* raw = CabinetResponses::response (type);

        // Above 96 kHz the 8192 samples hold only the start of the response.
        const int rawCovered = std::min (responseLength, (int) std::ceil (responseLength * 96000.0 / c.rate));
        const int covered = std::min (responseLength, c.lastNonZeroTap);
        for (double frequency : { 100.0, 469.0, 1000.0, 3300.0, 6000.0 })
        {
            const double expected = 0.5 * typeGains[type] * bandMagnitude (raw, rawCovered, frequency, 96000.0);
            const double actual = bandMagnitude (out.data(), covered, frequency, c.rate);
            EXPECT_NEAR (20.0 * std::log10 (actual / expected), 0.0, 0.1)
                << "type " << type << " at " << c.rate << " Hz, " << frequency << " Hz";
        }

        EXPECT_GT (std::abs (out[(size_t) c.lastNonZeroTap - 1]), 1e-9f) << "type " << type;
        for (size_t i = (size_t) c.lastNonZeroTap; i < out.size(); ++i)
            ASSERT_EQ (out[i], 0.0f) << "type " << type << " at " << c.rate << " Hz, i = " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, PreparedAtRate,
                          ::testing::Values (RateCase { 44100.0f, 3764 }, RateCase { 48000.0f, 4096 },
                                             RateCase { 67999.0f, 5803 }, RateCase { 68000.0f, 5803 },
                                             RateCase { 96000.0f, 8192 }, RateCase { 192000.0f, 8192 }),
                          [] (const ::testing::TestParamInfo<RateCase>& info) { return "At" + std::to_string ((int) info.param.rate); });
