// The seventeen control callbacks, driven by synthetic clicks and drags: each writes its one
// parameter through the parameter object.
#include "EditorTestSupport.h"

#include "GuiTestSupport.h"

using namespace EditorTest;

namespace
{
// Opens the editor before each test, so the tests reach its controls through editor directly.
struct EditorControls : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    static void clickButton (juce::Button& button) { GuiTest::click (button); }
};

// One case of the parameterised test: a display name, how to reach the button, which choice
// parameter it writes and the index a click must leave.
struct ChoiceClick
{
    const char* name;
    std::function<juce::Button&(QuorlePowerAmpAudioProcessorEditor&)> control;
    std::function<juce::AudioParameterChoice&(QuorlePowerAmpAudioProcessor&)> parameter;
    int expectedIndex;
};

// Lets gtest print a case by its name in failure output.
std::ostream& operator<< (std::ostream& os, const ChoiceClick& c) { return os << c.name; }

struct EditorChoiceClicks : EditorControls, ::testing::WithParamInterface<ChoiceClick>
{
};

// Returns the button of the k-th input-boost toggle in the settings strip; k runs 0 to 3, as in
// the cases below.
juce::Button& boostToggle (QuorlePowerAmpAudioProcessorEditor& e, int k)
{
    return *e.settingsPanel_->inputBoostToggles[(size_t) k]->button;
}

juce::Button& oversamplingToggle (QuorlePowerAmpAudioProcessorEditor& e, int k)
{
    return *e.settingsPanel_->oversamplingToggles[(size_t) k]->button;
}

// Shared accessors, so several cases can name the same parameter.
auto cabType = [] (QuorlePowerAmpAudioProcessor& p) -> juce::AudioParameterChoice& { return p.cabTypeParameter(); };
auto inputBoost = [] (QuorlePowerAmpAudioProcessor& p) -> juce::AudioParameterChoice& { return p.inputBoostParameter(); };
auto oversampling = [] (QuorlePowerAmpAudioProcessor& p) -> juce::AudioParameterChoice& { return p.oversamplingParameter(); };
} // namespace

TEST_P (EditorChoiceClicks, SetTheirChoice)
{
    const auto& c = GetParam();
    auto& parameter = c.parameter (*processor);
    // Start from a choice that differs, so that the click must change it.
    automate (parameter, parameter.convertTo0to1 ((float) ((c.expectedIndex + 1) % 4)));
    editor->timerCallback();

    clickButton (c.control (*editor));
    EXPECT_EQ (parameter.getIndex(), c.expectedIndex);
}

