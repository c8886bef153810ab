#pragma once

#include "DspBase.h"

// Second-order sections designed as analog prototypes H(s) = num(s) / den(s), each polynomial
// given as three coefficients in the order s^0, s^1, s^2. The bilinear transform runs at the
// section's own rate with K = 2 x rate and no prewarping; the section runs in direct form I.
class SZBase : public ModuleBase
{
public:
    SZBase();

    virtual void restartTransition() = 0;
    virtual void setAnalogCoefficients (const double* denominator, const double* numerator) = 0;

    // Coefficient of z^-n of sum c_i (K (1 - z^-1))^i (1 + z^-1)^(order - i).
    static double bilinearCoefficient (const double* c, int order, int n, double sampleRate);
    static double factorial (int n);

protected:
    struct Coefficients
    {
        double rawA0 = 1.0;
        double a1 = 0.0;
        double a2 = 0.0;
        double b0 = 0.0;
        double b1 = 0.0;
        double b2 = 0.0;
    };

    struct State
    {
        double x1 = 0.0;
        double x2 = 0.0;
        double y1 = 0.0;
        double y2 = 0.0;
    };

    // Transforms a prototype at this section's rate and normalises by the transformed a0.
    Coefficients transform (const double* denominator, const double* numerator) const;

    // One direct-form-I step. Returns the output with the -1e-20 still applied; the stored
    // output has it added back, which keeps decaying states out of the denormal range.
    // Sample is double, or StereoSample with a state of StereoSamples.
    template <typename Sample, typename SectionState>
    static Sample runSection (const Coefficients& c, SectionState& s, Sample x)
    {
        const Sample y = s.x1 * c.b1 + s.x2 * c.b2 + c.b0 * x - c.a2 * s.y2 - c.a1 * s.y1;
        const Sample shifted = y - 1e-20;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = shifted + 1e-20;
        return shifted;
    }
};
