#include "TransformerSS.h"

#include "OversamplingFactorCap.h"

#include "transformer/TransformerTables.h"

#include <algorithm>
#include <cmath>

namespace
{
struct TableChoice
{
    int rateKey;  // running rate in kHz, truncated
    double scale; // the input value that maps to the last entry
};

constexpr TableChoice tableChoices[TransformerSS::numTables] = {
    { 44, 132863.0 },
    { 48, 144392.0 },
    { 88, 263207.0 },
    { 96, 286256.0 },
    { 176, 523816.0 },
    { 192, 569909.0 },
    { 352, 1045000.0 },
    { 384, 1137182.0 },
};

// The running rate each table was made for.
constexpr float listedRates[TransformerSS::numTables] = { 44100.0f, 48000.0f, 88200.0f, 96000.0f,
                                                          176400.0f, 192000.0f, 352800.0f, 384000.0f };

static_assert (TransformerTables::numTables == TransformerSS::numTables, "one table per running rate");
} // namespace

TransformerSS::TransformerSS()
{
    // The tables are shared by every instance and read in place.
    for (size_t k = 0; k < tables.size(); ++k)
        tables[k] = TransformerTables::table ((int) k);
    currentTable = tables[0];
    tableScale = tableChoices[0].scale;
    clear();
    init();
}

void TransformerSS::clear()
{
    fluxLeft = 0.0;
    fluxRight = 0.0;
}

void TransformerSS::update()
{
    // The oversampled rate, capped like the chain's oversampler.
    const int m = (int) std::exp2 ((float) capOversamplingFactorIndex (factorIndex, sampleRate));
    const float rate = (float) m * sampleRate;
    if (rate == effectiveRate)
        return;

    const int key = (int) (rate / 1000.0f);
    bool listed = false;
    for (size_t k = 0; k < tables.size(); ++k)
    {
        if (tableChoices[k].rateKey == key)
        {
            currentTable = tables[k];
            tableScale = tableChoices[k].scale;
            tableSize = TransformerTables::tableSize;
            listed = true;
            break;
        }
    }

    // Other rates take the table of the nearest listed rate, stretched to the running rate: the
    // tables follow v / (2.004166666666667 x rate) until they saturate, so scaling the input
    // range with the rate keeps that line, and with it the level.
    if (! listed && rate > 0.0f)
    {
        size_t nearest = 0;
        double nearestDistance = HUGE_VAL;
        for (size_t k = 0; k < tables.size(); ++k)
        {
            const double distance = std::abs (std::log ((double) rate / (double) listedRates[k]));
            if (distance < nearestDistance)
            {
                nearest = k;
                nearestDistance = distance;
            }
        }
        currentTable = tables[nearest];
        tableScale = tableChoices[nearest].scale * (double) rate / (double) listedRates[nearest];
        tableSize = TransformerTables::tableSize;
    }

    const double invRate = 1.0 / (double) rate;
    inputCoeffA = 3.3333333333333335;
    inputCoeffB = 3.3333333333333335;
    effectiveRate = rate;
    fluxCoeff = 2.004166666666667 / invRate;
    prevFluxCoeff = -0.13 / invRate;
    newFluxCoeff = 0.13 / invRate;
}
