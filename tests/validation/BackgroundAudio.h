#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace qpavalid
{
// An audio thread for checks that change the plug-in from elsewhere: it processes blocks of
// noise until stopped (and at least a minimum number of blocks) and notes any unclean output.
class BackgroundAudio
{
public:
    BackgroundAudio (juce::AudioPluginInstance& plugin, int blockSize, int minimumBlocks, std::uint32_t seed);
    ~BackgroundAudio();

    void stop();
    bool outputWasClean() const { return clean.load(); }
    int blocksProcessed() const { return blocks.load(); }

private:
    void run (juce::AudioPluginInstance& plugin, int blockSize, int minimumBlocks, std::uint32_t seed);

    std::atomic<bool> running { true };
    std::atomic<bool> clean { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace qpavalid
