#pragma once

#include "BandLimitCoefficientsDouble.h"
#include "BandLimitFilter.h"

template <>
inline const BandLimitCoefficients::CoefficientSet<double>& BandLimitFilterBase<double>::selectSet (int band, int mode)
{
    return BandLimitCoefficients::setsDouble[band][columnOf (mode)];
}

// The band-limit filter in double precision, with the same designs unrounded.
class BandLimitFilterDouble : public BandLimitFilterBase<double>
{
public:
    int setCutoffMode (float x)
    {
        BandLimitFilterBase<double>::setCutoffMode (x);
        return cutoffMode;
    }
};
