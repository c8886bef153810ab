// What a careless host does through the plug-in's raw VST2 interface: calls from the wrong
// thread at the wrong moment, hundreds of instances, absurd sizes and numbers, stored values and
// renders it takes at their word. None of it may corrupt memory, crash, leave an exception to
// the host, or produce sound that is not finite or state that does not come back.
#include "StepStraddlingValues.h"
#include "ValidationSupport.h"
#ifdef __linux__
#include "EditorThreadScenarios.h"
#include "WaitingHostScenarios.h"
#endif
#include "ValuesOutsideTheRange.h"
#ifndef _WIN32
#include "VirtualDisplay.h"
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if QPA_X11_HOST
#include <X11/Xlib.h>
#endif

using namespace qpavalid;
namespace
{
#ifndef _WIN32
// DISPLAY names the given server while it lives, for the plug-in's windows.
struct DisplayInUse
{
    juce::String before;

    explicit DisplayInUse (const VirtualDisplay& display) : before (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}))
    {
        setenv ("DISPLAY", display.name().toRawUTF8(), 1);
    }
    ~DisplayInUse() { setenv ("DISPLAY", before.toRawUTF8(), 1); }
};

#endif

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

// Effects made straight through one of the plug-in's entry points for the bare host, closed at the end.
struct BareEffects
{
    using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
    juce::DynamicLibrary library;
    EntryPoint entry = nullptr;
    std::vector<Vst2::AEffect*> effects;

