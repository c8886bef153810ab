/*
 * Tests the power amp settings strip: two rows of four radio toggles, input boost and
 * oversampling, each with a label. The tests check their text, names, radio groups and layout,
 * what clicks do, the colours and the spacing of the captions. The fixture builds the strip from a
 * processor and an empty NoEditor and gives it bounds in its constructor, so every test sees a
 * laid-out strip. texts() and states() turn a row into a list or a string, so a whole row is
 * compared in one expectation.
 */
#include "GuiTestSupport.h"
#include "PowerAmpSettingsPanel.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An empty type for the strip's editor parameter: the strip compiles and runs with it, so these
// tests need no editor.
struct NoEditor
{
};

using Strip = Varnex::Stravel::Panel::Settings::PowerAmp<QuorlePowerAmpAudioProcessor, NoEditor>;
using Toggle = Varnex::Control::Toggle<QuorlePowerAmpAudioProcessor>;

class SettingsPanelTest : public ::testing::Test
{
protected:
    // Setting the bounds lays out the children. Their bounds are relative to the strip, so the y
    // of 29 does not appear in the layout cases.
    SettingsPanelTest() { strip.setBounds (0, 29, 650, 31); }

    juce::StringArray texts (const std::array<std::unique_ptr<Toggle>, 4>& toggles)
    {
        juce::StringArray result;
        for (const auto& toggle : toggles)
            result.add (toggle->button->getButtonText());
        return result;
    }

    // "0010": which of the four toggles are on.
    static std::string states (const std::array<std::unique_ptr<Toggle>, 4>& toggles)
    {
        std::string result;
        for (const auto& toggle : toggles)
            result += toggle->button->getToggleState() ? '1' : '0';
        return result;
    }

    // processor and editor are declared before strip, so they are constructed first and strip is
    // given live references.
    QuorlePowerAmpAudioProcessor processor;
    NoEditor editor;
    Strip strip { processor, editor };
};
} // namespace

TEST_F (SettingsPanelTest, HoldsTwoLabelledRowsOfFourToggles)
{
    EXPECT_EQ (strip.getComponentID(), "FXSETTINGS");
    EXPECT_EQ (strip.getName(), "");
    EXPECT_EQ (texts (strip.inputBoostToggles), juce::StringArray ({ "OFF", "+6dB", "+12dB", "+24dB" }));
    EXPECT_EQ (texts (strip.oversamplingToggles), juce::StringArray ({ "OFF", "2x", "4x", "8x" }));
    EXPECT_EQ (strip.inputBoostLabel->getText(), "INPUT BOOST");
    EXPECT_EQ (strip.inputBoostLabel->getName(), "");
    EXPECT_EQ (strip.oversamplingLabel->getText(), "OVERSAMPLING");
    EXPECT_EQ (strip.oversamplingLabel->getName(), "ovLabel_");
    // Each row has its own radio group id, which keeps a click in one row from changing the other
    // row.
    for (const auto& toggle : strip.inputBoostToggles)
        EXPECT_EQ (toggle->button->getRadioGroupId(), 9436);
    for (const auto& toggle : strip.oversamplingToggles)
        EXPECT_EQ (toggle->button->getRadioGroupId(), 9435);
}

TEST_F (SettingsPanelTest, LaysOutBothRowsAcrossTheStrip)
{
    const struct
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { strip.inputBoostLabel.get(), { 5, 1, 76, 30 } },
        { strip.inputBoostToggles[0].get(), { 81, 1, 35, 30 } },
        { strip.inputBoostToggles[3].get(), { 186, 1, 35, 30 } },
        { strip.oversamplingLabel.get(), { 415, 1, 90, 30 } },
        { strip.oversamplingToggles[0].get(), { 505, 1, 35, 30 } },
        { strip.oversamplingToggles[1].get(), { 540, 1, 35, 30 } },
        { strip.oversamplingToggles[2].get(), { 575, 1, 35, 30 } },
        { strip.oversamplingToggles[3].get(), { 610, 1, 35, 30 } },
    };
    // The name is streamed so a failing case shows which component it is; unnamed components print
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.component->getName();
    // The button's bounds are relative to its toggle, so it starts at 0, 0. The toggles sit 35 px
    // apart from x 81: 81, 116, 151 and 186, as the cases above show for the first and last.
    EXPECT_EQ (strip.inputBoostToggles[1]->button->getBounds(), juce::Rectangle<int> (0, 0, 35, 30));
}

