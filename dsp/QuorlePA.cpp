#include "QuorlePA.h"

namespace
{
constexpr int numPAParameters = 5;
const char* const paParameterNames[numPAParameters] = { "OnBypass", "Input Boost", "Volume", "Attenuation", "Oversampling" };
}

QuorlePA::QuorlePA()
{
    parameterValues = std::make_unique<float[]> (numPAParameters);
    name = "QuorlePA";
    numParameters = numPAParameters;
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, getDefaultParameter (i));
}

QuorlePA::~QuorlePA() { stopTimer(); }

void QuorlePA::processStereoBlock (float*, float*, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);
}

void QuorlePA::processMonoBlock (float*, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);
}

void QuorlePA::setParameter (int index, float value)
{
    if (isParameterIndex (index))
        parameterValues[(size_t) index] = value;
}

void QuorlePA::updateParameter (int) {}

float QuorlePA::getDefaultParameter (int index)
{
    switch (index)
    {
        case 0: return 1.0f;
        case 2: return 0.5f;
        default: return 0.0f;
    }
}

const char* QuorlePA::getParameterName (int index)
{
    return isParameterIndex (index) ? paParameterNames[index] : "";
}

void QuorlePA::allocateBuffers (int, bool) {}

void QuorlePA::updateAllParameters()
{
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterValues[(size_t) i]);
}
