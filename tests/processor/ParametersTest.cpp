/*
 * Checks the six host parameters and the program store behind them: their ids, names, defaults and
 * default texts. It also checks how a host change is stored in the active channel of the current
 * program, passed to the power amp and cabinet modules, and which editor flags it raises. Program
 * changes and channel switches reload every parameter from stored values, and indexes outside the
 * parameter, program or channel ranges leave everything alone. Flags are read with
 * peekEditorFlags, which leaves them set, or with the take calls, which clear them.
 */
#include "ProcessorFixture.h"

using Parameters = ProcessorFixture;

TEST_F (Parameters, SixParametersWithTheirIdsNamesAndDefaults)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float defaultValue;
        const char* defaultText;
    };
    // Entries are in parameter index order; the loop checks entry i against parameters[i].
    const Expected expected[] = {
        { "XTMB_000000", "onBypass", 1.0f, "On" },
        { "XTMB_000100", "inputBoostType", 0.0f, "OFF" },
        { "XTMB_000200", "volume", 0.483f, "0.48300" },
        { "XTMB_000300", "atten", 0.0f, "0.00000" },
        { "XTMB_000400", "cabType", 1.0f / 3.0f, "4 x 12" },
        { "XTMB_000500", "oversampling", 0.0f, "1 x" },
    };
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 6);
    for (int i = 0; i < 6; ++i)
    {
        // Every host parameter must be a RangedAudioParameter, or the test stops here.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (expected[i].id));
        EXPECT_EQ (p->getName (64), juce::String (expected[i].name));
        EXPECT_EQ (p->getParameterIndex(), i);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), expected[i].defaultValue) << expected[i].name;
        // The default texts show each parameter's formatting: five decimals for volume and atten,
        // and choice names for the rest, cabType's 1/3 giving "4 x 12".
        EXPECT_EQ (p->getCurrentValueAsText(), juce::String (expected[i].defaultText)) << expected[i].name;
        EXPECT_TRUE (p->getLabel().isEmpty());
    }
    // The named accessors return the very objects the host sees at indexes 2 and 5.
    EXPECT_EQ (parameters[2], &processor.volumeParameter());
    EXPECT_EQ (parameters[5], &processor.oversamplingParameter());
}

TEST_F (Parameters, EveryChannelOfEveryProgramStartsWithTheDefaults)
{
    // The same defaults as the table above, in index order.
    const float expected[] = { 1.0f, 0.0f, 0.483f, 0.0f, 1.0f / 3.0f, 0.0f };
    // Covers all twelve programs of the store.
    for (auto& program : processor.programStore())
    {
        EXPECT_EQ (program.activeChannel.get(), 0);
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (program.presetPath[(size_t) channel], juce::String ("PA 4x12.xtmbp"));
            for (int i = 0; i < 6; ++i)
            {
                EXPECT_FLOAT_EQ (program.channels[(size_t) channel].values[(size_t) i].get(), expected[i]) << i;
                // Exact equality: each stored default is the value the parameter itself holds, not
                // merely close to it.
                EXPECT_EQ (program.channels[(size_t) channel].values[(size_t) i].get(), valueOf (*processor.getParameters()[i])) << i;
            }
        }
    }
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.483f);
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (4), 1.0f / 3.0f);
    // The normalised 1/3 stored for cabType maps to choice index 1.
    EXPECT_EQ (processor.cabTypeParameter().getIndex(), 1);
    // Each program name is its active channel's preset path without the extension, so "PA 4x12"
    // for all twelve at start.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (processor.getProgramName (k), juce::String ("PA 4x12"));
}

TEST_F (Parameters, HostChangeIsStoredFlaggedAndSentToTheModule)
{
    // The processor is prepared and the flags are cleared, so only the flags from this one change
    // are seen.
    processor.prepareToPlay (48000.0, 256);
    clearFlags();

    processor.volumeParameter().setValueNotifyingHost (0.7f);
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.7f);
    // A host change asks for a control sync and a preset check, but not a program-display update.
    EXPECT_TRUE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_TRUE (processor.peekEditorFlags().presetCheckPending);
    EXPECT_FALSE (processor.peekEditorFlags().programDisplayPending);
    // The power amp module's parameter 2 receives the value the volume parameter holds.
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (2), valueOf (processor.volumeParameter()));
}

// The store keeps what the parameter holds and the module gets, not the number the host sent:
// a choice snaps to its index, volume to its 0.00001 grid (0.982955 holds 0.98296).
TEST_F (Parameters, HostValueIsStoredAsTheParameterHoldsIt)
{
    // 0.4 snaps to choice index 1, so both the store and the cabinet's parameter 1 get 1/3, not
    // 0.4.
    processor.cabTypeParameter().setValueNotifyingHost (0.4f);
    EXPECT_EQ (processor.getStoredParameterValue (4), valueOf (processor.cabTypeParameter()));
    EXPECT_FLOAT_EQ (processor.getCabinet().getParameter (1), 1.0f / 3.0f);

    processor.volumeParameter().setValueNotifyingHost (0.982955f);
    EXPECT_EQ (processor.getStoredParameterValue (2), valueOf (processor.volumeParameter()));
    // 0.982955 rounds to 0.98296 at the fifth decimal, and that rounded value is what gets stored.
    EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.98296f);
}

