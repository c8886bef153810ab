#include "transformer/TransformerTables.h"

#include <cmath>

namespace TransformerTables
{
namespace
{
// The core model of tools/transformer/make_transformer_tables.py, which derives its constants and
// documents it. Each step here is that generator's, operation for operation, and every operation
// is correctly rounded (no fused multiply-adds), so the tables come out bit for bit as it computes
// them, on every platform (TransformerTablesRegenerate compares the two).
constexpr double fluxCoeff = 2.004166666666667;
constexpr double fluxLimit = 1.3092578424999999;
constexpr double softness = 0.02;
constexpr double qCoeffs[] = { 68.10181948835796, 52.43341383579347, -0.4060951559180839, 0.2098410581505892,
                               -0.05384898041121461 };

struct Design
{
    double rate, scale, endValue;
};

constexpr Design designs[numTables] = {
    { 44100.0, 132863.0, 1.305369721 },   { 48000.0, 144392.0, 1.305638006 },
    { 88200.0, 263207.0, 1.307139664 },   { 96000.0, 286256.0, 1.307297069 },
    { 176400.0, 523816.0, 1.308146897 },  { 192000.0, 569909.0, 1.308233042 },
    { 352800.0, 1045000.0, 1.308688145 }, { 384000.0, 1137182.0, 1.308733337 },
};

// H(flux) = flux Q(flux) / (limit^2 - flux^2), Q summed over the basis 1, sqrt(flux^2 + s^2),
// flux^2, flux^4, flux^6 (the powers by repeated products).
double magnetising (double flux)
{
    const double flux2 = flux * flux;
    double basis[5] = { 1.0, std::sqrt (flux2 + softness * softness), 0.0, 0.0, 0.0 };
    double power = 1.0;
    for (int i = 2; i < 5; ++i)
    {
        power *= flux2;
        basis[i] = power;
    }
    double q = 0.0;
    for (int i = 0; i < 5; ++i)
        q += qCoeffs[i] * basis[i];
    return flux * q / (fluxLimit * fluxLimit - flux * flux);
}

// The flux in [0, limit) with a flux + H(flux) = v, for v >= 0: bisection down to adjacent doubles.
double solveFlux (double v, double a)
{
    double lo = 0.0, hi = fluxLimit;
    for (;;)
    {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            return lo;
        if (a * mid + magnetising (mid) < v)
            lo = mid;
        else
            hi = mid;
    }
}

double inputValue (int j, double scale) { return ((double) j / (double) (tableSize - 1) - 0.5) * 2.0 * scale; }

struct Tables
{
    Tables()
    {
        constexpr int half = tableSize / 2;
        for (int k = 0; k < numTables; ++k)
        {
            const double a = fluxCoeff * designs[k].rate;
            double* t = data[k];
            for (int j = half; j < tableSize; ++j)
                t[j] = solveFlux (inputValue (j, designs[k].scale), a);
            t[tableSize - 1] = designs[k].endValue;
            for (int j = 0; j < half; ++j)
                t[j] = -t[tableSize - 1 - j];
        }
    }

    double data[numTables][tableSize];
};
} // namespace

const double* table (int index)
{
    static const Tables tables;
    return tables.data[index];
}
} // namespace TransformerTables
