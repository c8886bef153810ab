// The kit's own texts, button look and row order.
#include "DeviceSelectorFixture.h"

#include "GuiTestSupport.h"
#include "VarnexSimpleDeviceManagerInputLevelMeter.h"

namespace
{
using DevicePanelStyle = DeviceSelectorFixture;
using PanelButtonLookAndFeel = Varnex::AudioDeviceSettingsPanel::TextButtonLookAndFeel;

// Alpha 0x33 is 51, over the kit's grey a5a4a4.
const juce::Colour panelButtonColour { 0x33a5a4a4 };

TEST_F (DevicePanelStyle, LabelsCarryTheKitsTexts)
{
    // onPanel says whether the label sits on the settings panel or on the selector itself.
    // replaces holds the colon-ended text that is expected to be absent.
    struct Case
    {
        bool onPanel;
        const char* text;
        const char* replaces;
    };
    const Case cases[] = {
        { false, "Audio device type", "Audio device type:" },
        { false, "MIDI inputs", "Active MIDI inputs:" },
        { false, "MIDI Output", "MIDI Output:" },
        { true, "Output", "Output:" },
        { true, "Input", "Input:" },
        { true, "Output Channels", "Active output channels:" },
        { true, "Input Channels", "Active input channels:" },
        { true, "Sample rate", "Sample rate:" },
        { true, "Audio buffer size", "Audio buffer size:" },
    };

    // Both MIDI sections are switched on so that their labels exist.
    Options options;
    options.midiInputs = true;
    options.midiOutput = true;
    auto selector = makeSelector (options);
    auto* panel = panelOf (*selector);
    ASSERT_NE (panel, nullptr);

    for (const auto& c : cases)
    {
        // The cast gives both branches of the conditional a common type, since the panel and the
        // selector are different Component subclasses.
        auto& owner = c.onPanel ? static_cast<juce::Component&> (*panel) : *selector;
        auto* label = labelWithText (owner, c.text);
        ASSERT_NE (label, nullptr) << c.text;
        // Each label must be attached to a control, which is what labelled relies on.
        EXPECT_NE (label->getAttachedComponent(), nullptr) << c.text;
        EXPECT_EQ (labelWithText (owner, c.replaces), nullptr) << c.replaces;
    }

    EXPECT_EQ (labelWithText (*selector, "MIDI inputs")->getJustificationType(), juce::Justification::topRight);
    EXPECT_EQ (labelWithText (*panel, "Output Channels")->getJustificationType(), juce::Justification::centredRight);
    // The list reached through the label is expected to be the same object the selector's accessor
    // returns.
    EXPECT_EQ (labelled<juce::ListBox> (*selector, "MIDI inputs"), selector->getMidiInputSelectorListBox());
}

TEST_F (DevicePanelStyle, TheMidiOutputListStartsWithNone)
{
    Options options;
    options.midiOutput = true;
    auto selector = makeSelector (options);
    auto* outputs = labelled<juce::ComboBox> (*selector, "MIDI Output");
    ASSERT_NE (outputs, nullptr);

    // The host's real MIDI outputs vary between machines, so the expected items are read at run
    // time, not fixed.
    const auto available = juce::MidiOutput::getAvailableDevices();
    // This is an ASSERT so that the indexed reads below stay in range.
    ASSERT_EQ (outputs->getNumItems(), 1 + available.size());
    EXPECT_EQ (outputs->getItemText (0), "<< none >>");
    EXPECT_EQ (outputs->getItemId (0), -1);
    for (int i = 0; i < available.size(); ++i)
        EXPECT_EQ (outputs->getItemText (i + 1), available[i].name);
}

TEST_F (DevicePanelStyle, ThePanelsOwnButtonsUseItsButtonLookTheAdvancedButtonKeepsTheInheritedOne)
{
    Options options;
    // Setting hideAdvanced adds the "Show advanced settings..." button to the panel.
    options.hideAdvanced = true;
    auto selector = makeSelector (options);
    auto* panel = panelOf (*selector);
    choose (*labelled<juce::ComboBox> (*panel, "Output"), 2); // Desk Out has a control panel
    // The panel adds its CONTROL PANEL button only after it rebuilds from the manager's change
    // message.
    deliverChanges();

    // The first button's look is recorded, and each later one is compared to it. All three must
    // share a single instance.
    const PanelButtonLookAndFeel* panelLook = nullptr;
    for (auto* text : { "TEST", "CONTROL PANEL", "RESET DEVICE" })
    {
        auto* button = buttonWithText (*panel, text);
        ASSERT_NE (button, nullptr) << text;
        auto* look = dynamic_cast<PanelButtonLookAndFeel*> (&button->getLookAndFeel());
        ASSERT_NE (look, nullptr) << text;
        if (panelLook == nullptr)
            panelLook = look;
        EXPECT_EQ (look, panelLook) << "one look-and-feel for all of them";
    }

    auto* advanced = buttonWithText (*panel, "Show advanced settings...");
    ASSERT_NE (advanced, nullptr);
    // No look is set on this button, so getLookAndFeel falls back to the parent chain. That chain
    // reaches the fixture's look set on the selector.
    EXPECT_EQ (&advanced->getLookAndFeel(), &lookAndFeel);
    EXPECT_EQ (&panel->getLookAndFeel(), &lookAndFeel);
}

TEST_F (DevicePanelStyle, TheButtonLookIsTheKitsLookWithAFaintGreyFillAndTheListFont)
{
    PanelButtonLookAndFeel look;

    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), panelButtonColour);
    // 0x33 is 51, so the fill is about 20% opaque.
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId).getAlpha(), 51);
    // The rest of the kit's colour table is there too.
    EXPECT_EQ (look.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (look.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffa5a4a4));
    EXPECT_EQ (look.findColour (juce::ListBox::backgroundColourId), juce::Colour (0xaa212121));

    juce::TextButton button ("TEST");
    // The font height is expected to stay 14 whatever the button height, even for a 10-pixel
    // button.
    for (int height : { 10, 24, 60 })
    {
        const auto font = look.getTextButtonFont (button, height);
        EXPECT_EQ (font.getTypefaceName(), "Open Sans") << height;
        EXPECT_EQ (font.getTypefaceStyle(), "SemiBold") << height;
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f) << height;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f) << height;
    }
}

