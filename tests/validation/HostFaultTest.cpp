// What careless hosts and broken upstream plug-ins send, through the raw VST2 interface:
// non-finite samples and parameter values, host rates the amplifier has no table for, slips in
// the resume/suspend protocol, and rates that are no rates at all. None of it may crash the
// plug-in, mute it for good or leave it producing non-finite samples.
#include "ValidationSupport.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace qpavalid;

namespace
{
// Quiet NaN and the infinities are the bad values fed in as samples, parameter values and host
// rates.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// Block size for every preparation and every raw block split in this file.
constexpr int hostBlock = 256;

// Both channels get the same sine; the length is seconds times rate rounded, so 1 s at 8000 Hz
// gives 8000 samples.
juce::AudioBuffer<float> sine (double rate, double seconds, double frequency, float amplitude)
{
    juce::AudioBuffer<float> audio (2, (int) std::lround (seconds * rate));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate));
    return audio;
}

double levelDb (const juce::AudioBuffer<float>& audio, int start)
{
    // Reads channel 0 only, from start to the end; the -400 dB floor turns silence into a finite
    // number rather than minus infinity.
    return juce::Decibels::gainToDecibels ((double) audio.getRMSLevel (0, start, audio.getNumSamples() - start), -400.0);
}

// Processes in host blocks straight through processReplacing.
void rawProcessInBlocks (Vst2::AEffect& effect, juce::AudioBuffer<float>& audio, int blockSize)
{
    // The last block takes whatever is left: 1000 samples in blocks of 256 go as 256, 256, 256 and
    // 232.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // This buffer refers to the caller's channel data at the offset, so processing writes
        // straight back into `audio`.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        rawProcess (effect, block);
    }
}

struct ValidationHostFaults : ValidationTest
{
    // A freshly loaded instance with the cabinet and oversampling given, prepared at 48 kHz.
    juce::AudioBuffer<float> renderFresh (int cabinet, int oversampling, juce::AudioBuffer<float> audio)
    {
        // A separate instance per call, so each render starts from the same freshly loaded state,
        // independent of the fixture's plug-in.
        juce::String error;
        auto fresh = loadPlugin (error);
        EXPECT_NE (fresh, nullptr) << error;
        // On a failed load the empty buffer makes the caller's sample-count assertion fail rather
        // than crash.
        if (fresh == nullptr)
            return {};
        // Dividing by 3 maps the choices 0..3 onto 0, 1/3, 2/3 and 1; both are set before
        // preparation so that preparation applies them.
        rawSetParameter (effectOf (*fresh), 4, (float) cabinet / 3.0f);
        rawSetParameter (effectOf (*fresh), 5, (float) oversampling / 3.0f);
        prepareOrFail (*fresh, 2, 48000.0, hostBlock);
        processInPlace (*fresh, audio, fixedBlocks (hostBlock));
        // `audio` was taken by value, so the caller's input stays untouched for the second render.
        return audio;
    }

    // Prepared again, then a short passage must come out finite and audible.
    void expectSoundAfterwards()
    {
        // Preparing first clears whatever the preceding fault left behind; only then must the
        // plug-in be audible again.
        prepareOrFail (*plugin, 2, 48000.0, hostBlock);
        auto audio = makeGuitarSignal (2, 48000.0, 0.4);
        processInPlace (*plugin, audio, fixedBlocks (hostBlock));
        const auto report = analyse (audio);
        EXPECT_TRUE (report.clean()) << report.describe();
        EXPECT_GT (report.peak, 1.0e-3f) << "no sound";
    }
};
} // namespace

