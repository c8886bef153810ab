/*
 * Supplies the validation tests with the plug-in to load, seeds a run can replay, the expected
 * parameter table and stored values, and a renderer that cuts a buffer into host blocks and
 * automation slices. Every seed comes from one base seed, which is read from the environment once
 * per process. testSeed mixes a hash of the running test's name into that base, and sharedSeed
 * mixes in a caller's key. ValidationTest::SetUp takes the test's seed, loads the plug-in and
 * checks its parameter names in order before any test body runs.
 */
#include "ValidationSupport.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace qpavalid
{
namespace
{
// The suite needs no display. Without DISPLAY, JUCE (the host's and the plug-in's copy) falls
// back to ":0.0", which would tie every run to whatever X server some other program has there,
// and end the run with a fatal X error when that server goes away.
#if JUCE_LINUX
[[maybe_unused]] const bool displayPinned = [] {
    const char* display = std::getenv ("DISPLAY");
    // An empty DISPLAY counts as unset and is replaced too; any other value is kept.
    if (display == nullptr || *display == 0)
        setenv ("DISPLAY", ":32767", 1);
    // The returned value only makes the lambda run, and so call setenv, during static
    // initialisation.
    return true;
}();
#endif
} // namespace

juce::File pluginFile()
{
    // An empty variable counts as unset and falls back to the path built in at compile time.
    if (const char* overridden = std::getenv ("QPA_VALIDATION_PLUGIN"); overridden != nullptr && *overridden != 0)
        return juce::File (juce::String::fromUTF8 (overridden));
    return juce::File (QPA_PLUGIN_FILE);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error, double sampleRate, int blockSize)
{
    if (! pluginFile().existsAsFile())
    {
        error = "no plug-in at " + pluginFile().getFullPathName();
        return nullptr;
    }
    return qpahost::loadVst2 (pluginFile(), sampleRate, blockSize, error);
}

namespace
{
std::uint32_t baseSeed()
{
    // The function-local static caches the result, so every test in a run shares one base, even
    // with "random".
    static const std::uint32_t seed = [] {
        const char* text = std::getenv ("QPA_VALIDATION_SEED");
        if (text == nullptr || *text == 0)
            return (std::uint32_t) 20240601u;
        if (juce::String (text).equalsIgnoreCase ("random"))
            return (std::uint32_t) std::random_device {}();
        // Base 0 accepts decimal, 0x hex or leading-0 octal; text that is no number gives 0, and
        // the cast drops bits above 32.
        return (std::uint32_t) std::strtoul (text, nullptr, 0);
    }();
    return seed;
}
} // namespace

// Multiplying by an odd constant is one-to-one modulo 2^32, so distinct keys give distinct seeds
// for the same base, and tests using the same key agree.
std::uint32_t sharedSeed (std::uint32_t key) { return baseSeed() ^ (key * 2654435761u); }

std::uint32_t testSeed()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name is empty, the hash stays at 2166136261, and the seed is the
    // base XOR that value.
    std::string name = info != nullptr ? std::string (info->test_suite_name()) + "." + info->name() : "";
    std::uint32_t hash = 2166136261u; // FNV-1a of the test name, so that tests draw different numbers
    for (char c : name)
        hash = (hash ^ (std::uint8_t) c) * 16777619u;
    const std::uint32_t seed = baseSeed() ^ hash;

    // The base is printed, not the mixed seed, because the mixed seed follows from the base and
    // the test name.
    std::cout << "[   SEED   ] " << name << ": QPA_VALIDATION_SEED=" << baseSeed() << " replays this run" << std::endl;
    ::testing::Test::RecordProperty ("QPA_VALIDATION_SEED", std::to_string (baseSeed()));
    return seed;
}

const std::array<ParameterInfo, numParameters>& productParameters()
{
    static const std::array<ParameterInfo, numParameters> parameters { {
        { "onBypass", 2, true },
        { "inputBoostType", 4, false },
        { "volume", 0, false },
        { "atten", 0, false },
        { "cabType", 4, false },
        { "oversampling", 4, false },
    } };
    return parameters;
}