// Paints only the background into a cleared, transparent ARGB image the size of the button, so
// pixels can be inspected. The colour comes from the button, which resolves it through the look
// attached to it.
juce::Image paintBackground (PanelButtonLookAndFeel& look, juce::TextButton& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
    return image;
}

TEST_F (DevicePanelStyle, ButtonBackgroundsAreRoundedFillsWithoutOutline)
{
    PanelButtonLookAndFeel look;
    juce::TextButton button ("TEST");
    button.setLookAndFeel (&look);
    // At 80 by 24, the centre pixel is (40, 12) and the edges are at x 0 and 79 and y 0 and 23.
    button.setSize (80, 24);

    const auto image = paintBackground (look, button, false, false);
    const auto centre = image.getPixelAt (40, 12);
    // A tolerance of 1 allows for rounding in the blended fill.
    EXPECT_LE (GuiTest::colourDistance (centre, panelButtonColour), 1);

    // The edges are the fill itself, not a stroke of another colour.
    for (auto p : { juce::Point<int> (1, 12), juce::Point<int> (78, 12), juce::Point<int> (40, 1), juce::Point<int> (40, 22) })
        EXPECT_LE (GuiTest::colourDistance (image.getPixelAt (p.x, p.y), centre), 1) << p.toString();

    // Rounded corners leave the very corner pixels empty.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (79, 0), juce::Point<int> (0, 23), juce::Point<int> (79, 23) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();

    // Corners 4 pixels round: the arc reaches the pixel diagonally next to the corner, which
    // a 6-pixel corner would leave empty.
    EXPECT_GT (image.getPixelAt (1, 1).getAlpha(), 0);

    button.setLookAndFeel (nullptr);
}

