#pragma once

#include "OnePoleLowpass.h"
#include "Tube1TableReader.h"

#include <algorithm>
#include <cmath>

// A push-pull pair on one transfer curve: the two halves see the sample and its negation,
// each shifted by the grid bias and by a sag voltage that follows the signal's envelope;
// the output is the difference of the halves. The envelope is a rectified peak with a decay,
// smoothed once more and low-passed at 10 Hz into the sag.
class TubePP1SagBias : public Tube1TableReader
{
public:
    TubePP1SagBias();
    ~TubePP1SagBias() override = default;

    void setSampleRate (float rate) override;
    void clear() override;
    void init() override;
    void update() override;
    // The per-sample work is defined here so that a chain keeps its samples in registers.
    void processStereoSample (double& left, double& right) override { process (StereoSample (left, right)).store (left, right); }
    StereoSample process (StereoSample x)
    {
        StereoSample peak (peakLeft, peakRight);
        StereoSample envelope (envelopeLeft, envelopeRight);
        followEnvelope (x, peak, envelope);
        peak.store (peakLeft, peakRight);
        envelope.store (envelopeLeft, envelopeRight);
        return pushPull (x, sagFilter.process (envelope));
    }
    void processMonoSample (double& x) override
    {
        followEnvelope (x, peakLeft, envelopeLeft);
        double sag = envelopeLeft;
        sagFilter.processMonoSample (sag);
        x = pushPull (x, sag);
    }

    void setSagGain (float gain)
    {
        sagGain = gain;
        widen();
    }
    void setBiasKnob (float knob)
    {
        biasKnob = knob;
        widen();
    }
    void setBiasRange (float range)
    {
        biasRange = range;
        biasOffset = -range * 0.5f;
        widen();
    }
    void setBiasVoltage (float voltage)
    {
        biasVoltage = voltage;
        widen();
    }
    void setSagCeiling (float ceiling) { sagCeiling = ceiling; }

protected:
    static float smoothingCoefficient (float rate, float milliseconds);
    void followEnvelope (double x, double& peak, double& envelope) const
    {
        const float rectified = (float) std::abs (wide.sagGain * x);
        const float target = std::min (sagCeiling, rectified);
        peak = std::max ((double) target, peak - wide.releaseCoeff * peak);
        envelope = envelope + (peak - envelope) * wide.attackCoeff;
    }
    // The same in both lanes.
    void followEnvelope (StereoSample x, StereoSample& peak, StereoSample& envelope) const
    {
        const StereoSample target = floatMin (sagCeiling, abs (wide.sagGain * x));
        peak = max (target, peak - wide.releaseCoeff * peak);
        envelope = envelope + (peak - envelope) * wide.attackCoeff;
    }
    double gridBias() const { return (double) (biasRange * biasKnob + biasOffset); }
    template <typename Sample>
    Sample pushPull (Sample x, Sample sag) const
    {
        const Sample a = x + sag + wide.biasVoltage + wide.gridBias;
        const Sample b = sag - x + wide.biasVoltage + wide.gridBias;
        return map (a) - map (b);
    }

    // The float settings widened once, to the same values: a block keeps double members in
    // registers but reads float members again after every float sample it stores.
    void widen()
    {
        wide = { (double) sagGain, (double) releaseCoeff, (double) attackCoeff, (double) biasVoltage, gridBias() };
    }
    struct
    {
        double sagGain, releaseCoeff, attackCoeff, biasVoltage, gridBias;
    } wide {};

    float sagGain = 0.0f;
    float biasKnob = 0.5f;
    float biasVoltage = 0.0f;
    float biasOffset = -40.0f;
    float biasRange = 80.0f;
    float sagCeiling = 50.0f;
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    double peakLeft = 0.0;
    double peakRight = 0.0;
    double envelopeLeft = 0.0;
    double envelopeRight = 0.0;
    OnePoleLowpass sagFilter;
};
