// The plug-in's sound, pinned: a fixed ten-second stereo programme rendered through the built
// plug-in at fixed settings, or with a fixed script of moves between blocks, must give exactly the
// same samples from build to build. Speed work and restructuring must keep these hashes; a change
// that mends a sound on purpose updates them and says why in its commit.
#include "ValidationSupport.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

using namespace qpavalid;

namespace
{
constexpr double programmeSeconds = 10.0;
constexpr int hostBlock = 256;

// A guitar-like programme: plucked notes with decaying harmonics, a chord on the right channel
// against single notes on the left, from quiet to hard playing so that the tubes and the sag work.
juce::AudioBuffer<float> programme (double rate)
{
    const int n = (int) std::lround (programmeSeconds * rate);
    juce::AudioBuffer<float> audio (2, n);
    audio.clear();
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 98.0, 123.47 };
    const double noteSeconds = 0.625;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* out = audio.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
        {
            const double t = (double) i / rate;
            const int note = (int) (t / noteSeconds);
            const double age = t - note * noteSeconds;
            const double level = 0.05 + 0.9 * (double) (note % 16) / 15.0;
            double sample = 0.0;
            const int voices = ch == 0 ? 1 : 3;
            for (int v = 0; v < voices; ++v)
            {
                const double f = notes[(note + 2 * v) % 8] * (v == 2 ? 2.0 : 1.0);
                for (int h = 1; h <= 6; ++h)
                    sample += std::sin (2.0 * juce::MathConstants<double>::pi * f * h * age)
                              * std::exp (-age * (2.0 + 1.5 * h)) / (double) h;
            }
            out[i] = (float) (level * 0.35 * sample / (double) voices);
        }
    }
    return audio;
}

// FNV-1a over the bit patterns of every output sample, channel by channel.
std::uint64_t hashOf (const juce::AudioBuffer<float>& audio)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            const float v = audio.getSample (ch, i);
            std::memcpy (&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

// A move the script makes between two host blocks: at the first block that starts at or after
// the given time, the parameter is sent the value, from the thread that renders.
struct ScriptStep
{
    double seconds;
    int parameter; // 0 on, 1 boost, 2 volume, 3 attenuation, 4 cabinet, 5 oversampling
    float value;
};

enum class Script
{
    none,
    // Switched on after preparing while off, so that both modules fade in at once (no warm-up is
    // due); the cabinet from "Off" through every type and back; boost, volume and attenuation
    // moved; then switched off, so that both fade out; the cabinet changed while bypassed. A
    // switch on after a switch off, and the oversampling, are left out: those wait for the
    // power amp's timer, so where they land would depend on when it ticks.
    transitions
};

const std::vector<ScriptStep>& stepsOf (Script script)
{
    static const std::vector<ScriptStep> none;
    // clang-format off
    static const std::vector<ScriptStep> transitions {
        { 0.3, 0, 1.0f },        { 1.0, 4, 0.0f },        { 1.6, 4, 2.0f / 3.0f }, { 2.2, 4, 1.0f / 3.0f },
        { 2.8, 4, 1.0f },        { 3.4, 4, 1.0f / 3.0f }, { 4.0, 2, 0.85f },       { 4.6, 1, 1.0f },
        { 5.2, 3, 0.4f },        { 5.8, 1, 1.0f / 3.0f }, { 6.4, 2, 0.3f },        { 7.0, 3, 0.0f },
        { 7.5, 0, 0.0f },        { 8.2, 4, 1.0f },        { 8.8, 2, 0.9f },
    };
    // clang-format on
    return script == Script::transitions ? transitions : none;
}

// Host blocks of sizes a host leaves at loop points and after tempo changes, used in turn.
const BlockPattern& unevenHostBlocks()
{
    static const BlockPattern pattern { "uneven", { 97, 1, 256, 13, 512, 7, 333, 64, 2, 511, 129 } };
    return pattern;
}

struct HashCase
{
    const char* name;
    double rate;
    int cabinet;      // 0 "1 x 12", 1 "4 x 12", 2 "Bass", 3 "Off"
    int oversampling; // 0..3: 1x, 2x, 4x, 8x
    int boost;        // 0..3
    float volume;
    float atten;
    std::uint64_t expected;
    int channels = 2;
    bool unevenBlocks = false;
    Script script = Script::none;
};

// Recorded from the plug-in as built; see the note at the top. The rows from 96 kHz on, the mono
// rows and the unlisted rate cover the high-rate cabinet, the tables of other rates and the
// single-channel path; the scripted rows cover the crossfades, the cabinet's take-over of another
// response and the ramps, and the uneven blocks the fades and ramps across block boundaries. The
// output does not depend on how the host cuts its blocks, so the uneven row's hash is the one of
// the same settings in even blocks.
const HashCase hashCases[] = {
    { "At44k1_1x_4x12", 44100.0, 1, 0, 1, 0.6f, 0.2f, 0x894283573e00cb95ull },
    { "At44k1_8x_4x12", 44100.0, 1, 3, 1, 0.6f, 0.2f, 0x57c2560003c083a1ull },
    { "At48k_1x_4x12", 48000.0, 1, 0, 1, 0.6f, 0.2f, 0x8bf854cd1f13f4c5ull },
    { "At48k_8x_4x12", 48000.0, 1, 3, 1, 0.6f, 0.2f, 0xe6c155b7be5521faull },
    { "At48k_2x_1x12_HotBoost", 48000.0, 0, 1, 3, 0.9f, 0.0f, 0xa399a3f886b19425ull },
    { "At44k1_4x_Bass_Quiet", 44100.0, 2, 2, 0, 0.25f, 0.5f, 0xae0dc87c43ad146eull },
    { "At48k_1x_CabinetOff", 48000.0, 3, 0, 2, 0.75f, 0.1f, 0x1566ee9cafb2517aull },
    { "At48k_1x_4x12_Mono", 48000.0, 1, 0, 1, 0.6f, 0.2f, 0xe7b7a6e64279e978ull, 1 },
    { "At96k_1x_4x12", 96000.0, 1, 0, 1, 0.6f, 0.2f, 0x29cc6b51028000f3ull },
    { "At88k2_4x_1x12", 88200.0, 0, 2, 2, 0.7f, 0.2f, 0x5ea1b0fc142c247bull },
    { "At192k_2x_Bass", 192000.0, 2, 1, 1, 0.5f, 0.3f, 0x3d85fa1464de0813ull },
    { "At32k_8x_4x12_Mono", 32000.0, 1, 3, 3, 0.8f, 0.0f, 0x31357c2d1a1dd94full, 1 },
    { "At44k1_8x_4x12_UnevenBlocks", 44100.0, 1, 3, 1, 0.6f, 0.2f, 0x57c2560003c083a1ull, 2, true },
    { "At48k_2x_Transitions", 48000.0, 3, 1, 0, 0.5f, 0.2f, 0xdb7b133a0f136b7eull, 2, false, Script::transitions },
    { "At44k1_1x_Transitions_Mono", 44100.0, 3, 0, 2, 0.6f, 0.1f, 0xe8708b870b8e3e0bull, 1, false, Script::transitions },
    { "At96k_4x_Transitions_UnevenBlocks", 96000.0, 3, 2, 1, 0.7f, 0.0f, 0x353db28295484e6eull, 2, true, Script::transitions },
};

void PrintTo (const HashCase& c, std::ostream* os) { *os << c.name; }

struct ValidationOutputHash : ValidationTest, ::testing::WithParamInterface<HashCase>
{
};
} // namespace

