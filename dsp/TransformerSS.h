#pragma once

#include "DspBase.h"
#include "TablePosition.h"

#include <array>

// Saturating output transformer. Per channel it keeps the core flux, which integrates the
// input through a saturation table chosen by the running rate, and outputs the scaled change
// of flux: unity gain for small signals, loss of level when low frequencies saturate the core.
class TransformerSS : public DspBase
{
public:
    static constexpr int numTables = 8;

    TransformerSS();
    ~TransformerSS() override = default;

    void clear() override;
    void update() override;

    void setFactorIndex (int k) { factorIndex = k; }
    void setOutputGain (double gain) { outputGain = gain; }

    void processMono (double& x) { step (x, fluxLeft); }
    void processStereo (double& left, double& right) { process (StereoSample (left, right)).store (left, right); }
    StereoSample process (StereoSample x)
    {
        StereoSample flux (fluxLeft, fluxRight);
        step (x, flux);
        flux.store (fluxLeft, fluxRight);
        return x;
    }

    // Read-only views, for owners and tests.
    const double* getCurrentTable() const { return currentTable; }
    const double* getTable (int k) const { return tables[(size_t) k]; }
    double getTableScale() const { return tableScale; }
    float getEffectiveRate() const { return effectiveRate; }

private:
    template <typename Sample>
    void step (Sample& x, Sample& flux) const
    {
        x = x * inputGain;
        const Sample v = flux * fluxCoeff + x * inputCoeffA + x * inputCoeffB;
        const Sample newFlux = saturate (v);
        const Sample y = flux * prevFluxCoeff + newFlux * newFluxCoeff;
        flux = newFlux;
        x = (outputGain * makeupGain) * y;
    }

    double saturate (double v) const
    {
        const int last = tableSize - 1;
        double t = (v * 0.5 / tableScale + 0.5) * (double) last;
        // Written so that a NaN lands on entry 0 instead of an undefined index.
        t = t > 0.0 ? t : 0.0;
        t = t < (double) last ? t : (double) last;

        // t is not negative, so truncation is floor.
        const auto [lo, f] = TablePosition::of (t);
        return interpolate (lo, f);
    }

    // Both lanes as above; the clamps are the same selections, NaN included.
    StereoSample saturate (StereoSample v) const
    {
        const double last = (double) (tableSize - 1);
        StereoSample t = (v * 0.5 / tableScale + 0.5) * last;
        t = max (0.0, t);
        t = min (last, t);

        const auto p = StereoTablePosition::of (t);
        if (inNoLane (p.fraction == 0.0))
            return p.fraction * StereoSample (currentTable[p.left + 1], currentTable[p.right + 1])
                   + (1.0 - p.fraction) * StereoSample (currentTable[p.left], currentTable[p.right]);
        return { interpolate (p.left, p.fraction.left()), interpolate (p.right, p.fraction.right()) };
    }

    // A whole position reads its entry alone (also the last).
    double interpolate (int lo, double f) const
    {
        if (f == 0.0)
            return currentTable[lo];
        return f * currentTable[lo + 1] + (1.0 - f) * currentTable[lo];
    }

    double inputGain = 1.0;
    double makeupGain = 2.31739506256;
    double outputGain = 1.0;
    double fluxCoeff = 0.0;
    double inputCoeffA = 0.0;
    double inputCoeffB = 0.0;
    double prevFluxCoeff = 0.0;
    double newFluxCoeff = 0.0;
    double fluxLeft = 0.0;
    double fluxRight = 0.0;
    const double* currentTable = nullptr;
    int tableSize = 2048;
    std::array<const double*, numTables> tables {};
    double tableScale = 132863.0;
    int factorIndex = 0;
    float effectiveRate = -1.0f;
};
