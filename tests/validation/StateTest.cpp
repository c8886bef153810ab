// Host state: what a host saves restores every parameter of every program, the same bytes come
// back out, a state can be loaded from another thread while audio runs, and a fresh instance
// given the state becomes indistinguishable from the one that saved it.
#include "BackgroundAudio.h"
#include "ValidationSupport.h"

#include <atomic>
#include <sstream>
#include <thread>

using namespace qpavalid;

namespace
{
using Values = std::array<float, numParameters>;

// Where two state blocks first differ, with some of the text around it (the state is XML).
std::string compareBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // Identical blocks give an empty string, so the result only serves as a failure message.
    if (a == b)
        return {};
    size_t at = 0;
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    // This stops at the first differing byte or at the end of the shorter block, so a block that
    // is a prefix of the other reports the shorter size.
    while (at < a.getSize() && at < b.getSize() && x[at] == y[at])
        ++at;
    const auto excerpt = [at] (const char* data, size_t size) {
        // The excerpt spans up to 40 bytes on each side of the difference, clipped at the start of
        // the block and at its size.
        const size_t from = at > 40 ? at - 40 : 0;
        return juce::String (juce::CharPointer_UTF8 (data + from), juce::CharPointer_UTF8 (data + std::min (size, at + 40)))
            .replace ("\n", " ")
            .toStdString();
    };
    std::ostringstream text;
    text << "sizes " << a.getSize() << " and " << b.getSize() << ", first difference at byte " << at << ":\n  "
         << excerpt (x, a.getSize()) << "\n  " << excerpt (y, b.getSize());
    return text.str();
}

struct ValidationState : ValidationTest
{
    // Reads through the raw VST2 interface, so the values are the ones the plug-in reports for its
    // current program.
    static Values valuesOf (Vst2::AEffect& effect)
    {
        Values values {};
        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = rawGetParameter (effect, i);
        return values;
    }

    // Random values for every parameter of every program, ending on a random program, the way a
    // validator's state check sends them (the switch too: it snaps to 0 or 1 as the value arrives).
    static void randomiseEverything (juce::AudioPluginInstance& instance, Random& random)
    {
        for (int p = 0; p < numPrograms; ++p)
        {
            // Each program is selected before its parameters are set, so the values land in that
            // program and not only in the first.
            instance.setCurrentProgram (p);
            const auto& parameters = instance.getParameters();
            for (int i = 0; i < numParameters; ++i)
                parameters[i]->setValueNotifyingHost (random.unit());
        }
        instance.setCurrentProgram (random.between (0, numPrograms - 1));
    }

    static void expectSameValues (const Values& actual, const Values& expected, const char* what)
    {
        for (int i = 0; i < numParameters; ++i)
            EXPECT_NEAR (actual[(size_t) i], expected[(size_t) i], valueTolerance (i))
                << productParameters()[(size_t) i].name << " " << what;
    }
};
} // namespace

// The first pass saves the defaults; the second randomises first. Both check that restoring a
// saved block brings back the same bytes, current program and parameter values.
TEST_F (ValidationState, GetRandomiseSetGetGivesTheSameBytes)
{
    Random random (seed);
    for (const bool fromDefaults : { true, false })
    {
        SCOPED_TRACE (fromDefaults ? "starting from the defaults" : "starting from random values");
        if (! fromDefaults)
            randomiseEverything (*plugin, random);

        const auto first = rawGetChunk (effect(), false);
        ASSERT_GT (first.getSize(), 0u) << "the plug-in saves no state";
        const int program = rawCurrentProgram (effect());
        const auto values = valuesOf (effect());

        randomiseEverything (*plugin, random);
        // Guards against a pass in which the block never changes at all, which would make the
        // later byte comparison meaningless.
        EXPECT_FALSE (rawGetChunk (effect(), false) == first) << "the saved state does not follow the parameters";

        rawSetChunk (effect(), first, false);
        const auto second = rawGetChunk (effect(), false);
        EXPECT_TRUE (second == first) << compareBytes (first, second);
        EXPECT_EQ (rawCurrentProgram (effect()), program);
        expectSameValues (valuesOf (effect()), values, "after restoring");
    }
}

