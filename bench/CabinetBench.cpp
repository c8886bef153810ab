// The cabinet, stereo, beside JUCE's zero-latency convolution and, where installed, LSP's
// convolver plug-in, each loaded with the very response the cabinet convolves with (same
// length). Then the block time at each position of the late engine's cycle.
#include "BenchSupport.h"
#include "ConvolutionReference.h"
#include "RateBand.h"
#include "Vst2Reference.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// LSP's "Impulse Responses Stereo" (Debian's lsp-plugins-vst), a zero-latency convolver.
const char* const lspConvolverFile = "/usr/lib/vst/lsp-plugins/impulse-responses-stereo.so";

// The response as a 32-bit float WAV file at the running rate, so that nothing resamples it.
bool writeResponse (const juce::File& file, const juce::AudioBuffer<float>& response, double rate)
{
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, 1, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
}

// LSP's convolver set to the response file, as its VST2 wrapper reads a chunk without a
// header: per port, the record's big-endian size, the port's id and its value (a path as text, a
// control as a big-endian float in the port's own units). Both channel sources must be named:
// they default to none, which leaves the wet signal silent. Dry 0 and wet 1 give the convolution
// alone; the rest keeps its defaults (FFT size 32768, whose longest partition this response
// never reaches; no pre-delay, no equaliser, unity make-up and output gain). The plug-in warns
// on its standard error that the chunk has no header, and reads it all the same.
juce::MemoryBlock lspConvolverState (const juce::File& response)
{
    juce::MemoryOutputStream state;
    const auto record = [&state] (const char* id, const void* value, size_t size) {
        const auto idSize = std::strlen (id) + 1;
        state.writeIntBigEndian ((int) (idSize + size));
        state.write (id, idSize);
        state.write (value, size);
    };
    const auto control = [&record] (const char* id, float value) {
        juce::MemoryOutputStream bytes;
        bytes.writeFloatBigEndian (value);
        record (id, bytes.getData(), bytes.getDataSize());
    };
    const auto path = response.getFullPathName();
    record ("ifn0", path.toRawUTF8(), path.getNumBytesAsUTF8() + 1); // file 1
    control ("cs_l", 1.0f);                                          // "File 1 Left": the file's only channel
    control ("cs_r", 1.0f);
    control ("dry", 0.0f);
    control ("wet", 1.0f);
    return state.getMemoryBlock();
}

// Whether the plug-in answers a unit impulse on both channels with the response itself: from
// the impulse's own sample on (no latency) and silence after it. It loads the file and builds
// its convolver on a thread of its own, which its audio thread takes over, so the question is
// asked again, processing meanwhile, until the convolver is in place.
bool answersWithResponse (Vst2Reference& plugin, const juce::AudioBuffer<float>& response, int blockSize)
{
    const int taps = response.getNumSamples();
    const int length = (taps / blockSize + 2) * blockSize;
    const float tolerance = 1.0e-4f * response.getMagnitude (0, 0, taps);
    juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        bool matches = true;
        for (int start = 0; start < length; start += blockSize)
        {
            input.clear();
            if (start == 0)
                for (int ch = 0; ch < 2; ++ch)
                    input.setSample (ch, 0, 1.0f);
            plugin.process (input, output);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const float expected = start + i < taps ? response.getSample (0, start + i) : 0.0f;
                    matches = matches && std::abs (output.getSample (ch, i) - expected) <= tolerance;
                }
        }
        if (matches)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (4));
    }
    return false;
}
} // namespace

namespace
{
// Ours and a reference take turns on the same block of noise, each timed in processor time:
// ours_ns_per_sample, <name>_ns_per_sample and ours_to_<name>.
template <typename ProcessReference>
void timeAgainstReference (benchmark::State& state, PreparedCabinet& ours, int blockSize, const std::string& name,
                           ProcessReference&& processReference)
{
    const auto input = noise (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    double oursNs = 0.0, theirsNs = 0.0;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        oursNs += timeNanoseconds ([&] {
            ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        buffer.makeCopyOf (input, true);
        theirsNs += timeNanoseconds ([&] { processReference (buffer); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double samples = (double) state.iterations() * blockSize;
    state.counters["ours_ns_per_sample"] = oursNs / samples;
    state.counters[name + "_ns_per_sample"] = theirsNs / samples;
    state.counters["ours_to_" + name] = oursNs / theirsNs;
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

    state.counters["taps"] = response.getNumSamples();
    timeAgainstReference (state, ours, blockSize, "juce", [&] (juce::AudioBuffer<float>& buffer) {
        juce::dsp::AudioBlock<float> block (buffer);
        juceConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}
BENCHMARK (BM_CabinetStereo)->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 64, 256 } })->ArgNames ({ "rate", "block" });

// The same beside LSP's convolver, skipped where it is not installed.
static void BM_CabinetStereoLsp (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    Vst2Reference lsp (juce::File (lspConvolverFile), rate, blockSize);
    if (! lsp.isLoaded() || lsp.numInputs() != 2 || lsp.numOutputs() != 2)
    {
        state.SkipWithError ("LSP Impulse Responses Stereo is not installed");
        return;
    }
    const auto response = measuredResponse (rate);
    juce::TemporaryFile responseFile (".wav");
    if (! writeResponse (responseFile.getFile(), response, rate))
    {
        state.SkipWithError ("the response file could not be written");
        return;
    }
    lsp.setChunk (lspConvolverState (responseFile.getFile()));
    if (! answersWithResponse (lsp, response, blockSize))
    {
        state.SkipWithError ("LSP's convolver did not take the response");
        return;
    }
    PreparedCabinet ours (rate, blockSize);

    juce::AudioBuffer<float> lspOutput (2, blockSize);
    state.counters["taps"] = response.getNumSamples();
    timeAgainstReference (state, ours, blockSize, "lsp",
                          [&] (juce::AudioBuffer<float>& buffer) { lsp.process (buffer, lspOutput); });
}
BENCHMARK (BM_CabinetStereoLsp)->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 64, 256 } })->ArgNames ({ "rate", "block" });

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

    timeCyclePositions (state, (isLowRate ((float) rate) ? 512 : 1024) / blockSize, [&] {
        buffer.makeCopyOf (input, true);
        ours.cabinet.processStereoBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}
BENCHMARK (BM_CabinetBlockPositions)->Arg (48000)->Arg (96000)->ArgName ("rate");
