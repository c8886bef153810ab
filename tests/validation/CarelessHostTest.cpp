// What a careless host does through the plug-in's raw VST2 interface: calls from the wrong
// thread at the wrong moment, hundreds of instances, absurd sizes and numbers, stored values and
// renders it takes at their word. None of it may corrupt memory, crash, leave an exception to
// the host, or produce sound that is not finite or state that does not come back.
#include "ValidationSupport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace qpavalid;
namespace
{
// ==== host protocol ====
namespace protocol // its own names, beside the other regions' helpers
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

Vst2::VstIntPtr dispatchTo (Vst2::AEffect& fx, Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, float opt = 0.0f)
{
    return fx.dispatcher (&fx, opcode, 0, value, nullptr, opt);
}

// A bare host of our own: it tells its version, answers the time with bareHostTime, and nothing else.
Vst2::VstTimeInfo bareHostTime {};

Vst2::VstIntPtr VSTCALLBACK bareHost (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*, float)
{
    if (opcode == Vst2::audioMasterVersion)
        return 2400;
    if (opcode == Vst2::audioMasterGetTime)
        return reinterpret_cast<Vst2::VstIntPtr> (&bareHostTime);
    return 0;
}

// Effects made straight through the plug-in's entry point for the bare host, closed at the end.
struct BareEffects
{
    juce::DynamicLibrary library;
    std::vector<Vst2::AEffect*> effects;

    explicit BareEffects (int count)
    {
        using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
        library.open (pluginFile().getFullPathName());
        const auto entry = reinterpret_cast<EntryPoint> (library.getFunction ("VSTPluginMain"));
        for (int i = 0; entry != nullptr && i < count; ++i)
            if (auto* fx = entry (&bareHost))
            {
                effects.push_back (fx);
                dispatchTo (*fx, Vst2::effOpen);
            }
    }

    ~BareEffects()
    {
        for (auto* fx : effects)
            dispatchTo (*fx, Vst2::effClose);
    }
};

// One buffer given for both inputs and both outputs, as hosts do for a mono track.
void processOneBufferForAll (Vst2::AEffect& fx, juce::AudioBuffer<float>& mono)
{
    float* channel = mono.getWritePointer (0);
    float* channels[] = { channel, channel };
    rawProcessReplacing (fx, channels, channels, mono.getNumSamples());
}

void expectSound (const juce::AudioBuffer<float>& audio)
{
    const auto report = analyse (audio, audio.getNumSamples() / 2);
    EXPECT_TRUE (report.allFinite) << report.describe();
    EXPECT_GT (report.peak, 1.0e-3f) << "no sound";
}

// JUCE's client sizes its scratch buffer for a shared output in the first block after a resume:
// a size of 1 set meanwhile leaves that 1024-sample block 2 samples to copy into.
static void blockSizeSetDuringABlock (ValidationTest& t)
{
    const Watchdog watchdog (std::chrono::seconds (120), "block sizes and rates set during blocks");
    auto& fx = t.effect();
    rawResumeAt (fx, 48000.0, 1024);
    std::atomic<bool> setting { true };
    std::thread control ([&] {
        for (int i = 0; i < 1000; ++i)
        {
            rawResumeAt (fx, 48000.0, 1024);
            dispatchTo (fx, Vst2::effSetBlockSize, 1);
            dispatchTo (fx, Vst2::effSetSampleRate, 0, 44100.0f);
        }
        setting = false;
    });
    const auto input = makeGuitarSignal (1, 48000.0, 1024.0 / 48000.0);
    juce::AudioBuffer<float> block (1, 1024);
    bool finite = true;
    while (setting)
    {
        block.makeCopyOf (input, true);
        processOneBufferForAll (fx, block);
        finite = finite && analyse (block).allFinite;
    }
    control.join();
    EXPECT_TRUE (finite);
    t.plugin.reset(); // a corrupted heap shows when the plug-in frees its buffers
}

static void twoHundredFiftySeventhInstance (ValidationTest&)
{
    const BareEffects bare (257);
    ASSERT_EQ (bare.effects.size(), 257u);
    auto& fx = *bare.effects.back();
    rawResumeAt (fx, 48000.0, 256);
    auto audio = makeGuitarSignal (2, 48000.0, 256.0 / 48000.0);
    rawProcess (fx, audio);
    rawSetResumed (fx, false);
    rawProcess (fx, audio);
    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f) << "a suspended plug-in must be silent";
}

