/*
 * The coefficients stay zero, and the output silent, until update computes g and G.
 */
#include "OnePoleLowpass.h"

#include <cmath>

OnePoleLowpass::OnePoleLowpass()
{
    sampleRate = 44100.0f;
    OnePoleLowpass::clear();
    init();
}

void OnePoleLowpass::clear()
{
    stateLeft = 0.0;
    stateRight = 0.0;
}

void OnePoleLowpass::init()
{
    frequency = 0.0f;
    g = 0.0;
    G = 0.0;
}

void OnePoleLowpass::update()
{
    // At f = fs / 4, g = tan(pi / 4) = 1 and G = 0.5.
    g = std::tan ((double) frequency * 3.141592653589793 / (double) sampleRate);
    G = 1.0 / (g + 1.0);
}
