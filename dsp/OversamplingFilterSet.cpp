/*
 * Fills both lanes of every coefficient from the factor's table, reversed into coefficient order.
 * It also clears or checks both filters' delay rings, both copies of each entry.
 */
#include "OversamplingFilterSet.h"

#include "oversampling/OversamplingCoefficients.h"

#include <initializer_list>

void OversamplingFilterSet::load (int k)
{
    // Index 0, which the constructor loads, or any index past numSets zeroes every coefficient, so
    // the filters output zero.
    const bool known = k >= 1 && k <= OversamplingCoefficients::numSets;
    for (int j = 0; j < numTaps; ++j)
    {
        // The tables run from coefficient 14 down to 0.
        b[j] = _mm_set1_pd (known ? OversamplingCoefficients::numerators[k - 1][numTaps - 1 - j] : 0.0);
        a[j] = _mm_set1_pd (known ? OversamplingCoefficients::denominators[k - 1][numTaps - 1 - j] : 0.0);
    }
}

void OversamplingFilterSet::clearHistories()
{
    for (Filter* filter : { &interpolation, &decimation })
    {
        for (int j = 0; j < 2 * order; ++j)
            filter->input[j] = filter->output[j] = _mm_setzero_pd();
        filter->position = 0;
    }
}

bool OversamplingFilterSet::historiesAreZero() const
{
    for (const Filter* filter : { &interpolation, &decimation })
        for (int j = 0; j < 2 * order; ++j)
        {
            const __m128d zero = _mm_setzero_pd();
            // cmpneq is also true for NaN, so a NaN entry counts as nonzero, while -0.0 counts as
            // zero.
            if (_mm_movemask_pd (_mm_cmpneq_pd (filter->input[j], zero)) != 0
                || _mm_movemask_pd (_mm_cmpneq_pd (filter->output[j], zero)) != 0)
                return false;
        }
    return true;
}
