// A careless host, through the plug-in's raw VST2 interface: calls in any order from several
// threads, layouts and sizes it should not ask for, values out of every range, offline renders
// and absurd samples. The plug-in must not crash or corrupt memory, must write every output it
// announces with finite samples, and must keep what it accepts.
#include "ValidationSupport.h"

#include <cmath>
#include <vector>

using namespace qpavalid;
namespace
{
// ==== host protocol ====

// ==== layouts and stored values ====
Vst2::VstIntPtr setSpeakerArrangement (Vst2::AEffect& effect, Vst2::VstSpeakerArrangement& in,
                                       Vst2::VstSpeakerArrangement& out)
{
    return effect.dispatcher (&effect, Vst2::effSetSpeakerArrangement, 0, (Vst2::VstIntPtr) &in, &out, 0.0f);
}

// The host keeps numOutputs buffers; whatever it does not get written it plays as it was.
void monoLayoutWritesEveryAnnouncedOutput (ValidationTest& t)
{
    auto& effect = t.effect();
    Vst2::VstSpeakerArrangement mono {};
    mono.type = Vst2::kSpeakerArrMono;
    mono.numChannels = 1;
    mono.speakers[0].type = Vst2::kSpeakerM;
    auto monoOut = mono;
    if (setSpeakerArrangement (effect, mono, monoOut) == 0)
        return; // a layout refused is a layout honoured
    rawResumeAt (effect, 48000.0, 256);

    constexpr float untouched = 12345.0f;
    auto signal = makeGuitarSignal (1, 48000.0, 0.2);
    const int channels = std::max (effect.numInputs, effect.numOutputs);
    juce::AudioBuffer<float> in (channels, 256), out (channels, 256);
    for (int start = 0; start + 256 <= signal.getNumSamples(); start += 256)
    {
        in.clear();
        in.copyFrom (0, 0, signal, 0, start, 256);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), untouched, 256);
        rawProcessReplacing (effect, const_cast<float**> (in.getArrayOfWritePointers()),
                             const_cast<float**> (out.getArrayOfWritePointers()), 256);
        for (int ch = 0; ch < effect.numOutputs; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_NE (out.getSample (ch, i), untouched) << "output " << ch << ", sample " << start + i;
                ASSERT_EQ (out.getSample (ch, i), out.getSample (0, i)) << "output " << ch << ", sample " << start + i;
            }
    }
}

// A value the plug-in takes from the host comes back from its saved state as it was in effect.
void valuesOutsideTheRangeAreSavedAsInEffect (ValidationTest& t)
{
    struct Case
    {
        int parameter;
        float sent, inEffect;
    };
    for (const auto& c : { Case { 2, 2.0e6f, 1.0f }, Case { 4, -3.0e6f, 0.0f } })
    {
        rawSetParameter (t.effect(), c.parameter, c.sent);
        ASSERT_EQ (rawGetParameter (t.effect(), c.parameter), c.inEffect);
    }
    const auto state = rawGetChunk (t.effect(), false);

    juce::String error;
    auto reloaded = loadPlugin (error);
    ASSERT_NE (reloaded, nullptr) << error;
    rawSetChunk (effectOf (*reloaded), state, false);
    EXPECT_EQ (rawGetParameter (effectOf (*reloaded), 2), 1.0f);
    EXPECT_EQ (rawGetParameter (effectOf (*reloaded), 4), 0.0f);
}

// Program chunks the plug-in takes, with preset paths no file system has: the full state it
// writes afterwards must load again.
void hugePresetPathsLeaveAStateThatLoads (ValidationTest& t)
{
    auto& effect = t.effect();
    const juce::String hugePath = "/" + juce::String::repeatedString ("p", 1100000) + ".xtmbp";
    for (int program = 0; program < 2; ++program)
    {
        rawSetProgram (effect, program);
        rawSetParameter (effect, 2, 0.7f);
        auto text = chunkText (rawGetChunk (effect, true));
        ASSERT_TRUE (text.contains ("PA 4x12.xtmbp"));
        rawSetChunk (effect, chunkFromText (text.replace ("PA 4x12.xtmbp", hugePath)), true);
    }
    const auto state = rawGetChunk (effect, false);

    juce::String error;
    auto reloaded = loadPlugin (error);
    ASSERT_NE (reloaded, nullptr) << error;
    rawSetChunk (effectOf (*reloaded), state, false);
    for (int program = 0; program < 2; ++program)
    {
        rawSetProgram (effectOf (*reloaded), program);
        EXPECT_NEAR (rawGetParameter (effectOf (*reloaded), 2), 0.7f, 1.0e-5f) << "program " << program;
    }
}