TEST_F (ValidationHostFaults, NonFiniteInputSamplesCountAsSilence)
{
    struct Case
    {
        int oversampling;
        int cabinet; // 3: "Off"
        float bad;
    };
    // The cases mix the oversampling factor, the cabinet including "Off", and every kind of bad
    // value.
    const Case cases[] = { { 0, 1, notANumber }, { 3, 3, infinity }, { 1, 0, -infinity }, { 0, 3, notANumber } };
    const auto input = makeGuitarSignal (2, 48000.0, 1.0);

    for (const auto& c : cases)
    {
        // `1 << oversampling` gives the factor in the trace, so 3 reads as 8x.
        SCOPED_TRACE (std::to_string (1 << c.oversampling) + "x, cabinet " + std::to_string (c.cabinet) + ", "
                      + std::to_string (c.bad));
        // Two copies differ only at the bad sample, which is either the non-finite value or zero.
        auto withBad = input, withZero = input;
        for (int ch = 0; ch < 2; ++ch)
        {
            // Sample 4800 is 0.1 s in at 48 kHz; the right channel's is one sample later.
            withBad.setSample (ch, 4800 + ch, c.bad);
            withZero.setSample (ch, 4800 + ch, 0.0f);
        }
        const auto output = renderFresh (c.cabinet, c.oversampling, withBad);
        const auto reference = renderFresh (c.cabinet, c.oversampling, withZero);
        ASSERT_EQ (output.getNumSamples(), reference.getNumSamples());
        EXPECT_TRUE (analyse (output).clean()) << analyse (output).describe();
        // Exact equality: the bad sample must behave precisely like a zero, not merely stay
        // finite.
        EXPECT_EQ (maxAbsDifference (output, reference), 0.0f) << "the bad sample did not count as silence";
    }
}

TEST_F (ValidationHostFaults, NonFiniteParameterValuesAreRefused)
{
    struct Case
    {
        int index;
        float valid;
        const char* text; // sent as text when set, else `bad` through setParameter
        float bad;
    };
    const Case cases[] = {
        { 2, 0.6f, nullptr, notANumber },
        { 2, 0.7f, "nan", 0.0f },
        { 3, 0.2f, nullptr, infinity },
        { 3, 0.3f, "nan", 0.0f },
        { 0, 1.0f, nullptr, notANumber },
        { 4, 1.0f / 3.0f, nullptr, -infinity },
        { 5, 0.0f, nullptr, notANumber },
    };
    prepareOrFail (*plugin, 2, 48000.0, hostBlock);
    const int program = rawCurrentProgram (effect());

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.index) + (c.text != nullptr ? std::string (", text ") + c.text : ""));
        // A known valid value first, so that the read-back below is the plug-in's own stored form
        // of it.
        rawSetParameter (effect(), c.index, c.valid);
        const float before = rawGetParameter (effect(), c.index);
        if (c.text != nullptr)
            rawSetFromText (effect(), c.index, c.text);
        else
            rawSetParameter (effect(), c.index, c.bad);
        // Exact comparison with the stored value, so even a changed rounding counts as taken.
        EXPECT_EQ (rawGetParameter (effect(), c.index), before) << "the host reads back another value";

        // The program store kept the value too: another program and back brings it again.
        rawSetProgram (effect(), (program + 1) % numPrograms);
        rawSetProgram (effect(), program);
        EXPECT_EQ (rawGetParameter (effect(), c.index), before) << "the program store took the value";

        auto audio = makeGuitarSignal (2, 48000.0, 0.6);
        processInPlace (*plugin, audio, fixedBlocks (hostBlock));
        const auto report = analyse (audio, audio.getNumSamples() / 2);
        EXPECT_TRUE (report.clean()) << report.describe();
        EXPECT_GT (report.peak, 1.0e-3f) << "no sound";
    }
}

TEST_F (ValidationHostFaults, UnlistedHostRatesKeepTheLevelOfListedRates)
{
    // The amplifier alone (cabinet "Off", 1x) on a 200 Hz sine, against 44.1 kHz.
    auto levelAt = [this] (double rate) {
        // Cabinet 3/3 is "Off" and oversampling 0 is 1x, so only the amplifier shapes the level.
        rawSetParameter (effect(), 4, 1.0f);
        rawSetParameter (effect(), 5, 0.0f);
        prepareOrFail (*plugin, 2, rate, 512);
        auto audio = sine (rate, 1.0, 200.0, 0.5f);
        processInPlace (*plugin, audio, fixedBlocks (512));
        EXPECT_TRUE (analyse (audio).clean()) << analyse (audio).describe();
        // The second half is measured, after the start-up transient has passed.
        return levelDb (audio, audio.getNumSamples() / 2);
    };
    const double reference = levelAt (44100.0);
    // Rates below and far above the usual ones; each must come within 3 dB of the 44.1 kHz level.
    for (const double rate : { 8000.0, 11025.0, 22050.0, 32000.0, 272400.0, 500000.0 })
        EXPECT_NEAR (levelAt (rate), reference, 3.0) << rate << " Hz";
}

