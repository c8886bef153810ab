// The anti-alias filters of the oversampled chain (interpolate + decimate, stereo, 2^k steps per
// base-rate sample, the first output of each group kept) beside JUCE's polyphase IIR oversampler
// at maximum quality doing its up and down pass on the same block. Both timed loops do only the
// filtering; the ratio is taken from one run.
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

    // What the chain does around its oversampled steps, without the steps themselves.
    void process (float* left, float* right, int numSamples, int factor)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double l = (double) left[i] * factor, r = (double) right[i] * factor;
            interpolateStereo (l, r);
            decimateStereo (l, r);
            left[i] = (float) l;
            right[i] = (float) r;
            for (int step = 1; step < factor; ++step)
            {
                double zeroLeft = 0.0, zeroRight = 0.0;
                interpolateStereo (zeroLeft, zeroRight);
                decimateStereo (zeroLeft, zeroRight);
            }
        }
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

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, random.nextFloat() - 0.5f);

    double oursNs = 0.0, theirsNs = 0.0;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        oursNs += timeNanoseconds ([&] {
            ours.process (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize, factor);
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        buffer.makeCopyOf (input, true);
        theirsNs += timeNanoseconds ([&] {
            juce::dsp::AudioBlock<float> block (buffer);
            theirs.processSamplesUp (block);
            theirs.processSamplesDown (block);
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double samples = (double) state.iterations() * blockSize;
    state.counters["ours_ns_per_sample"] = oursNs / samples;
    state.counters["juce_ns_per_sample"] = theirsNs / samples;
    state.counters["ours_to_juce"] = oursNs / theirsNs;
}
BENCHMARK (BM_OversamplingFilters)->Arg (1)->Arg (2)->Arg (3)->ArgName ("factorIndex");
