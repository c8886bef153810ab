/*
 * Exercises the module base classes through two small probes. ProbeModule derives from ModuleModel
 * and logs every allocateBuffers call it receives, while ProbeSample is the least a ModuleBase
 * subclass needs. The tests cover the defaults a fresh module reports, how getName treats a null
 * name, and that setSampleRate stores its value. They also check how setMaxBlockSize hands its
 * size and reallocate flag to allocateBuffers, and the order in which reset and flush call clear
 * and init.
 */
#include "ModuleModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The smallest concrete module: records what the protocol does to it.
class ProbeModule : public ModuleModel
{
public:
    ProbeModule() = default;

    // Allocates the value storage before publishing the count, so the count never exceeds the
    // storage.
    void giveParameters (int count)
    {
        allocateParameterValues (count);
        numParameters = count;
    }

    void processStereoBlock (float* left, float* right, int numSamples) override
    {
        // A block longer than the current maximum first grows the buffers, so the processing never
        // outruns them.
        growIfNeeded (numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] *= 2.0f;
            right[i] *= 3.0f;
        }
    }

    void processMonoBlock (float* samples, int numSamples) override
    {
        growIfNeeded (numSamples);
        for (int i = 0; i < numSamples; ++i)
            samples[i] += 1.0f;
    }

    void setParameter (int index, float value) override
    {
        if (isParameterIndex (index))
            parameterValues[(size_t) index] = value;
    }
    void updateParameter (int) override {}
    float getDefaultParameter (int) override { return 0.0f; }
    const char* getParameterName (int) override { return ""; }
    void updateAllParameters() override {}

    // Logs each call for the tests to inspect. A reallocation resizes scratch and fills it with
    // 7s, and the first numSamples entries are then zeroed in either case. Without reallocation,
    // entries beyond numSamples keep their old values.
    void allocateBuffers (int numSamples, bool reallocate) override
    {
        allocationCalls.push_back ({ numSamples, reallocate });
        if (reallocate)
            scratch.assign ((size_t) numSamples, 7.0f);
        // The min keeps the fill inside scratch when numSamples exceeds its current size.
        std::fill (scratch.begin(), scratch.begin() + std::min ((size_t) numSamples, scratch.size()), 0.0f);
    }

    void setNameForTest (const char* newName) { name = newName; }

    struct AllocationCall
    {
        int numSamples;
        bool reallocate;
    };
    std::vector<AllocationCall> allocationCalls;
    std::vector<float> scratch;

private:
    void growIfNeeded (int numSamples)
    {
        if (numSamples > maxBlockSize)
            setMaxBlockSize (numSamples, true);
    }
};

// Only the two per-sample hooks are overridden, which is enough to construct a ModuleBase and read
// its name.
class ProbeSample : public ModuleBase
{
public:
    void processStereoSample (double&, double&) override {}
    void processMonoSample (double&) override {}
};
} // namespace

TEST (DspHierarchy, ModuleModelStartsWithTheBaseDefaults)
{
    ProbeModule module;
    EXPECT_FLOAT_EQ (module.getSampleRate(), 44100.0f);
    EXPECT_STREQ (module.getName(), "ModuleModel");
    EXPECT_EQ (module.getNumParameters(), 0);
    EXPECT_EQ (module.getMaxBlockSize(), 0);
    EXPECT_EQ (module.getParameter (0), 0.0f);
    EXPECT_EQ (module.getParameterValues(), nullptr);
}

TEST (DspHierarchy, EachLevelNamesItselfAndNullNamesReadEmpty)
{
    ProbeSample sample;
    EXPECT_STREQ (sample.getName(), "ModuleBase");

    ProbeModule module;
    module.setNameForTest (nullptr);
    EXPECT_STREQ (module.getName(), "");
}

TEST (DspHierarchy, TheSampleRateIsStoredAsGiven)
{
    ProbeModule module;
    module.setSampleRate (96000.0f);
    EXPECT_FLOAT_EQ (module.getSampleRate(), 96000.0f);
}

TEST (DspHierarchy, SmallerBlockSizeKeepsBuffersAndLongerBlockGrowsThem)
{
    ProbeModule module;
    // This is the first logged allocation: scratch becomes 512 entries, all zeroed.
    module.setMaxBlockSize (512, true);
    ASSERT_EQ (module.scratch.size(), 512u);
    std::fill (module.scratch.begin(), module.scratch.end(), 5.0f);

    // This is the second logged allocation. Without reallocation only entries 0 to 127 are
    // cleared, so the 5s written above survive from index 128 on.
    module.setMaxBlockSize (128, false);
    EXPECT_EQ (module.getMaxBlockSize(), 128);
    EXPECT_EQ (module.scratch.size(), 512u);
    EXPECT_EQ (module.scratch[127], 0.0f);
    EXPECT_EQ (module.scratch[128], 5.0f);

    std::vector<float> left (512, 0.0f), right (512, 0.0f);
    // A 512-sample block exceeds the maximum of 128, so processStereoBlock triggers a third
    // allocation with reallocate set.
    module.processStereoBlock (left.data(), right.data(), 512);
    ASSERT_EQ (module.allocationCalls.size(), 3u);
    EXPECT_EQ (module.allocationCalls.back().numSamples, 512);
    EXPECT_TRUE (module.allocationCalls.back().reallocate);
    EXPECT_EQ (module.getMaxBlockSize(), 512);
}

TEST (DspHierarchy, ResetClearsThenInitsAndFlushClears)
{
    struct Ordered : ProbeModule
    {
        std::vector<std::string> calls;
        void clear() override { calls.push_back ("clear"); }
        void init() override { calls.push_back ("init"); }
    } module;
    // reset calls clear and then init, while flush calls clear alone, giving the logged order
    // clear, init, clear.
    module.reset();
    module.flush();
    EXPECT_EQ (module.calls, (std::vector<std::string> { "clear", "init", "clear" }));
}