// 2^31 + 1024 is a negative size to a 32-bit reader; 2^27 samples took gigabytes to prepare for.
static void absurdBlockSizes (ValidationTest& t)
{
    const Watchdog watchdog (std::chrono::seconds (60), "preparing for absurd block sizes, then closing");
    auto& fx = t.effect();
    for (const Vst2::VstIntPtr size : { (Vst2::VstIntPtr) 0x80000400LL, (Vst2::VstIntPtr) 1 << 27 })
    {
        SCOPED_TRACE ("block size " + std::to_string (size));
        auto audio = makeGuitarSignal (1, 48000.0, 0.5);
        EXPECT_NO_THROW ({
            rawSetResumed (fx, false);
            dispatchTo (fx, Vst2::effSetSampleRate, 0, 48000.0f);
            dispatchTo (fx, Vst2::effSetBlockSize, size);
            rawSetResumed (fx, true);
            processOneBufferForAll (fx, audio);
        });
        expectSound (audio);
    }
    t.plugin.reset(); // closing waits for a block that an exception left unfinished
}

// JUCE's client answers the tail as its rate times the tail length, converted to an integer.
static void ratesThatAreNoRates (ValidationTest& t)
{
    auto& fx = t.effect();
    for (const float rate : { notANumber, infinity, -1.0f })
    {
        rawResumeAt (fx, 48000.0, 256);
        dispatchTo (fx, Vst2::effSetSampleRate, 0, rate);
        EXPECT_EQ (dispatchTo (fx, Vst2::effGetTailSize), 0) << "at " << rate << " Hz";
    }
}

// JUCE's client rounds the position to int64 and the system time to uint64 on every block
// (caught by the undefined-behaviour sanitizer).
static void hostTimesOutOfRange (ValidationTest&)
{
    const BareEffects bare (1);
    ASSERT_EQ (bare.effects.size(), 1u);
    auto& fx = *bare.effects.front();
    rawResumeAt (fx, 48000.0, 256);
    for (const double value : { 1.0e300, -1.0e300, (double) notANumber, (double) infinity })
    {
        SCOPED_TRACE ("position and system time " + std::to_string (value));
        bareHostTime = {};
        bareHostTime.samplePos = value;
        bareHostTime.nanoSeconds = value;
        bareHostTime.sampleRate = 48000.0;
        bareHostTime.flags = Vst2::kVstTransportPlaying | Vst2::kVstNanosValid;
        auto audio = makeGuitarSignal (2, 48000.0, 0.2);
        for (int start = 0; start < audio.getNumSamples(); start += 256)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                            std::min (256, audio.getNumSamples() - start));
            rawProcess (fx, block);
        }
        expectSound (audio);
    }
}
} // namespace protocol

// ==== layouts and stored values ====

// ==== signals and offline renders ====

struct Scenario
{
    const char* name; // a valid gtest name part: letters and digits only
    void (*run) (ValidationTest& test);
};
const Scenario scenarios[] = {
    // ==== host protocol ====
    { "BlockSizeSetDuringABlock", protocol::blockSizeSetDuringABlock },
    { "TwoHundredFiftySeventhInstance", protocol::twoHundredFiftySeventhInstance },
    { "AbsurdBlockSizes", protocol::absurdBlockSizes },
    { "RatesThatAreNoRates", protocol::ratesThatAreNoRates },
    { "HostTimesOutOfRange", protocol::hostTimesOutOfRange },
    // ==== layouts and stored values ====
    // ==== signals and offline renders ====
};
} // namespace

struct CarelessHost : ValidationTest, ::testing::WithParamInterface<Scenario>
{
};
TEST_P (CarelessHost, Survives) { GetParam().run (*this); }
INSTANTIATE_TEST_SUITE_P (Scenarios, CarelessHost, ::testing::ValuesIn (scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
