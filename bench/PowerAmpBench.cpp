// The power-amp model, stereo, 256-sample blocks, at each host rate and oversampling factor.
#include "ModulePreparation.h"
#include "QuorlePA.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

static void BM_PowerAmpStereo (benchmark::State& state)
{
    // Creates JUCE's message manager before the module is prepared.
    juce::MessageManager::getInstance();
    const float rate = (float) state.range (0);
    const int factorIndex = (int) state.range (1);
    constexpr int blockSize = 256;

    QuorlePA amp;
    prepareModule (amp, rate, blockSize, true);
    // factorIndex 0 to 3 maps to the normalised values 0, 1/3, 2/3 and 1.
    loadModuleValues (amp, { { QuorlePA::oversampling, (float) factorIndex / 3.0f } });

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, 0.3f * std::sin (0.02f * (float) i));

    for (auto _ : state)
    {
        // Restores the input each pass, so every iteration processes the same audio rather than
        // the previous output.
        buffer.makeCopyOf (input, true);
        amp.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // kIsRate divides by elapsed time, so both counters become per-second rates.
    state.counters["samples/s"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate);
    // Seconds of audio per second of processing on one core.
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}
// Four rates by four factors give 16 runs.
BENCHMARK (BM_PowerAmpStereo)
    ->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 0, 1, 2, 3 } })
    ->ArgNames ({ "rate", "factorIndex" });
