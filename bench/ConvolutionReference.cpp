/*
 * Measures the cabinet's own convolution response by sending a unit impulse through a freshly
 * prepared cabinet, makes a reproducible noise block, and installs a response in JUCE's
 * convolution. measuredResponse relies on convolutionLength for how many samples to capture.
 * loadJuceConvolution keeps processing silence until the convolution reports the full response
 * length, then runs on past its crossfade.
 */
#include "ConvolutionReference.h"

#include "RateBand.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
// How many taps the cabinet convolves with: the head, the early engine's 7 partitions of the
// head's length and the late engine's 7 of 8 times that.
int convolutionLength (double rate)
{
    // Where isLowRate holds, a head of 64 gives 64 + 448 + 3584 = 4096 taps; otherwise a head of
    // 128 gives 8192.
    const int head = isLowRate ((float) rate) ? 64 : 128;
    return head + 7 * head + 7 * 8 * head;
}
} // namespace

juce::AudioBuffer<float> measuredResponse (double rate)
{
    // The probe is filtered in place 512 samples at a time, and std::min shortens the last block,
    // so 4096 taps take eight whole blocks.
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
    // A fixed seed gives the same block on every run; nextFloat lies in [0, 1), so subtracting 0.5
    // centres it.
    juce::Random random (5);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

bool loadJuceConvolution (juce::dsp::Convolution& convolution, const juce::AudioBuffer<float>& response,
                          double rate, int blockSize)
{
    convolution.prepare ({ rate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> copy (response);
    // Stereo, trim and normalise are all off, so the response is installed exactly as measured and
    // keeps its length for the size check below.
    convolution.loadImpulseResponse (std::move (copy), rate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto process = [&] {
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    };
    // Each poll processes a block, so the audio side can take over the loader's engine; the poll
    // gives up after 1000 attempts.
    for (int attempt = 0; attempt < 1000 && convolution.getCurrentIRSize() != response.getNumSamples(); ++attempt)
    {
        process();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    if (convolution.getCurrentIRSize() != response.getNumSamples())
        return false;
    // Runs 0.2 seconds of blocks, which covers the crossfade; at 48 kHz with 256-sample blocks
    // that is 38 blocks.
    for (int done = 0; done < (int) (0.2 * rate); done += blockSize)
        process();
    return true;
}
