/*
 * Tests for the filmstrip widgets: the knob, the two-state button, the kick button and the
 * value-driven image. Each test builds a synthetic strip with GuiTest whose pixels encode either a
 * frame number or a source row. It renders the widget into a snapshot and decodes a pixel to learn
 * which frame, or which rows, were drawn. Values, button states and mouse events are fed straight
 * into the widget, with no message loop running.
 */
#include "GuiTestSupport.h"
#include "Varnex2StateButton.h"
#include "Varnex2StateKickButton.h"
#include "VarnexImage.h"
#include "VarnexImages.h"
#include "VarnexKnob.h"

#include <gtest/gtest.h>

namespace
{
// The frame a widget shows, read from the middle of a frame-coded filmstrip.
int shownFrame (juce::Component& widget)
{
    // The centre pixel lies inside the drawn frame however far the widget stretches it, so the
    // decoded frame does not depend on the bounds.
    const auto image = GuiTest::snapshot (widget);
    return GuiTest::frameOf (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2));
}

// Counts the repaint requests a visible component makes.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Whole and partial invalidations both add one to the count, so `count` is the number of
    // repaint requests of any size.
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}
    // Public so a test can reset it to zero after the one invalidation that installing the counter
    // causes.
    int count = 0;
};
} // namespace

//==============================================================================
TEST (GuiKitFilmstrip, CutsFramesByIntegerDivisionAndDropsRemainderRows)
{
    struct Case
    {
        // extraRows are rows appended below the last whole frame; integer division of the strip's
        // height by the frame count must leave them out.
        int width, frameHeight, frames, extraRows;
    };
    // 80 x 321 as two frames: 160 each, the last row never shown; the knob strip: 101 x 118.
    for (const auto& c : { Case { 80, 160, 2, 1 }, Case { 4, 118, 101, 0 }, Case { 6, 139, 4, 0 } })
    {
        VarnexKnob knob ("k");
        knob.setImage (GuiTest::rowCodedFilmstrip (c.width, c.frameHeight, c.frames, c.extraRows), c.frames, false);
        knob.setBounds (0, 0, c.width, c.frameHeight);

        for (const int frame : { 0, c.frames - 1 })
        {
            // Maps the frame index to a value from 0 to 1, so 0 selects the first frame and 1
            // selects the last.
            knob.setValue ((double) frame / (c.frames - 1), juce::dontSendNotification);
            const auto image = GuiTest::snapshot (knob);
            // The top drawn row must be the frame's first source row, frame * frameHeight; for
            // example, frame 1 of 160-row frames starts at row 160.
            EXPECT_EQ (GuiTest::rowOf (image.getPixelAt (0, 0)), frame * c.frameHeight) << c.frames << " frames";
            // The bottom drawn row is (frame + 1) * frameHeight - 1, so in the 321-row strip the
            // last row shown is 319 and row 320 never appears.
            EXPECT_EQ (GuiTest::rowOf (image.getPixelAt (0, c.frameHeight - 1)), (frame + 1) * c.frameHeight - 1)
                << c.frames << " frames";
        }
    }
}