// ==== signals and offline renders ====
namespace renders
{
constexpr double signalRate = 48000.0;
constexpr int signalBlock = 256;
enum HostParameter
{
    onBypass,
    inputBoost,
    volume,
    attenuation,
    cabinet,
    oversampling
};

struct Change
{
    int atSample; // 0: set before preparing
    int parameter;
    float value;
};

struct Render
{
    bool offline; // the host renders faster than real time and says so
    std::vector<Change> changes;
    float hugeLevel = 0.0f; // four blocks of a square wave at +-hugeLevel from hugeStart
};
constexpr int hugeStart = 19 * signalBlock;
constexpr int hugeEnd = hugeStart + 4 * signalBlock;

// The guitar signal through the given instance, stereo, in host blocks, each change made before
// the block that starts at its sample.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const Render& r, double seconds)
{
    for (const auto& c : r.changes)
        if (c.atSample == 0)
            rawSetParameter (effectOf (plugin), c.parameter, c.value);
    plugin.setNonRealtime (r.offline); // answered to the plug-in's audioMasterGetCurrentProcessLevel
    prepareOrFail (plugin, 2, signalRate, signalBlock);

    auto audio = makeGuitarSignal (2, signalRate, seconds);
    for (int ch = 0; ch < 2 && r.hugeLevel > 0.0f; ++ch)
        for (int i = hugeStart; i < hugeEnd; ++i)
            audio.setSample (ch, i, (i / 64) % 2 == 0 ? r.hugeLevel : -r.hugeLevel);

    processInPlace (plugin, audio, fixedBlocks (signalBlock), 0, [&] (int first) {
        for (const auto& c : r.changes)
            if (c.atSample == first && first > 0)
                rawSetParameter (effectOf (plugin), c.parameter, c.value);
    });
    return audio;
}

// RMS of the difference against RMS of the reference, from sample `from` on, both channels.
double relativeDifference (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& reference, int from)
{
    double difference = 0.0, level = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = from; i < reference.getNumSamples(); ++i)
        {
            const double d = (double) output.getSample (ch, i) - reference.getSample (ch, i);
            difference += d * d;
            level += (double) reference.getSample (ch, i) * reference.getSample (ch, i);
        }
    return std::sqrt (difference / level);
}

// Renders `scenario` with the fixture's instance and `reference` with a fresh one: every output
// sample must be finite, and from `from` on the two must sound the same.
void expectSoundsLike (ValidationTest& t, const Render& scenario, const Render& reference, int from, double seconds)
{
    const auto output = render (*t.plugin, scenario, seconds);
    const auto report = analyse (output);
    EXPECT_TRUE (report.allFinite) << report.describe();

    juce::String error;
    auto fresh = loadPlugin (error);
    ASSERT_NE (fresh, nullptr) << error;
    const auto expected = render (*fresh, reference, seconds);
    EXPECT_LT (relativeDifference (output, expected, from), 0.01) << "from " << from / signalRate << " s on";
}

// Huge but finite samples: a second after them the output is what it would have been without.
void hugeInputAtFullBoost (ValidationTest& t)
{
    const Render r { false, { { 0, inputBoost, 1.0f } }, 1.0e38f };
    expectSoundsLike (t, r, { false, r.changes }, hugeEnd + (int) signalRate, 2.0);
}

void hugeInputAtLoudVolume (ValidationTest& t)
{
    const Render r { false, { { 0, volume, 0.6f } }, 3.4e38f };
    expectSoundsLike (t, r, { false, r.changes }, hugeEnd + (int) signalRate, 2.0);
}

// Rendered offline, so that the warm-up after switching off does not wait for the timer.
void hugeInputWhileSwitchingOff (ValidationTest& t)
{
    const std::vector<Change> changes { { 0, inputBoost, 1.0f }, { hugeStart, onBypass, 0.0f }, { 24576, onBypass, 1.0f } };
    expectSoundsLike (t, { true, changes, 1.0e38f }, { true, changes }, 24576 + (int) signalRate, 2.0);
}

// An offline render runs the oversampling change's rebuild and the warm-up after switching off
// at once, as playback runs them at the next timer tick: the amp is heard again as soon.
void offlineOversamplingChange (ValidationTest& t)
{
    const Render r { true, { { 0, cabinet, 1.0f }, { 12288, oversampling, 1.0f / 3.0f } } };
    expectSoundsLike (t, r, { true, { { 0, cabinet, 1.0f }, { 0, oversampling, 1.0f / 3.0f } } }, 48000, 1.5);
}

void offlineSwitchOnSoonAfterSwitchOff (ValidationTest& t)
{
    const Render r { true, { { 0, cabinet, 1.0f }, { 12288, onBypass, 0.0f }, { 16384, onBypass, 1.0f } } };
    expectSoundsLike (t, r, { true, { { 0, cabinet, 1.0f } } }, 48000, 1.5);
}
} // namespace renders

struct Scenario
{
    const char* name; // a valid gtest name part: letters and digits only
    void (*run) (ValidationTest& test);
};
const Scenario scenarios[] = {
    // ==== host protocol ====
    // ==== layouts and stored values ====
    { "MonoLayoutWritesEveryAnnouncedOutput", monoLayoutWritesEveryAnnouncedOutput },
    { "ValuesOutsideTheRangeAreSavedAsInEffect", valuesOutsideTheRangeAreSavedAsInEffect },
    { "HugePresetPathsLeaveAStateThatLoads", hugePresetPathsLeaveAStateThatLoads },
    // ==== signals and offline renders ====
    { "HugeInputAtFullBoost", renders::hugeInputAtFullBoost },
    { "HugeInputAtLoudVolume", renders::hugeInputAtLoudVolume },
    { "HugeInputWhileSwitchingOff", renders::hugeInputWhileSwitchingOff },
    { "OfflineOversamplingChange", renders::offlineOversamplingChange },
    { "OfflineSwitchOnSoonAfterSwitchOff", renders::offlineSwitchOnSoonAfterSwitchOff },
};
} // namespace

struct CarelessHost : ValidationTest, ::testing::WithParamInterface<Scenario>
{
};
TEST_P (CarelessHost, Survives) { GetParam().run (*this); }
INSTANTIATE_TEST_SUITE_P (Scenarios, CarelessHost, ::testing::ValuesIn (scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
