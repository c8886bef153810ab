#include "OversamplingFilterSet.h"

#include "oversampling/OversamplingCoefficients.h"

#include <cstring>

void OversamplingFilterSet::load (int k)
{
    if (k >= 1 && k <= OversamplingCoefficients::numSets)
    {
        // The tables run from coefficient 14 down to 0.
        const double* numerator = OversamplingCoefficients::numerators[k - 1];
        const double* denominator = OversamplingCoefficients::denominators[k - 1];
        for (int j = 0; j < numTaps; ++j)
        {
            b[j] = numerator[numTaps - 1 - j];
            a[j] = denominator[numTaps - 1 - j];
        }
    }
    else
    {
        std::memset (b, 0, sizeof (b));
        std::memset (a, 0, sizeof (a));
    }
}

void OversamplingFilterSet::clearHistories()
{
    std::memset (history, 0, sizeof (history));
}
