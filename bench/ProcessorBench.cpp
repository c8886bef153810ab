#include "BenchSupport.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The whole processor as a host runs it: 48 kHz stereo, the "4 x 12" cabinet, the given
// oversampling, fed a fixed block of noise.
struct RunningProcessor
{
    static constexpr double rate = 48000.0;

    QuorlePowerAmpAudioProcessor processor;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;

    RunningProcessor (int factorIndex, int blockSize) : input (2, blockSize), buffer (2, blockSize)
    {
        juce::MessageManager::getInstance();
        for (auto* parameter : processor.getParameters())
        {
            const auto name = parameter->getName (64);
            if (name == "cabType")
                parameter->setValueNotifyingHost (1.0f / 3.0f); // "4 x 12"
            else if (name == "oversampling")
                parameter->setValueNotifyingHost ((float) factorIndex / 3.0f);
        }
        processor.prepareToPlay (rate, blockSize);

        juce::Random random (42);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    }

    void processOneBlock()
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
};
} // namespace

// Block 256 at 1x and 8x. realtime_x is seconds of audio per second of processor time.
static void BM_ProcessBlockStereo48k (benchmark::State& state)
{
    constexpr int blockSize = 256;
    RunningProcessor running ((int) state.range (0), blockSize);
    for (auto _ : state)
        running.processOneBlock();
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / RunningProcessor::rate,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlockStereo48k)->Arg (0)->Arg (3)->ArgName ("factorIndex");

// 32-sample blocks at 1x: the block time at each position of the cabinet's late engine cycle
// (512 samples at 48 kHz) against the mean, as a host at a small buffer sees it.
static void BM_ProcessBlockPositions48k (benchmark::State& state)
{
    constexpr int blockSize = 32;
    RunningProcessor running (0, blockSize);
    timeCyclePositions (state, 512 / blockSize, [&] { running.processOneBlock(); });
}
BENCHMARK (BM_ProcessBlockPositions48k);