TEST_F (ValidationState, CurrentProgramStateRoundTrips)
{
    Random random (seed);
    randomiseEverything (*plugin, random);
    const auto first = rawGetChunk (effect(), true);
    ASSERT_GT (first.getSize(), 0u) << "the plug-in saves no program state";
    const auto values = valuesOf (effect());

    // Only the current program is disturbed, since only the current-program block is restored.
    for (int i = 0; i < numParameters; ++i)
        parameter (i).setValueNotifyingHost (random.unit());
    rawSetChunk (effect(), first, true);

    const auto second = rawGetChunk (effect(), true);
    EXPECT_TRUE (second == first) << compareBytes (first, second);
    expectSameValues (valuesOf (effect()), values, "after restoring the program");
}

TEST_F (ValidationState, StateLoadedFromAnotherThreadWhileAudioRuns)
{
    Random random (seed);
    randomiseEverything (*plugin, random);
    juce::MemoryBlock hostStateA, hostStateB;
    plugin->getStateInformation (hostStateA);
    const auto chunkA = rawGetChunk (effect(), false);
    randomiseEverything (*plugin, random);
    plugin->getStateInformation (hostStateB);
    const auto chunkB = rawGetChunk (effect(), false);
    ASSERT_GT (chunkA.getSize(), 0u) << "the plug-in saves no state";
    // The two states must differ, otherwise the final comparison could not tell which one was
    // loaded last.
    ASSERT_FALSE (chunkA == chunkB);

    prepareOrFail (*plugin, 2, 48000.0, 128);
    Watchdog watchdog (std::chrono::seconds (120), "state loads while audio runs");
    BackgroundAudio audio (*plugin, 128, 200, seed + 1);

    std::thread stateThread ([&] {
        // Rounds alternate A and B starting with A; round 29 is odd, so B is loaded last and the
        // final block must equal chunkB.
        for (int round = 0; round < 30; ++round)
        {
            const auto& state = round % 2 == 0 ? hostStateA : hostStateB;
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });
    stateThread.join();
    // The loader thread is joined before audio stops, so every load overlaps running audio.
    audio.stop();

    EXPECT_TRUE (audio.outputWasClean()) << "non-finite or subnormal output while states were loaded";
    const auto last = rawGetChunk (effect(), false);
    // Checks that loads racing the audio thread still leave exactly the last state in place.
    EXPECT_TRUE (last == chunkB) << compareBytes (chunkB, last);
}

TEST_F (ValidationState, AFreshInstanceRestoresIdentically)
{
    Random random (seed);
    randomiseEverything (*plugin, random);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto chunk = rawGetChunk (effect(), false);
    ASSERT_GT (chunk.getSize(), 0u) << "the plug-in saves no state";

    juce::String error;
    auto fresh = loadPlugin (error);
    ASSERT_NE (fresh, nullptr) << error;
    // The fresh instance receives the host-level state, and its raw block, host state, current
    // program, values and program names are then compared with the original.
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    auto& freshEffect = effectOf (*fresh);

    const auto freshChunk = rawGetChunk (freshEffect, false);
    EXPECT_TRUE (freshChunk == chunk) << compareBytes (chunk, freshChunk);
    juce::MemoryBlock savedAgain;
    fresh->getStateInformation (savedAgain);
    EXPECT_TRUE (savedAgain == saved) << "the host's saved state differs";
    EXPECT_EQ (rawCurrentProgram (freshEffect), rawCurrentProgram (effect()));
    expectSameValues (valuesOf (freshEffect), valuesOf (effect()), "in the fresh instance");
    for (int p = 0; p < numPrograms; ++p)
        EXPECT_EQ (rawProgramName (freshEffect, p), rawProgramName (effect(), p)) << "program " << p;

    // The same state sounds the same.
    const auto input = makeGuitarSignal (2, 48000.0, 0.5);
    std::array<juce::AudioBuffer<float>, 2> outputs;
    juce::AudioPluginInstance* instances[] = { plugin.get(), fresh.get() };
    for (int i = 0; i < 2; ++i)
    {
        // Both instances get the same preparation, input and block size, so any difference in
        // their output comes from their state and must be exactly zero.
        prepareOrFail (*instances[i], 2, 48000.0, 256);
        outputs[(size_t) i] = input;
        processInPlace (*instances[i], outputs[(size_t) i], fixedBlocks (256));
    }
    EXPECT_EQ (maxAbsDifference (outputs[0], outputs[1]), 0.0f) << "the restored instance sounds different";
}

TEST_F (ValidationState, SwitchValuesMeanTheSameEverywhereAndAfterARoundTrip)
{
    // The value in effect is what the host reads back and the text shows, and a state saved with
    // it sounds the same when restored.
    const auto input = makeGuitarSignal (2, 48000.0, 0.5);
    // The switch snaps at 0.5: 0.3 and 0.49999 must read back as 0, while 0.5 and 0.7 must read
    // back as 1.
    for (const float sent : { 0.3f, 0.5f, 0.7f, 0.49999f })
    {
        SCOPED_TRACE ("switch sent " + std::to_string (sent));
        rawSetParameter (effect(), 0, sent);
        const float reported = rawGetParameter (effect(), 0);
        EXPECT_EQ (reported, sent >= 0.5f ? 1.0f : 0.0f);
        // The displayed text must match the text for the snapped value, not for the value that was
        // sent.
        EXPECT_EQ (rawCurrentText (effect(), 0), rawTextForValue (effect(), 0, sent >= 0.5f ? 1.0f : 0.0f));

        juce::String error;
        auto restored = loadPlugin (error);
        ASSERT_NE (restored, nullptr) << error;
        // The restored instance loads the full block the switched instance saves, so the snapped
        // value has to survive saving.
        rawSetChunk (effectOf (*restored), rawGetChunk (effect(), false), false);
        EXPECT_EQ (rawGetParameter (effectOf (*restored), 0), reported);

        std::array<juce::AudioBuffer<float>, 2> outputs;
        juce::AudioPluginInstance* instances[] = { plugin.get(), restored.get() };
        for (int i = 0; i < 2; ++i)
        {
            prepareOrFail (*instances[i], 2, 48000.0, 256);
            outputs[(size_t) i] = input;
            processInPlace (*instances[i], outputs[(size_t) i], fixedBlocks (256));
        }
        EXPECT_EQ (maxAbsDifference (outputs[0], outputs[1]), 0.0f) << "the restored state sounds different";
    }
}

// Blocks a careless host or a hostile project may hand over, among them those that once hung the
// plug-in, read past their end or overflowed its stack: each is refused, or read as written, in
// bounded time, and leaves every program as it was.
TEST_F (ValidationState, BrokenAndHostileBlocksChangeNothing)
{
    Random random (seed);
    randomiseEverything (*plugin, random);
    const auto before = rawGetChunk (effect(), false);
    ASSERT_GT (before.getSize(), 8u);

    // The plug-in's own block, with a processing instruction before text, and with its first
    // number given an exponent no float can take.
    const auto spoilt = [] (const juce::String& text) {
        // 14 is the length of the searched tag text, so numberStart is the first character of the
        // number.
        const auto numberStart = text.indexOf ("type=\"number\">") + 14;
        // The section up to the next '<' is exactly the number's text, which gets replaced.
        const auto numberEnd = text.indexOfChar (numberStart, '<');
        return juce::StringArray { text.replace ("<Channel ", "<?y?>x<Channel "),
                                   text.replaceSection (numberStart, numberEnd - numberStart, "0.3e4294967296") };
    };

    juce::StringArray hostile {
        "<varnexPatch><DeviceName><?x?>Quorle Power Amp</DeviceName></varnexPatch>",
        "<a><?y?>z</a>",
        "<a>&#x",
        "<varnexPatch><Properties presetPath=\"&#",
        juce::String::repeatedString ("<varnexPatch>", 100000),
        "<!DOCTYPE a [<!ENTITY b \"&b;&b;\">]><varnexPatch>&b;</varnexPatch>",
    };

    // The watchdog puts a time bound on every load below, including the deeply nested and
    // self-referencing blocks.
    Watchdog watchdog (std::chrono::seconds (120), "broken and hostile state blocks");
    for (const bool currentProgramOnly : { false, true })
    {
        // The list is copied for each mode so the spoilt variants come from that mode's own block.
        auto texts = hostile;
        // Each load should change nothing, so the block read here still equals the one saved
        // before the loop.
        texts.addArray (spoilt (chunkText (rawGetChunk (effect(), currentProgramOnly))));
        for (const auto& text : texts)
        {
            rawSetChunk (effect(), chunkFromText (text), currentProgramOnly);
            // The full state is compared even after a program-only load, so a change to any other
            // program is caught as well.
            const auto after = rawGetChunk (effect(), false);
            EXPECT_TRUE (after == before) << text.substring (0, 80) << (currentProgramOnly ? " (program)" : " (full state)")
                                          << "\n"
                                          << compareBytes (before, after);
        }
    }
}
