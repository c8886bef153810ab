#pragma once

#include "DspBase.h"
#include "TablePosition.h"

#include <cmath>

// A tube stage as a transfer curve: each sample is mapped through a table of evenly spaced
// points over [minInput, maxInput], linearly interpolated and clamped to the end points.
// The reader reads the owner's table in place; the owner keeps it alive.
class Tube1TableReader : public ModuleBase
{
public:
    Tube1TableReader() = default;
    ~Tube1TableReader() override = default;

    void update() override {}
    void processStereoSample (double& left, double& right) override { map (StereoSample (left, right)).store (left, right); }
    void processMonoSample (double& x) override { lookup (x); }

    void setTableRange (float min, float max, int count);
    void setTable (const double* newTable) { table = newTable; }
    void setFactorIndex (int k) { factorIndex = k; }

    void lookup (double& x) const
    {
        const double a = (offset + x) * scale;
        // Comparing a itself gives the same clamping as comparing floor(a) with the end
        // indexes, without converting out-of-range values to int.
        if (a >= (double) lastIndex)
        {
            x = table[lastIndex];
        }
        else if (a >= 0.0)
        {
            // Truncation is floor here: a is not negative.
            const auto [i, fraction] = TablePosition::of (a);
            x = table[i] * (1.0 - fraction) + table[i + 1] * fraction;
        }
        else
        {
            x = table[0];
        }
    }

    double map (double x) const
    {
        lookup (x);
        return x;
    }

    // Both channels at once: when both lie inside the table, as they usually do, in one
    // register; otherwise each as above.
    StereoSample map (StereoSample x) const
    {
        const StereoSample a = (StereoSample (offset) + x) * scale;
        if (inBothLanes (_mm_and_pd (a >= 0.0, a < (double) lastIndex)))
        {
            const auto p = StereoTablePosition::of (a);
            return StereoSample (table[p.left], table[p.right]) * (1.0 - p.fraction)
                   + StereoSample (table[p.left + 1], table[p.right + 1]) * p.fraction;
        }
        double left = x.left(), right = x.right();
        lookup (left);
        lookup (right);
        return { left, right };
    }

protected:
    int numPoints = 0;
    int numTablePoints = 0; // the same count, kept a second time
    int lastIndex = 0;
    float minInput = 0.0f;
    float maxInput = 0.0f;
    float inputSpan = 0.0f;
    float inputOffset = 0.0f;
    float indexScale = 0.0f;
    int factorIndex = 0;
    const double* table = nullptr;
    // inputOffset and indexScale widened once: a block keeps double members in registers but
    // reads float members again after every float sample it stores.
    double offset = 0.0;
    double scale = 0.0;
};
