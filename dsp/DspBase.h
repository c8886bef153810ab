#pragma once

// Root of every DSP object: a sample rate kept as float, a name, and the life cycle
// clear / init / update that owners drive.
class DspBase
{
public:
    DspBase() = default;
    DspBase (const DspBase&) = delete;
    DspBase& operator= (const DspBase&) = delete;
    virtual ~DspBase() = default;

    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual float getSampleRate() const { return sampleRate; }
    virtual const char* getName() const { return name != nullptr ? name : ""; }
    virtual void reset()
    {
        clear();
        init();
    }
    virtual void clear() {}
    virtual void flush() { clear(); }
    virtual void init() {}
    virtual void update() {}

protected:
    float sampleRate = 44100.0f;
    const char* name = "DspBase";
};

// A per-sample processor working in double precision.
class ModuleBase : public DspBase
{
public:
    ModuleBase() { name = "ModuleBase"; }

    virtual void processStereoSample (double& left, double& right) = 0;
    virtual void processMonoSample (double& sample) = 0;
};

// A block processor working in place on float buffers.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name = "FxModuleBase"; }

    virtual void processStereoBlock (float* left, float* right, int numSamples) = 0;
    virtual void processMonoBlock (float* samples, int numSamples) = 0;
};
