#pragma once

// A lightweight per-sample base outside the DspBase tree (no name, no life cycle).
class CommonBase
{
public:
    virtual ~CommonBase() = default;

    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual void reset() {}
    virtual void processStereoSample (double& left, double& right) = 0;
    virtual void processMonoSample (double& sample) = 0;

protected:
    float sampleRate = 44100.0f;
};