    explicit BareEffects (int count, const char* entryPoint = "VSTPluginMain")
    {
        library.open (pluginFile().getFullPathName());
        entry = reinterpret_cast<EntryPoint> (library.getFunction (entryPoint));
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
void blockSizeSetDuringABlock (ValidationTest& t)
{
    // A hang, not a slow run: under ThreadSanitizer on a busy machine the 1000 rounds take minutes.
    const Watchdog watchdog (std::chrono::seconds (300), "block sizes and rates set during blocks");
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

void twoHundredFiftySeventhInstance (ValidationTest&)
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
void absurdBlockSizes (ValidationTest& t)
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

// Each name a host may look the plug-in up by reaches the same guards: 2^30 samples are capped,
// so the resume after them plays at once instead of preparing for gigabytes.
void hugeBlockSizeThrough (const char* entryPoint)
{
    const Watchdog watchdog (std::chrono::seconds (20), std::string ("a block size of 2^30 through ") + entryPoint);
    const BareEffects bare (1, entryPoint);
    ASSERT_EQ (bare.effects.size(), 1u) << "no effect through " << entryPoint;
    auto& fx = *bare.effects.front();
    dispatchTo (fx, Vst2::effSetSampleRate, 0, 48000.0f);
    dispatchTo (fx, Vst2::effSetBlockSize, (Vst2::VstIntPtr) 1 << 30);
    rawSetResumed (fx, true);
    auto audio = makeGuitarSignal (2, 48000.0, 0.1);
    rawProcess (fx, audio);
    expectSound (audio);
}

// JUCE's client answers the tail as its rate times the tail length, converted to an integer.
void ratesThatAreNoRates (ValidationTest& t)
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
void hostTimesOutOfRange (ValidationTest&)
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

// Hosts that scan or load plug-ins on worker threads create, open and close instances on several
// threads at once, with no other instance open: the last close meets the next creation.
void instancesOpenedAndClosedOnSeveralThreads (ValidationTest& t)
{
    t.plugin.reset();
    const BareEffects bare (0);
    ASSERT_NE (bare.entry, nullptr);
    const Watchdog watchdog (std::chrono::seconds (300), "instances created and closed on several threads");
    std::vector<std::thread> hosts;
    for (int thread = 0; thread < 3; ++thread)
        hosts.emplace_back ([&bare] {
            for (int round = 0; round < 150; ++round)
                if (auto* fx = bare.entry (&bareHost))
                {
                    dispatchTo (*fx, Vst2::effOpen);
                    dispatchTo (*fx, Vst2::effClose);
                }
        });
    for (auto& host : hosts)
        host.join();
}

// Positive rates no audio runs at are ignored as rates that are no number are: resumed at one,
// the plug-in is silent. Below about 0.3 Hz and above about 9 GHz its conversions of rate times
// a length to a whole number overflow (caught by the undefined-behaviour sanitizer); at 1e-5 Hz
// its output was not finite. It runs from 1 Hz to 1 GHz, the ends included.
void ratesNoAudioRunsAt (ValidationTest& t)
{
    auto& fx = t.effect();
    // Played for 0.1 s at the rate (after 48 kHz), with an oversampling change half way; the
    // output's peak.
    const auto play = [&fx] (double rate) {
        SCOPED_TRACE (std::to_string (rate) + " Hz");
        rawSetParameter (fx, 5, 0.0f);
        rawSetResumed (fx, false);
        rawResumeAt (fx, 48000.0, 512);
        rawResumeAt (fx, rate, 512);
        auto audio = makeGuitarSignal (2, 48000.0, 0.1);
        for (int start = 0; start < audio.getNumSamples(); start += 512)
        {
            if (start == 2560)
                rawSetParameter (fx, 5, 1.0f / 3.0f);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                            std::min (512, audio.getNumSamples() - start));
            rawProcess (fx, block);
        }
        const auto report = analyse (audio);
        EXPECT_TRUE (report.allFinite) << report.describe();
        return report.peak;
    };
    for (const double rate : { 1.0e-5, 0.1, 0.999, 1.0e9 + 128.0, 9.0e9, 1.0e12, 3.0e12, 3.4e38 })
        EXPECT_EQ (play (rate), 0.0f) << "sound at " << rate << " Hz";
    for (const double rate : { 1.0, 1.0e9 })
        play (rate);
    rawResumeAt (fx, 48000.0, 512);
    auto audio = makeGuitarSignal (2, 48000.0, 0.2);
    rawProcess (fx, audio);
    expectSound (audio);
}

// A block size of 0 or below is ignored, as a rate that is none is: set while playing, or before
// resuming, it must not leave the plug-in silent.
void blockSizesThatAreNoSizes (ValidationTest& t)
{
    auto& fx = t.effect();
    const std::vector<Vst2::VstIntPtr> whilePlaying[] = { { 0 }, { 0, 512 }, { -512, 512 } };
    for (const auto& sizes : whilePlaying)
    {
        SCOPED_TRACE ("sizes set while playing: " + std::to_string (sizes.front()) + ", " + std::to_string (sizes.back()));
        rawSetResumed (fx, false);
        rawResumeAt (fx, 48000.0, 512);
        auto audio = makeGuitarSignal (2, 48000.0, 0.4);
        juce::AudioBuffer<float> warm (audio.getArrayOfWritePointers(), 2, 0, 512);
        rawProcess (fx, warm);
        for (const auto size : sizes)
            dispatchTo (fx, Vst2::effSetBlockSize, size);
        for (int start = 512; start + 512 <= audio.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, 512);
            rawProcess (fx, block);
        }
        expectSound (audio);
    }
    rawSetResumed (fx, false);
    rawResumeAt (fx, 48000.0, 0);
    auto audio = makeGuitarSignal (2, 48000.0, 0.4);
    rawProcess (fx, audio);
    expectSound (audio);
}

// A host that gives no buffer for an input: that input is silence, as a buffer of zeros would be.
void missingInputsAreSilence (ValidationTest& t)
{
    juce::String error;
    auto withZeros = loadPlugin (error);
    ASSERT_NE (withZeros, nullptr) << error;
    for (const int missing : { 1, 0 })
    {
        SCOPED_TRACE ("input " + std::to_string (missing) + " missing");
        rawResumeAt (t.effect(), 48000.0, 256);
        rawResumeAt (effectOf (*withZeros), 48000.0, 256);
        const auto signal = makeGuitarSignal (2, 48000.0, 0.2);
        juce::AudioBuffer<float> zeros (2, 256), output (2, 256), expected (2, 256);
        for (int start = 0; start + 256 <= signal.getNumSamples(); start += 256)
        {
            zeros.clear();
            zeros.copyFrom (1 - missing, 0, signal, 1 - missing, start, 256);
            float* in[] = { zeros.getWritePointer (0), zeros.getWritePointer (1) };
            float* out[] = { output.getWritePointer (0), output.getWritePointer (1) };
            float* expectedOut[] = { expected.getWritePointer (0), expected.getWritePointer (1) };
            rawProcessReplacing (effectOf (*withZeros), in, expectedOut, 256);
            in[missing] = nullptr;
            rawProcessReplacing (t.effect(), in, out, 256);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (output.getSample (ch, i), expected.getSample (ch, i))
                        << "output " << ch << ", sample " << start + i;
        }
    }
}
} // namespace protocol

