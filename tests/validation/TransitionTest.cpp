// Transitions a user or host makes while the plug-in plays: switching off and on, choosing the
// cabinet "Off" and back, re-initialising (program change, state load, preparation) right after a
// switch-off, the first knob move after preparation, and very low host rates.
//
// Each scenario plays a sine through the built plug-in, paced in real time so that the power
// amp's 10 Hz timer ticks as it would in a host, and marks the stretches it plays as steady or as
// transition. The steady step is the largest step between neighbouring output samples in steady
// stretches (or of the input itself, which the plug-in outputs when bypassed): a transition must
// not step by more than a small multiple of it. Scenarios whose outcome depends on when the timer
// ticks run several times with the change at different moments.
#include "ValidationSupport.h"

#include <cmath>
#include <functional>

using namespace qpavalid;

namespace
{
constexpr float stepFactor = 3.0f;
constexpr float silenceLimit = 1.0e-3f;
constexpr double sineHz = 110.0;

enum Index
{
    ampOn,
    boost,
    volume,
    atten,
    cabinet,
    oversampling
};

enum class Part
{
    steady,
    transition,
    unmeasured, // for example the unfaded jump of a re-initialise (by design)
    silence     // the output must stay silent
};

struct Settings
{
    float boost = 0.0f;
    float volume = 0.483f;
    float atten = 0.0f;
    float cabinet = 1.0f / 3.0f; // "4 x 12"
    float oversampling = 0.0f;
};

class Player
{
public:
    Player (juce::AudioPluginInstance& p, double sampleRate, int blockSize, float sineLevel)
        : plugin (p), rate (sampleRate), block (blockSize), level (sineLevel), audio (2, blockSize)
    {
    }

    // Plays for the given time (at least one block), in real time: each block waits for its
    // own duration, up to 25 ms, while the host's messages run.
    void play (double seconds, Part part)
    {
        const int total = std::max (block, (int) std::lround (seconds * rate));
        for (int done = 0; done < total; done += block)
        {
            const double blockStart = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < block; ++i)
            {
                const double t = (double) (played + i) / rate;
                const float x = inputOn ? level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * sineHz * t)
                                        : 0.0f;
                if (inputOn)
                    inputStep = std::max (inputStep, std::abs (x - previousInput));
                previousInput = x;
                audio.setSample (0, i, x);
                audio.setSample (1, i, x);
            }
            processInPlace (plugin, audio, fixedBlocks (block));
            measure (part);
            played += block;
            const double wait = std::min (25.0, 1000.0 * block / rate) - (juce::Time::getMillisecondCounterHiRes() - blockStart);
            if (wait >= 1.0)
                qpahost::pumpMessages ((int) wait);
        }
    }

    bool inputOn = true; // a sine, else silence
    bool finite = true;
    float steadyStep = 0.0f, transitionStep = 0.0f, silencePeak = 0.0f, inputStep = 0.0f;
    double transitionStepAt = 0.0; // seconds of audio from the start

private:
    void measure (Part part)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const float y = audio.getSample (ch, i);
                if (! std::isfinite (y))
                {
                    finite = false;
                    continue;
                }
                const float step = std::abs (y - previous[ch]);
                previous[ch] = y;
                if (part == Part::steady)
                    steadyStep = std::max (steadyStep, step);
                else if (part == Part::transition && step > transitionStep)
                {
                    transitionStep = step;
                    transitionStepAt = (double) (played + i) / rate;
                }
                else if (part == Part::silence)
                    silencePeak = std::max (silencePeak, std::abs (y));
            }
    }

    juce::AudioPluginInstance& plugin;
    double rate;
    int block;
    float level;
    juce::AudioBuffer<float> audio;
    std::int64_t played = 0;
    float previousInput = 0.0f;
    float previous[2] = {};
};

struct ValidationTransitions;
using Action = std::function<void (ValidationTransitions&)>;
using Script = std::function<void (ValidationTransitions&, Player&, double delay)>;