TEST_F (Parameters, OnBypassReachesBothModules)
{
    // onBypass is parameter 0 on both modules, and one host change reaches both.
    processor.onBypassParameter().setValueNotifyingHost (0.0f);
    EXPECT_EQ (processor.getPowerAmp().getParameter (0), 0.0f);
    EXPECT_EQ (processor.getCabinet().getParameter (0), 0.0f);
}

TEST_F (Parameters, OutOfRangeIndexesChangeNothing)
{
    clearFlags();
    // Valid indexes are 0 to 5. Index 6 and index -1 are sent through each write path, and none of
    // them stores anything or raises a flag.
    processor.setParameterValue (6, 0.9f);
    processor.setParameterValue (-1, 0.9f);
    processor.parameterValueChanged (6, 0.9f);
    processor.storeAndApplyParameter (-1, 0.9f);
    EXPECT_FALSE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_FALSE (processor.peekEditorFlags().presetCheckPending);
    // Reads outside the range give 0 or an empty name rather than failing.
    EXPECT_EQ (processor.getStoredParameterValue (6), 0.0f);
    EXPECT_EQ (processor.getStoredParameterValue (-1), 0.0f);
    EXPECT_EQ (processor.getNormalisedRecordValue (7), 0.0f);
    EXPECT_TRUE (processor.getParameterRecordName (-2).isEmpty());
    EXPECT_EQ (processor.getParameterRecordName (2), juce::String ("volume"));
}

TEST_F (Parameters, ProgramChangeOutsideTheStoreDoesNothing)
{
    clearFlags();
    // Valid programs are 0 to 11; -1 and 12 keep program 0 current and raise no flag.
    for (int n : { -1, 12 })
    {
        processor.setCurrentProgram (n);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_FALSE (processor.isSuspended());
        EXPECT_FALSE (processor.peekEditorFlags().programDisplayPending);
        EXPECT_TRUE (processor.getProgramName (n).isEmpty());
    }
}

TEST_F (Parameters, ProgramChangeBeforePreparationAppliesValuesWithoutMakingModulesReady)
{
    // Oversampling stored as 1.0 must come back as choice index 3.
    processor.programStore().program (3).channels[0].values[2] = 0.9f;
    processor.programStore().program (3).channels[0].values[5] = 1.0f;
    clearFlags();

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (valueOf (processor.volumeParameter()), 0.9f);
    EXPECT_EQ (processor.oversamplingParameter().getIndex(), 3);
    EXPECT_TRUE (processor.peekEditorFlags().controlsNeedSync);
    EXPECT_TRUE (processor.peekEditorFlags().presetCheckPending);
    EXPECT_TRUE (processor.peekEditorFlags().programDisplayPending);
    // Unprepared, the values reach the parameters, but the modules are not made ready.
    EXPECT_FALSE (processor.isDspReady());
    EXPECT_FALSE (processor.isSuspended());
}

TEST_F (Parameters, ProgramChangeWhilePreparedLeavesModulesReady)
{
    processor.prepareToPlay (48000.0, 128);
    processor.programStore().program (5).activeChannel = 1;
    // Channel 1 of program 5 is the active one, so its atten is what the program change loads.
    processor.programStore().program (5).channels[1].values[3] = 0.6f;
    processor.setCurrentProgram (5);
    EXPECT_TRUE (processor.isDspReady());
    EXPECT_FLOAT_EQ (valueOf (processor.attenParameter()), 0.6f);
    // atten is the power amp module's parameter 3.
    EXPECT_FLOAT_EQ (processor.getPowerAmp().getParameter (3), 0.6f);
}

TEST_F (Parameters, CopyChannelCopiesValuesOnlyAndIgnoresMissingChannels)
{
    auto& program = processor.programStore().program (0);
    program.channels[0].values[2] = 0.11f;
    program.channels[1].values[2] = 0.99f;
    program.presetPath[1] = "Other.xtmbp";
    clearFlags();

    // Copies channel 0's values onto channel 1 but leaves channel 1's presetPath alone, and raises
    // no control sync here.
    processor.copyChannel (0, 1);
    EXPECT_FLOAT_EQ (program.channels[1].values[2].get(), 0.11f);
    EXPECT_EQ (program.presetPath[1], juce::String ("Other.xtmbp"));
    EXPECT_FALSE (processor.peekEditorFlags().controlsNeedSync);

    program.channels[1].values[2] = 0.5f;
    // Every pair has an index outside 0 and 1, so nothing is copied: channel 0 keeps 0.11 and
    // channel 1 keeps 0.5.
    for (auto [from, to] : { std::pair { 0, 2 }, { -1, 1 }, { 1, 5 }, { 7, 7 } })
        processor.copyChannel (from, to);
    EXPECT_FLOAT_EQ (program.channels[0].values[2].get(), 0.11f);
    EXPECT_FLOAT_EQ (program.channels[1].values[2].get(), 0.5f);
}

