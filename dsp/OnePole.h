#pragma once

#include "DspBase.h"
#include "StereoSample.h"

// One-pole low-pass, pole p = exp(-2 pi f / fs), unit gain at DC. The high-pass form is the
// input minus the low-pass output. Coefficients change only in init (to zero) and update.
class OnePole : public ModuleBase
{
public:
    OnePole();
    ~OnePole() override = default;

    void clear() override;
    void init() override;
    void update() override;
    // The double forms are defined here so that a chain keeps its samples in registers.
    void processStereoSample (double& left, double& right) override { processLowpass (StereoSample (left, right)).store (left, right); }
    void processMonoSample (double& x) override { x = step (x, stateLeft, b0, a1); }

    void setFrequency (float hz) { frequency = hz; }
    float getFrequency() const { return frequency; }

    void processHighpass (double& x) { x = x - step (x, stateLeft, b0, a1); }
    void processHighpass (double& left, double& right) { processHighpass (StereoSample (left, right)).store (left, right); }
    void processLowpass (double& x) { x = step (x, stateLeft, b0, a1); }
    void processLowpass (double& left, double& right) { processLowpass (StereoSample (left, right)).store (left, right); }

    // Both channels in one register.
    StereoSample processHighpass (StereoSample x) { return x - processLowpass (x); }
    StereoSample processLowpass (StereoSample x)
    {
        StereoSample state (stateLeft, stateRight);
        const StereoSample y = step (x, state, b0, a1);
        state.store (stateLeft, stateRight);
        return y;
    }

    // Float forms: the filter runs in double, only the result is narrowed; the high-pass
    // subtraction is done in single precision.
    void processHighpass (float& x);
    void processLowpass (float& x);
    void processHighpass (float& left, float& right);
    void processLowpass (float& left, float& right);

private:
    template <typename Sample>
    static Sample step (Sample x, Sample& state, double b0, double a1)
    {
        const Sample y = b0 * x - a1 * state;
        state = y;
        return y;
    }

    float frequency = 0.0f; // the owner sets it before the first update
    double b0 = 0.0;
    double a1 = 0.0;
    double stateLeft = 0.0;
    double stateRight = 0.0;
};