// ==== layouts and stored values ====
Vst2::VstIntPtr setSpeakerArrangement (Vst2::AEffect& effect, Vst2::VstSpeakerArrangement& in,
                                       Vst2::VstSpeakerArrangement& out)
{
    return effect.dispatcher (&effect, Vst2::effSetSpeakerArrangement, 0, (Vst2::VstIntPtr) &in, &out, 0.0f);
}

// The host keeps numOutputs buffers; whatever it does not get written it plays as it was.
void monoLayoutWritesEveryAnnouncedOutput (ValidationTest& t)
{
    auto& effect = t.effect();
    Vst2::VstSpeakerArrangement mono {};
    mono.type = Vst2::kSpeakerArrMono;
    mono.numChannels = 1;
    mono.speakers[0].type = Vst2::kSpeakerM;
    auto monoOut = mono;
    if (setSpeakerArrangement (effect, mono, monoOut) == 0)
        return; // a layout refused is a layout honoured
    rawResumeAt (effect, 48000.0, 256);

    constexpr float untouched = 12345.0f;
    auto signal = makeGuitarSignal (1, 48000.0, 0.2);
    const int channels = std::max (effect.numInputs, effect.numOutputs);
    juce::AudioBuffer<float> in (channels, 256), out (channels, 256);
    for (int start = 0; start + 256 <= signal.getNumSamples(); start += 256)
    {
        in.clear();
        in.copyFrom (0, 0, signal, 0, start, 256);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), untouched, 256);
        rawProcessReplacing (effect, const_cast<float**> (in.getArrayOfWritePointers()),
                             const_cast<float**> (out.getArrayOfWritePointers()), 256);
        for (int ch = 0; ch < effect.numOutputs; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_NE (out.getSample (ch, i), untouched) << "output " << ch << ", sample " << start + i;
                ASSERT_EQ (out.getSample (ch, i), out.getSample (0, i)) << "output " << ch << ", sample " << start + i;
            }
    }
}

// A value the plug-in takes from the host comes back from its saved state as it was in effect.
void valuesOutsideTheRangeAreSavedAsInEffect (ValidationTest& t)
{
    struct Case
    {
        int parameter;
        float sent, inEffect;
    };
    for (const auto& c : { Case { 2, 2.0e6f, 1.0f }, Case { 4, -3.0e6f, 0.0f } })
    {
        rawSetParameter (t.effect(), c.parameter, c.sent);
        ASSERT_EQ (rawGetParameter (t.effect(), c.parameter), c.inEffect);
    }
    const auto state = rawGetChunk (t.effect(), false);

    juce::String error;
    auto reloaded = loadPlugin (error);
    ASSERT_NE (reloaded, nullptr) << error;
    rawSetChunk (effectOf (*reloaded), state, false);
    EXPECT_EQ (rawGetParameter (effectOf (*reloaded), 2), 1.0f);
    EXPECT_EQ (rawGetParameter (effectOf (*reloaded), 4), 0.0f);
}

// The chunk's text with every stored value of that property (in every program and channel) replaced.
juce::String withStoredText (juce::String text, const juce::String& property, const juce::String& stored)
{
    const auto key = "property=\"" + property + "\"";
    for (int at = text.indexOf (key); at >= 0; at = text.indexOf (at + 1, key))
    {
        const int start = text.indexOfChar (at, '>') + 1;
        text = text.replaceSection (start, text.indexOfChar (start, '<') - start, stored);
    }
    return text;
}

// Chunks from another version or a hand edit may hold values outside the range. The host is
// told each value as the parameter holds it, on the load and on a later switch to the program.
void valuesOutsideTheRangeInChunksReachTheHostInRange (ValidationTest& t)
{
    auto& effect = t.effect();
    ToldValues host;
    t.plugin->addListener (&host);
    for (const bool programOnly : { true, false })
        for (const auto& c : valuesOutsideTheRange())
        {
            SCOPED_TRACE (juce::String (programOnly ? "program" : "bank") + " chunk, " + c.property + " " + c.stored);
            rawSetProgram (effect, 1);
            const auto text = withStoredText (chunkText (rawGetChunk (effect, programOnly)), c.property, c.stored);
            host.take();
            rawSetChunk (effect, chunkFromText (text), programOnly);
            const auto onLoad = host.take();
            rawSetProgram (effect, 0);
            host.take();
            rawSetProgram (effect, 1);
            for (const auto& told : { onLoad, host.take() })
                EXPECT_GE (expectToldAsInEffect (told, c), 1);
            EXPECT_EQ (rawGetParameter (effect, c.parameter), c.inEffect);
        }
    t.plugin->removeListener (&host);
}

