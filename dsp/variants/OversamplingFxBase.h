#pragma once

#include "DspBase.h"
#include "OversamplingFilterSet.h"

// The oversampling filters as a block module: its own sample rate is the base rate, and
// update caps the factor index by it and loads the matching coefficient set (histories are
// kept). Derived modules supply the block loops.
class OversamplingFxBase : public FxModuleBase
{
public:
    OversamplingFxBase() = default;

    void clear() override;
    void init() override;
    void update() override;
    virtual void setFactorIndex (int k) { factorIndex = k; }

    int getFactorIndex() const { return factorIndex; }

    void interpolateMono (double& x);
    void interpolateStereo (double& left, double& right);
    void decimateMono (double& x);
    void decimateStereo (double& left, double& right);

protected:
    int factorIndex = 0;
    bool filtersOn = false;
    OversamplingFilterSet filters;
};