TEST (GuiKitFilmstrip, KnobRoundsItsFrameUp)
{
    struct Case
    {
        double minimum, maximum, interval, value;
        int frames, expectedFrame;
    };
    // clang-format off
    const Case cases[] = {
        { 0.0, 1.0, 0.0, 0.0, 101, 0 },    { 0.0, 1.0, 0.0, 1.0, 101, 100 },  { 0.0, 1.0, 0.0, 0.001, 101, 1 },
        { 0.0, 1.0, 0.0, 0.483, 101, 49 }, { 0.0, 1.0, 0.0, 0.4801, 101, 49 }, { 0.0, 1.0, 0.0, 0.48, 101, 48 },
        { 0.0, 1.0, 0.0, 0.5, 2, 1 },      { 0.0, 3.0, 1.0, 0.0, 4, 0 },       { 0.0, 3.0, 1.0, 1.0, 4, 1 },
        { 0.0, 3.0, 1.0, 2.0, 4, 2 },      { 0.0, 3.0, 1.0, 3.0, 4, 3 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        VarnexKnob knob ("k");
        knob.setRange (c.minimum, c.maximum, c.interval);
        knob.setImage (GuiTest::frameCodedFilmstrip (10, 8, c.frames), c.frames, false);
        knob.setBounds (0, 0, 30, 20); // stretched: the frame fills the bounds
        // The cases show the frame index rounded up: 0.001 of 101 frames is 0.1, which gives frame
        // 1; 0.4801 gives 48.01, which gives 49; 0.48 lands exactly on 48. With range 0..3 and
        // interval 1 over 4 frames, each value is its own frame.
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (shownFrame (knob), c.expectedFrame) << "value " << c.value << " of " << c.frames << " frames";
    }
}

TEST (GuiKitFilmstrip, KnobDrawsTheEmbeddedArtworkFrame)
{
    const auto strip = juce::ImageCache::getFromMemory (VarnexImages::knob_png, VarnexImages::knob_pngSize);
    ASSERT_EQ (strip.getWidth(), 126);
    // 11918 rows are exactly 101 frames of 118 rows.
    ASSERT_EQ (strip.getHeight(), 11918);

    VarnexKnob knob ("volumeKnob_");
    knob.setImage (strip, 101, false);
    knob.setBounds (0, 0, 126, 118);
    // 0.483 over 101 frames gives 48.3, which rounds up to frame 49, the rectangle clipped from
    // row 49 * 118 below.
    knob.setValue (0.483, juce::dontSendNotification);

    juce::Image expected (juce::Image::ARGB, 126, 118, true);
    {
        juce::Graphics g (expected);
        // The reference is drawn at natural size, and that matches the knob's bounds, so no
        // scaling comes into the comparison.
        g.drawImageAt (strip.getClippedImage ({ 0, 49 * 118, 126, 118 }), 0, 0);
    }
    const auto image = GuiTest::snapshot (knob);
    int differing = 0;
    for (int y = 0; y < 118; ++y)
        for (int x = 0; x < 126; ++x)
            differing += GuiTest::colourDistance (image.getPixelAt (x, y), expected.getPixelAt (x, y)) > 1 ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST (GuiKitFilmstrip, KnobWithoutImageDrawsNothingButStillDrags)
{
    VarnexKnob knob ("k");
    knob.setBounds (0, 0, 60, 60);
    knob.setVisible (true);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (knob)));

    // A valid image replaced by a null one: nothing again.
    knob.setImage (GuiTest::frameCodedFilmstrip (10, 8, 3), 3, false);
    EXPECT_FALSE (GuiTest::isFullyTransparent (GuiTest::snapshot (knob)));
    // Setting a null image after a valid one must clear what is drawn, not keep the old strip.
    knob.setImage ({}, 3, false);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (knob)));

    knob.setValue (0.2, juce::dontSendNotification);
    knob.mouseDown (GuiTest::mouseEvent (knob, { 30.0f, 50.0f }));
    // Dragging upward from y 50 to y 0 must raise the value, even though nothing is drawn.
    knob.mouseDrag (GuiTest::mouseEvent (knob, { 30.0f, 0.0f }));
    knob.mouseUp (GuiTest::mouseEvent (knob, { 30.0f, 0.0f }));
    EXPECT_GT (knob.getValue(), 0.2);
}

TEST (GuiKitFilmstrip, KnobReturnsToItsDoubleClickValue)
{
    struct Case
    {
        double value, returnValue;
        bool altClick;
    };
    // Cases: a plain double-click takes 0.8 back to 0.5; an alt-click takes 0.8 to 0.0 and 0.1 to
    // 0.5.
    for (const auto& c : { Case { 0.8, 0.5, false }, Case { 0.8, 0.0, true }, Case { 0.1, 0.5, true } })
    {
        VarnexKnob knob ("k");
        knob.setBounds (0, 0, 60, 60);
        knob.setVisible (true);
        knob.setValue (c.value, juce::dontSendNotification);
        knob.setDoubleClickReturnValue (true, c.returnValue, juce::ModifierKeys::altModifier);
        int changes = 0;
        knob.onValueChange = [&changes] { ++changes; };

        const juce::Point<float> centre { 30.0f, 30.0f };
        if (c.altClick)
        {
            const juce::ModifierKeys altLeft (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
            knob.mouseDown (GuiTest::mouseEvent (knob, centre, altLeft));
            knob.mouseUp (GuiTest::mouseEvent (knob, centre, altLeft));
        }
        else
        {
            knob.mouseDown (GuiTest::mouseEvent (knob, centre));
            knob.mouseUp (GuiTest::mouseEvent (knob, centre));
            // The last argument is the click count, 2 for a double-click.
            knob.mouseDoubleClick (GuiTest::mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, 2));
        }
        EXPECT_DOUBLE_EQ (knob.getValue(), c.returnValue);
        // Exactly one change is expected, so the plain click before the double-click must not move
        // the value.
        EXPECT_EQ (changes, 1);
    }
}