// What the plug-in answers for a value the host sends, also between two of the parameter's
// steps, it answers to the bit in a fresh instance given its program or bank chunk.
void chunksGiveBackTheValueInEffectToTheBit (ValidationTest& t)
{
    juce::String error;
    auto reloaded = loadPlugin (error);
    ASSERT_NE (reloaded, nullptr) << error;
    for (const bool programOnly : { true, false })
        for (int parameter = 0; parameter < numParameters; ++parameter)
            for (const float sent : stepStraddlingValues (parameter))
            {
                rawSetParameter (t.effect(), parameter, sent);
                const float inEffect = rawGetParameter (t.effect(), parameter);
                rawSetChunk (effectOf (*reloaded), rawGetChunk (t.effect(), programOnly), programOnly);
                EXPECT_EQ (rawGetParameter (effectOf (*reloaded), parameter), inEffect)
                    << (programOnly ? "program" : "bank") << " chunk, parameter " << parameter << ", sent "
                    << juce::String (sent, 9);
            }
}

// Program chunks the plug-in takes, with preset paths no file system has: the full state it
// writes afterwards must load again.
void hugePresetPathsLeaveAStateThatLoads (ValidationTest& t)
{
    auto& effect = t.effect();
    const juce::String hugePath = "/" + juce::String::repeatedString ("p", 1100000) + ".xtmbp";
    for (int program = 0; program < 2; ++program)
    {
        rawSetProgram (effect, program);
        rawSetParameter (effect, 2, 0.7f);
        auto text = chunkText (rawGetChunk (effect, true));
        ASSERT_TRUE (text.contains ("PA 4x12.xtmbp"));
        rawSetChunk (effect, chunkFromText (text.replace ("PA 4x12.xtmbp", hugePath)), true);
    }
    const auto state = rawGetChunk (effect, false);

    juce::String error;
    auto reloaded = loadPlugin (error);
    ASSERT_NE (reloaded, nullptr) << error;
    rawSetChunk (effectOf (*reloaded), state, false);
    for (int program = 0; program < 2; ++program)
    {
        rawSetProgram (effectOf (*reloaded), program);
        EXPECT_NEAR (rawGetParameter (effectOf (*reloaded), 2), 0.7f, 1.0e-5f) << "program " << program;
    }
}

