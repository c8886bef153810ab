#include "QuorlePowerAmpAudioProcessor.h"

#include <benchmark/benchmark.h>

// The whole processor as a host runs it: 48 kHz stereo, 256-sample blocks.
static void BM_ProcessBlockStereo48k (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    constexpr int blockSize = 256;
    QuorlePowerAmpAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["samples/s"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlockStereo48k);

