// The built plug-in, loaded the way a VST2 host loads it.
#include "PluginHost.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

namespace
{
// The path comes from the build macro QPA_PLUGIN_FILE, and each call builds a new File from it.
juce::File pluginFile() { return juce::File (QPA_PLUGIN_FILE); }

// Packs four characters into one int with the first one in the top byte, so "ABCD" gives
// 0x41424344. The array size of 5 counts the terminating null, so only literals of exactly four
// characters fit.
constexpr int fourCC (const char (&code)[5])
{
    return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
}

// Every test gets its own freshly loaded instance. A fatal ASSERT in SetUp stops the test before
// its body runs, so the bodies can dereference plugin without checking it.
struct HostedPlugin : ::testing::Test
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        // Checked first so that a build without the plug-in fails with its path rather than with a
        // load error.
        ASSERT_TRUE (pluginFile().existsAsFile()) << pluginFile().getFullPathName();
        juce::String error;
        plugin = qpahost::loadVst2 (pluginFile(), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
    }
};
} // namespace

TEST_F (HostedPlugin, ReportsItsIdentity)
{
    // The identity as a VST2 host reads it, compared field by field against what the plug-in is
    // meant to declare.
    const auto id = qpahost::readVst2Identity (*plugin);
    EXPECT_EQ (id.effectName, juce::String ("Quorle Power Amp"));
    EXPECT_EQ (id.productName, juce::String ("Quorle Power Amp"));
    EXPECT_EQ (id.vendorName, juce::String ("Varnex"));
    // The unique ID is the four-character code packed by fourCC above.
    EXPECT_EQ (id.uniqueId, fourCC ("XTMB"));
    EXPECT_EQ (id.version, 0x10000);
    EXPECT_EQ (id.category, (int) Vst2::kPlugCategEffect);
    EXPECT_EQ (id.numParams, 6);
    EXPECT_EQ (id.numPrograms, 12);
    EXPECT_EQ (id.numInputs, 2);
    EXPECT_EQ (id.numOutputs, 2);
    EXPECT_EQ (id.initialDelay, 0);
    EXPECT_EQ (id.tailSize, 0);
    EXPECT_EQ (id.midiCanDo, -1);
    // Three flags must be set and two must be clear: in-place processing and program chunks are
    // required, while synth and double-precision processing must not be declared.
    EXPECT_NE (id.flags & Vst2::effFlagsCanReplacing, 0);
    EXPECT_NE (id.flags & Vst2::effFlagsProgramChunks, 0);
    EXPECT_NE (id.flags & Vst2::effFlagsNoSoundInStop, 0);
    EXPECT_EQ (id.flags & Vst2::effFlagsIsSynth, 0);
    EXPECT_EQ (id.flags & Vst2::effFlagsCanDoubleReplacing, 0);
    // The JUCE-side latency must agree with the initialDelay read above.
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

// Stereo first and then mono on the same instance; releaseResources at the end of each pass lets
// the next prepare change the channel count.
TEST_F (HostedPlugin, ProcessesStereoAndMonoAudio)
{
    for (int channels : { 2, 1 })
    {
        ASSERT_TRUE (qpahost::prepare (*plugin, channels, 48000.0, 256)) << channels;
        auto audio = qpahost::makeTestSignal (channels, 48000.0, 0.5);
        const auto input = audio;
        qpahost::render (*plugin, audio, 256);
        plugin->releaseResources();

        ASSERT_EQ (audio.getNumChannels(), channels);
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* out = audio.getReadPointer (ch);
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out[i])) << "channel " << ch << " sample " << i;
        }
        // Only channel 0 is measured: an RMS above 0.001 shows the output is not silent.
        EXPECT_GT (audio.getRMSLevel (0, 0, audio.getNumSamples()), 0.001f);
    }
}

TEST_F (HostedPlugin, ShowsSixAutomatableParametersWithTheirTexts)
{
    struct Expected
    {
        const char* name;
        float value;
        const char* text;
    };
    // Rows are in parameter index order, so expected[i] describes parameters[i].
    const Expected expected[] = {
        { "onBypass", 1.0f, "On" },
        { "inputBoostType", 0.0f, "OFF" },
        { "volume", 0.483f, "0.48300" },
        { "atten", 0.0f, "0.00000" },
        { "cabType", 1.0f / 3.0f, "4 x 12" },
        { "oversampling", 0.0f, "1 x" },
    };
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), juce::String (expected[i].name));
        // Values are compared within 1e-6 because 0.483 and 1/3 are not exact in float.
        EXPECT_NEAR (parameters[i]->getValue(), expected[i].value, 1.0e-6f) << expected[i].name;
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), juce::String (expected[i].text)) << expected[i].name;
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }

    struct TextCase
    {
        int parameter;
        float value;
        const char* text;
    };
    // Each case sets one normalised value and checks the text that results. The 1/3 steps on
    // parameters 1, 4 and 5 pick among four choices at 0, 1/3, 2/3 and 1. Every row sets its own
    // value, so their order does not matter.
    const TextCase texts[] = {
        { 1, 1.0f / 3.0f, "+6 dB" },
        { 1, 2.0f / 3.0f, "+12 dB" },
        { 1, 1.0f, "+24 dB" },
        { 4, 0.0f, "1 x 12" },
        { 4, 2.0f / 3.0f, "Bass" },
        { 4, 1.0f, "Off" },
        { 5, 1.0f / 3.0f, "2 x" },
        { 5, 2.0f / 3.0f, "4 x" },
        { 5, 1.0f, "8 x" },
        { 0, 0.0f, "Off" },
        { 2, 0.25f, "0.25000" },
    };
    for (const auto& t : texts)
    {
        // Set through the host-notifying path, as a host's automation would set it.
        parameters[t.parameter]->setValueNotifyingHost (t.value);
        EXPECT_EQ (parameters[t.parameter]->getCurrentValueAsText(), juce::String (t.text));
    }
}