// ==== closing, and an editor on a bare X server ====
namespace closing // its own names, beside the other regions' helpers
{
// One effect made straight through the entry point for the bare host, opened and resumed; the
// caller closes it.
Vst2::AEffect& openEffect (const protocol::BareEffects& bare)
{
    auto* fx = bare.entry (&protocol::bareHost);
    if (fx == nullptr)
        throw std::runtime_error ("no effect");
    protocol::dispatchTo (*fx, Vst2::effOpen);
    rawResumeAt (*fx, 48000.0, 32);
    return *fx;
}

// Freed memory filled with a byte that makes any count read from it huge, for the scope: a read
// of a freed object then goes wrong at once instead of finding the old values. (The sanitizers'
// allocators, which find such reads themselves, ignore it.)
struct FreedMemoryScribbled
{
#ifdef M_PERTURB
    FreedMemoryScribbled()
    {
        mallopt (M_PERTURB, 0x7f);
    }
    ~FreedMemoryScribbled() { mallopt (M_PERTURB, 0); }
#endif
};

// The host's audio thread goes on calling processReplacing, block after block as an offline
// render does, while another thread closes the effect: the close waits for the block in progress
// alone, and the blocks after it are ignored. The guard once read the closed effect between
// finding it and entering it, and processed a block that entered after the close; and the close
// once waited for a gap between two blocks, which a busy machine made seconds long.
void closedWhileProcessing (ValidationTest&)
{
    using Clock = std::chrono::steady_clock;
    // Far beyond a close and a block, under ThreadSanitizer on a busy machine too.
    constexpr auto closeLimit = std::chrono::seconds (5);
    const protocol::BareEffects bare (0);
    ASSERT_NE (bare.entry, nullptr);
    const Watchdog watchdog (std::chrono::seconds (300), "effects closed while their blocks are processed");
    const FreedMemoryScribbled scribbled;
    Clock::duration slowest {};
    for (int round = 0; round < 200; ++round)
    {
        auto& fx = openEffect (bare);
        const auto process = fx.processReplacing; // kept, as hosts keep it, past the close
        std::atomic<bool> started { false }, closed { false }, gaveUp { false };
        const auto stopAt = Clock::now() + closeLimit; // the blocks end then, and a waiting close gets in
        std::thread audio ([&] {
            float left[32] {}, right[32] {};
            float* channels[] = { left, right };
            for (int afterClose = 0; afterClose < 200;)
            {
                process (&fx, channels, channels, 32);
                started = true;
                afterClose += closed ? 1 : 0;
                if (! closed && Clock::now() > stopAt)
                {
                    gaveUp = true;
                    break;
                }
            }
        });
        while (! started)
            std::this_thread::yield();
        const auto closing = Clock::now();
        protocol::dispatchTo (fx, Vst2::effClose);
        slowest = std::max (slowest, Clock::now() - closing);
        closed = true;
        audio.join();
        ASSERT_FALSE (gaveUp) << "round " << round << ": the close was still waiting for a gap between blocks after "
                              << closeLimit.count() << " s";
    }
    std::cout << "slowest close " << std::chrono::duration<double, std::milli> (slowest).count() << " ms" << std::endl;
}

// A host that keeps the parameter functions of an effect it has closed, and calls them.
void parametersOfAClosedEffect (ValidationTest& t)
{
    t.plugin.reset();
    const protocol::BareEffects bare (0);
    ASSERT_NE (bare.entry, nullptr);
    for (int round = 0; round < 20; ++round)
    {
        auto& fx = openEffect (bare);
        const auto setParameter = fx.setParameter;
        const auto getParameter = fx.getParameter;
        protocol::dispatchTo (fx, Vst2::effClose);
        setParameter (&fx, 2, 0.5f);
        EXPECT_EQ (getParameter (&fx, 2), 0.0f) << "round " << round;
    }
}

// effEditGetRect hands back the editor's size through the pointer it is given.
void editorSizeAskedWithoutAPointer (ValidationTest& t)
{
    EXPECT_EQ (t.effect().dispatcher (&t.effect(), Vst2::effEditGetRect, 0, 0, nullptr, 0.0f), 0);
}

#if QPA_X11_HOST
std::atomic<int> xErrors { 0 };
int countXError (Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

// A host with its own X error handler opens the editor in its window on a server no window
// manager ever ran on (so the window manager's atoms do not exist): no request of the plug-in's
// may be refused, and the host's handler stays in place. The host connects only after making the
// effect, so a server that resets when its last client leaves may have reset in between.
void editorOnABareServer (ValidationTest& t, VirtualDisplay::LastClientLeaving lastClientLeaving)
{
    const VirtualDisplay server (lastClientLeaving);
    ASSERT_TRUE (server.isRunning()) << server.error();
    t.plugin.reset(); // the plug-in's JUCE opens its display again for the next first effect
    const DisplayInUse pinned (server);
    xErrors = 0;
    unsigned int editorWindows = 0;
    XErrorHandler previousHandler = nullptr, handlerAfterwards = nullptr;
    {
        const protocol::BareEffects bare (1);
        ASSERT_EQ (bare.effects.size(), 1u);
        auto& fx = *bare.effects.front();
        auto* host = XOpenDisplay (server.name().toRawUTF8());
        ASSERT_NE (host, nullptr);
        const auto parent = XCreateSimpleWindow (host, DefaultRootWindow (host), 0, 0, 1000, 800, 0, 0, 0);
        XMapWindow (host, parent);
        XSync (host, False);
        previousHandler = XSetErrorHandler (countXError);

        Vst2::ERect* size = nullptr;
        fx.dispatcher (&fx, Vst2::effEditGetRect, 0, 0, &size, 0.0f);
        fx.dispatcher (&fx, Vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (parent), 0.0f);
        for (int idle = 0; idle < 20; ++idle)
        {
            fx.dispatcher (&fx, Vst2::effEditIdle, 0, 0, nullptr, 0.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        Window root = 0, parentOfParent = 0, *children = nullptr;
        XQueryTree (host, parent, &root, &parentOfParent, &children, &editorWindows);
        XFree (children);
        fx.dispatcher (&fx, Vst2::effEditClose, 0, 0, nullptr, 0.0f);
        XDestroyWindow (host, parent);
        XCloseDisplay (host);
    } // closing the last effect closes the plug-in's display, which collects its errors
    handlerAfterwards = XSetErrorHandler (previousHandler);
    EXPECT_EQ (handlerAfterwards, &countXError) << "the host's error handler was replaced";
    EXPECT_GT (editorWindows, 0u) << "no editor in the host's window";
    EXPECT_EQ (xErrors.load(), 0) << "X requests refused";
}

void editorOnADisplayNoWindowManagerEverRanOn (ValidationTest& t)
{
    {
        SCOPED_TRACE ("a server that keeps its state");
        editorOnABareServer (t, VirtualDisplay::LastClientLeaving::keepsState);
    }
    SCOPED_TRACE ("a server that resets when its last client leaves");
    editorOnABareServer (t, VirtualDisplay::LastClientLeaving::resets);
}
#endif
} // namespace closing

// ==== signals and offline renders ====
namespace renders
{
constexpr double signalRate = 48000.0;
constexpr int signalBlock = 256;
enum HostParameter
{
    onBypass,
    inputBoost,
    volume,
    attenuation,
    cabinet,
    oversampling
};

struct Change
{
    int atSample; // 0: set before preparing
    int parameter;
    float value;
};

struct Render
{
    bool offline; // the host renders faster than real time and says so
    std::vector<Change> changes;
    float hugeLevel = 0.0f; // four blocks of a square wave at +-hugeLevel from hugeStart
};
constexpr int hugeStart = 19 * signalBlock;
constexpr int hugeEnd = hugeStart + 4 * signalBlock;

// The guitar signal through the given instance, stereo, in host blocks, each change made before
// the block that starts at its sample.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const Render& r, double seconds)
{
    for (const auto& c : r.changes)
        if (c.atSample == 0)
            rawSetParameter (effectOf (plugin), c.parameter, c.value);
    plugin.setNonRealtime (r.offline); // answered to the plug-in's audioMasterGetCurrentProcessLevel
    prepareOrFail (plugin, 2, signalRate, signalBlock);

    auto audio = makeGuitarSignal (2, signalRate, seconds);
    for (int ch = 0; ch < 2 && r.hugeLevel > 0.0f; ++ch)
        for (int i = hugeStart; i < hugeEnd; ++i)
            audio.setSample (ch, i, (i / 64) % 2 == 0 ? r.hugeLevel : -r.hugeLevel);

    processInPlace (plugin, audio, fixedBlocks (signalBlock), 0, [&] (int first) {
        for (const auto& c : r.changes)
            if (c.atSample == first && first > 0)
                rawSetParameter (effectOf (plugin), c.parameter, c.value);
    });
    return audio;
}

// RMS of the difference against RMS of the reference, from sample `from` on, both channels.
double relativeDifference (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& reference, int from)
{
    double difference = 0.0, level = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = from; i < reference.getNumSamples(); ++i)
        {
            const double d = (double) output.getSample (ch, i) - reference.getSample (ch, i);
            difference += d * d;
            level += (double) reference.getSample (ch, i) * reference.getSample (ch, i);
        }
    return std::sqrt (difference / level);
}

// Renders `scenario` with the fixture's instance and `reference` with a fresh one: every output
// sample must be finite, and from `from` on the two must sound the same.
void expectSoundsLike (ValidationTest& t, const Render& scenario, const Render& reference, int from, double seconds)
{
    const auto output = render (*t.plugin, scenario, seconds);
    const auto report = analyse (output);
    EXPECT_TRUE (report.allFinite) << report.describe();

    juce::String error;
    auto fresh = loadPlugin (error);
    ASSERT_NE (fresh, nullptr) << error;
    const auto expected = render (*fresh, reference, seconds);
    EXPECT_LT (relativeDifference (output, expected, from), 0.01) << "from " << from / signalRate << " s on";
}

// Huge but finite samples: a second after them the output is what it would have been without.
void hugeInputAtFullBoost (ValidationTest& t)
{
    const Render r { false, { { 0, inputBoost, 1.0f } }, 1.0e38f };
    expectSoundsLike (t, r, { false, r.changes }, hugeEnd + (int) signalRate, 2.0);
}

void hugeInputAtLoudVolume (ValidationTest& t)
{
    const Render r { false, { { 0, volume, 0.6f } }, 3.4e38f };
    expectSoundsLike (t, r, { false, r.changes }, hugeEnd + (int) signalRate, 2.0);
}

// Rendered offline, so that the warm-up after switching off does not wait for the timer.
void hugeInputWhileSwitchingOff (ValidationTest& t)
{
    const std::vector<Change> changes { { 0, inputBoost, 1.0f }, { hugeStart, onBypass, 0.0f }, { 24576, onBypass, 1.0f } };
    expectSoundsLike (t, { true, changes, 1.0e38f }, { true, changes }, 24576 + (int) signalRate, 2.0);
}

// An offline render runs the oversampling change's rebuild and the warm-up after switching off
// at once, as playback runs them at the next timer tick: the amp is heard again as soon.
void offlineOversamplingChange (ValidationTest& t)
{
    const Render r { true, { { 0, cabinet, 1.0f }, { 12288, oversampling, 1.0f / 3.0f } } };
    expectSoundsLike (t, r, { true, { { 0, cabinet, 1.0f }, { 0, oversampling, 1.0f / 3.0f } } }, 48000, 1.5);
}

void offlineSwitchOnSoonAfterSwitchOff (ValidationTest& t)
{
    const Render r { true, { { 0, cabinet, 1.0f }, { 12288, onBypass, 0.0f }, { 16384, onBypass, 1.0f } } };
    expectSoundsLike (t, r, { true, { { 0, cabinet, 1.0f } } }, 48000, 1.5);
}
} // namespace renders

// ==== work that waits for the message thread ====
#ifndef _WIN32
namespace messageThread
{
// Plays a sine through the effect at real-time pace, changes the oversampling once the output
// is steady, and answers how long after the change the output had faded out and then sounded
// again; a negative time when it was not back `patience` seconds after the change. Levels are
// taken against the steady output before the change: a rebuild that comes soon after the fade
// leaves a gap so short that the cabinet's tail fills it, and the output never reaches silence.
double secondsUntilSoundIsBack (Vst2::AEffect& fx, double patience)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;                     // 10 ms
    constexpr float fadedOut = 0.25f, back = 0.5f; // of the steady peak
    rawResumeAt (fx, rate, block);
    juce::AudioBuffer<float> audio (2, block);
    const auto start = std::chrono::steady_clock::now();
    auto changedAt = start;
    bool changed = false, faded = false;
    float steadyPeak = 0.0f;
    for (long long played = 0;; played += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto x = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (double) (played + i) / rate);
            audio.setSample (0, i, x);
            audio.setSample (1, i, x);
        }
        rawProcess (fx, audio);
        const float peak = audio.getMagnitude (0, block);
        const auto now = std::chrono::steady_clock::now();
        const double sinceChange = std::chrono::duration<double> (now - changedAt).count();
        if (! changed && played >= (long long) rate / 2)
        {
            steadyPeak = peak;
            rawSetParameter (fx, renders::oversampling, 1.0f / 3.0f);
            changed = true;
            changedAt = now;
        }
        else if (changed && peak < fadedOut * steadyPeak)
            faded = true;
        else if (changed && faded && peak > back * steadyPeak)
            return sinceChange;
        if (changed && sinceChange > patience)
            return -1.0;
        std::this_thread::sleep_until (start + std::chrono::microseconds ((played + block) * 1000000 / (long long) rate));
    }
}

