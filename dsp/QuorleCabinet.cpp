#include "QuorleCabinet.h"

namespace
{
constexpr int numCabinetParameters = 2;
const char* const cabinetParameterNames[numCabinetParameters] = { "OnBypass", "CabType" };
}

QuorleCabinet::QuorleCabinet()
{
    allocateParameterValues (numCabinetParameters);
    name = "Quorle Cabinet";
    numParameters = numCabinetParameters;
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, getDefaultParameter (i));
}

QuorleCabinet::~QuorleCabinet() = default;

void QuorleCabinet::processStereoBlock (float*, float*, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);
}

void QuorleCabinet::processMonoBlock (float*, int numSamples)
{
    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples, true);
}

void QuorleCabinet::setParameter (int index, float value)
{
    if (isParameterIndex (index))
        parameterValues[(size_t) index] = value;
}

void QuorleCabinet::updateParameter (int) {}

float QuorleCabinet::getDefaultParameter (int index) { return index == 0 ? 1.0f : 0.0f; }

const char* QuorleCabinet::getParameterName (int index)
{
    return isParameterIndex (index) ? cabinetParameterNames[index] : "";
}

void QuorleCabinet::allocateBuffers (int, bool) {}

void QuorleCabinet::updateAllParameters()
{
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterValues[(size_t) i]);
}
