// The anti-alias filters of one oversampled chain step (interpolate + decimate, stereo) per
// base-rate sample, beside JUCE's polyphase IIR oversampler at maximum quality.
#include "BenchSupport.h"
#include "OversamplingBase2.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

namespace
{
struct Oversampler : OversamplingBase2
{
    explicit Oversampler (int k)
    {
        setBaseSampleRate (48000.0f);
        setFactorIndex (k);
        limitFactorToRate();
        updateFilters();
    }
};
} // namespace

static void BM_OversamplingFilters (benchmark::State& state)
{
    const int k = (int) state.range (0);
    const int factor = 1 << k;
    constexpr int blockSize = 256;

    Oversampler ours (k);
    juce::dsp::Oversampling<float> theirs (2, (size_t) k, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true);
    theirs.initProcessing (blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    double oursNs = 0.0, theirsNs = 0.0, sink = 0.0;
    for (auto _ : state)
    {
        oursNs += timeNanoseconds ([&] {
            const float* l = buffer.getReadPointer (0);
            const float* r = buffer.getReadPointer (1);
            for (int i = 0; i < blockSize; ++i)
            {
                for (int step = 0; step < factor; ++step)
                {
                    double left = step == 0 ? (double) l[i] * factor : 0.0;
                    double right = step == 0 ? (double) r[i] * factor : 0.0;
                    ours.interpolateStereo (left, right);
                    ours.decimateStereo (left, right);
                    sink += left + right;
                }
            }
        });
        theirsNs += timeNanoseconds ([&] {
            juce::dsp::AudioBlock<float> block (buffer);
            auto up = theirs.processSamplesUp (block);
            sink += up.getSample (0, 0);
            theirs.processSamplesDown (block);
        });
        benchmark::DoNotOptimize (sink);
    }
    const double samples = (double) state.iterations() * blockSize;
    state.counters["ours_ns_per_sample"] = oursNs / samples;
    state.counters["juce_ns_per_sample"] = theirsNs / samples;
    state.counters["ours_to_juce"] = oursNs / theirsNs;
}
BENCHMARK (BM_OversamplingFilters)->Arg (1)->Arg (2)->Arg (3)->ArgName ("factorIndex");
