// What a careless host does through the raw VST2 interface: odd layouts, values outside 0..1 and
// state that grows without bound. Every output the plug-in announces must be written on every
// block, and whatever it accepts it must save and load again.
#include "ValidationSupport.h"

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
};
} // namespace

struct CarelessHost : ValidationTest, ::testing::WithParamInterface<Scenario>
{
};
TEST_P (CarelessHost, Survives) { GetParam().run (*this); }
INSTANTIATE_TEST_SUITE_P (Scenarios, CarelessHost, ::testing::ValuesIn (scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
