// The channel lists: their rows, and what switching a channel does within the limits.
#include "DeviceSelectorFixture.h"

#include "DeviceListRows.h"
#include "GuiTestSupport.h"

namespace
{
using ChannelSelector = DeviceSelectorFixture;

// Whether the list draws row exactly as a row showing text in that state.
bool rowShows (juce::ListBox& list, int row, const juce::String& text, bool enabled)
{
    // Both images are one row in size and start transparent, so they match only when the same
    // pixels are drawn on both.
    const int w = list.getVisibleRowWidth();
    const int h = list.getRowHeight();
    juce::Image drawn (juce::Image::ARGB, w, h, true);
    juce::Image expected (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (drawn);
        // The model paints the row unselected into the first image.
        list.getModel()->paintListBoxItem (row, g, w, h, false);
    }
    {
        juce::Graphics g (expected);
        // The expected image is filled with the list's background before the tick row is drawn
        // over it, so a model that paints its own background can match.
        g.fillAll (list.findColour (juce::ListBox::backgroundColourId));
        Varnex::DeviceListRows::paintTickRow (g, list, text, w, h, enabled);
    }
    // A single differing pixel fails the comparison, so the text, the enabled state and the layout
    // must all agree.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (drawn.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return false;
    return true;
}

// A press and release on the row at x, delivered to the row component under that point as the
// mouse would deliver them.
void pressRow (juce::ListBox& list, int row, int x)
{
    // With true, getRowPosition gives the row's rectangle relative to the list, so this point is
    // in list coordinates at the row's vertical centre.
    const auto inList = juce::Point<int> (x, list.getRowPosition (row, true).getCentreY());
    auto* rowComponent = list.getComponentAt (inList);
    ASSERT_NE (rowComponent, nullptr);
    // The point must hit a row component and not the list itself; otherwise the press would not
    // reach the row's own mouse handling.
    ASSERT_NE (rowComponent, &list);
    // The point is converted into the row component's own coordinates, because press and release
    // take a point local to the component they are given.
    const auto local = rowComponent->getLocalPoint (&list, inList).toFloat();
    GuiTest::press (*rowComponent, local);
    GuiTest::release (*rowComponent, local);
}

TEST_F (ChannelSelector, ListsShowTheCurrentDevicesChannels)
{
    Options options;
    // Only the output limit is raised; the input list still shows two rows under the default
    // options.
    options.maxOutputs = 4;
    auto selector = makeSelector (options);
    auto* panel = panelOf (*selector);

    auto* outputs = labelled<juce::ListBox> (*panel, "Output Channels");
    auto* inputs = labelled<juce::ListBox> (*panel, "Input Channels");
    ASSERT_NE (outputs, nullptr);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (outputs->getModel()->getNumRows(), 4);
    EXPECT_EQ (inputs->getModel()->getNumRows(), 2);
    // Two outputs and both inputs are on by default.
    EXPECT_TRUE (rowShows (*outputs, 0, "Out 1", true));
    EXPECT_TRUE (rowShows (*outputs, 1, "Out 2", true));
    EXPECT_TRUE (rowShows (*outputs, 2, "Out 3", false));
    EXPECT_TRUE (rowShows (*outputs, 3, "Out 4", false));
    // A row with the wrong label fails, which shows that rowShows compares the text and not only
    // the state.
    EXPECT_FALSE (rowShows (*outputs, 3, "Out 3", false));
    EXPECT_TRUE (rowShows (*inputs, 1, "In 2", true));
    EXPECT_EQ (outputs->getRowHeight(), 22);
    EXPECT_EQ (outputs->getOutlineThickness(), 1);
    // Four rows of 22 fit in the 100-pixel limit; the outline adds one pixel each side.
    EXPECT_EQ (outputs->getHeight(), 4 * 22 + 2);
    EXPECT_EQ (inputs->getHeight(), 2 * 22 + 2);
}

TEST_F (ChannelSelector, ListsAppearOnlyWhenTheDeviceHasMoreChannelsThanTheMinimum)
{
    struct Case
    {
        int minInputs, maxInputs, minOutputs, maxOutputs;
        bool inputList, outputList;
    };
    // A list appears only when its maximum is above its minimum: inputs 2..2 give no list, while
    // inputs 1..2 give one.
    const Case cases[] = {
        { 0, 2, 0, 2, true, true },
        { 0, 0, 0, 2, false, true }, // no inputs wanted
        { 2, 2, 0, 2, false, true }, // the device has no more inputs than the minimum
        { 0, 2, 4, 4, true, false },
        { 1, 2, 3, 4, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.minInputs) + " " + juce::String (c.maxInputs) + " " + juce::String (c.minOutputs)
                      + " " + juce::String (c.maxOutputs));
        Options options;
        options.minInputs = c.minInputs;
        options.maxInputs = c.maxInputs;
        options.minOutputs = c.minOutputs;
        options.maxOutputs = c.maxOutputs;
        auto selector = makeSelector (options);
        auto* panel = panelOf (*selector);
        EXPECT_EQ (labelled<juce::ListBox> (*panel, "Input Channels") != nullptr, c.inputList);
        EXPECT_EQ (labelled<juce::ListBox> (*panel, "Output Channels") != nullptr, c.outputList);
    }
}

