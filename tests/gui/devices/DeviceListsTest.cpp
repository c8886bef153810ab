// Device types and devices: what the lists offer and what picking from them does to the manager.
#include "DeviceSelectorFixture.h"

namespace
{
using DeviceLists = DeviceSelectorFixture;

// The fixture registers the multi type before the duplex one, and the box is expected to list them
// in that order with IDs 1 and 2, showing the multi type that SetUp's initialise opened.
TEST_F (DeviceLists, DeviceTypeListOffersEveryTypeAndShowsTheCurrentOne)
{
    auto selector = makeSelector();

    // labelled finds the label by its text and returns the control attached to it. A null here
    // means the label is missing or is attached to something other than a ComboBox.
    auto* types = labelled<juce::ComboBox> (*selector, "Audio device type");
    ASSERT_NE (types, nullptr);
    EXPECT_EQ (itemTexts (*types), juce::StringArray (multiTypeName, duplexTypeName));
    EXPECT_EQ (itemIds (*types), juce::Array<int> (1, 2));
    EXPECT_EQ (types->getText(), multiTypeName);
    EXPECT_EQ (labelWithText (*selector, "Audio device type")->getJustificationType(),
               juce::Justification::centredRight);
}

// Uses its own manager with a single type, so the selector is built without the fixture's second
// type. ownCounters is declared before the manager and therefore outlives it.
TEST_F (DeviceLists, ASingleDeviceTypeGetsNoTypeList)
{
    FakeAudio::Counters ownCounters;
    juce::AudioDeviceManager single;
    single.addAudioDeviceType (std::make_unique<FakeAudio::DeviceType> (
        "Only", false, std::vector<FakeAudio::DeviceDescription> { duplexBox() }, ownCounters));
    // initialise returns an error string, empty on success: 2 inputs, 2 outputs, no saved state,
    // and fall back to a default device.
    ASSERT_TRUE (single.initialise (2, 2, nullptr, true).isEmpty());

    // The arguments after the manager are min/max inputs 0 and 2, min/max outputs 0 and 2, then
    // the four flags in the order of the fixture's Options. The bounds are set so that the layout
    // runs.
    Varnex::AudioDeviceSelectorComponent selector (single, 0, 2, 0, 2, false, false, false, false);
    selector.setBounds (0, 0, 600, 700);

    // childOfType looks only at the selector's direct children, so the panel's own boxes don't
    // count here. A null result means no type box exists.
    EXPECT_EQ (childOfType<juce::ComboBox> (selector), nullptr);
    EXPECT_EQ (labelWithText (selector, "Audio device type"), nullptr);
    auto* panel = panelOf (selector);
    ASSERT_NE (panel, nullptr);
    EXPECT_NE (labelled<juce::ComboBox> (*panel, "Device"), nullptr);
}

// The multi type holds Studio Out and Desk Out for output and Studio In for input. Each list is
// expected in description order, with the none entry appended last.
TEST_F (DeviceLists, SeparateInputAndOutputDevicesEachHaveAListEndingInNone)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    ASSERT_NE (panel, nullptr);

    auto* outputs = labelled<juce::ComboBox> (*panel, "Output");
    auto* inputs = labelled<juce::ComboBox> (*panel, "Input");
    ASSERT_NE (outputs, nullptr);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (labelWithText (*panel, "Device"), nullptr);

    EXPECT_EQ (itemTexts (*outputs), juce::StringArray ("Studio Out", "Desk Out", "<< none >>"));
    // Devices get 1-based positions as IDs, and none always has ID -1.
    EXPECT_EQ (itemIds (*outputs), juce::Array<int> (1, 2, -1));
    EXPECT_EQ (itemTexts (*inputs), juce::StringArray ("Studio In", "<< none >>"));
    EXPECT_EQ (itemIds (*inputs), juce::Array<int> (1, -1));

    // SetUp opened the first device of each list, so ID 1 is expected selected in both boxes.
    EXPECT_EQ (outputs->getSelectedId(), 1);
    EXPECT_EQ (inputs->getSelectedId(), 1);
    // Both fake types share the fixture's counters, so this counts scans by either type.
    EXPECT_GT (counters.scans, 0); // the panel scans its type when it is made
}

TEST_F (DeviceLists, OneDeviceForBothDirectionsIsPickedInABoxLabelledDevice)
{
    manager.closeAudioDevice(); // spares the manager's pause between two open devices
    // The second argument asks the manager to treat the type as the user's choice.
    manager.setCurrentAudioDeviceType (duplexTypeName, true);
    // The type-change message is delivered before the selector exists, so the selector is built
    // from the duplex state alone.
    deliverChanges();
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    ASSERT_NE (panel, nullptr);

    auto* devices = labelled<juce::ComboBox> (*panel, "Device");
    ASSERT_NE (devices, nullptr);
    EXPECT_EQ (labelWithText (*panel, "Output"), nullptr);
    EXPECT_EQ (labelWithText (*panel, "Input"), nullptr);
    EXPECT_EQ (itemTexts (*devices), juce::StringArray ("Duplex Box", "<< none >>"));
    EXPECT_EQ (devices->getSelectedId(), 1);

    // Both channel lists still belong to the one device.
    EXPECT_NE (labelled<juce::ListBox> (*panel, "Output Channels"), nullptr);
    EXPECT_NE (labelled<juce::ListBox> (*panel, "Input Channels"), nullptr);
}