TEST_F (SettingsPanelTest, AClickTurnsOneToggleOnWithinItsRowOnly)
{
    // What the editor's handlers would have set, click by click.
    std::string chosen;
    // Each handler appends its index, so the string records the order of the clicks.
    for (size_t i = 0; i < strip.inputBoostToggles.size(); ++i)
        strip.inputBoostToggles[i]->button->onClick = [&chosen, i] { chosen += std::to_string (i); };
    // Set without notification, so no handler runs; it shows that input boost clicks leave this
    // row alone.
    strip.oversamplingToggles[1]->button->setToggleState (true, juce::dontSendNotification);

    GuiTest::click (*strip.inputBoostToggles[0]->button);
    GuiTest::click (*strip.inputBoostToggles[2]->button);
    GuiTest::click (*strip.inputBoostToggles[2]->button); // clicking the one that is on keeps it on
    // "022": every click ran its handler, including the second click on toggle 2.
    EXPECT_EQ (chosen, "022");
    EXPECT_EQ (states (strip.inputBoostToggles), "0010");
    EXPECT_EQ (states (strip.oversamplingToggles), "0100");

    // A click in the oversampling row switches within that row; input boost keeps toggle 2 on.
    GuiTest::click (*strip.oversamplingToggles[3]->button);
    EXPECT_EQ (states (strip.oversamplingToggles), "0001");
    EXPECT_EQ (states (strip.inputBoostToggles), "0010");
}

TEST_F (SettingsPanelTest, StateBarIsOrangeWhenOnAndDarkGreyWhenOff)
{
    auto& on = *strip.inputBoostToggles[1];
    auto& off = *strip.inputBoostToggles[2];
    // Only one toggle is switched on, so the two snapshots differ only in their state.
    on.button->setToggleState (true, juce::dontSendNotification);

    // The bar is the 2 px band just above y 22 (30 px high toggle: text area 8..22), 1 px in from each side.
    const auto onImage = GuiTest::snapshot (on);
    const auto offImage = GuiTest::snapshot (off);
    // A tolerance of 2 per channel allows for rounding in blending.
    EXPECT_LE (GuiTest::colourDistance (onImage.getPixelAt (17, 21), juce::Colour (0xffed562b)), 2);
    EXPECT_LE (GuiTest::colourDistance (offImage.getPixelAt (17, 21), juce::Colour (0xff525252)), 2);
    // x 0 is transparent, which shows the 1 px inset of the bar.
    EXPECT_EQ (onImage.getPixelAt (0, 21).getAlpha(), 0);  // inset on the left
    EXPECT_EQ (onImage.getPixelAt (17, 23).getAlpha(), 0); // nothing below the bar
}

TEST_F (SettingsPanelTest, DarkensWhatLiesBehindItToThirtyPercent)
{
    // The image is opaque and filled white, so the darkening is measured against full brightness.
    juce::Image image (juce::Image::RGB, 650, 31, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    // Only the strip's own paint() runs, not its children's, so the pixel shows the strip's fill
    // alone.
    strip.paint (g);
    const auto pixel = image.getPixelAt (300, 15); // between the two rows
    // 30 % of 255 is 76.5, so 77 within 1 covers rounding either way.
    EXPECT_NEAR (pixel.getRed(), 77, 1);
    EXPECT_NEAR (pixel.getGreen(), 77, 1);
    EXPECT_NEAR (pixel.getBlue(), 77, 1);
}

// "+12dB" and "+24dB" are wider than their 35 px toggles at the strip's font: they ran into each
// other. Every caption keeps to its own toggle, with a gap to the next, at both window scales.
TEST_F (SettingsPanelTest, CaptionsKeepAGapBetweenNeighbours)
{
    // At scale 2 the snapshot is 1300 x 62, and every band below is doubled.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = GuiTest::snapshot (strip, scale);
        // Anything brighter than 0.12 counts as caption; the strip's dark fill and transparent
        // pixels stay below it.
        const auto isText = [] (juce::Colour c) { return c.getBrightness() > 0.12f; };
        for (const auto* row : { &strip.inputBoostToggles, &strip.oversamplingToggles })
            for (const auto& toggle : *row)
            {
                const auto text = toggle->button->getButtonText();
                // The caption's band, above the state bar.
                const auto band = (toggle->getBounds().withTrimmedTop (8).withHeight (12).toFloat() * scale).toNearestInt();
                int first = -1, last = -1;
                // A caption running into its neighbour shows at the neighbour's edge.
                for (int x = band.getX(); x < band.getRight(); ++x)
                    for (int y = band.getY(); y < band.getBottom(); ++y)
                        if (isText (image.getPixelAt (x, y)))
                        {
                            // The break leaves the column after its first text pixel, so first is
                            // the leftmost column with text and last the rightmost.
                            first = first < 0 ? x : first;
                            last = x;
                            break;
                        }
                ASSERT_GE (first, 0) << text;
                // At scale 1 the gap is 2: a caption in the band from 81 to 116 must start at or
                // after 83 and end before 114, which leaves two neighbours at least 4 px apart.
                const int gap = 2 * (int) scale; // to the toggle's edge: 4 px between neighbours
                EXPECT_GE (first, band.getX() + gap) << text;
                EXPECT_LT (last, band.getRight() - gap) << text;
            }
    }
}
