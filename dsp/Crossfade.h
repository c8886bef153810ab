#pragma once

// The crossfade between a module's wet signal and its dry one (the input, or zeros), shared by
// the modules' on/off and silence fades. All arithmetic is in float, in the order below: the
// output bits depend on it.
namespace Crossfade
{
enum class Direction
{
    in, // the wet gain rises to 1, the dry gain falls to 0
    out // the dry gain rises to 1, the wet gain falls to 0
};

// Mixes dry into wet in place, out = dry * dryGain + wet * wetGain, and moves the gains by `step`
// after each sample. The gains are applied before they move; the end is seen one sample after
// the rising gain reached 1, which is then snapped to 1 (the other to 0), and the rest of the
// block runs on with those final gains. Returns true when the fade ended in this block.
template <int NumChannels>
bool mixAndStep (Direction direction, float* const* wet, const float* const* dry, int numSamples,
                 float& wetGain, float& dryGain, float step)
{
    float wg = wetGain;
    float dg = dryGain;
    float& rising = direction == Direction::in ? wg : dg;
    float& falling = direction == Direction::in ? dg : wg;
    bool ended = false;
    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < NumChannels; ++c)
            wet[c][i] = dry[c][i] * dg + wet[c][i] * wg;

        if (rising < 1.0f)
        {
            rising += step;
            falling -= step;
        }
        else
        {
            rising = 1.0f;
            falling = 0.0f;
            ended = true;
        }
    }
    wetGain = wg;
    dryGain = dg;
    return ended;
}
} // namespace Crossfade
