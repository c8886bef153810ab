#pragma once

#include "DspBase.h"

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
    void processStereoSample (double& left, double& right) override
    {
        left = step (left, stateLeft, b0, a1);
        right = step (right, stateRight, b0, a1);
    }
    void processMonoSample (double& x) override { x = step (x, stateLeft, b0, a1); }

    void setFrequency (float hz) { frequency = hz; }
    float getFrequency() const { return frequency; }

    void processHighpass (double& x) { x = x - step (x, stateLeft, b0, a1); }
    void processHighpass (double& left, double& right)
    {
        left = left - step (left, stateLeft, b0, a1);
        right = right - step (right, stateRight, b0, a1);
    }
    void processLowpass (double& x) { x = step (x, stateLeft, b0, a1); }
    void processLowpass (double& left, double& right)
    {
        left = step (left, stateLeft, b0, a1);
        right = step (right, stateRight, b0, a1);
    }

    // Float forms: the filter runs in double, only the result is narrowed; the high-pass
    // subtraction is done in single precision.
    void processHighpass (float& x);
    void processLowpass (float& x);
    void processHighpass (float& left, float& right);
    void processLowpass (float& left, float& right);

private:
    static double step (double x, double& state, double b0, double a1)
    {
        const double y = b0 * x - a1 * state;
        state = y;
        return y;
    }

    float frequency = 0.0f; // the owner sets it before the first update
    double b0 = 0.0;
    double a1 = 0.0;
    double stateLeft = 0.0;
    double stateRight = 0.0;
};