struct Scenario
{
    const char* name;
    double rate;
    Settings settings;          // applied before preparation, to programs 0 and 1
    std::vector<double> delays; // one run each, the script's change that many seconds later
    Script script;
    float level = 0.5f; // of the sine
};

void PrintTo (const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

struct ValidationTransitions : ValidationTest, ::testing::WithParamInterface<Scenario>
{
    void set (int index, float value) { rawSetParameter (effect(), index, value); }

    void apply (const Settings& s)
    {
        set (ampOn, 1.0f);
        set (boost, s.boost);
        set (volume, s.volume);
        set (atten, s.atten);
        set (cabinet, s.cabinet);
        set (oversampling, s.oversampling);
    }

    int block = 512;
    juce::MemoryBlock savedState, savedProgram;
};

// Switches the amplifier off and plays until its crossfade has ended (the chain then waits
// for its warm-up), and for the given time more.
void switchOff (ValidationTransitions& t, Player& player, double delay)
{
    t.set (ampOn, 0.0f);
    player.play (0.01 + delay, Part::transition);
}

// Steady sound, switch off, and on again after the delay, before the timer has re-warmed the
// chain: it must not be heard cold, nor be re-warmed while heard.
void quickSwitchOn (ValidationTransitions& t, Player& player, double delay)
{
    player.play (0.3, Part::steady);
    switchOff (t, player, delay);
    t.set (ampOn, 1.0f);
    player.play (0.4, Part::transition);
    player.play (0.15, Part::steady);
}

// The same with a re-initialise into the "on" state instead of the switch-on: the warm-up left
// pending must not run on the chain while it is heard.
Script reinitialiseAfterSwitchOff (Action reinitialise)
{
    return [=] (ValidationTransitions& t, Player& player, double delay) {
        t.savedState = rawGetChunk (t.effect(), false);
        t.savedProgram = rawGetChunk (t.effect(), true);
        player.play (0.3, Part::steady);
        switchOff (t, player, delay);
        reinitialise (t);
        player.play (0.0, Part::unmeasured);
        player.play (0.4, Part::transition);
        player.play (0.15, Part::steady);
    };
}

// A re-initialise (or the preparation alone), then the first move of a ramped control.
Script firstMove (int index, float to, Action reinitialise = {})
{
    return [=] (ValidationTransitions& t, Player& player, double) {
        if (reinitialise)
            reinitialise (t);
        player.play (0.2, Part::steady);
        t.set (index, to);
        player.play (0.1, Part::transition);
        player.play (0.15, Part::steady);
    };
}

// Switching off and on and changing the oversampling, at rates where a 4.5 ms or a 250 ms fade
// is shorter than a sample.
void switchAtLowRate (ValidationTransitions& t, Player& player, double)
{
    player.play (0.0, Part::transition);
    t.set (ampOn, 0.0f);
    player.play (0.2, Part::transition);
    t.set (ampOn, 1.0f);
    player.play (0.2, Part::transition);
    t.set (oversampling, 1.0f);
    player.play (0.5, Part::transition);
}

// A cabinet, "Off", and the same cabinet again with silent input: nothing from before "Off" may
// come back.
void cabinetOffAndBack (ValidationTransitions& t, Player& player, double)
{
    player.play (0.5, Part::transition);
    t.set (cabinet, 1.0f); // "Off"
    player.inputOn = false;
    player.play (0.5, Part::unmeasured);
    t.set (cabinet, 1.0f / 3.0f);
    player.play (0.3, Part::silence);
}

void changeProgram (ValidationTransitions& t) { rawSetProgram (t.effect(), 1); }
void loadState (ValidationTransitions& t) { rawSetChunk (t.effect(), t.savedState, false); }
void loadProgramState (ValidationTransitions& t) { rawSetChunk (t.effect(), t.savedProgram, true); }
void prepareSwitchedOn (ValidationTransitions& t)
{
    t.set (ampOn, 1.0f);
    rawResumeAt (t.effect(), 48000.0, t.block);
}
void reloadState (ValidationTransitions& t) { rawSetChunk (t.effect(), rawGetChunk (t.effect(), false), false); }

const std::vector<double> timerPhases { 0.0, 0.02, 0.04 };
const Settings eightTimesNoCabinet { 0.0f, 0.483f, 0.0f, 1.0f, 1.0f };
// Without the cabinet, whose response would smear a jump in gain.
const Settings quietVolume { 0.0f, 0.2f, 0.0f, 1.0f, 0.0f };
const Settings loudAttenuated { 0.0f, 0.483f, 0.9f, 1.0f, 0.0f };

const Scenario scenarios[] = {
    { "CabinetOffAndBackStartsFromSilence", 48000.0, {}, { 0.0 }, cabinetOffAndBack },
    { "QuickSwitchOnAt8x", 48000.0, eightTimesNoCabinet, timerPhases, quickSwitchOn },
    { "QuickSwitchOnWithCabinet", 44100.0, {}, timerPhases, quickSwitchOn },
    { "ProgramChangeAfterSwitchOff", 48000.0, eightTimesNoCabinet, timerPhases, reinitialiseAfterSwitchOff (changeProgram) },
    { "StateLoadAfterSwitchOff", 48000.0, eightTimesNoCabinet, timerPhases, reinitialiseAfterSwitchOff (loadState) },
    { "ProgramStateLoadAfterSwitchOff", 48000.0, eightTimesNoCabinet, timerPhases,
      reinitialiseAfterSwitchOff (loadProgramState) },
    { "PreparationAfterSwitchOff", 48000.0, eightTimesNoCabinet, timerPhases, reinitialiseAfterSwitchOff (prepareSwitchedOn) },
    { "FirstVolumeMoveAfterPreparation", 48000.0, quietVolume, { 0.0 }, firstMove (volume, 0.9f), 0.05f },
    { "FirstBoostMoveAfterProgramChange", 48000.0, quietVolume, { 0.0 }, firstMove (boost, 1.0f, changeProgram), 0.05f },
    { "FirstAttenuatorMoveAfterStateLoad", 48000.0, loudAttenuated, { 0.0 }, firstMove (atten, 0.0f, reloadState), 0.05f },
    { "SwitchingAt1Hz", 1.0, {}, { 0.0 }, switchAtLowRate },
    { "SwitchingAt100Hz", 100.0, {}, { 0.0 }, switchAtLowRate },
    { "SwitchingAt200Hz", 200.0, {}, { 0.0 }, switchAtLowRate },
};
} // namespace

