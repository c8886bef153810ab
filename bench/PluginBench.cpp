// The plug-in as built and shipped, loaded from its file and run through its VST2 interface as
// a host runs it: 48 kHz stereo, block 256, the "4 x 12" cabinet, 1x and 8x. In the same loop the
// processor linked into this program (BM_ProcessBlockStereo48k's) and JUCE's zero-latency
// convolution with the cabinet's response take their turns on the same block, each timed in
// processor time: plugin_to_juce is the figure against the yardstick, plugin_to_static shows
// whether the plug-in runs the code the static benchmarks measure. QPA_BENCH_PLUGIN=<file>
// measures another build of the plug-in.
#include "BenchSupport.h"
#include "ConvolutionReference.h"
#include "RunningProcessor.h"
#include "Vst2Reference.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
juce::File pluginUnderTest()
{
    if (const char* other = std::getenv ("QPA_BENCH_PLUGIN"); other != nullptr && *other != 0)
        return juce::File (other);
#ifdef QPA_PLUGIN_FILE
    return juce::File (QPA_PLUGIN_FILE);
#else
    return {};
#endif
}

// The plug-in's parameters by index (their order in the processor).
constexpr int cabinetParameter = 4, oversamplingParameter = 5;
} // namespace

static void BM_PluginVst2Stereo48k (benchmark::State& state)
{
    constexpr int blockSize = 256;
    const int factorIndex = (int) state.range (0);
    RunningProcessor statically (factorIndex, blockSize);
    const double rate = RunningProcessor::rate;
    Vst2Reference plugin (pluginUnderTest(), rate, blockSize,
                          { { cabinetParameter, 1.0f / 3.0f }, { oversamplingParameter, (float) factorIndex / 3.0f } });
    if (! plugin.isLoaded() || plugin.numInputs() != 2 || plugin.numOutputs() != 2)
    {
        state.SkipWithError ("the built plug-in did not load as a stereo effect");
        return;
    }
    juce::dsp::Convolution juceConvolution; // zero latency
    if (! loadJuceConvolution (juceConvolution, measuredResponse (rate), rate, blockSize))
    {
        state.SkipWithError ("JUCE's convolution did not install the response");
        return;
    }

    const auto& input = statically.input;
    juce::AudioBuffer<float> output (2, blockSize), convolved (2, blockSize);
    for (int done = 0; done < (int) rate; done += blockSize) // past the fades of the first second
    {
        plugin.process (input, output);
        statically.processOneBlock();
    }

    double pluginNs = 0.0, staticNs = 0.0, juceNs = 0.0;
    for (auto _ : state)
    {
        pluginNs += timeNanoseconds ([&] { plugin.process (input, output); });
        benchmark::DoNotOptimize (output.getReadPointer (0));
        staticNs += timeNanoseconds ([&] { statically.processOneBlock(); });

        convolved.makeCopyOf (input, true);
        juceNs += timeNanoseconds ([&] {
            juce::dsp::AudioBlock<float> block (convolved);
            juceConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
        benchmark::DoNotOptimize (convolved.getReadPointer (0));
    }
    const double seconds = (double) state.iterations() * blockSize / rate;
    state.counters["realtime_x"] = seconds / (pluginNs * 1.0e-9);
    state.counters["plugin_to_juce"] = pluginNs / juceNs;
    state.counters["plugin_to_static"] = pluginNs / staticNs;
}
BENCHMARK (BM_PluginVst2Stereo48k)->Arg (0)->Arg (3)->ArgName ("factorIndex");
