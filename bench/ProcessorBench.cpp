#include "QuorlePowerAmpAudioProcessor.h"

#include <benchmark/benchmark.h>

// The whole processor as a host runs it: 48 kHz stereo, 256-sample blocks, the "4 x 12" cabinet,
// at 1x and 8x. realtime_x is seconds of audio per second of processor time.
static void BM_ProcessBlockStereo48k (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    constexpr int blockSize = 256;
    constexpr double rate = 48000.0;
    const int factorIndex = (int) state.range (0);

    QuorlePowerAmpAudioProcessor processor;
    auto& parameters = processor.getParameters();
    for (auto* parameter : parameters)
    {
        const auto name = parameter->getName (64);
        if (name == "cabType")
            parameter->setValueNotifyingHost (1.0f / 3.0f); // "4 x 12"
        else if (name == "oversampling")
            parameter->setValueNotifyingHost ((float) factorIndex / 3.0f);
    }
    processor.prepareToPlay (rate, blockSize);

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
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlockStereo48k)->Arg (0)->Arg (3)->ArgName ("factorIndex");