TEST_F (Parameters, StrayActiveChannelFallsBackToChannelA)
{
    auto& program = processor.programStore().program (0);
    program.channels[0].values[2] = 0.2f;
    program.presetPath[0] = "Alpha.xtmbp";
    // Any active channel other than 0 or 1 reads channel 0 for both values and program name.
    for (int stray : { 2, -1, 1000 })
    {
        program.activeChannel = stray;
        EXPECT_FLOAT_EQ (processor.getStoredParameterValue (2), 0.2f);
        EXPECT_EQ (processor.getProgramName (0), juce::String ("Alpha"));
    }
    // With activeChannel still stray (1000 after the loop), a host change writes into channel 0.
    processor.volumeParameter().setValueNotifyingHost (0.3f);
    EXPECT_FLOAT_EQ (program.channels[0].values[2].get(), 0.3f);
}

TEST_F (Parameters, ProgramNameIsTheActiveChannelsFileName)
{
    // Both the folder and the extension are dropped from the name.
    processor.programStore().program (2).presetPath[1] = "/tmp/Somewhere/Crunch Lead.xtmbp";
    processor.programStore().program (2).activeChannel = 1;
    EXPECT_EQ (processor.getProgramName (2), juce::String ("Crunch Lead"));
}

// Switching the compare channel reloads every parameter from the channel's stored values and
// leaves the modules ready only when the processor is prepared.
TEST_F (Parameters, ChannelSwitchReloadsTheChannelAndAnnouncesIt)
{
    struct Case
    {
        int from;
        int to;
        bool prepared;
    };
    // Each switch direction runs both unprepared and after prepareToPlay.
    for (const auto& c : { Case { 0, 1, false }, Case { 0, 1, true }, Case { 1, 0, false }, Case { 1, 0, true } })
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to) + (c.prepared ? ", prepared" : ""));
        // A separate processor per case keeps the cases from sharing state.
        AnyLayoutProcessor p;
        if (c.prepared)
            p.prepareToPlay (48000.0, 256);
        auto& program = p.programStore().program (0);
        program.activeChannel = c.from;
        // The target channel gets volume 0.25 and cabType 1.0, which is choice index 3. The source
        // channel gets 0.75, to show it is left untouched.
        program.channels[(size_t) c.to].values[2] = 0.25f;
        program.channels[(size_t) c.to].values[4] = 1.0f;
        program.channels[(size_t) c.from].values[2] = 0.75f;
        // Each flag is taken once to clear it before the switch.
        p.takeControlsNeedSync();
        p.takePresetCheckPending();
        p.takeProgramDisplayPending();

        p.switchChannel (c.to);
        EXPECT_EQ (p.getActiveChannel(), c.to);
        EXPECT_FLOAT_EQ (valueOf (p.volumeParameter()), 0.25f);
        EXPECT_EQ (p.cabTypeParameter().getIndex(), 3);
        EXPECT_FLOAT_EQ (program.channels[(size_t) c.from].values[2].get(), 0.75f);
        EXPECT_FLOAT_EQ (p.getPowerAmp().getParameter (2), 0.25f);
        EXPECT_FLOAT_EQ (p.getCabinet().getParameter (1), 1.0f);
        EXPECT_EQ (p.isDspReady(), c.prepared);
        EXPECT_FALSE (p.isSuspended());
        EXPECT_TRUE (p.takeControlsNeedSync());
        EXPECT_TRUE (p.takePresetCheckPending());
        // A channel switch does not ask for a program-display update.
        EXPECT_FALSE (p.takeProgramDisplayPending());
        EXPECT_FALSE (p.takeControlsNeedSync()) << "taking a flag clears it";
    }
}

TEST_F (Parameters, ChannelSwitchToAMissingChannelChangesNothing)
{
    processor.programStore().program (0).channels[1].values[2] = 0.25f;
    clearFlags();
    // Channels -1 and 2 are ignored: channel 0 stays active and volume keeps its 0.483 default.
    for (int channel : { -1, 2 })
        processor.switchChannel (channel);
    EXPECT_EQ (processor.getActiveChannel(), 0);
    EXPECT_FLOAT_EQ (valueOf (processor.volumeParameter()), 0.483f);
    EXPECT_FALSE (processor.takeControlsNeedSync());
}
