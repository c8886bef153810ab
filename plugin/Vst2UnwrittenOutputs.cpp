/*
 * Fills the outputs a VST2 plug-in announces but leaves unwritten. countWritten asks the
 * dispatcher for each output's properties until one is refused. fill then copies output 0's
 * samples into the remaining outputs, or writes silence when none is written.
 */
#include "Vst2UnwrittenOutputs.h"

#include <algorithm>

namespace
{
template <typename Sample>
void fillFromFirst (Sample** outputs, int numAnnounced, int numWritten, int numSamples) noexcept
{
    if (outputs == nullptr || numSamples <= 0)
        return;
    const Sample* first = numWritten > 0 ? outputs[0] : nullptr;
    // Example: with numWritten 1 and numAnnounced 2, outputs[0] is copied into outputs[1]. A
    // negative numWritten starts at 0.
    for (int ch = std::max (numWritten, 0); ch < numAnnounced; ++ch)
    {
        Sample* out = outputs[ch];
        // Skipping a shared buffer avoids copying a range onto itself.
        if (out == nullptr || out == first)
            continue;
        if (first != nullptr)
            std::copy (first, first + numSamples, out);
        else
            std::fill (out, out + numSamples, Sample());
    }
}
} // namespace

int Vst2UnwrittenOutputs::countWritten (Vst2::AEffectDispatcherProc juceDispatcher, Vst2::AEffect* effect)
{
    int written = 0;
    Vst2::VstPinProperties properties {};
    while (written < effect->numOutputs
           && juceDispatcher (effect, Vst2::effGetOutputProperties, written, 0, &properties, 0.0f) != 0)
        ++written;
    return written;
}

void Vst2UnwrittenOutputs::fill (float** outputs, int numAnnounced, int numWritten, int numSamples) noexcept
{
    fillFromFirst (outputs, numAnnounced, numWritten, numSamples);
}

void Vst2UnwrittenOutputs::fill (double** outputs, int numAnnounced, int numWritten, int numSamples) noexcept
{
    fillFromFirst (outputs, numAnnounced, numWritten, numSamples);
}