float expectedStoredValue (int parameter, float v)
{
    // parameter indexes the table and must lie in 0 to numParameters - 1.
    const auto& info = productParameters()[(size_t) parameter];
    if (info.isSwitch)
        return v >= 0.5f ? 1.0f : 0.0f;
    if (info.numChoices > 0)
    {
        const float last = (float) (info.numChoices - 1);
        // With 4 choices, last is 3: v = 0.4 gives floor(1.2 + 0.5) = 1, stored as 1/3.
        return std::floor (v * last + 0.5f) / last;
    }
    // Rounds to the nearest multiple of 0.00001: 0.123456 gives floor(12345.6 + 0.5) = 12346, that
    // is 0.12346.
    return std::floor (v / 0.00001f + 0.5f) * 0.00001f;
}

float valueTolerance (int parameter)
{
    // The switch and the choices, which have numChoices > 0, get the tighter bound; continuous
    // values get 6e-6.
    return productParameters()[(size_t) parameter].numChoices > 0 ? 1.0e-6f : 6.0e-6f;
}

void prepareOrFail (juce::AudioPluginInstance& plugin, int numChannels, double sampleRate, int blockSize)
{
    // A failed ASSERT returns only from this function, so callers must check HasFatalFailure
    // before going on.
    ASSERT_TRUE (qpahost::prepare (plugin, numChannels, sampleRate, blockSize))
        << numChannels << " channels refused at " << sampleRate << " Hz";
    ASSERT_EQ (plugin.getTotalNumInputChannels(), numChannels);
    ASSERT_EQ (plugin.getTotalNumOutputChannels(), numChannels);
}

int BlockPattern::largest() const { return *std::max_element (sizes.begin(), sizes.end()); }

BlockPattern fixedBlocks (int size) { return { "block" + std::to_string (size), { size } }; }

BlockPattern unevenBlocks (int largest, std::uint32_t seed)
{
    // Primes, a few extremes, then random sizes: the remainders hosts leave at loop points.
    BlockPattern pattern { "uneven", { 1, largest, 7, 333 % largest + 1, 2, largest - 1, 31, 127 % largest + 1 } };
    Random random (seed);
    for (int i = 0; i < 64; ++i)
        pattern.sizes.push_back (random.between (1, largest));
    // Clamping fixes the fixed entries that exceed a small largest, such as 7 and 31 when largest
    // is 4, and raises largest - 1 to 1 when largest is 1.
    for (auto& size : pattern.sizes)
        size = juce::jlimit (1, largest, size);
    return pattern;
}

void processInPlace (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, const BlockPattern& blocks,
                     int sliceLength, const SliceHook& beforeSlice)
{
    jassert (audio.getNumChannels() <= 8);
    juce::MidiBuffer midi;
    float* channels[8] = {};
    size_t next = 0;

    for (int start = 0; start < audio.getNumSamples();)
    {
        // Sizes cycle through the pattern, a size below 1 becomes 1, and the last block is cut to
        // what remains: 1000 samples with sizes {300} give 300, 300, 300, 100.
        const int blockLength = std::min (std::max (1, blocks.sizes[next++ % blocks.sizes.size()]),
                                          audio.getNumSamples() - start);
        for (int offset = 0; offset < blockLength;)
        {
            // sliceLength 3 on a 7-sample block gives slices of 3, 3 and 1.
            const int n = sliceLength > 0 ? std::min (sliceLength, blockLength - offset) : blockLength;
            if (beforeSlice)
                beforeSlice (start + offset);
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                channels[ch] = audio.getWritePointer (ch, start + offset);
            // The view points into audio's own channel memory, so the plug-in writes its output in
            // place.
            juce::AudioBuffer<float> view (channels, audio.getNumChannels(), n);
            plugin.processBlock (view, midi);
            offset += n;
        }
        start += blockLength;
    }
}

void ValidationTest::SetUp()
{
    seed = testSeed();
    juce::String error;
    plugin = loadPlugin (error);
    // A fatal failure here makes gtest skip the test body.
    ASSERT_NE (plugin, nullptr) << error.toStdString();
    ASSERT_EQ (plugin->getParameters().size(), numParameters);
    for (int i = 0; i < numParameters; ++i)
        ASSERT_EQ (plugin->getParameters()[i]->getName (64), juce::String (productParameters()[(size_t) i].name));
}
} // namespace qpavalid
