#pragma once

#include "DspBase.h"

#include <memory>

// A block processor with normalised parameters (0..1) and a block-size protocol:
// setMaxBlockSize announces the expected block size, allocateBuffers grows scratch
// buffers only when asked to reallocate.
class FxBase : public FxModuleBase
{
public:
    virtual void setParameter (int index, float value) = 0;
    virtual void updateParameter (int index) = 0;
    virtual float getDefaultParameter (int index) = 0;
    virtual float getParameter (int index) const
    {
        return parameterValues != nullptr ? parameterValues[(size_t) index] : 0.0f;
    }
    virtual float* getParameterValues() { return parameterValues.get(); }
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters() const { return numParameters; }
    virtual void setMaxBlockSize (int numSamples, bool reallocate)
    {
        maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }
    virtual int getMaxBlockSize() const { return maxBlockSize; }
    virtual void allocateBuffers (int numSamples, bool reallocate) = 0;
    virtual void setTempo (float newTempo) { tempo = newTempo; }
    virtual float getTempo() const { return tempo; }
    virtual void updateAllParameters() = 0;

protected:
    bool isParameterIndex (int index) const { return index >= 0 && index < numParameters; }

    std::unique_ptr<float[]> parameterValues;
    int numParameters = 0;
    int maxBlockSize = 0;
    float tempo = 120.0f;
};
