// The 24 Hz timer: what each of the processor's three flags brings into the controls, and that
// nothing is written back to a parameter.
#include "EditorTestSupport.h"

#include "GuiTestSupport.h"
#include "VarnexImages.h"

using namespace EditorTest;

namespace
{
// Adds lookups into the editor's controls and image comparisons to the fixture that every test
// here uses.
struct EditorTimer : EditorFixture
{
    // Returns the index of the one toggle that is on, or -1 if none is. If several are on, it
    // records a failure and returns the last one.
    int onToggle (const std::array<std::unique_ptr<Varnex::Control::Toggle<QuorlePowerAmpAudioProcessor>>, 4>& row)
    {
        int on = -1;
        for (int k = 0; k < (int) row.size(); ++k)
            if (row[(size_t) k]->button->getToggleState())
            {
                EXPECT_EQ (on, -1) << "more than one toggle on";
                on = k;
            }
        return on;
    }

    // The combo box text includes the trailing "*" that marks a modified preset.
    juce::String shownPresetName() { return editor->topPanel_->presetList->comboBox->getText(); }

    // The lamp's picture for a frame, drawn by a lamp of its own.
    juce::Image lampFrame (float value)
    {
        // A separate lamp with the same picture and bounds as the editor's own gives a reference
        // frame to compare snapshots against.
        VarnexImage lamp ("lamp");
        lamp.setImage (juce::ImageCache::getFromMemory (VarnexImages::lamp_png, VarnexImages::lamp_pngSize), 2);
        lamp.setBounds (editor->onLamp_->getBounds());
        lamp.setValue (value);
        return GuiTest::snapshot (lamp);
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        // Images of different sizes never match; otherwise every third pixel in each direction is
        // compared, so a 30×30 snapshot is checked at 100 points.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); y += 3)
            for (int x = 0; x < a.getWidth(); x += 3)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
};
} // namespace

TEST_F (EditorTimer, OpensShowingTheProcessorState)
{
    automate (processor->volumeParameter(), 0.8f);
    automate (processor->attenParameter(), 0.25f);
    // Choice parameters take a normalised value, so the choice index is converted to the 0..1
    // range first.
    automate (processor->cabTypeParameter(), processor->cabTypeParameter().convertTo0to1 (2.0f));
    automate (processor->onBypassParameter(), 0.0f);
    automate (processor->inputBoostParameter(), processor->inputBoostParameter().convertTo0to1 (3.0f));
    automate (processor->oversamplingParameter(), processor->oversamplingParameter().convertTo0to1 (1.0f));

    // All parameter values are set before the editor exists, so only its constructor could have
    // brought them into the controls.
    auto& e = openEditor();

    EXPECT_FLOAT_EQ ((float) e.volumeKnob_->getValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float) e.attenKnob_->getValue(), 0.25f);
    EXPECT_DOUBLE_EQ (e.cabSelectKnob_->getValue(), 2.0);
    EXPECT_FALSE (e.onSwitch_->getToggleState());
    EXPECT_EQ (onToggle (e.settingsPanel_->inputBoostToggles), 3);
    EXPECT_EQ (onToggle (e.settingsPanel_->oversamplingToggles), 1);
    // The first tick ran in the constructor and took every flag.
    EXPECT_FALSE (processor->peekEditorFlags().controlsNeedSync);
    EXPECT_FALSE (processor->peekEditorFlags().programDisplayPending);
    EXPECT_FALSE (processor->peekEditorFlags().presetCheckPending);
}

// The tick itself is called directly, without waiting for the timer, so each step's effect can be
// checked on its own.
TEST_F (EditorTimer, HostAutomationShowsAtTheNextTickWithoutWritingBack)
{
    auto& e = openEditor();

    automate (processor->volumeParameter(), 0.125f);
    automate (processor->attenParameter(), 0.75f);
    automate (processor->cabTypeParameter(), processor->cabTypeParameter().convertTo0to1 (3.0f));
    automate (processor->onBypassParameter(), 0.0f);
    automate (processor->inputBoostParameter(), processor->inputBoostParameter().convertTo0to1 (2.0f));
    automate (processor->oversamplingParameter(), processor->oversamplingParameter().convertTo0to1 (3.0f));
    // Without this precondition, the later check that the flag was cleared would prove nothing.
    ASSERT_TRUE (processor->peekEditorFlags().controlsNeedSync);

    // The counter starts after the automation, so it counts only writes made by the tick.
    ParameterChangeCounter writes (*processor);
    e.timerCallback();

    EXPECT_EQ (writes.changes.load(), 0);
    EXPECT_FALSE (processor->peekEditorFlags().controlsNeedSync);
    EXPECT_FLOAT_EQ ((float) e.volumeKnob_->getValue(), 0.125f);
    EXPECT_FLOAT_EQ ((float) e.attenKnob_->getValue(), 0.75f);
    EXPECT_DOUBLE_EQ (e.cabSelectKnob_->getValue(), 3.0);
    EXPECT_FALSE (e.onSwitch_->getToggleState());
    EXPECT_EQ (onToggle (e.settingsPanel_->inputBoostToggles), 2);
    EXPECT_EQ (onToggle (e.settingsPanel_->oversamplingToggles), 3);
}