// The power amp rebuilds after the fade to silence on its 10 Hz timer, which runs on the message
// thread. A host that asks for the editor's size and never idles it has JUCE hand that thread
// to the host (a host-driven event loop), which then never runs it: the output stayed silent.
// With the thread running the sound is back at half its level 0.43 s after the change.
void oversamplingChangeAfterEditorSizeWithoutIdle (ValidationTest& t)
{
    t.plugin.reset();
    const VirtualDisplay display;
    ASSERT_TRUE (display.isRunning()) << display.error();
    const DisplayInUse pinned (display);
    const Watchdog watchdog (std::chrono::seconds (60), "an oversampling change after effEditGetRect without effEditIdle");
    const protocol::BareEffects bare (1);
    ASSERT_EQ (bare.effects.size(), 1u);
    auto& fx = *bare.effects.front();
    Vst2::ERect* rect = nullptr;
    fx.dispatcher (&fx, Vst2::effEditGetRect, 0, 0, &rect, 0.0f);
    ASSERT_NE (rect, nullptr) << "no editor size";
    const double seconds = secondsUntilSoundIsBack (fx, 3.0);
    std::cout << "sound back " << seconds << " s after the change" << std::endl;
    EXPECT_GE (seconds, 0.0) << "not back 3 s after the change";
    EXPECT_LE (seconds, 1.5);
}
} // namespace messageThread
#endif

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
    { "InstancesOpenedAndClosedOnSeveralThreads", protocol::instancesOpenedAndClosedOnSeveralThreads },
    { "RatesNoAudioRunsAt", protocol::ratesNoAudioRunsAt },
    { "BlockSizesThatAreNoSizes", protocol::blockSizesThatAreNoSizes },
    { "MissingInputsAreSilence", protocol::missingInputsAreSilence },
    { "HugeBlockSizeThroughVSTPluginMain", [] (ValidationTest&) { protocol::hugeBlockSizeThrough ("VSTPluginMain"); } },
