#pragma once

// Turns a built-in cabinet response into the one the convolver plays at the host rate: the
// type's gain, the copy with delay and polarity, the resampling from 96 kHz and the band limit.
//
// Pure functions on arrays the caller owns: no state, no locks, no threads of their own. The
// cabinet runs them on the thread that loads a response, never on the audio thread (they
// allocate working copies).
namespace CabinetResponsePreparation
{
// Every response, built in or prepared, is this long.
constexpr int responseLength = 8192;
// The rate the built-in responses were recorded at.
constexpr float recordedRate = 96000.0f;

// The cabinet types as "CabType" numbers them. Any other number plays the second response at
// unity gain.
enum CabinetType : int
{
    oneByTwelve,
    fourByTwelve,
    bass,
    off
};

// Gain applied to each built-in response when it is loaded; "Off" and unknown types use 1.
float gainOfType (int type);

// 1: the first response, 3: the third, any other number: the second.
const float* builtInResponse (int number);

// The stored response of a type (zeros for "Off", the second response for an unknown type).
void copyBuiltInResponse (int type, float* destination);

// destination = source x gain (negated when invert is set), delayed by delayMs at 96 kHz; a
// fraction of a sample is interpolated. responseLength samples each.
void copyImpulseResponse (float* destination, float delayMs, bool invert, const float* source, float gain);

// 4-point Lagrange interpolation through y0..y3 at u samples from y0.
float lagrange4 (float y0, float y1, float y2, float y3, float u);

// Resamples a 96 kHz response to the rate, keeping its gain; samples past its end count as zero.
void resampleTo (float rate, const float* w, float* output);

// Runs the cabinet's band-limit filter, designed for the rate, over a response in place.
void bandLimit (float rate, float* samples);

// The gained 96 kHz response at the host rate, halved: band-limited and resampled below
// 92100 Hz, resampled and band-limited above 136200 Hz, as it is in between. A rate that is not
// positive gives silence.
void prepareForRate (float rate, const float* gained, float* output);
} // namespace CabinetResponsePreparation
