// Sample rate, buffer size, the advanced-settings button and the device buttons.
#include "DeviceSelectorFixture.h"

#include "GuiTestSupport.h"

namespace
{
using DeviceSettingsChoices = DeviceSelectorFixture;

TEST_F (DeviceSettingsChoices, SampleRatesAreTheDevicesRatesInWholeHertz)
{
    auto selector = makeSelector();
    auto* rates = labelled<juce::ComboBox> (*panelOf (*selector), "Sample rate");
    ASSERT_NE (rates, nullptr);

    // The rates come from the fake device's default list, and each item's id is the rate in whole
    // hertz, so a selected id reads straight back as a rate.
    EXPECT_EQ (itemTexts (*rates), juce::StringArray ("44100 Hz", "48000 Hz", "96000 Hz"));
    EXPECT_EQ (itemIds (*rates), juce::Array<int> (44100, 48000, 96000));
    // 44100 is the rate the device is open at.
    EXPECT_EQ (rates->getSelectedId(), 44100);
}

TEST_F (DeviceSettingsChoices, PickingASampleRateReopensTheDeviceAtThatRate)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* rates = labelled<juce::ComboBox> (*panel, "Sample rate");
    ASSERT_NE (rates, nullptr);

    // Picking 96000 must change only the rate: the buffer size stays at the default of 256.
    choose (*rates, 96000);
    EXPECT_EQ (currentDevice().getCurrentSampleRate(), 96000.0);
    EXPECT_EQ (currentDevice().getCurrentBufferSizeSamples(), 256);

    // The panel updates from the manager's change message, so the box is read back only after
    // deliverChanges.
    deliverChanges();
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Sample rate")->getSelectedId(), 96000);
}

// One sample rate and the three buffer-size labels expected at it.
struct BufferSizeCase
{
    double rate;
    const char* texts[3];
};

TEST_F (DeviceSettingsChoices, BufferSizesShowTheirDurationAtTheCurrentRate)
{
    // Each duration is samples over rate in milliseconds, to one decimal: 128 / 44100 = 2.90 ms
    // and 256 / 96000 = 2.67 ms, shown as 2.7.
    const BufferSizeCase cases[] = {
        { 44100.0, { "128 samples (2.9 ms)", "256 samples (5.8 ms)", "512 samples (11.6 ms)" } },
        { 96000.0, { "128 samples (1.3 ms)", "256 samples (2.7 ms)", "512 samples (5.3 ms)" } },
    };

    auto selector = makeSelector();
    auto* panel = panelOf (*selector);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // The rate box is looked up afresh in each round rather than kept from before the change.
        choose (*labelled<juce::ComboBox> (*panel, "Sample rate"), (int) c.rate);
        deliverChanges();

        auto* sizes = labelled<juce::ComboBox> (*panel, "Audio buffer size");
        ASSERT_NE (sizes, nullptr);
        EXPECT_EQ (itemTexts (*sizes), juce::StringArray (c.texts, 3));
        EXPECT_EQ (itemIds (*sizes), juce::Array<int> (128, 256, 512));
        // 256 stays selected at both rates: it is the default buffer size, and a rate change keeps
        // it.
        EXPECT_EQ (sizes->getSelectedId(), 256);
    }
}

TEST_F (DeviceSettingsChoices, PickingABufferSizeReopensTheDeviceWithIt)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* sizes = labelled<juce::ComboBox> (*panel, "Audio buffer size");
    ASSERT_NE (sizes, nullptr);

    // Picking 512 must change only the buffer size; the rate stays at 44100.
    choose (*sizes, 512);
    EXPECT_EQ (currentDevice().getCurrentBufferSizeSamples(), 512);
    EXPECT_EQ (currentDevice().getCurrentSampleRate(), 44100.0);

    deliverChanges();
    EXPECT_EQ (labelled<juce::ComboBox> (*panel, "Audio buffer size")->getSelectedId(), 512);
}

TEST_F (DeviceSettingsChoices, AdvancedSettingsStayHiddenUntilTheButtonIsPressed)
{
    Options options;
    options.hideAdvanced = true;
    auto selector = makeSelector (options);
    auto* panel = panelOf (*selector);

    auto* advanced = buttonWithText (*panel, "Show advanced settings...");
    ASSERT_NE (advanced, nullptr);
    auto* rates = labelled<juce::ComboBox> (*panel, "Sample rate");
    auto* sizes = labelled<juce::ComboBox> (*panel, "Audio buffer size");
    ASSERT_NE (rates, nullptr);
    ASSERT_NE (sizes, nullptr);
    EXPECT_FALSE (rates->isVisible());
    EXPECT_FALSE (sizes->isVisible());
    // Height before expanding; after the click it must be larger, to make room for the two
    // revealed boxes.
    const int collapsedHeight = panel->getHeight();

    GuiTest::click (*advanced);
    EXPECT_EQ (advanced->getButtonText(), "Hide advanced settings...");
    EXPECT_TRUE (rates->isVisible());
    EXPECT_TRUE (sizes->isVisible());
    // The revealed boxes sit below the button, not over it.
    EXPECT_GT (rates->getY(), advanced->getBottom());
    EXPECT_GT (panel->getHeight(), collapsedHeight);

    GuiTest::click (*advanced);
    EXPECT_EQ (advanced->getButtonText(), "Show advanced settings...");
    EXPECT_FALSE (rates->isVisible());
}