struct ToggleCase
{
    const char* what;
    int minOutputs, maxOutputs;
    juce::int64 before; // active output channels, bit per channel
    int row;
    // The active output channels expected after the click, in the same bit layout as before.
    juce::int64 after;
};

TEST_F (ChannelSelector, AClickOnATickSwitchesThatChannelWithinTheLimits)
{
    // For example, with a maximum of 2 and 0b0011 on, clicking row 3 drops channel 0 and adds
    // channel 3, giving 0b1010; when the clicked row is the lowest, the highest active channel
    // goes instead, so 0b0110 with row 0 gives 0b0011.
    const ToggleCase cases[] = {
        { "switch on below the maximum", 0, 4, 0b0011, 2, 0b0111 },
        { "switch off above the minimum", 1, 4, 0b0011, 0, 0b0010 },
        { "the last channel stays on at the minimum", 1, 4, 0b0010, 1, 0b0010 },
        { "at the maximum the lowest goes when a higher one comes", 0, 2, 0b0011, 3, 0b1010 },
        { "at the maximum the highest goes when the lowest comes", 0, 2, 0b0110, 0, 0b0011 },
        { "a maximum of one moves the channel", 0, 1, 0b0100, 1, 0b0010 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Options options;
        options.minOutputs = c.minOutputs;
        options.maxOutputs = c.maxOutputs;
        auto selector = makeSelector (options);

        auto setup = manager.getAudioDeviceSetup();
        // The default-channel flag is cleared so that the explicit bit mask applies; the test then
        // checks that the flag stays cleared after the click.
        setup.useDefaultOutputChannels = false;
        setup.outputChannels = juce::BigInteger (c.before);
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
        // Changes are delivered so the selector's rows show the new setup before the click.
        deliverChanges();

        auto* list = labelled<juce::ListBox> (*panelOf (*selector), "Output Channels");
        ASSERT_NE (list, nullptr);
        // x = 5 is on the tick near the row's left edge.
        pressRow (*list, c.row, 5);

        EXPECT_EQ (currentDevice().getActiveOutputChannels(), juce::BigInteger (c.after));
        EXPECT_FALSE (manager.getAudioDeviceSetup().useDefaultOutputChannels);
    }
}

TEST_F (ChannelSelector, AClickBesideTheTickOnlySelectsTheRow)
{
    auto selector = makeSelector();
    auto* list = labelled<juce::ListBox> (*panelOf (*selector), "Input Channels");
    ASSERT_NE (list, nullptr);
    const auto before = currentDevice().getActiveInputChannels();

    // A press at row height + 10 falls beside the tick, so it selects row 1 without switching its
    // channel.
    pressRow (*list, 1, list->getRowHeight() + 10);

    EXPECT_EQ (currentDevice().getActiveInputChannels(), before);
    EXPECT_EQ (list->getSelectedRow(), 1);
}

TEST_F (ChannelSelector, ReturnAndDoubleClickSwitchTheSelectedRow)
{
    Options options;
    options.maxInputs = 2;
    auto selector = makeSelector (options);
    auto* list = labelled<juce::ListBox> (*panelOf (*selector), "Input Channels");
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (currentDevice().getActiveInputChannels(), juce::BigInteger (0b11));

    list->selectRow (1);
    // Return on the selected row 1 switches input 2 off, leaving 0b01.
    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (currentDevice().getActiveInputChannels(), juce::BigInteger (0b01));
    // Changes are delivered between the two toggles, so the second one acts on the updated state.
    deliverChanges();

    // The double-click goes to the model directly, at a point past the tick, and switches row 1
    // back on.
    list->getModel()->listBoxItemDoubleClicked (1, GuiTest::mouseEvent (*list, { 60.0f, 5.0f }));
    EXPECT_EQ (currentDevice().getActiveInputChannels(), juce::BigInteger (0b11));
}

TEST_F (ChannelSelector, StereoPairsAreNamedAndSwitchedTogether)
{
    Options options;
    options.maxOutputs = 4;
    options.stereoPairs = true;
    auto selector = makeSelector (options);
    auto* list = labelled<juce::ListBox> (*panelOf (*selector), "Output Channels");
    ASSERT_NE (list, nullptr);
    // With pairs, four outputs make two rows, and each row stands for two adjacent channels.
    EXPECT_EQ (list->getModel()->getNumRows(), 2);
    ASSERT_EQ (currentDevice().getActiveOutputChannels(), juce::BigInteger (0b0011));
    EXPECT_TRUE (rowShows (*list, 0, "Out 1 + 2", true));
    EXPECT_TRUE (rowShows (*list, 1, "Out 3 + 4", false));

    pressRow (*list, 1, 5);
    // Switching row 1 on turns channels 3 and 4 on together, which are bits 2 and 3.
    EXPECT_EQ (currentDevice().getActiveOutputChannels(), juce::BigInteger (0b1111));
    deliverChanges();
    EXPECT_TRUE (rowShows (*list, 1, "Out 3 + 4", true));

    pressRow (*list, 0, 5);
    // Switching row 0 off clears both bits of the first pair, leaving 0b1100.
    EXPECT_EQ (currentDevice().getActiveOutputChannels(), juce::BigInteger (0b1100));
    deliverChanges();
    EXPECT_TRUE (rowShows (*list, 0, "Out 1 + 2", false));
}

struct PairCase
{
    juce::StringArray channels;
    juce::StringArray rows;
};

TEST_F (ChannelSelector, PairsAreNamedAfterTheFirstChannelAndWhatDiffersInTheSecond)
{
    // A pair is named after its first channel; the second adds only the word where it differs,
    // matched without regard to case. An odd last channel gets a row of its own.
    const PairCase cases[] = {
        { { "Output 1", "Output 2", "Output 3" }, { "Output 1 + 2", "Output 3" } },
        { { "Left", "Right" }, { "Left + Right" } },
        { { "In 11", "In 12" }, { "In 11 + 12" } },         // split at a space, not inside "11"
        { { "Analog 1", "ANALOG 2" }, { "Analog 1 + 2" } }, // case does not matter
        { { " Main ", "Main" }, { "Main + Main" } },        // no shared beginning: both names, trimmed
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channels.joinIntoString ("|"));
        auto description = studioOut();
        // Each case gets a distinct device name, and the setup then selects the newly plugged-in
        // device by that name.
        description.name = "Pairs " + juce::String (++n);
        description.outputs = c.channels;
        multiType->plugIn (description);
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = description.name;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
        deliverChanges();

        Options options;
        options.maxOutputs = 4;
        options.stereoPairs = true;
        auto selector = makeSelector (options);
        auto* list = labelled<juce::ListBox> (*panelOf (*selector), "Output Channels");
        ASSERT_NE (list, nullptr);
        // Three channels give two rows, and the last row is unpaired.
        ASSERT_EQ (list->getModel()->getNumRows(), c.rows.size());
        // The two default output channels make up the first pair.
        for (int row = 0; row < c.rows.size(); ++row)
            EXPECT_TRUE (rowShows (*list, row, c.rows[row], row == 0)) << c.rows[row];
    }
}
} // namespace
