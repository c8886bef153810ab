#pragma once

#include "DspBase.h"

#include <atomic>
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
        return parameterValues != nullptr ? parameterValues[(size_t) index].load (std::memory_order_relaxed) : 0.0f;
    }
    virtual std::atomic<float>* getParameterValues() { return parameterValues.get(); }
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters() const { return numParameters; }
    virtual void setMaxBlockSize (int numSamples, bool reallocate)
    {
        maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }
    virtual int getMaxBlockSize() const { return maxBlockSize; }
    virtual void allocateBuffers (int numSamples, bool reallocate) = 0;
    virtual void updateAllParameters() = 0;

protected:
    // Parameter values are written by whichever thread changes a parameter and read by others.
    void allocateParameterValues (int count) { parameterValues = std::make_unique<std::atomic<float>[]> ((size_t) count); }
    void storeParameterValue (int index, float value) { parameterValues[(size_t) index].store (value, std::memory_order_relaxed); }

    bool isParameterIndex (int index) const { return index >= 0 && index < numParameters; }

    std::unique_ptr<std::atomic<float>[]> parameterValues;
    int numParameters = 0;
    int maxBlockSize = 0;
};
