/*
 * Runs the one-pole recursion y = b0 x + p y1 in double for float samples. The coefficients stay
 * zero until update, so until then the low-pass gives zero and the high-pass passes the input.
 */
#include "OnePole.h"

#include <cmath>

OnePole::OnePole()
{
    sampleRate = 44100.0f;
    OnePole::clear();
    init();
}

void OnePole::clear()
{
    stateLeft = 0.0;
    stateRight = 0.0;
}

void OnePole::init()
{
    b0 = 0.0;
    a1 = 0.0;
}

void OnePole::update()
{
    // For f = 0, p = 1 and b0 = 0; f = fs / 2 at 44100 Hz gives p = exp(-pi), about 0.043.
    const double w = (double) frequency * -6.283185307179586 / (double) sampleRate;
    const double p = std::exp (w);
    a1 = -p;
    b0 = -p + 1.0;
}

void OnePole::processHighpass (float& x)
{
    x = x - (float) step ((double) x, stateLeft, b0, a1);
}

void OnePole::processLowpass (float& x)
{
    x = (float) step ((double) x, stateLeft, b0, a1);
}

void OnePole::processHighpass (float& left, float& right)
{
    left = left - (float) step ((double) left, stateLeft, b0, a1);
    right = right - (float) step ((double) right, stateRight, b0, a1);
}

void OnePole::processLowpass (float& left, float& right)
{
    left = (float) step ((double) left, stateLeft, b0, a1);
    right = (float) step ((double) right, stateRight, b0, a1);
}
