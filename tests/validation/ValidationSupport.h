#pragma once

// Shared pieces of the validation suite: which plug-in to load, replayable seeds, the product's
// parameter table, and rendering that cuts a buffer into host blocks and automation slices.
#include "HangWatchdog.h"
#include "PluginHost.h"
#include "RawVst2.h"
#include "SignalChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qpavalid
{
// The plug-in under test: QPA_VALIDATION_PLUGIN when set (for example a Windows build loaded
// under wine), else the one this tree builds.
juce::File pluginFile();

// Loads the plug-in, stereo, not yet prepared; null with the reason in error.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error, double sampleRate = 48000.0,
                                                       int blockSize = 512);

// The seed of the running test. Every run prints it; QPA_VALIDATION_SEED=<number> replays a run,
// QPA_VALIDATION_SEED=random draws a fresh one. The default is fixed, so CI runs are repeatable.
std::uint32_t testSeed();

// The run's seed itself, for values that several tests must share (mixed with their own key).
std::uint32_t sharedSeed (std::uint32_t key);

class Random
{
public:
    explicit Random (std::uint32_t seed) : engine (seed) {}
    float unit() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (engine); }
    int between (int low, int high) { return std::uniform_int_distribution<int> (low, high) (engine); }
    std::uint32_t next() { return (std::uint32_t) engine(); }

private:
    std::mt19937 engine;
};

// The six parameters, in the order the plug-in reports them.
struct ParameterInfo
{
    const char* name;
    int numChoices; // 2 for the switch, 4 for the choices, 0 for continuous values
    bool isSwitch;
};
constexpr int numParameters = 6;
constexpr int numPrograms = 12;
const std::array<ParameterInfo, numParameters>& productParameters();

// The value the plug-in reports after it was sent the normalised value v: choices snap to their
// nearest index, continuous values to the 0.00001 grid, and the switch to 0 or 1 (on from 0.5).
float expectedStoredValue (int parameter, float v);
float valueTolerance (int parameter);

// Prepares for numChannels in and out; fails the test when the layout is refused.
void prepareOrFail (juce::AudioPluginInstance& plugin, int numChannels, double sampleRate, int blockSize);

// Host block sizes, used in turn; the name appears in test names and messages.
struct BlockPattern
{
    std::string name;
    std::vector<int> sizes;
    int largest() const;
};
BlockPattern fixedBlocks (int size);
BlockPattern unevenBlocks (int largest, std::uint32_t seed);

// Processes audio in place through the hosting path, block by block. With sliceLength > 0 every
// block is processed as consecutive slices of that length (the last one shorter), the way a host
// with sample-accurate automation cuts its blocks; beforeSlice(firstSample) runs before each slice.
using SliceHook = std::function<void (int firstSample)>;
void processInPlace (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, const BlockPattern& blocks,
                     int sliceLength = 0, const SliceHook& beforeSlice = {});

// Ends the process with a message when a check deadlocks, instead of hanging the whole suite.
using Watchdog = HangWatchdog;

// A loaded plug-in for every test of a fixture.
struct ValidationTest : ::testing::Test
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::uint32_t seed = 0;

    void SetUp() override;
    Vst2::AEffect& effect() { return effectOf (*plugin); }
    juce::AudioProcessorParameter& parameter (int index) { return *plugin->getParameters()[index]; }
};
} // namespace qpavalid