#ifndef _WIN32
    { "HugeBlockSizeThroughMain", [] (ValidationTest&) { protocol::hugeBlockSizeThrough ("main"); } },
#endif
    // ==== layouts and stored values ====
    { "MonoLayoutWritesEveryAnnouncedOutput", monoLayoutWritesEveryAnnouncedOutput },
    { "ValuesOutsideTheRangeAreSavedAsInEffect", valuesOutsideTheRangeAreSavedAsInEffect },
    { "HugePresetPathsLeaveAStateThatLoads", hugePresetPathsLeaveAStateThatLoads },
    { "ValuesOutsideTheRangeInChunksReachTheHostInRange", valuesOutsideTheRangeInChunksReachTheHostInRange },
    { "ChunksGiveBackTheValueInEffectToTheBit", chunksGiveBackTheValueInEffectToTheBit },
    // ==== closing, and an editor on a bare X server ====
    { "ClosedWhileProcessing", closing::closedWhileProcessing },
    { "ParametersOfAClosedEffect", closing::parametersOfAClosedEffect },
    { "EditorSizeAskedWithoutAPointer", closing::editorSizeAskedWithoutAPointer },
#if QPA_X11_HOST
    { "EditorOnADisplayNoWindowManagerEverRanOn", closing::editorOnADisplayNoWindowManagerEverRanOn },
