#pragma once

#include "DspBase.h"
#include "OnePole.h"
#include "OversamplingBase2.h"
#include "QuorleFeedbackStage.h"
#include "TransformerSS.h"
#include "Tube1TableReader.h"
#include "TubePP1SagBias.h"

// The amplifier proper, per sample in double and oversampled 1x to 8x: input DC block,
// global negative feedback, preamp tube, interstage coupling, two push-pull pairs summed,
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
    void setPreampTable (float* table) { preampTube.setTable (table); }
    void setPowerTableRangeA (float min, float max, int numPoints) { powerPairA.setTableRange (min, max, numPoints); }
    void setPowerTableA (float* table) { powerPairA.setTable (table); }
    void setPowerTableRangeB (float min, float max, int numPoints) { powerPairB.setTableRange (min, max, numPoints); }
    void setPowerTableB (float* table) { powerPairB.setTable (table); }

    int getActiveFactorIndex() const { return activeFactorIndex; }
    int getRequestedFactorIndex() const { return requestedFactorIndex; }
    float getOversampledSampleRate() const { return oversampledSampleRate; }
    const TransformerSS& getTransformer() const { return transformer; }

private:
    void stepOversampledMono (double& x);
    void stepMono (double& x);
    void stepStereo (double& left, double& right);

    OnePole inputHighpass;
    Tube1TableReader preampTube;
    OnePole preampLowpass;
    OnePole interstageHighpass;
    TubePP1SagBias powerPairA;
    TubePP1SagBias powerPairB;
    OnePole pairALowpass;
    OnePole pairBLowpass;
    TransformerSS transformer;
    QuorleFeedbackStage feedbackFilter;
    OnePole outputHighpass;
    double feedbackLeft = 0.0;
    double feedbackRight = 0.0;
};
