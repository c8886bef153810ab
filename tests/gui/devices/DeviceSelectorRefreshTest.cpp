// The once-a-second refresh: it catches up with changes whose change message has not arrived.
#include "DeviceSelectorFixture.h"

namespace
{
using DeviceSelectorRefresh = DeviceSelectorFixture;

TEST_F (DeviceSelectorRefresh, TheSelectorRefreshesOnceASecond)
{
    // Calling timerCallback directly in the tests below runs one tick synchronously, so no message
    // loop or real second is needed.
    auto selector = makeSelector();
    EXPECT_TRUE (selector->isTimerRunning());
    // The interval is in milliseconds, so 1000 is the once-a-second refresh.
    EXPECT_EQ (selector->getTimerInterval(), 1000);
}

TEST_F (DeviceSelectorRefresh, ATickShowsADeviceTypeChangeThatWasNotAnnounced)
{
    auto selector = makeSelector();
    auto* types = labelled<juce::ComboBox> (*selector, "Audio device type");
    // A SafePointer becomes null when its component is deleted, which is how the test later tells
    // a replaced panel from a reused one.
    juce::Component::SafePointer<juce::Component> firstPanel (panelOf (*selector));
    ASSERT_NE (types, nullptr);

    manager.closeAudioDevice(); // spares the manager's pause between two open devices
    // No change message is delivered before the checks below, so the type box and the panel still
    // reflect the previous type; only the tick may bring them up to date.
    manager.setCurrentAudioDeviceType (duplexTypeName, true);
    EXPECT_EQ (types->getText(), multiTypeName);
    EXPECT_EQ (panelOf (*selector), firstPanel.getComponent());

    selector->timerCallback();

    EXPECT_EQ (types->getText(), duplexTypeName);
    auto* panel = panelOf (*selector);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (firstPanel == nullptr); // replaced by a panel for the new type
    EXPECT_NE (labelled<juce::ComboBox> (*panel, "Device"), nullptr);
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Device")->getText(), "Duplex Box");
}

TEST_F (DeviceSelectorRefresh, ATickWithoutATypeChangeKeepsThePanelAndItsControls)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    // These safe pointers and the saved bounds show whether the tick deleted, rebuilt or laid out
    // again the panel or its rate box.
    juce::Component::SafePointer<juce::Component> kept (panel);
    juce::Component::SafePointer<juce::Component> rates (labelled<juce::ComboBox> (*panel, "Sample rate"));
    const auto bounds = panel->getBounds();

    selector->timerCallback();

    ASSERT_TRUE (kept != nullptr);
    ASSERT_TRUE (rates != nullptr);
    EXPECT_EQ (panelOf (*selector), panel);
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Sample rate"), rates.getComponent());
    EXPECT_EQ (panel->getBounds(), bounds);
}

TEST_F (DeviceSelectorRefresh, ATickReadsTheMidiDevicesAgain)
{
    Options options;
    options.midiInputs = true;
    options.midiOutput = true;
    auto selector = makeSelector (options);
    auto* inputs = selector->getMidiInputSelectorListBox();
    auto* outputs = labelled<juce::ComboBox> (*selector, "MIDI Output");
    ASSERT_NE (inputs, nullptr);
    ASSERT_NE (outputs, nullptr);

    // Whatever the user left in the output box, a tick rebuilds it from the devices present.
    outputs->addItem ("Stale Port", 99);
    // The odd row height is a marker: the tick must lay the input list out again, after which it
    // is 22.
    inputs->setRowHeight (5);

    selector->timerCallback();

    // The box holds one item per available output device plus one more, the item at index 0 with
    // id -1.
    EXPECT_EQ (outputs->getNumItems(), 1 + juce::MidiOutput::getAvailableDevices().size());
    EXPECT_EQ (outputs->getItemId (0), -1);
    EXPECT_EQ (inputs->getModel()->getNumRows(), juce::MidiInput::getAvailableDevices().size());
    EXPECT_EQ (inputs->getRowHeight(), 22); // laid out again
}
} // namespace
