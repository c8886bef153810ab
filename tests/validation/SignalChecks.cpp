/*
 * Measures rendered audio and builds the test input the suite plays through the plug-in. analyse
 * walks a sample range of every channel, records the first NaN, infinite or subnormal value, and
 * tracks the peak and the largest step between neighbouring samples over values that are not NaN
 * or infinite; describe turns that report into a failure message. maxAbsDifference compares two
 * buffers of the same shape and turns any NaN difference into infinity. makeValidationSignal
 * writes silence, a chord, seeded noise and alternating impulses into one mono line, copies it to
 * every channel and records where the programme and the closing silence begin.
 */
#include "SignalChecks.h"

#include "PluginHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

namespace qpavalid
{
std::string SignalReport::describe() const
{
    std::ostringstream text;
    // maxStepSample is an index within a channel; which channel the step came from is not kept.
    text << "peak " << peak << ", largest step " << maxStep << " at sample " << maxStepSample;
    if (! clean())
        text << "; first " << (allFinite ? "subnormal" : "non-finite") << " value " << firstBadValue << " in channel "
             << firstBadChannel << " at sample " << firstBadSample;
    return text.str();
}

SignalReport analyse (const juce::AudioBuffer<float>& audio, int start, int end)
{
    SignalReport report;
    // Only end is clamped; start is used as given, so callers must keep it between 0 and end.
    if (end < 0 || end > audio.getNumSamples())
        end = audio.getNumSamples();

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* x = audio.getReadPointer (ch);
        for (int i = start; i < end; ++i)
        {
            const float v = x[i];
            const int kind = std::fpclassify (v);
            const bool bad = kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL;
            // While clean() is still true nothing has been recorded, so only the first bad value
            // in channel-major order is kept: every sample of channel 0 comes before channel 1.
            if (bad && report.clean())
            {
                report.firstBadChannel = ch;
                report.firstBadSample = i;
                report.firstBadValue = v;
            }
            if (kind == FP_NAN || kind == FP_INFINITE)
            {
                report.allFinite = false;
                // NaN and infinity are left out of the peak and the step, so one bad sample cannot
                // hide the measurements of the rest.
                continue;
            }
            if (kind == FP_SUBNORMAL)
                report.noSubnormals = false;

            report.peak = std::max (report.peak, std::abs (v));
            // The first sample of the range has no predecessor here, even when start > 0; a step
            // from a NaN or infinite neighbour is skipped.
            if (i > start && std::isfinite (x[i - 1]))
            {
                const float step = std::abs (v - x[i - 1]);
                // Strict > keeps the earliest sample among equal steps, scanning channel 0 first.
                if (step > report.maxStep)
                {
                    report.maxStep = step;
                    report.maxStepSample = i;
                }
            }
        }
    }
    return report;
}

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    jassert (a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples());
    float worst = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const float d = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            // Example: differences 0.1, NaN, 0.2 give worst 0.1, then infinity, then infinity,
            // because 0.2 <= infinity holds.
            if (! (d <= worst)) // also catches NaN
                worst = std::isnan (d) ? std::numeric_limits<float>::infinity() : d;
        }
    return worst;
}

ValidationSignal makeValidationSignal (int numChannels, double sampleRate, double leadSeconds, double tailSeconds,
                                       std::uint32_t seed)
{
    // Each duration is rounded to whole samples; at 48000 Hz the chord takes 36000 samples and the
    // noise and impulses 12000 each.
    const auto samples = [sampleRate] (double seconds) { return (int) std::lround (seconds * sampleRate); };
    const int lead = samples (leadSeconds);
    const int chord = samples (0.75);
    const int noise = samples (0.25);
    const int impulses = samples (0.25);
    const int tail = samples (tailSeconds);

    ValidationSignal signal;
    signal.audio.setSize (numChannels, lead + chord + noise + impulses + tail);
    signal.audio.clear();
    signal.programmeStart = lead;
    // tailStart is where the programme ends, so samples from tailStart to the end are the tail's
    // silence.
    signal.tailStart = lead + chord + noise + impulses;

    const auto guitar = qpahost::makeTestSignal (1, sampleRate, 0.75, 0.7f);
    // The noise depends only on the seed, so a given seed always yields the same buffer.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    std::vector<float> mono ((size_t) signal.audio.getNumSamples(), 0.0f);
    for (int i = 0; i < chord; ++i)
        mono[(size_t) (lead + i)] = guitar.getSample (0, i);
    for (int i = 0; i < noise; ++i)
        mono[(size_t) (lead + chord + i)] = uniform (random);
    // The stride is a quarter-second divided by 8; with 12000 samples it is 1500, giving impulses
    // at 0, 1500, …, 10500 with signs +1, −1, +1 and so on. max(1, …) keeps the stride above zero
    // when fewer than 8 samples are available.
    for (int i = 0; i < impulses; i += std::max (1, impulses / 8))
        mono[(size_t) (lead + chord + noise + i)] = (i / std::max (1, impulses / 8)) % 2 == 0 ? 1.0f : -1.0f;

    for (int ch = 0; ch < numChannels; ++ch)
        signal.audio.copyFrom (ch, 0, mono.data(), (int) mono.size());
    return signal;
}

juce::AudioBuffer<float> makeGuitarSignal (int numChannels, double sampleRate, double seconds)
{
    return qpahost::makeTestSignal (numChannels, sampleRate, seconds, 0.5f);
}
} // namespace qpavalid
