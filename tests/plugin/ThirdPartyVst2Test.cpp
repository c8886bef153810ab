// Our interface header against VST2 plug-ins written by others (Debian's lsp-plugins-vst and
// dpf-plugins-vst): identity, parameters, processing and a state round trip through our host.
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
// One installed plug-in to try, with substrings its name and vendor are expected to contain.
struct ThirdPartyCase
{
    const char* path;
    const char* expectedName;   // a part of the effect name
    const char* expectedVendor; // a part of the vendor name
};

const ThirdPartyCase thirdPartyPlugins[] = {
    { "/usr/lib/vst/lsp-plugins/compressor-stereo.so", "Compressor", "LSP" },
    { "/usr/lib/vst/lsp-plugins/graph-equalizer-x16-mono.so", "Equalizer", "LSP" },
    { "/usr/lib/vst/lsp-plugins/gate-stereo.so", "Gate", "LSP" },
    { "/usr/lib/vst/3BandEQ-vst.so", "3 Band EQ", "DISTRHO" },
    { "/usr/lib/vst/MVerb-vst.so", "MVerb", "" },
    { "/usr/lib/vst/Kars-vst.so", "Kars", "" },
};

// Lets gtest print just the path in failure messages instead of raw bytes.
void PrintTo (const ThirdPartyCase& c, std::ostream* os) { *os << c.path; }

class ThirdParty : public ::testing::TestWithParam<ThirdPartyCase>
{
};
} // namespace

TEST_P (ThirdParty, LoadsDescribesProcessesAndRestoresState)
{
    const auto& c = GetParam();
    const juce::File file (c.path);
    // Missing packages skip the case rather than fail it, so the suite runs on machines without
    // them.
    if (! file.existsAsFile())
        GTEST_SKIP() << c.path << " is not installed";

    juce::String error;
    auto plugin = qpahost::loadVst2 (file, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto id = qpahost::readVst2Identity (*plugin);
    // Accepted if either the VST2 effect name or JUCE's name for the plug-in contains the expected
    // substring.
    EXPECT_TRUE (id.effectName.containsIgnoreCase (c.expectedName) || plugin->getName().containsIgnoreCase (c.expectedName))
        << id.effectName;
    EXPECT_TRUE (id.vendorName.containsIgnoreCase (c.expectedVendor)) << id.vendorName;
    EXPECT_NE (id.uniqueId, 0);
    // The declared parameter count must equal what JUCE built, and every parameter must have a
    // name.
    EXPECT_EQ (id.numParams, plugin->getParameters().size());
    for (auto* parameter : plugin->getParameters())
        EXPECT_TRUE (parameter->getName (64).isNotEmpty());

    // At least one channel, and the buffer is as wide as the larger of inputs and outputs. 48000 /
    // 4 = 12000 samples, a quarter second.
    const int channels = juce::jmax (1, plugin->getTotalNumOutputChannels());
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (channels, plugin->getTotalNumInputChannels()), 48000 / 4);
    audio.clear();
    // A mono signal copied into every input channel; extra output channels stay cleared.
    auto signal = qpahost::makeTestSignal (1, 48000.0, 0.25, 0.25f);
    for (int ch = 0; ch < plugin->getTotalNumInputChannels(); ++ch)
        audio.copyFrom (ch, 0, signal, 0, 0, audio.getNumSamples());
    qpahost::render (*plugin, audio, 512);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
    plugin->releaseResources();

    // Move a parameter, save, move it back, restore: the saved value must come back.
    // (Plug-ins may apply a restored state on their next block or idle call.)
    if (auto* parameter = plugin->getParameters()[plugin->getParameters().size() > 1 ? 1 : 0])
    {
        // Uses the second parameter when there is one, otherwise the first.
        const float original = parameter->getValue();
        // Moved into the other half of the range so the saved value differs from the original.
        parameter->setValueNotifyingHost (original < 0.5f ? 0.8f : 0.2f);
        // Read back because the plug-in may round or snap the value it was given.
        const float saved = parameter->getValue();
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        ASSERT_GT (state.getSize(), 0u);

        // Reverted before restoring, so a restore that did nothing would leave the original value
        // and fail the check.
        parameter->setValueNotifyingHost (original);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        // A block and some message pumping give plug-ins that apply restored state later the
        // chance to do so.
        plugin->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> block (audio.getNumChannels(), 512);
        block.clear();
        qpahost::render (*plugin, block, 512);
        plugin->releaseResources();
        qpahost::pumpMessages (50);
        // A tolerance of 1e-3 allows for rounding through the saved state.
        EXPECT_NEAR (parameter->getValue(), saved, 1.0e-3f);
    }
}

// Test names come from the file names with only letters and digits kept, so "3BandEQ-vst.so"
// becomes "3BandEQvst".
INSTANTIATE_TEST_SUITE_P (DebianVst2, ThirdParty, ::testing::ValuesIn (thirdPartyPlugins),
                          [] (const auto& info) {
                              return juce::File (info.param.path).getFileNameWithoutExtension().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
                          });