#endif
    // ==== signals and offline renders ====
    { "HugeInputAtFullBoost", renders::hugeInputAtFullBoost },
    { "HugeInputAtLoudVolume", renders::hugeInputAtLoudVolume },
    { "HugeInputWhileSwitchingOff", renders::hugeInputWhileSwitchingOff },
    { "OfflineOversamplingChange", renders::offlineOversamplingChange },
    { "OfflineSwitchOnSoonAfterSwitchOff", renders::offlineSwitchOnSoonAfterSwitchOff },
// ==== work that waits for the message thread ====
#ifndef _WIN32
    { "OversamplingChangeAfterEditorSizeWithoutIdle", messageThread::oversamplingChangeAfterEditorSizeWithoutIdle },
#endif
#ifdef __linux__
    // ==== editors and instances on the host's threads, on a display with no window manager ====
    { "ClosedOnAThreadTheGuiThreadJoins", editorThreads::closedOnAThreadTheGuiThreadJoins },
    { "ClosedInTheBackgroundWhileTheGuiThreadCreates", editorThreads::closedInTheBackgroundWhileTheGuiThreadCreates },
    { "EditorSizeAskedOnAThreadThatEnds", editorThreads::editorSizeAskedOnAThreadThatEnds },
    { "ClosedWithTheEditorOpen", editorThreads::closedWithTheEditorOpen },
    // ==== a host that waits for another of its threads inside the plug-in's callbacks ====
    { "HostWaitsInCreationForAnotherThread", waitingHost::hostWaitsInCreationForAnotherThread },
    { "HostWaitsInEditorIdleForAnotherThread", waitingHost::hostWaitsInEditorIdleForAnotherThread },
#endif
};
} // namespace

struct CarelessHost : ValidationTest, ::testing::WithParamInterface<Scenario>
{
};
TEST_P (CarelessHost, Survives) { GetParam().run (*this); }
INSTANTIATE_TEST_SUITE_P (Validation, CarelessHost, ::testing::ValuesIn (scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
