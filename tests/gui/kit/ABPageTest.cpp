// The A/B page and the top bar's channel switch.
#include "EditorTestSupport.h"

#include "GuiTestSupport.h"

using namespace EditorTest;

namespace
{
// Gives short access to the A/B page and to the stored values of each channel of the current
// program.
struct ABPage : EditorFixture
{
    Varnex::Page<QuorlePowerAmpAudioProcessor>& page() { return *editor->topPanel_->page; }
    juce::Button& buttonA() { return *page().channelButtons[0]; }
    juce::Button& buttonB() { return *page().channelButtons[1]; }
    juce::String shownPresetName() { return editor->topPanel_->presetList->comboBox->getText(); }
    // values[2] is the slot the tests compare with volumeParameter; it holds the stored value, not
    // the live one.
    float storedVolume (int channel) { return processor->programStore().current().channels[(size_t) channel].values[2].get(); }
};

// The brightest pixel of a snapshot: the colour of the text's fully covered pixels.
juce::Colour brightest (const juce::Image& image)
{
    // Starts from opaque black and keeps only fully opaque pixels, so anti-aliased edges, which
    // are partly covered, cannot win.
    juce::Colour best (0xff000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() == 255 && c.getPerceivedBrightness() > best.getPerceivedBrightness())
                best = c;
        }
    return best;
}
} // namespace

TEST_F (ABPage, LaysOutAArrowAndB)
{
    openEditor();
    EXPECT_EQ (buttonA().getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (page().copyButton->getBounds(), juce::Rectangle<int> (30, 0, 12, 30));
    EXPECT_EQ (buttonB().getBounds(), juce::Rectangle<int> (42, 0, 30, 30));
    EXPECT_EQ (buttonA().getButtonText(), juce::String ("A"));
    EXPECT_EQ (buttonB().getButtonText(), juce::String ("B"));
    // Both buttons share one radio group id, so turning one on turns the other off.
    EXPECT_EQ (buttonA().getRadioGroupId(), 99999);
    EXPECT_EQ (buttonB().getRadioGroupId(), 99999);
}

TEST_F (ABPage, ShowsTheStoredActiveChannelOnOpening)
{
    // The active channel is set in the store before opening, so only the constructor could have
    // brought it into the buttons.
    processor->programStore().current().activeChannel = 1;
    openEditor();
    EXPECT_FALSE (buttonA().getToggleState());
    EXPECT_TRUE (buttonB().getToggleState());
    EXPECT_TRUE (page().copyButton->getToggleState());
}

TEST_F (ABPage, SwitchingToBLoadsItsStoredValuesAndName)
{
    writePreset ("PA 4x12");
    writePreset ("Lead");
    processor->programStore().current().presetPath[1] = "Lead.xtmbp";
    openEditor();
    const auto bVolume = storedVolume (1);
    automate (processor->volumeParameter(), 0.9f); // changes A only
    ASSERT_NE (storedVolume (0), bVolume);
    // Both flags are cleared first, so the checks after the click prove that the click itself
    // raised them.
    processor->takeControlsNeedSync();
    processor->takePresetCheckPending();

    GuiTest::click (buttonB());

    EXPECT_EQ (processor->programStore().current().activeChannel.get(), 1);
    EXPECT_FLOAT_EQ (processor->volumeParameter().get(), bVolume);
    // Switching to B first saves A's live volume into A's slot.
    EXPECT_FLOAT_EQ (storedVolume (0), 0.9f) << "A keeps its values";
    EXPECT_TRUE (page().copyButton->getToggleState()) << "the arrow points from B to A";
    EXPECT_EQ (shownPresetName(), juce::String ("Lead"));
    EXPECT_TRUE (processor->peekEditorFlags().controlsNeedSync);
    EXPECT_TRUE (processor->peekEditorFlags().presetCheckPending);
    EXPECT_FALSE (processor->isSuspended());

    // The knob shows B's volume only after a tick, because the click only raises controlsNeedSync.
    editor->timerCallback();
    EXPECT_FLOAT_EQ ((float) editor->volumeKnob_->getValue(), bVolume);

    // Switching back restores A's saved 0.9 and its own preset name.
    GuiTest::click (buttonA());
    EXPECT_FLOAT_EQ (processor->volumeParameter().get(), 0.9f);
    EXPECT_FALSE (page().copyButton->getToggleState());
    EXPECT_EQ (shownPresetName(), juce::String ("PA 4x12"));
}

TEST_F (ABPage, ClickingTheActiveChannelAppliesItAgain)
{
    openEditor();
    // Only the stored value changes, so the live volume reaches 0.25 only if the click applies the
    // channel again.
    processor->programStore().current().channels[0].values[2] = 0.25f; // stored, not live
    GuiTest::click (buttonA());
    EXPECT_FLOAT_EQ (processor->volumeParameter().get(), 0.25f);
}

TEST_F (ABPage, CopyWritesTheActiveChannelOverTheOther)
{
    writePreset ("PA 4x12");
    writePreset ("Lead");
    processor->programStore().current().presetPath[1] = "Lead.xtmbp";
    openEditor();
    automate (processor->volumeParameter(), 0.9f);

    // Counting starts after the automation, so any write caused by the copy would show up.
    ParameterChangeCounter writes (*processor);
    GuiTest::click (*page().copyButton);
    EXPECT_EQ (writes.changes.load(), 0) << "the sound stays";
    EXPECT_FLOAT_EQ (storedVolume (1), 0.9f);
    // The copy takes the values but leaves B's preset path as it was.
    EXPECT_EQ (processor->programStore().current().presetPath[1], juce::String ("Lead.xtmbp"));

    GuiTest::click (buttonB());
    EXPECT_FLOAT_EQ (processor->volumeParameter().get(), 0.9f);
    EXPECT_EQ (shownPresetName(), juce::String ("Lead")) << "B keeps its own preset name";

    // From B the arrow copies B over A.
    automate (processor->volumeParameter(), 0.3f);
    // With B active, the copy goes the other way and A's stored volume takes the live value 0.3.
    GuiTest::click (*page().copyButton);
    EXPECT_FLOAT_EQ (storedVolume (0), 0.3f);
}

TEST_F (ABPage, CaptionsAreWhiteWhenOnAndDarkGreyWhenOff)
{
    openEditor();
    EXPECT_EQ (brightest (GuiTest::snapshot (buttonA())), juce::Colour (0xffffffff));
    // B is off after opening, so its caption shows the off colour.
    EXPECT_EQ (brightest (GuiTest::snapshot (buttonB())), juce::Colour (0xff6e6d6d));
}
