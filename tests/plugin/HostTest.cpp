// The built plug-in, loaded the way a VST2 host loads it.
#include "PluginHost.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

namespace
{
juce::File pluginFile() { return juce::File (QPA_PLUGIN_FILE); }

constexpr int fourCC (const char (&code)[5])
{
    return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
}

struct HostedPlugin : ::testing::Test
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        ASSERT_TRUE (pluginFile().existsAsFile()) << pluginFile().getFullPathName();
        juce::String error;
        plugin = qpahost::loadVst2 (pluginFile(), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
    }
};
} // namespace

TEST_F (HostedPlugin, ReportsItsIdentity)
{
    const auto id = qpahost::readVst2Identity (*plugin);
    EXPECT_EQ (id.effectName, juce::String ("Quorle Power Amp"));
    EXPECT_EQ (id.productName, juce::String ("Quorle Power Amp"));
    EXPECT_EQ (id.vendorName, juce::String ("Varnex"));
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
    EXPECT_NE (id.flags & Vst2::effFlagsCanReplacing, 0);
    EXPECT_NE (id.flags & Vst2::effFlagsProgramChunks, 0);
    EXPECT_NE (id.flags & Vst2::effFlagsNoSoundInStop, 0);
    EXPECT_EQ (id.flags & Vst2::effFlagsIsSynth, 0);
    EXPECT_EQ (id.flags & Vst2::effFlagsCanDoubleReplacing, 0);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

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
        EXPECT_GT (audio.getRMSLevel (0, 0, audio.getNumSamples()), 0.001f);
    }
}
