#pragma once

#include "DspBase.h"
#include "OnePole.h"
#include "OversamplingBase2.h"
#include "QuorleFeedbackStage.h"
#include "TransformerSS.h"
#include "Tube1TableReader.h"
#include "TubePP1SagBias.h"

// The amplifier proper, per sample in double and oversampled 1x to 8x: input DC block,
// global negative feedback, preamp tube, interstage coupling, two identical push-pull pairs summed,
// output transformer, feedback network, output DC block.
class QuorleAllStages : public FxModuleBase,
                        public OversamplingBase2
{
public:
    QuorleAllStages();
    ~QuorleAllStages() override = default;

    void setSampleRate (float rate) override;
    // clear, init and reset serve both bases: the chain's versions include the oversampler's.
    void reset() override
    {
        clear();
        init();
    }
    void clear() override;
    void init() override;
    void update() override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;

    void updateFilters() override;

    // One host-rate stereo sample through all oversampled steps (used to warm the chain up).
    void stepOversampledStereo (double& left, double& right);

    void setPreampTableRange (float min, float max, int numPoints) { preampTube.setTableRange (min, max, numPoints); }
    void setPreampTable (const double* table) { preampTube.setTable (table); }
    void setPowerTableRange (float min, float max, int numPoints) { powerPair.setTableRange (min, max, numPoints); }
    void setPowerTable (const double* table) { powerPair.setTable (table); }

    int getActiveFactorIndex() const { return activeFactorIndex; }
    int getRequestedFactorIndex() const { return requestedFactorIndex; }
    float getOversampledSampleRate() const { return oversampledSampleRate; }
    const TransformerSS& getTransformer() const { return transformer; }

private:
    void stepOversampledMono (double& x, double& feedback);
    StereoSample stepOversampledStereo (StereoSample x, StereoSample& feedback);
    void stepMono (double& x, double& feedback);
    StereoSample stepStereo (StereoSample x, StereoSample& feedback);

    OnePole inputHighpass;
    Tube1TableReader preampTube;
    OnePole preampLowpass;
    OnePole interstageHighpass;
    // The two push-pull pairs see the same input through the same curve, settings and state,
    // so their sum is twice one pair: one is computed.
    TubePP1SagBias powerPair;
    OnePole pairLowpass;
    TransformerSS transformer;
    QuorleFeedbackStage feedbackFilter;
    OnePole outputHighpass;
    double feedbackLeft = 0.0;
    double feedbackRight = 0.0;
};