TEST_F (EditorTimer, WithoutTheFlagTheControlsStay)
{
    auto& e = openEditor();
    automate (processor->volumeParameter(), 0.9f);
    // Clearing the flag before the tick shows that a new value alone does not move the knob.
    processor->takeControlsNeedSync();

    e.timerCallback();
    // The knob keeps the value it showed before the tick and does not take on 0.9.
    EXPECT_FLOAT_EQ ((float) e.volumeKnob_->getValue(), 0.483f);
}

TEST_F (EditorTimer, TheLampFollowsTheSwitchAtEveryTick)
{
    auto& e = openEditor();
    EXPECT_TRUE (sameImage (GuiTest::snapshot (*e.onLamp_), lampFrame (1.0f)));

    automate (processor->onBypassParameter(), 0.0f);
    // The flag is cleared here, so the lamp can only change if the tick redraws it regardless of
    // controlsNeedSync.
    processor->takeControlsNeedSync();
    e.timerCallback();
    EXPECT_TRUE (sameImage (GuiTest::snapshot (*e.onLamp_), lampFrame (0.0f)));
    // Checks that the two frames really differ; otherwise the two comparisons above would pass
    // whichever frame the lamp showed.
    EXPECT_FALSE (sameImage (lampFrame (0.0f), lampFrame (1.0f)));
}

TEST_F (EditorTimer, AProgramChangeShowsItsPresetAndChannel)
{
    writePreset ("PA 4x12");
    writePreset ("Crunch");
    auto& e = openEditor();
    EXPECT_EQ (shownPresetName(), juce::String ("PA 4x12"));

    // Program 3 is edited in the store first, so setCurrentProgram has channel B's preset and the
    // active channel to show.
    auto& program = processor->programStore().program (3);
    program.presetPath[1] = "Crunch.xtmbp";
    program.activeChannel = 1;
    processor->setCurrentProgram (3);
    ASSERT_TRUE (processor->peekEditorFlags().programDisplayPending);

    e.timerCallback();
    EXPECT_FALSE (processor->peekEditorFlags().programDisplayPending);
    EXPECT_EQ (shownPresetName(), juce::String ("Crunch"));
    // The copy button's toggle state shows the direction of copying, which follows the active
    // channel.
    EXPECT_TRUE (e.topPanel_->page->copyButton->getToggleState()) << "the arrow points from B to A";
    EXPECT_TRUE (e.topPanel_->page->channelButtons[1]->getToggleState());
    EXPECT_FALSE (e.topPanel_->page->channelButtons[0]->getToggleState());
}

TEST_F (EditorTimer, TheModifiedMarkFollowsTheLiveState)
{
    writePreset ("PA 4x12");
    auto& e = openEditor();
    EXPECT_EQ (shownPresetName(), juce::String ("PA 4x12"));

    // The volume is saved so it can be written back later, bringing the live state in line with
    // the preset again.
    const auto stored = processor->volumeParameter().get();
    automate (processor->volumeParameter(), 0.9f);
    ASSERT_TRUE (processor->peekEditorFlags().presetCheckPending);
    e.timerCallback();
    EXPECT_FALSE (processor->peekEditorFlags().presetCheckPending);
    EXPECT_EQ (shownPresetName(), juce::String ("PA 4x12*"));

    // The mark is cleared again, so each tick compares the live state with the preset anew rather
    // than keeping the mark once set.
    automate (processor->volumeParameter(), stored);
    e.timerCallback();
    EXPECT_EQ (shownPresetName(), juce::String ("PA 4x12"));
}
