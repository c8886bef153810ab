#pragma once

#include "FxBase.h"

#include <juce_events/juce_events.h>

// The interface through which the processor drives a top-level DSP module.
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    ModuleModel() { name = "ModuleModel"; }

    void processStereoBlock (float*, float*, int) override {}
    void processMonoBlock (float*, int) override {}

    virtual void setNumChannels (int count) { numChannels = count; }
    virtual int getNumChannels() const { return numChannels; }
    virtual void setNumOutputChannels (int count) { numOutputChannels = count; }
    virtual int getNumOutputChannels() const { return numOutputChannels; }
    virtual bool isOptionEnabled() const { return false; }
    virtual void setUserValueA (int value) { userValueA = value; }
    virtual int getUserValueA() const { return userValueA; }
    virtual void setUserValueB (int value) { userValueB = value; }
    virtual int getUserValueB() const { return userValueB; }
    virtual bool isActive() const { return active; }
    virtual void activate() { active = true; }
    virtual void deactivate() { active = false; }

    // Mono modules process the left channel and duplicate it; other counts are not handled.
    virtual void processChannels (float* left, float* right, int numSamples);

protected:
    bool active = false;
    int userValueA = 0;
    int userValueB = 0;
    int numChannels = 1;
    int numOutputChannels = 1;
};