// The last lambda names each instance after its case, so a failure reads as e.g.
// Controls/EditorChoiceClicks.SetTheirChoice/Boost12dB.
INSTANTIATE_TEST_SUITE_P (
    Controls, EditorChoiceClicks,
    ::testing::Values (
        ChoiceClick { "Cab1Shortcut", [] (auto& e) -> juce::Button& { return *e.cab1ShortcutButton_; }, cabType, 0 },
        ChoiceClick { "Cab2Shortcut", [] (auto& e) -> juce::Button& { return *e.cab2ShortcutButton_; }, cabType, 1 },
        ChoiceClick { "Cab3Shortcut", [] (auto& e) -> juce::Button& { return *e.cab3ShortcutButton_; }, cabType, 2 },
        ChoiceClick { "CabOffShortcut", [] (auto& e) -> juce::Button& { return *e.cabOffShortcutButton_; }, cabType, 3 },
        ChoiceClick { "BoostOff", [] (auto& e) -> juce::Button& { return boostToggle (e, 0); }, inputBoost, 0 },
        ChoiceClick { "Boost6dB", [] (auto& e) -> juce::Button& { return boostToggle (e, 1); }, inputBoost, 1 },
        ChoiceClick { "Boost12dB", [] (auto& e) -> juce::Button& { return boostToggle (e, 2); }, inputBoost, 2 },
        ChoiceClick { "Boost24dB", [] (auto& e) -> juce::Button& { return boostToggle (e, 3); }, inputBoost, 3 },
        ChoiceClick { "OversamplingOff", [] (auto& e) -> juce::Button& { return oversamplingToggle (e, 0); }, oversampling, 0 },
        ChoiceClick { "Oversampling2x", [] (auto& e) -> juce::Button& { return oversamplingToggle (e, 1); }, oversampling, 1 },
        ChoiceClick { "Oversampling4x", [] (auto& e) -> juce::Button& { return oversamplingToggle (e, 2); }, oversampling, 2 },
        ChoiceClick { "Oversampling8x", [] (auto& e) -> juce::Button& { return oversamplingToggle (e, 3); }, oversampling, 3 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorControls, TheShortcutShowsOnTheSelectorAtTheNextTick)
{
    // The click writes the parameter at once, but the selector knob shows it only after the next
    // timer tick.
    clickButton (*editor->cab3ShortcutButton_);
    EXPECT_EQ (processor->cabTypeParameter().getIndex(), 2);
    editor->timerCallback();
    EXPECT_DOUBLE_EQ (editor->cabSelectKnob_->getValue(), 2.0);
}

TEST_F (EditorControls, ASettingsToggleTurnsTheOthersInItsRowOff)
{
    // Clicking the third boost toggle must leave only it on in its row and leave the oversampling
    // row as it was, with its first toggle on.
    clickButton (boostToggle (*editor, 2));
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (boostToggle (*editor, k).getToggleState(), k == 2) << k;
        EXPECT_EQ (oversamplingToggle (*editor, k).getToggleState(), k == 0) << k;
    }
}

TEST_F (EditorControls, ThePowerSwitchTogglesTheEffect)
{
    // The parameter starts true, and each click flips it.
    ASSERT_TRUE (processor->onBypassParameter().get());
    clickButton (*editor->onSwitch_);
    EXPECT_FALSE (processor->onBypassParameter().get());
    clickButton (*editor->onSwitch_);
    EXPECT_TRUE (processor->onBypassParameter().get());
}

TEST_F (EditorControls, TheGearShowsAndHidesTheSettingsStrip)
{
    ASSERT_FALSE (editor->settingsPanel_->isVisible());
    // The gear stores the visibility in the processor as well as showing the strip, which is what
    // lets a reopened editor show it again.
    clickButton (*editor->topPanel_->gearButton);
    EXPECT_TRUE (processor->isSettingsVisible());
    EXPECT_TRUE (editor->settingsPanel_->isVisible());
    clickButton (*editor->topPanel_->gearButton);
    EXPECT_FALSE (processor->isSettingsVisible());
    EXPECT_FALSE (editor->settingsPanel_->isVisible());
}

TEST_F (EditorControls, AStoredVisibleStripShowsOnOpening)
{
    closeEditor();
    // Set while no editor exists, so only the stored value can make the new editor show the strip.
    processor->setSettingsVisible (true);
    EXPECT_TRUE (openEditor().settingsPanel_->isVisible());
}

TEST_F (EditorControls, DraggingTheKnobsSetsTheirParameters)
{
    struct Knob
    {
        juce::Slider& knob;
        juce::AudioParameterFloat& parameter;
    };
    // Knob holds references, so each copy in the list still drags the real control and reads the
    // real parameter.
    for (auto k : { Knob { *editor->volumeKnob_, processor->volumeParameter() }, Knob { *editor->attenKnob_, processor->attenParameter() } })
    {
        const auto before = k.parameter.get();
        const auto centre = k.knob.getLocalBounds().getCentre().toFloat();
        // A 50-pixel drag upwards must raise the value by more than 0.1 and leave the parameter
        // equal to the knob's value.
        drag (k.knob, centre, centre.translated (0.0f, -50.0f));
        EXPECT_GT (k.parameter.get(), before + 0.1f) << k.knob.getName();
        EXPECT_FLOAT_EQ (k.parameter.get(), (float) k.knob.getValue()) << k.knob.getName();
    }
}

TEST_F (EditorControls, DraggingTheSelectorStepsTheCabinet)
{
    // Starts at index 1; a long drag down must reach the lowest index, 0, and a long drag up the
    // highest, 3.
    ASSERT_EQ (processor->cabTypeParameter().getIndex(), 1);
    const auto centre = editor->cabSelectKnob_->getLocalBounds().getCentre().toFloat();
    drag (*editor->cabSelectKnob_, centre, centre.translated (0.0f, 300.0f));
    EXPECT_EQ (processor->cabTypeParameter().getIndex(), 0);
    drag (*editor->cabSelectKnob_, centre, centre.translated (0.0f, -300.0f));
    EXPECT_EQ (processor->cabTypeParameter().getIndex(), 3);
}

TEST_F (EditorControls, AltClickAndDoubleClickResetTheKnobs)
{
    // Moves all three off their reset values first, so each reset below is a visible change.
    automate (processor->volumeParameter(), 0.9f);
    automate (processor->attenParameter(), 0.9f);
    automate (processor->cabTypeParameter(), 1.0f);
    editor->timerCallback();

    // Alt held with the left button is the press this knob treats as a reset.
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    GuiTest::press (*editor->volumeKnob_, editor->volumeKnob_->getLocalBounds().getCentre().toFloat(), alt);
    EXPECT_FLOAT_EQ (processor->volumeParameter().get(), 0.5f) << "0.5, not the default 0.483";

    // A double-click at the knob's origin resets the attenuation to 0.
    doubleClick (*editor->attenKnob_, {});
    EXPECT_FLOAT_EQ (processor->attenParameter().get(), 0.0f);

    doubleClick (*editor->cabSelectKnob_, {});
    EXPECT_EQ (processor->cabTypeParameter().getIndex(), 0) << "\"1 x 12\", not the default \"4 x 12\"";
}
