#pragma once

#include "DspBase.h"

#include <cstdint>

// Block gain stage whose gain glides linearly to a new target over a fixed number of samples
// (1024 to 8192 by rate band), so gain changes do not click. The first ramp after init snaps,
// unless jumpToTarget has set the gain already.
class SmoothVolumeFx : public FxModuleBase
{
public:
    SmoothVolumeFx();
    ~SmoothVolumeFx() override = default;

    void setSampleRate (float rate) override;
    void reset() override;
    void clear() override;
    void init() override;
    void update() override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;

    void setTarget (float gain) { targetGain = gain; }
    void jumpToTarget();

private:
    void retargetIfChanged();
    float nextGain()
    {
        if (rampCount < rampLength)
        {
            ++rampCount;
            currentGain += gainStep;
            if (rampCount == rampLength)
                currentGain = targetGain;
        }
        return currentGain;
    }

    float currentGain = 0.0f;
    float targetGain = 0.0f;
    float previousTarget = -1.0f;
    float gainStep = 0.0f;
    std::int16_t rampCount = 0;
    bool firstUpdate = true;
    int rampLength = 2048;
};