TEST_F (DeviceLists, PickingAnOutputDeviceOpensItWithItsDefaultChannels)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* outputs = labelled<juce::ComboBox> (*panel, "Output");
    ASSERT_NE (outputs, nullptr);

    // choose notifies synchronously, so the manager has already reopened by the time the setup is
    // read below, before any change message is delivered.
    choose (*outputs, 2);

    const auto setup = manager.getAudioDeviceSetup();
    EXPECT_EQ (setup.outputDeviceName, "Desk Out");
    EXPECT_EQ (setup.inputDeviceName, "Studio In");
    EXPECT_TRUE (setup.useDefaultOutputChannels);
    // The value 3 is bits 0 and 1, Desk Out's two outputs, Left and Right.
    EXPECT_EQ (currentDevice().getActiveOutputChannels(), juce::BigInteger (3));
    EXPECT_EQ (currentDevice().getCurrentSampleRate(), 48000.0); // Desk Out has no 44.1 kHz

    // The panel refreshes its boxes from the manager's change message, so this is delivered before
    // the selection and the rate list are checked.
    deliverChanges();
    EXPECT_EQ (outputs->getSelectedId(), 2);
    auto* rates = labelled<juce::ComboBox> (*panel, "Sample rate");
    ASSERT_NE (rates, nullptr);
    EXPECT_EQ (itemTexts (*rates), juce::StringArray ("48000 Hz", "88200 Hz"));
}

TEST_F (DeviceLists, PickingNoOutputLeavesTheInputRunningAndDisablesTheTestButton)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* outputs = labelled<juce::ComboBox> (*panel, "Output");
    auto* test = buttonWithText (*panel, "TEST");
    ASSERT_NE (outputs, nullptr);
    ASSERT_NE (test, nullptr);
    EXPECT_TRUE (test->isEnabled());

    // -1 is the ID of the none entry.
    choose (*outputs, -1);
    deliverChanges();

    EXPECT_TRUE (manager.getAudioDeviceSetup().outputDeviceName.isEmpty());
    EXPECT_EQ (outputs->getSelectedId(), -1);
    EXPECT_FALSE (test->isEnabled());
    EXPECT_EQ (labelled<juce::ListBox> (*panel, "Output Channels"), nullptr); // no output channels to list
}

// With both sides set to none, the manager has no open device, and every per-device control is
// expected to disappear.
TEST_F (DeviceLists, WithNoDeviceAtAllTheRateBufferAndChannelControlsGo)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    choose (*labelled<juce::ComboBox> (*panel, "Output"), -1);
    choose (*labelled<juce::ComboBox> (*panel, "Input"), -1);
    deliverChanges();

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    for (auto* text : { "Sample rate", "Audio buffer size", "Output Channels", "Input Channels" })
        EXPECT_EQ (labelWithText (*panel, text), nullptr) << text;
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Output")->getSelectedId(), -1);
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Input")->getSelectedId(), -1);
}

TEST_F (DeviceLists, PickingAnotherTypeBuildsANewPanelForIt)
{
    auto selector = makeSelector();
    // A SafePointer turns null once its component is deleted. This lets the test tell a replaced
    // panel from a reused one.
    juce::Component::SafePointer<juce::Component> firstPanel (panelOf (*selector));
    auto* types = labelled<juce::ComboBox> (*selector, "Audio device type");
    ASSERT_NE (types, nullptr);

    // ID 2 is the duplex type, the second one registered.
    choose (*types, 2);

    EXPECT_EQ (manager.getCurrentAudioDeviceType(), duplexTypeName);
    auto* panel = panelOf (*selector);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (firstPanel == nullptr); // replaced
    EXPECT_NE (labelled<juce::ComboBox> (*panel, "Device"), nullptr);
    EXPECT_EQ (currentDevice().getName(), "Duplex Box");
}

TEST_F (DeviceLists, APluggedInDeviceAppearsInTheList)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);

    // A copy of Studio Out under a new name gives a valid four-channel output device to plug in.
    auto spare = studioOut();
    spare.name = "USB Out";
    multiType->plugIn (spare);
    deliverChanges();

    // The new device is expected after the existing ones but before none.
    EXPECT_EQ (itemTexts (*labelled<juce::ComboBox> (*panel, "Output")),
               juce::StringArray ("Studio Out", "Desk Out", "USB Out", "<< none >>"));
}

TEST_F (DeviceLists, ChangesFromElsewhereShowAfterTheManagersChangeMessage)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* outputs = labelled<juce::ComboBox> (*panel, "Output");

    // The setup is changed on the manager directly, not through the selector.
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = "Desk Out";
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
    // The selector has not yet heard of the change, because the manager announces it
    // asynchronously. The box therefore still shows the old device.
    EXPECT_EQ (outputs->getSelectedId(), 1);

    deliverChanges();
    EXPECT_EQ (outputs->getSelectedId(), 2);
}
} // namespace