TEST_P (ValidationTransitions, StayFiniteAndClickFree)
{
    const auto& scenario = GetParam();
    if (scenario.rate < 1000.0)
        block = 16;

    for (double delay : scenario.delays)
    {
        SCOPED_TRACE ("change " + std::to_string ((int) std::lround (delay * 1000.0)) + " ms later");
        rawSetProgram (effect(), 0);
        apply (scenario.settings);
        const auto program = rawGetChunk (effect(), true);
        rawSetProgram (effect(), 1);
        rawSetChunk (effect(), program, true);
        rawSetProgram (effect(), 0);
        prepareOrFail (*plugin, 2, scenario.rate, block);

        Player player (*plugin, scenario.rate, block, scenario.level);
        scenario.script (*this, player, delay);
        plugin->releaseResources();

        EXPECT_TRUE (player.finite) << "non-finite output";
        if (player.steadyStep > 0.0f)
        {
            const float steady = std::max (player.steadyStep, player.inputStep);
            EXPECT_LE (player.transitionStep, stepFactor * steady)
                << "click of " << player.transitionStep << " at " << player.transitionStepAt << " s; steady step " << steady;
        }
        EXPECT_LT (player.silencePeak, silenceLimit) << "old audio came back";
    }
}

INSTANTIATE_TEST_SUITE_P (Validation, ValidationTransitions, ::testing::ValuesIn (scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
