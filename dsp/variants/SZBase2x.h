#pragma once

#include "SZBase.h"

#include <cstdint>

// A section that, after a coefficient change, moves its coefficients linearly from the old
// set to the new one over a rate-dependent number of samples (1024 to 8192).
class SZBase2x : public SZBase
{
public:
    SZBase2x() = default;
    ~SZBase2x() override = default;

    void setSampleRate (float rate) override;
    void clear() override;
    void init() override;
    void processStereoSample (double& left, double& right) override;
    void processMonoSample (double& x) override;
    void restartTransition() override {}
    void setAnalogCoefficients (const double* denominator, const double* numerator) override;

protected:
    void advanceRamp();

    Coefficients target { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    Coefficients current { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    Coefficients increment { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 }; // its a0 is never read
    State left;
    State right;
    std::int16_t rampCount = 0;
    bool firstCoefficients = true;
    int rampLength = 2048;
    double rampLengthReal = 2048.0;
};
