#pragma once

// A host whose three threads meet on one effect: an audio thread plays a sine in blocks around the
// announced size (separate, in-place and shared output buffers), a parameter thread sets and reads
// parameters non-stop, half of the values out of range (every other one a NaN for the
// attenuation), and the calling thread, which pumps its messages (and so runs JUCE's timers
// between its calls), changes programs, sets chunks (valid and junk), block sizes and rates, and
// suspends and resumes.
#include "Vst2Interface.h"

namespace threadhost
{
// Runs the three threads for `seconds`; returns how many blocks came out with a sample that is no
// finite number (and prints where the first streak of them was).
long playWhileThreadsMeet (Vst2::AEffect* effect, double seconds);
} // namespace threadhost
