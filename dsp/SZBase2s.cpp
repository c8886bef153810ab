/*
 * Clears both channels' states, resets to all-zero feed coefficients (silent output), and installs
 * transformed prototypes while keeping states.
 */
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

void SZBase2s::setAnalogCoefficients (const double* denominator, const double* numerator)
{
    coefficients = transform (denominator, numerator);
}