//==============================================================================
TEST (GuiKitFilmstrip, TwoStateButtonTogglesOnClickAndShowsItsState)
{
    Varnex2StateButton button ("onSwitch_");
    EXPECT_EQ (button.getName(), "onSwitch_");
    EXPECT_TRUE (button.getClickingTogglesState());
    button.setImage (GuiTest::frameCodedFilmstrip (8, 16, 2));
    // Bounds of 40 x 80 are the 8 x 16 frame at five times its size.
    button.setBounds (0, 0, 40, 80);
    button.setVisible (true);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    EXPECT_EQ (shownFrame (button), 0);
    GuiTest::click (button);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (shownFrame (button), 1);

    // Pressed but not released: a toggling button shows its state, not the press.
    const juce::Point<float> centre { 20.0f, 40.0f };
    // The button is pressed while toggled on; it keeps frame 1 until the release toggles it off.
    GuiTest::press (button, centre);
    EXPECT_TRUE (button.isDown());
    EXPECT_EQ (shownFrame (button), 1);
    GuiTest::release (button, centre);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (shownFrame (button), 0);
    EXPECT_EQ (clicks, 2);

    // Hovering changes nothing.
    button.setState (juce::Button::buttonOver);
    EXPECT_EQ (shownFrame (button), 0);
}

TEST (GuiKitFilmstrip, TwoStateButtonShowsThePressWhenItDoesNotToggle)
{
    Varnex2StateButton button ("b");
    // Without toggling, frame 1 means the button is down.
    button.setClickingTogglesState (false);
    button.setImage (GuiTest::frameCodedFilmstrip (8, 16, 2));
    button.setBounds (0, 0, 8, 16);
    button.setVisible (true);

    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (shownFrame (button), 1);
    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (shownFrame (button), 0);
}

TEST (GuiKitFilmstrip, TwoStateButtonKeepsItsFrameSizeWhenGivenNoImage)
{
    // A null image draws nothing; the next valid image brings its own sizes.
    Varnex2StateButton button ("b");
    button.setBounds (0, 0, 8, 16);
    button.setVisible (true);
    button.setImage ({});
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (button)));
    // With no image the button still toggles on a click.
    GuiTest::click (button);
    EXPECT_TRUE (button.getToggleState());
    button.setImage (GuiTest::rowCodedFilmstrip (8, 160, 2, 1));
    button.setBounds (0, 0, 8, 160);
    const auto image = GuiTest::snapshot (button);
    // The button is still toggled on, so frame 1 of the 160-row frames must show rows 160 to 319,
    // and the spare row 320 is dropped.
    EXPECT_EQ (GuiTest::rowOf (image.getPixelAt (0, 0)), 160);
    EXPECT_EQ (GuiTest::rowOf (image.getPixelAt (0, 159)), 319);
}

TEST (GuiKitFilmstrip, KickButtonShowsItsSecondFrameOnlyWhileHeld)
{
    Varnex2StateKickButton button ("cab1ShortcutButton_");
    // A kick button does not toggle by default, so it returns to frame 0 on release.
    EXPECT_FALSE (button.getClickingTogglesState());
    button.setImage (GuiTest::frameCodedFilmstrip (8, 16, 2));
    button.setBounds (0, 0, 8, 16);
    button.setVisible (true);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    const juce::Point<float> centre { 4.0f, 8.0f };
    GuiTest::enter (button, centre);
    EXPECT_EQ (shownFrame (button), 0); // hover is ignored
    GuiTest::press (button, centre);
    EXPECT_EQ (shownFrame (button), 1);
    GuiTest::release (button, centre);
    EXPECT_EQ (shownFrame (button), 0);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.getToggleState());
}

