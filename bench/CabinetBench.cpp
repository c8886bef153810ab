// The cabinet, stereo, beside JUCE's zero-latency convolution loaded with the same response,
// and the burstiness of its late partitions at small blocks.
#include "BenchSupport.h"
#include "QuorleCabinet.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <thread>

namespace
{
// A cabinet prepared as the processor prepares it, with the "4 x 12" response.
struct PreparedCabinet
{
    QuorleCabinet cabinet;

    PreparedCabinet (double rate, int blockSize)
    {
        cabinet.setSampleRate ((float) rate);
        cabinet.setMaxBlockSize (blockSize, true);
        cabinet.reset();
        cabinet.setParameter (0, 1.0f);
        cabinet.setParameter (1, 1.0f / 3.0f);
        cabinet.updateAllParameters();
    }
};

// What the cabinet convolves with at this rate: its answer to a unit impulse (zero latency).
juce::AudioBuffer<float> measuredResponse (double rate)
{
    PreparedCabinet probe (rate, 512);
    const int length = (int) std::ceil (rate / 96000.0 * QuorleCabinet::responseLength) + 512;
    juce::AudioBuffer<float> response (1, length);
    response.clear();
    response.setSample (0, 0, 1.0f);
    for (int start = 0; start < length; start += 512)
        probe.cabinet.processMonoBlock (response.getWritePointer (0, start), std::min (512, length - start));
    return response;
}

juce::AudioBuffer<float> noise (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (5);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}
} // namespace

static void BM_CabinetStereo (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    const double rate = (double) state.range (0);
    constexpr int blockSize = 256;
    PreparedCabinet ours (rate, blockSize);

    juce::dsp::Convolution theirs; // zero latency
    theirs.prepare ({ rate, (juce::uint32) blockSize, 2 });
    theirs.loadImpulseResponse (measuredResponse (rate), rate, juce::dsp::Convolution::Stereo::no,
                                juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    const auto input = noise (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    // JUCE installs a new response from its loader thread during processing.
    for (int attempt = 0; attempt < 400 && theirs.getCurrentIRSize() == 0; ++attempt)
    {
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        theirs.process (juce::dsp::ProcessContextReplacing<float> (block));
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    if (theirs.getCurrentIRSize() == 0)
    {
        state.SkipWithError ("JUCE's convolution did not load the response");
        return;
    }

    double oursNs = 0.0, theirsNs = 0.0;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        oursNs += timeNanoseconds ([&] {
            ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        });
        buffer.makeCopyOf (input, true);
        theirsNs += timeNanoseconds ([&] {
            juce::dsp::AudioBlock<float> block (buffer);
            theirs.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double samples = (double) state.iterations() * blockSize;
    state.counters["ours_ns_per_sample"] = oursNs / samples;
    state.counters["juce_ns_per_sample"] = theirsNs / samples;
    state.counters["ours_to_juce"] = oursNs / theirsNs;
}
BENCHMARK (BM_CabinetStereo)->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->ArgName ("rate");

// The late engine does its work in bursts: the worst block against the mean block.
static void BM_CabinetWorstBlock (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    const int blockSize = (int) state.range (0);
    PreparedCabinet ours (48000.0, blockSize);
    const auto input = noise (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    double total = 0.0, worst = 0.0;
    long blocks = 0;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        const double ns = timeNanoseconds ([&] {
            ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        });
        total += ns;
        worst = std::max (worst, ns);
        ++blocks;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["mean_block_ns"] = total / (double) blocks;
    state.counters["worst_block_ns"] = worst;
    state.counters["worst_to_mean"] = worst / (total / (double) blocks);
}
BENCHMARK (BM_CabinetWorstBlock)->Arg (32)->Arg (64)->ArgName ("blockSize");
