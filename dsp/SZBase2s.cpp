#include "SZBase2s.h"

void SZBase2s::clear()
{
    left = State {};
    right = State {};
}

void SZBase2s::init()
{
    coefficients = Coefficients { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
}

void SZBase2s::processStereoSample (double& l, double& r)
{
    l = runSection (coefficients, left, l) + 1e-20;
    r = runSection (coefficients, right, r) + 1e-20;
}

void SZBase2s::processMonoSample (double& x)
{
    x = runSection (coefficients, left, x) + 1e-20;
}

void SZBase2s::setAnalogCoefficients (const double* denominator, const double* numerator)
{
    coefficients = transform (denominator, numerator);
}
