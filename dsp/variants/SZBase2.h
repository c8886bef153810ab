#pragma once

#include "SZBase.h"

#include <cstdint>

// A section that, after a coefficient change, crossfades from the old section's output to the
// new one's over a rate-dependent number of samples (64 to 512).
class SZBase2 : public SZBase
{
public:
    SZBase2() = default;
    ~SZBase2() override = default;

    void setSampleRate (float rate) override;
    void clear() override;
    void init() override;
    void processStereoSample (double& left, double& right) override;
    void processMonoSample (double& x) override;
    void restartTransition() override;
    void setAnalogCoefficients (const double* denominator, const double* numerator) override;

protected:
    struct Channel
    {
        State& newState;
        State& oldState;
        double& lastNewOutput;
    };

    // The new section's output (still carrying the -1e-20) and the old section's output.
    double runNew (Channel ch, double x);
    double runOld (Channel ch, double x) { return runSection (oldCoefficients, ch.oldState, x); }
    void takeOverNewSection (Channel ch);

    Coefficients newCoefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
    Coefficients oldCoefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 }; // its a0 stays 1 and is never read
    State newLeft;
    State oldLeft;
    State newRight;
    State oldRight;
    bool newSectionReady = false;
    double lastNewOutputLeft = 0.0;
    double lastNewOutputRight = 0.0;
    std::int16_t fadeCount = 0;
    bool firstCoefficients = true;
    int fadeLength = 128;
    double fadeLengthReal = 128.0;
};
