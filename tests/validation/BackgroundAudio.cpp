/*
 * Processes blocks on a thread that the constructor starts, until stop() clears running and at
 * least minimumBlocks blocks are done. Each block holds the same noise in both channels, and any
 * block that analyse() finds unclean clears clean, which never becomes true again.
 */
#include "BackgroundAudio.h"

#include "SignalChecks.h"
#include "ValidationSupport.h"

namespace qpavalid
{
BackgroundAudio::BackgroundAudio (juce::AudioPluginInstance& plugin, int blockSize, int minimumBlocks, std::uint32_t seed)
    : thread ([this, &plugin, blockSize, minimumBlocks, seed] { run (plugin, blockSize, minimumBlocks, seed); })
{
}

BackgroundAudio::~BackgroundAudio() { stop(); }

void BackgroundAudio::stop()
{
    // Cleared before the join so the loop can end. The destructor calls this too.
    running = false;
    if (thread.joinable())
        thread.join();
}

void BackgroundAudio::run (juce::AudioPluginInstance& plugin, int blockSize, int minimumBlocks, std::uint32_t seed)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    Random noise (seed);
    while (running || blocks < minimumBlocks)
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float v = 0.5f * (noise.unit() - 0.5f);
            audio.setSample (0, i, v);
            audio.setSample (1, i, v);
        }
        processInPlace (plugin, audio, fixedBlocks (blockSize));
        if (! analyse (audio).clean())
            clean = false;
        ++blocks;
    }
}
} // namespace qpavalid