TEST_F (ValidationHostFaults, ProtocolSlipsNeitherCrashNorCorrupt)
{
    struct Slip
    {
        const char* name;
        std::function<void (Vst2::AEffect&)> run;
    };
    const Slip slips[] = {
        { "processing after a suspend",
          [] (Vst2::AEffect& fx) {
              // Suspends without a resume after it; processing must then give exact silence.
              rawSetResumed (fx, false);
              auto audio = makeGuitarSignal (2, 48000.0, 0.1);
              rawProcessInBlocks (fx, audio, hostBlock);
              EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f) << "a suspended plug-in must be silent";
          } },
        { "suspend and resume on another thread while processing",
          [] (Vst2::AEffect& fx) {
              std::atomic<bool> switching { true };
              std::thread other ([&] {
                  // 300 switches end on i = 299, which resumes, so the instance is left resumed.
                  for (int i = 0; i < 300; ++i)
                      rawSetResumed (fx, i % 2 == 1);
                  switching = false;
              });
              auto audio = makeGuitarSignal (2, 48000.0, 0.05);
              while (switching)
              {
                  // A fresh copy each pass, so every pass processes the same input while the other
                  // thread switches.
                  auto block = audio;
                  rawProcessInBlocks (fx, block, hostBlock);
                  EXPECT_TRUE (analyse (block).allFinite);
              }
              other.join();
          } },
        { "one buffer for every channel, four times the announced size",
          [] (Vst2::AEffect& fx) {
              // One channel of 1024 samples at 48 kHz, four host blocks long.
              auto audio = makeGuitarSignal (1, 48000.0, 4.0 * hostBlock / 48000.0);
              float* channel = audio.getWritePointer (0);
              // The same pointer serves as both channels of input and output, so the plug-in reads
              // and writes one buffer twice per sample.
              float* channels[] = { channel, channel };
              rawProcessReplacing (fx, channels, channels, audio.getNumSamples());
              EXPECT_TRUE (analyse (audio).allFinite);
          } },
    };

    for (const auto& slip : slips)
    {
        SCOPED_TRACE (slip.name);
        // Every slip starts prepared and warmed up with one passage, so each is tried from the
        // same running state.
        prepareOrFail (*plugin, 2, 48000.0, hostBlock);
        auto warm = makeGuitarSignal (2, 48000.0, 0.1);
        processInPlace (*plugin, warm, fixedBlocks (hostBlock));
        slip.run (effect());
        expectSoundAfterwards();
    }
    // Freeing the instance here, inside the test, makes heap damage surface in this test.
    plugin.reset(); // a corrupted heap shows when the plug-in frees its buffers
}

TEST_F (ValidationHostFaults, RatesThatAreNoRatesGiveSilence)
{
    // NaN, infinity, a negative rate and zero, each tried through a suspend and a resume.
    for (const float rate : { notANumber, infinity, -48000.0f, 0.0f })
    {
        SCOPED_TRACE (std::to_string (rate) + " Hz");
        rawSetResumed (effect(), false);
        rawResumeAt (effect(), (double) rate, hostBlock);
        auto audio = makeGuitarSignal (2, 48000.0, 0.2);
        rawProcessInBlocks (effect(), audio, hostBlock);
        const auto report = analyse (audio);
        EXPECT_TRUE (report.allFinite) << report.describe();
        // Peak exactly zero: such a rate must give silence, not just finite output.
        EXPECT_EQ (report.peak, 0.0f);
    }
    // Afterwards a proper preparation at 48 kHz must bring sound back.
    expectSoundAfterwards();
}

TEST_F (ValidationHostFaults, PreparingAtAnAbsurdRateFinishes)
{
    // The warm-up grows with the rate; at 1 GHz unbounded it would run for about a minute.
    const Watchdog watchdog (std::chrono::seconds (30), "preparing at 1 GHz");
    rawSetResumed (effect(), false);
    // The Watchdog above bounds the time this resume and the processing below may take.
    rawResumeAt (effect(), 1.0e9, hostBlock);
    auto audio = makeGuitarSignal (2, 48000.0, 0.05);
    rawProcessInBlocks (effect(), audio, hostBlock);
    EXPECT_TRUE (analyse (audio).allFinite) << analyse (audio).describe();
}
