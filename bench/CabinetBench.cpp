// The cabinet, stereo, beside JUCE's zero-latency convolution loaded with the very response it
// convolves with (same length). Then the block time at each position of the late engine's cycle.
#include "BenchSupport.h"
#include "QuorleCabinet.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <thread>
#include <vector>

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

// How many taps the cabinet convolves with: the head, the early engine's 7 partitions of the
// head's length and the late engine's 7 of 8 times that.
int convolutionLength (double rate)
{
    const int head = rate < 68000.0 ? 64 : 128;
    return head + 7 * head + 7 * 8 * head;
}

// What the cabinet convolves with at this rate: its answer to a unit impulse (zero latency).
juce::AudioBuffer<float> measuredResponse (double rate)
{
    PreparedCabinet probe (rate, 512);
    const int length = convolutionLength (rate);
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

// JUCE's zero-latency convolution with the response installed: its loader thread builds the
// engine, the audio thread takes it over and crossfades to it for 50 ms, and only then does
// the timing show the new engine alone.
bool loadJuceConvolution (juce::dsp::Convolution& convolution, const juce::AudioBuffer<float>& response,
                          double rate, int blockSize)
{
    convolution.prepare ({ rate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> copy (response);
    convolution.loadImpulseResponse (std::move (copy), rate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto process = [&]
    {
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    };
    for (int attempt = 0; attempt < 1000 && convolution.getCurrentIRSize() != response.getNumSamples(); ++attempt)
    {
        process();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    if (convolution.getCurrentIRSize() != response.getNumSamples())
        return false;
    for (int done = 0; done < (int) (0.2 * rate); done += blockSize)
        process();
    return true;
}
} // namespace

static void BM_CabinetStereo (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    PreparedCabinet ours (rate, blockSize);
    const auto response = measuredResponse (rate);

    juce::dsp::Convolution juceConvolution; // zero latency
    if (! loadJuceConvolution (juceConvolution, response, rate, blockSize))
    {
        state.SkipWithError ("JUCE's convolution did not install the response");
        return;
    }

    const auto input = noise (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    double oursNs = 0.0, juceNs = 0.0;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        oursNs += timeNanoseconds ([&] {
            ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        buffer.makeCopyOf (input, true);
        juceNs += timeNanoseconds ([&] {
            juce::dsp::AudioBlock<float> block (buffer);
            juceConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double samples = (double) state.iterations() * blockSize;
    state.counters["taps"] = response.getNumSamples();
    state.counters["ours_ns_per_sample"] = oursNs / samples;
    state.counters["ours_to_juce"] = oursNs / juceNs;
}
BENCHMARK (BM_CabinetStereo)->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 64, 256 } })->ArgNames ({ "rate", "block" });

// When a block of the late engine completes, its output is due at once (each engine's response
// starts where its own block delay ends), so that block carries the engine's transforms: the
// block time at each position of that cycle at 32-sample blocks, against the mean.
static void BM_CabinetBlockPositions (benchmark::State& state)
{
    juce::MessageManager::getInstance();
    const double rate = (double) state.range (0);
    constexpr int blockSize = 32;
    PreparedCabinet ours (rate, blockSize);
    const auto input = noise (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    timeCyclePositions (state, (rate < 68000.0 ? 512 : 1024) / blockSize, [&] {
        buffer.makeCopyOf (input, true);
        ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}
BENCHMARK (BM_CabinetBlockPositions)->Arg (48000)->Arg (96000)->ArgName ("rate");
