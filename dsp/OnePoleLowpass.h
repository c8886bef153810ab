#pragma once

#include "DspBase.h"
#include "StereoSample.h"

// One-pole low-pass in trapezoidal form with a tangent-prewarped cut-off, g = tan(pi f / fs):
// unit gain at DC, zero at Nyquist, -3 dB exactly at the cut-off.
class OnePoleLowpass : public ModuleBase
{
public:
    OnePoleLowpass();
    ~OnePoleLowpass() override = default;

    void clear() override;
    void init() override;
    void update() override;
    // Defined here so that a chain keeps its samples in registers.
    void processStereoSample (double& left, double& right) override { process (StereoSample (left, right)).store (left, right); }
    void processMonoSample (double& x) override { x = step (x, stateLeft, g, G); }
    StereoSample process (StereoSample x)
    {
        StereoSample state (stateLeft, stateRight);
        const StereoSample y = step (x, state, g, G);
        state.store (stateLeft, stateRight);
        return y;
    }

    void setFrequency (float hz) { frequency = hz; }
    float getFrequency() const { return frequency; }

private:
    template <typename Sample>
    static Sample step (Sample x, Sample& state, double g, double G)
    {
        const Sample y = (x * g + state) * G;
        state = (x - y) * g + y;
        return y;
    }

    float frequency = 0.0f;
    double g = 0.0;
    double G = 0.0;
    double stateLeft = 0.0;
    double stateRight = 0.0;
};