TEST_F (DeviceSettingsChoices, WithoutTheOptionThereIsNoAdvancedButton)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    EXPECT_EQ (buttonWithText (*panel, "Show advanced settings..."), nullptr);
    EXPECT_TRUE (labelled<juce::ComboBox> (*panel, "Sample rate")->isVisible());
}

TEST_F (DeviceSettingsChoices, ControlPanelAndResetButtonsComeOnlyWithADeviceThatHasAPanel)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    EXPECT_EQ (buttonWithText (*panel, "CONTROL PANEL"), nullptr);
    EXPECT_EQ (buttonWithText (*panel, "RESET DEVICE"), nullptr);

    // This output's device reports a control panel; the two buttons appear only once the change
    // message is delivered.
    choose (*labelled<juce::ComboBox> (*panel, "Output"), 2); // Desk Out
    deliverChanges();

    auto* controlPanel = buttonWithText (*panel, "CONTROL PANEL");
    auto* reset = buttonWithText (*panel, "RESET DEVICE");
    ASSERT_NE (controlPanel, nullptr);
    ASSERT_NE (reset, nullptr);
    EXPECT_EQ (controlPanel->getTooltip(), "Opens the device's own control panel");
    EXPECT_EQ (reset->getTooltip(), "Resets the audio interface - sometimes needed after changing a device's "
                                    "properties in its custom control panel");
    // Side by side, control panel first.
    EXPECT_EQ (controlPanel->getY(), reset->getY());
    EXPECT_LT (controlPanel->getRight(), reset->getX());

    // Back to item 1, whose device has no control panel, and both buttons go away.
    choose (*labelled<juce::ComboBox> (*panel, "Output"), 1);
    deliverChanges();
    EXPECT_EQ (buttonWithText (*panel, "CONTROL PANEL"), nullptr);
    EXPECT_EQ (buttonWithText (*panel, "RESET DEVICE"), nullptr);
}

TEST_F (DeviceSettingsChoices, ResetDeviceClosesAndReopensTheSameDevice)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    choose (*labelled<juce::ComboBox> (*panel, "Output"), 2);
    deliverChanges();
    // 88200 is not in the default rate list, so reading it back after the reset shows the device
    // kept its settings rather than falling back.
    choose (*labelled<juce::ComboBox> (*panel, "Sample rate"), 88200);
    deliverChanges();

    // Snapshot of the counters, so only the reset's own close and open are counted.
    const int opens = counters.opens;
    const int closes = counters.closes;
    GuiTest::click (*buttonWithText (*panel, "RESET DEVICE"));

    // Exactly one close: the fake open() also calls close(), but close() counts only when the
    // device was open.
    EXPECT_EQ (counters.closes, closes + 1);
    EXPECT_EQ (counters.opens, opens + 1);
    EXPECT_EQ (currentDevice().getName(), "Desk Out");
    EXPECT_EQ (currentDevice().getCurrentSampleRate(), 88200.0);
}

TEST_F (DeviceSettingsChoices, TheTestButtonPlaysATestToneThroughTheOutputs)
{
    auto selector = makeSelector();
    auto* test = buttonWithText (*panelOf (*selector), "TEST");
    ASSERT_NE (test, nullptr);
    EXPECT_EQ (test->getTooltip(), "Plays a test tone");

    // The tone fades in over its first tenth; a few blocks in it is clearly audible.
    auto peakOfBlocks = [this] (int blocks) {
        float peak = 0.0f;
        for (int i = 0; i < blocks; ++i)
            peak = juce::jmax (peak, currentDevice().render().getMagnitude (0, currentDevice().getCurrentBufferSizeSamples()));
        return peak;
    };

    // Before the click the outputs stay silent, so 30 blocks peak at exactly zero.
    EXPECT_EQ (peakOfBlocks (30), 0.0f);
    GuiTest::click (*test);
    EXPECT_GT (peakOfBlocks (30), 0.1f);
}
} // namespace