TEST (GuiKitFilmstrip, KickButtonWithoutImageIsAnInvisibleClickArea)
{
    Varnex2StateKickButton button ("cabOffShortcutButton_");
    button.setBounds (0, 0, 40, 24);
    button.setVisible (true);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (button)));
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (button)));
    button.setState (juce::Button::buttonNormal);
    GuiTest::click (button);
    // Two clicks give two callbacks and leave the toggle state off.
    GuiTest::click (button);
    EXPECT_EQ (clicks, 2);
    EXPECT_FALSE (button.getToggleState());
}

TEST (GuiKitFilmstrip, KickButtonDrawsSeparateUpAndDownImages)
{
    const auto solid = [] (juce::Colour colour, int w, int h) {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        return image;
    };

    Varnex2StateKickButton button ("b");
    button.setBounds (0, 0, 20, 20);
    button.setVisible (true);
    // The up image is red and the down image is blue; the centre pixel tells which of them was
    // drawn.
    button.setImages (solid (juce::Colours::red, 10, 10), solid (juce::Colours::blue, 10, 10));

    const auto centreColour = [&button] {
        const auto image = GuiTest::snapshot (button);
        return image.getPixelAt (10, 10);
    };
    EXPECT_EQ (centreColour(), juce::Colours::red);
    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (centreColour(), juce::Colours::blue);

    // Without its down image the pair draws nothing in either state.
    button.setImages (solid (juce::Colours::red, 10, 10), {});
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (button)));
    button.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (button)));

    // Back to a filmstrip.
    button.setImage (GuiTest::frameCodedFilmstrip (8, 16, 2));
    EXPECT_EQ (shownFrame (button), 0);
}

//==============================================================================
TEST (GuiKitFilmstrip, ImagePicksTheNearestFrameForAValue)
{
    struct Case
    {
        int frames;
        float value;
        int expectedFrame;
    };
    // clang-format off
    const Case cases[] = {
        { 2, 1.0f, 1 }, { 2, 0.0f, 0 }, { 2, 0.5f, 0 },   { 2, 0.51f, 1 }, { 2, -0.7f, 0 },
        { 5, 0.375f, 2 }, { 5, 0.625f, 2 }, { 5, 0.126f, 1 }, { 3, 0.25f, 0 }, { 3, 0.75f, 2 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        VarnexImage lamp ("onSwitch_");
        lamp.setImage (GuiTest::frameCodedFilmstrip (6, 6, c.frames), c.frames);
        lamp.setBounds (0, 0, 12, 12);
        // Each case starts from value 0 before the value under test is set.
        lamp.setValue (0.0f);
        lamp.setValue (c.value);
        EXPECT_EQ (shownFrame (lamp), c.expectedFrame) << c.frames << " frames, value " << c.value;
    }
}

TEST (GuiKitFilmstrip, ImageRepaintsOnlyWhenItsFrameChanges)
{
    VarnexImage lamp ("onSwitch_");
    lamp.setImage (GuiTest::frameCodedFilmstrip (6, 6, 2), 2);
    lamp.setBounds (0, 0, 12, 12);
    lamp.setVisible (true);
    auto* counter = new RepaintCounter();
    lamp.setCachedComponentImage (counter); // owned by the component; installing it repaints once
    counter->count = 0;

    // 1.0 moves the image to frame 1, which is one repaint; 1.0 again, and then 0.9 (which rounds
    // to 1), stay on that frame.
    lamp.setValue (1.0f);
    EXPECT_EQ (counter->count, 1);
    lamp.setValue (1.0f);
    lamp.setValue (0.9f);
    EXPECT_EQ (counter->count, 1);
    lamp.setValue (0.0f);
    EXPECT_EQ (counter->count, 2);
    // 0.5 is a tie between the two frames and rounds to frame 0, the frame already shown, so it
    // causes no repaint.
    lamp.setValue (0.5f);
    EXPECT_EQ (counter->count, 2);
    lamp.setCachedComponentImage (nullptr);
}

TEST (GuiKitFilmstrip, ImageWithoutPictureDrawsNothing)
{
    VarnexImage lamp ("onSwitch_");
    // The image never asks for keyboard focus.
    EXPECT_FALSE (lamp.getWantsKeyboardFocus());
    lamp.setBounds (0, 0, 12, 12);
    // A value set before any image is given still draws nothing.
    lamp.setValue (1.0f);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (lamp)));
    lamp.setImage (GuiTest::frameCodedFilmstrip (6, 6, 2), 2);
    lamp.setImage ({}, 2);
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (lamp)));
}