TEST_F (DevicePanelStyle, ConnectedEdgesGetSquareCorners)
{
    PanelButtonLookAndFeel look;
    juce::TextButton button ("TEST");
    button.setLookAndFeel (&look);
    button.setSize (80, 24);
    // Only the left edge is connected, so the left corners are expected square and filled while
    // the right ones stay rounded and empty.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);

    const auto image = paintBackground (look, button, false, false);
    EXPECT_GT (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (0, 23).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (79, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (79, 23).getAlpha(), 0);

    button.setLookAndFeel (nullptr);
}

TEST_F (DevicePanelStyle, PressedHighlightedAndDisabledButtonsChangeTheirFill)
{
    PanelButtonLookAndFeel look;
    juce::TextButton button ("TEST");
    button.setLookAndFeel (&look);
    button.setSize (80, 24);

    const auto normal = paintBackground (look, button, false, false).getPixelAt (40, 12);
    const auto highlighted = paintBackground (look, button, true, false).getPixelAt (40, 12);
    // The pressed state is painted with highlighted set as well, as it is when a button is held
    // under the pointer.
    const auto down = paintBackground (look, button, true, true).getPixelAt (40, 12);

    // The grey is light, so highlighting and pressing lay black over it, each more opaque.
    EXPECT_GT (highlighted.getAlpha(), normal.getAlpha());
    EXPECT_GT (down.getAlpha(), highlighted.getAlpha());
    EXPECT_NE (down, highlighted);

    button.setEnabled (false);
    const auto disabled = paintBackground (look, button, false, false).getPixelAt (40, 12);
    // Disabled halves the fill's alpha: 51 / 2 = 25, within 1.
    EXPECT_NEAR (disabled.getAlpha(), normal.getAlpha() / 2, 1);

    button.setLookAndFeel (nullptr);
}

// Row order: input device, input channels, then the output device and its channels.
TEST_F (DevicePanelStyle, TheInputSideIsLaidOutAboveTheOutputSide)
{
    // Two item heights check that every gap scales from h rather than from a fixed number.
    for (int itemHeight : { 24, 30 })
    {
        SCOPED_TRACE (itemHeight);
        Options options;
        // Four outputs let the output list show all four of Studio Out's channels.
        options.maxOutputs = 4;
        auto selector = makeSelector (options);
        selector->setItemHeight (itemHeight);
        auto* panel = panelOf (*selector);

        const int h = itemHeight;
        // The gap is a quarter of the item height in integer division: 24 gives 6 and 30 gives 7.
        // The controls start at 35% of the 600-pixel width (210) and span 60% of it (360).
        const int space = h / 4;
        const int left = juce::roundToInt (600 * 0.35f);
        const int width = juce::roundToInt (600 * 0.6f);

        auto* inputBox = labelled<juce::ComboBox> (*panel, "Input");
        auto* inputList = labelled<juce::ListBox> (*panel, "Input Channels");
        auto* outputBox = labelled<juce::ComboBox> (*panel, "Output");
        auto* outputList = labelled<juce::ListBox> (*panel, "Output Channels");
        auto* rates = labelled<juce::ComboBox> (*panel, "Sample rate");
        auto* sizes = labelled<juce::ComboBox> (*panel, "Audio buffer size");
        auto* test = buttonWithText (*panel, "TEST");
        auto* meter = childOfType<Varnex::SimpleDeviceManagerInputLevelMeter> (*panel);
        for (auto* c : std::initializer_list<juce::Component*> { inputBox, inputList, outputBox, outputList, rates, sizes, test, meter })
            ASSERT_NE (c, nullptr);

        // Each list row is 22 pixels plus 2: two inputs give 46 and four outputs give 90, whatever
        // h is.
        const int inputListHeight = 2 * 22 + 2;
        const int outputListHeight = 4 * 22 + 2;

        int y = 0;
        // The input box shares its row with the meter, leaving the TEST button's width plus one
        // gap for it.
        EXPECT_EQ (inputBox->getBounds(), juce::Rectangle<int> (left, y, width - test->getWidth() - space, h));
        EXPECT_EQ (meter->getBounds(), juce::Rectangle<int> (left + width - test->getWidth(), y, test->getWidth(), h));
        y += h + space;
        EXPECT_EQ (inputList->getBounds(), juce::Rectangle<int> (left, y, width, inputListHeight));
        EXPECT_EQ (labelWithText (*panel, "Input Channels")->getBounds(),
                   juce::Rectangle<int> (0, inputList->getBounds().getCentreY() - h / 2, left, h));
        // Sections are separated by three gaps. For h = 24 the output row lands at 30 + 46 + 6 +
        // 12 = 94.
        y += inputListHeight + space + space * 2;
        EXPECT_EQ (outputBox->getBounds(), juce::Rectangle<int> (left, y, width - test->getWidth() - space, h));
        EXPECT_EQ (test->getBounds(), juce::Rectangle<int> (left + width - test->getWidth(), y, test->getWidth(), h));
        y += h + space;
        EXPECT_EQ (outputList->getBounds(), juce::Rectangle<int> (left, y, width, outputListHeight));
        y += outputListHeight + space + space * 2;
        EXPECT_EQ (rates->getBounds(), juce::Rectangle<int> (left, y, width, h));
        y += h + space;
        EXPECT_EQ (sizes->getBounds(), juce::Rectangle<int> (left, y, width, h));
        // For h = 24 this ends at 262 + 24 + 12 = 298, the expected panel height.
        y += h + space + space;
        EXPECT_EQ (panel->getHeight(), y);

        // The panel spans the selector below the device-type row.
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 15 + h + space * 3, 600, y));
    }
}

