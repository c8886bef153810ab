#pragma once

#include "CommonBase.h"

#include <cstdint>

// The gain ramp of SmoothVolumeFx in double precision, one sample (pair) at a time.
// The owner calls update after setTarget; there is no retarget check.
class SmoothVolume : public CommonBase
{
public:
    SmoothVolume();
    ~SmoothVolume() override = default;

    void setSampleRate (float rate) override;
    void reset() override { init(); }
    void processStereoSample (double& left, double& right) override;
    void processMonoSample (double& x) override;

    void setTarget (float gain) { targetGain = (double) gain; }
    void update();
    void jumpToTarget();
    void init();

private:
    double nextGain()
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

    double currentGain = 0.0;
    double targetGain = 0.0;
    double gainStep = 0.0;
    std::int16_t rampCount = 0;
    bool firstUpdate = true;
    int rampLength = 2048;
    double rampLengthReal = 2048.0;
};
