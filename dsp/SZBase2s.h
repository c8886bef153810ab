#pragma once

#include "SZBase.h"

// A plain section: a new prototype takes effect at once, the states are kept.
// All coefficients are zero (output 0) until the first setAnalogCoefficients.
class SZBase2s : public SZBase
{
public:
    SZBase2s() = default;
    ~SZBase2s() override = default;

    void clear() override;
    void init() override;
    // Defined here so that a chain keeps its samples in registers.
    void processStereoSample (double& l, double& r) override
    {
        l = runSection (coefficients, left, l) + 1e-20;
        r = runSection (coefficients, right, r) + 1e-20;
    }
    void processMonoSample (double& x) override { x = runSection (coefficients, left, x) + 1e-20; }
    void restartTransition() override {}
    void setAnalogCoefficients (const double* denominator, const double* numerator) override;

protected:
    Coefficients coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    State left;
    State right;
};