// The meter's width is read from the TEST button before the button is refitted to its text.
// Shrinking the button to 7 and running resized shows the meter taking that 7 while the button
// returns to its fitted width.
TEST_F (DevicePanelStyle, TheMeterTakesTheTestButtonsWidthFromBeforeTheButtonIsFitted)
{
    auto selector = makeSelector();
    auto* panel = panelOf (*selector);
    auto* test = buttonWithText (*panel, "TEST");
    auto* meter = childOfType<Varnex::SimpleDeviceManagerInputLevelMeter> (*panel);
    ASSERT_NE (test, nullptr);
    ASSERT_NE (meter, nullptr);

    const int fitted = test->getWidth();
    ASSERT_GT (fitted, 7);
    test->setSize (7, test->getHeight());

    panel->resized();

    EXPECT_EQ (meter->getWidth(), 7);
    EXPECT_EQ (test->getWidth(), fitted);
}

TEST_F (DevicePanelStyle, WithoutATestButtonTheMeterTakesASixthOfTheRow)
{
    Options options;
    // With no outputs there is no TEST button or output row, so the meter falls back to a sixth of
    // the 360-pixel row (60) at the top.
    options.maxOutputs = 0;
    auto selector = makeSelector (options);
    auto* panel = panelOf (*selector);
    EXPECT_EQ (buttonWithText (*panel, "TEST"), nullptr);
    EXPECT_EQ (labelWithText (*panel, "Output"), nullptr);

    auto* meter = childOfType<Varnex::SimpleDeviceManagerInputLevelMeter> (*panel);
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getWidth(), juce::roundToInt (600 * 0.6f) / 6);
    EXPECT_EQ (meter->getY(), 0);
}

TEST_F (DevicePanelStyle, TheTestButtonIsFittedToItsTextInTheListFont)
{
    auto selector = makeSelector();
    auto* test = buttonWithText (*panelOf (*selector), "TEST");
    ASSERT_NE (test, nullptr);

    // JUCE fits a text button to its font's width of the text plus the button height.
    const auto font = Varnex::createPopupFont();
    // For the fitted width, the string width in the popup font is added to the button's own
    // height.
    EXPECT_EQ (test->getWidth(), font.getStringWidth ("TEST") + test->getHeight());
}
} // namespace