TEST_P (ValidationOutputHash, FixedProgrammeRendersTheRecordedSamples)
{
    const auto& c = GetParam();
    auto& fx = effect();
    const auto& steps = stepsOf (c.script);
    // Set before preparation, so that every value is the one applied at preparation. A script
    // starts switched off and switches on itself.
    rawSetParameter (fx, 0, steps.empty() ? 1.0f : 0.0f);
    rawSetParameter (fx, 1, (float) c.boost / 3.0f);
    rawSetParameter (fx, 2, c.volume);
    rawSetParameter (fx, 3, c.atten);
    rawSetParameter (fx, 4, (float) c.cabinet / 3.0f);
    rawSetParameter (fx, 5, (float) c.oversampling / 3.0f);
    const auto blocks = c.unevenBlocks ? unevenHostBlocks() : fixedBlocks (hostBlock);
    prepareOrFail (*plugin, c.channels, c.rate, blocks.largest());

    auto audio = programme (c.rate);
    audio.setSize (c.channels, audio.getNumSamples(), true);
    size_t nextStep = 0;
    processInPlace (*plugin, audio, blocks, 0, [&] (int firstSample) {
        for (; nextStep < steps.size() && std::lround (steps[nextStep].seconds * c.rate) <= firstSample; ++nextStep)
            rawSetParameter (fx, steps[nextStep].parameter, steps[nextStep].value);
    });
    EXPECT_EQ (nextStep, steps.size()) << "every step of the script was made";

    const auto hash = hashOf (audio);
    std::ostringstream text;
    text << "0x" << std::hex << std::setw (16) << std::setfill ('0') << hash << "ull";
    EXPECT_EQ (hash, c.expected) << c.name << " renders " << text.str();
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.01f) << "the programme must be heard";
}

INSTANTIATE_TEST_SUITE_P (Programmes, ValidationOutputHash, ::testing::ValuesIn (hashCases),
                          [] (const auto& info) { return std::string (info.param.name); });