TEST_F (HostedPlugin, TwelveProgramsEachKeepTheirOwnValues)
{
    ASSERT_EQ (plugin->getNumPrograms(), 12);
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ (plugin->getProgramName (p), juce::String ("PA 4x12")) << p;

    auto* volume = qpahost::parameterByName (*plugin, "volume");
    auto* cabinet = qpahost::parameterByName (*plugin, "cabType");
    ASSERT_NE (volume, nullptr);
    ASSERT_NE (cabinet, nullptr);

    // Counts value changes reported for the volume parameter only.
    struct Listener : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } hostSide;
    volume->addListener (&hostSide);

    // These edits to program 0 set volume to 0.9 and the cabinet to "Off" (1.0).
    plugin->setCurrentProgram (0);
    volume->setValueNotifyingHost (0.9f);
    cabinet->setValueNotifyingHost (1.0f);

    // Reset so that only notifications caused by the program switch are counted.
    hostSide.changes = 0;
    plugin->setCurrentProgram (4);
    EXPECT_EQ (plugin->getCurrentProgram(), 4);
    // Program 4 still holds the defaults, so the edits to program 0 did not leak into it.
    EXPECT_NEAR (volume->getValue(), 0.483f, 1.0e-6f);
    EXPECT_EQ (cabinet->getCurrentValueAsText(), juce::String ("4 x 12"));
    // Notifications may arrive through the message loop, so it is given time before the count is
    // read.
    qpahost::pumpMessages (50);
    EXPECT_GT (hostSide.changes, 0) << "the plug-in must tell the host about re-applied values";

    // Going back to program 0 must bring back its edited values, which shows each program keeps
    // its own.
    plugin->setCurrentProgram (0);
    EXPECT_NEAR (volume->getValue(), 0.9f, 1.0e-6f);
    EXPECT_EQ (cabinet->getCurrentValueAsText(), juce::String ("Off"));
    volume->removeListener (&hostSide);
}

TEST_F (HostedPlugin, OversamplingChangeCompletesWhileTheHostKeepsPlaying)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    ASSERT_TRUE (qpahost::prepare (*plugin, 2, rate, block));
    auto* oversampling = qpahost::parameterByName (*plugin, "oversampling");
    ASSERT_NE (oversampling, nullptr);
    // Without the cabinet, the amplifier's silence is exact.
    qpahost::parameterByName (*plugin, "cabType")->setValueNotifyingHost (1.0f);

    // Three seconds at 48 kHz is 144000 samples. The loop takes only whole blocks, 562 of them,
    // and drops the half block at the end.
    auto signal = qpahost::makeTestSignal (2, rate, 3.0);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    int silentBlocks = 0, soundingBlocksAfterSilence = 0;

    for (int start = 0; start + block <= signal.getNumSamples(); start += block)
    {
        // Fires at block (24000 / 256) = 93 by integer division, about half a second in.
        if (start / block == (int) (rate / 2) / block)
            oversampling->setValueNotifyingHost (2.0f / 3.0f); // "4 x"
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, signal, ch, start, block);
        plugin->processBlock (buffer, midi);

        // Only an exact zero counts as silence. A block that sounds is counted as recovery only
        // once some silence has been seen.
        const float level = buffer.getMagnitude (0, block);
        if (level == 0.0f)
            ++silentBlocks;
        else if (silentBlocks > 0)
            ++soundingBlocksAfterSilence;

        // Messages are pumped between blocks so that work the plug-in hands to its message thread
        // can finish while audio keeps running.
        qpahost::pumpMessages (5); // the host's idle time between blocks
    }
    plugin->releaseResources();

    EXPECT_EQ (oversampling->getCurrentValueAsText(), juce::String ("4 x"));
    EXPECT_GT (silentBlocks, 0) << "the change fades to silence before the rebuild";
    // 48000 / 256 = 187 blocks by integer division, so the silence must last under about one
    // second.
    EXPECT_LT (silentBlocks, (int) (rate / block)) << "the rebuild must not wait for long";
    // More than 187 sounding blocks after the silence means over a second of output after the
    // rebuild.
    EXPECT_GT (soundingBlocksAfterSilence, (int) (rate / block)) << "the amplifier comes back";
}
