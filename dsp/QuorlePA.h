#pragma once

#include "ModuleModel.h"

// Power-amp model. For now it stores its parameters and passes audio through.
class QuorlePA : public ModuleModel,
                 private juce::Timer
{
public:
    QuorlePA();
    ~QuorlePA() override;

    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;
    void setParameter (int index, float value) override;
    void updateParameter (int index) override;
    float getDefaultParameter (int index) override;
    const char* getParameterName (int index) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void updateAllParameters() override;

private:
    void timerCallback() override {}
};
