#pragma once

#include "SZBase.h"
#include "StereoSample.h"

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
    void processStereoSample (double& l, double& r) override { process (StereoSample (l, r)).store (l, r); }
    // Both channels in one register.
    StereoSample process (StereoSample x)
    {
        struct
        {
            StereoSample x1, x2, y1, y2;
        } both { { left.x1, right.x1 }, { left.x2, right.x2 }, { left.y1, right.y1 }, { left.y2, right.y2 } };
        const StereoSample y = runSection (coefficients, both, x) + 1e-20;
        both.x1.store (left.x1, right.x1);
        both.x2.store (left.x2, right.x2);
        both.y1.store (left.y1, right.y1);
        both.y2.store (left.y2, right.y2);
        return y;
    }
    void processMonoSample (double& x) override { x = runSection (coefficients, left, x) + 1e-20; }
    void restartTransition() override {}
    void setAnalogCoefficients (const double* denominator, const double* numerator) override;

protected:
    Coefficients coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    State left;
    State right;
};
