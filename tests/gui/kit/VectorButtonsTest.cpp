/*
 * Checks the kit's vector-drawn buttons by rendering them enlarged and sampling colours at points
 * given relative to the picture each button currently shows. drive moves a button into normal,
 * over or down with mouse events, colourAt maps a relative point through a centred fit into the
 * button's image area and reads that pixel from a fresh snapshot, and expectProbes compares each
 * sample with an expected colour within a small tolerance. Because a probe asks for whichever
 * picture matches the current state, drive must run before each expectProbes call. The last test
 * also assembles every button in every state into one sheet compared against a stored reference
 * image.
 */
#include "VectorButtons.h"
#include "GuiTestSupport.h"
#include "VarnexLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Snapshots are taken at four times size so thin shapes cover whole pixels; a 12x24 button renders
// as 48x96, and colourAt scales its points by the same factor.
constexpr float renderScale = 4.0f;

const juce::Colour grey { 0xffa5a4a4 };
const juce::Colour white { 0xffffffff };
// Alpha 102 of 255 is 40 percent of grey; the tests expect it for the down state and for a
// disabled button.
const juce::Colour faintGrey = grey.withAlpha ((juce::uint8) 102);
// A default-constructed colour has alpha 0, which expectProbes treats as "no paint here".
const juce::Colour transparent {};

enum class State
{
    normal,
    over,
    down
};

// Puts the button into a state the way the mouse does.
void drive (juce::Button& button, State state)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    // Always leaving first resets the button to normal whatever the previous call left; over then
    // adds an enter, and down adds a press after that enter.
    GuiTest::exit (button, centre);
    if (state == State::normal)
        return;
    GuiTest::enter (button, centre);
    if (state == State::down)
        GuiTest::press (button, centre);
}

// The rendered colour at a point given relative to the shown picture's own bounds.
juce::Colour colourAt (juce::DrawableButton& button, juce::Point<float> relative)
{
    // With no picture for the current state the result has alpha 0, which can only satisfy a
    // transparent probe.
    auto* picture = button.getCurrentImage();
    if (picture == nullptr)
        return {};
    // Fits the picture's own bounds centred into the image area, so a relative point such as 0.5,
    // 0.5 lands on the centre of the drawn shape before being scaled by 4 into snapshot pixels.
    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (picture->getDrawableBounds(), button.getImageBounds());
    const auto point = fitted.getRelativePoint (relative.x, relative.y) * renderScale;
    // A new snapshot per probe makes each sample reflect the button's state at that moment.
    return GuiTest::snapshot (button, renderScale).getPixelAt ((int) point.x, (int) point.y);
}

struct Probe
{
    juce::Point<float> relative;
    juce::Colour expected;
};

// Collects failures instead of stopping, and labels each with the state name and the relative
// point.
void expectProbes (juce::DrawableButton& button, const std::vector<Probe>& probes, const char* what)
{
    for (const auto& probe : probes)
    {
        const auto actual = colourAt (button, probe.relative);
        // A fully transparent pixel has no colour to compare.
        if (probe.expected.getAlpha() == 0)
            EXPECT_LE (actual.getAlpha(), 2) << what << " at " << probe.relative.toString();
        else
            EXPECT_LE (GuiTest::colourDistance (actual, probe.expected), 4)
                << what << " at " << probe.relative.toString() << ": " << actual.toDisplayString (true);
    }
}

// Left-pointing triangles are wide at the right, right-pointing ones at the left.
const juce::Point<float> wideEndOfLeftArrow { 0.9f, 0.15f };
// At 15 percent height a triangle is filled only near its wide end, so sampling both ends tells
// which way it points.
const juce::Point<float> wideEndOfRightArrow { 0.1f, 0.15f };
const juce::Point<float> middle { 0.5f, 0.5f };
} // namespace

TEST (GuiKitVectorButtons, AreNamelessFittedDrawableButtons)
{
    Varnex::Button::Prev prev;
    Varnex::Button::Next next;
    Varnex::Button::Copy copy;
    Varnex::Button::Hamburger hamburger;
    Varnex::Button::Gear gear;
    Varnex::Button::Logo logo;
    // Every kit button must have no name, the ImageFitted style and a picture for each of the
    // three states.
    for (juce::DrawableButton* button : std::initializer_list<juce::DrawableButton*> { &prev, &next, &copy, &hamburger, &gear, &logo })
    {
        EXPECT_TRUE (button->getName().isEmpty());
        EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_NE (button->getNormalImage(), nullptr);
        EXPECT_NE (button->getOverImage(), nullptr);
        EXPECT_NE (button->getDownImage(), nullptr);
    }
}

TEST (GuiKitVectorButtons, PrevAndNextPointTheirWayInEveryState)
{
    Varnex::Button::Prev prev;
    Varnex::Button::Next next;
    for (auto* button : std::initializer_list<juce::DrawableButton*> { &prev, &next })
    {
        // The same 12x24 size as in the reference sheet.
        button->setBounds (0, 0, 12, 24);
        button->setVisible (true);
    }

    const struct
    {
        State state;
        juce::Colour fill;
        const char* name;
    } states[] = { { State::normal, grey, "normal" }, { State::over, white, "over" }, { State::down, faintGrey, "down" } };

    for (const auto& s : states)
    {
        // In each state the middle and the wide end show that state's fill while the opposite end
        // stays empty; prev and next mirror each other.
        drive (prev, s.state);
        expectProbes (prev, { { middle, s.fill }, { wideEndOfLeftArrow, s.fill }, { wideEndOfRightArrow, transparent } },
                      s.name);
        drive (next, s.state);
        expectProbes (next, { { middle, s.fill }, { wideEndOfRightArrow, s.fill }, { wideEndOfLeftArrow, transparent } },
                      s.name);
    }
}

TEST (GuiKitVectorButtons, CopyPointsRightWhileOffAndLeftWhileOn)
{
    // The kit's look-and-feel keeps the "on" background transparent.
    Varnex::LookAndFeel lf;
    Varnex::Button::Copy copy;
    // The look-and-feel is detached again before the test ends.
    copy.setLookAndFeel (&lf);
    copy.setBounds (0, 0, 12, 30);
    copy.setVisible (true);

    const struct
    {
        bool on;
        State state;
        juce::Colour fill;
    } cases[] = {
        { false, State::normal, grey },
        { false, State::over, white },
        { false, State::down, faintGrey },
        { true, State::normal, grey },
        { true, State::over, white },
        { true, State::down, faintGrey },
    };
    for (const auto& c : cases)
    {
        // The toggle state is set before drive so the picture sampled belongs to this combination
        // of on and mouse state.
        copy.setToggleState (c.on, juce::dontSendNotification);
        drive (copy, c.state);
        // Off points right, so the wide end is at the left; on swaps the ends, while each mouse
        // state keeps the same fill in both toggle states.
        const auto wide = c.on ? wideEndOfLeftArrow : wideEndOfRightArrow;
        const auto narrow = c.on ? wideEndOfRightArrow : wideEndOfLeftArrow;
        expectProbes (copy, { { wide, c.fill }, { narrow, transparent } }, c.on ? "on" : "off");
    }
    copy.setLookAndFeel (nullptr);
}

TEST (GuiKitVectorButtons, HamburgerShowsThreeBars)
{
    Varnex::Button::Hamburger hamburger;
    hamburger.setBounds (0, 0, 22, 22);
    hamburger.setVisible (true);
    for (const auto& [state, fill] : { std::pair { State::normal, grey }, { State::over, white }, { State::down, faintGrey } })
    {
        drive (hamburger, state);
        // Five probes down the centre line: fill at 0.086, 0.5 and 0.914 with gaps at 0.3 and 0.7
        // prove three separate bars.
        expectProbes (hamburger, { { { 0.5f, 0.086f }, fill }, { { 0.5f, 0.3f }, transparent }, { { 0.5f, 0.5f }, fill }, { { 0.5f, 0.7f }, transparent }, { { 0.5f, 0.914f }, fill } },
                      "hamburger");
    }
}

TEST (GuiKitVectorButtons, GearTurnsHalfAToothUnderTheMouse)
{
    Varnex::Button::Gear gear;
    gear.setBounds (0, 0, 30, 30);
    gear.setVisible (true);

    // Canvas points over 30: the top tooth at radius 10, the same radius half a tooth further on,
    // the hole and the body.
    const juce::Point<float> topTooth { 15.0f / 30.0f, 5.0f / 30.0f };
    // Relative to the centre 15,15 this point lies 3.827 right and 9.239 up, radius 10 at 22.5
    // degrees past the top tooth.
    const juce::Point<float> turnedTooth { 18.827f / 30.0f, 5.761f / 30.0f };
    const juce::Point<float> hole { 0.5f, 0.5f };
    const juce::Point<float> body { 15.0f / 30.0f, 9.0f / 30.0f };

    // Normal and down keep the top tooth in place; only over turns the gear, so the top tooth
    // empties and the turned position fills white, and leaving again restores the unturned shape.
    drive (gear, State::normal);
    expectProbes (gear, { { topTooth, grey }, { turnedTooth, transparent }, { hole, transparent }, { body, grey } }, "normal");
    drive (gear, State::over);
    expectProbes (gear, { { topTooth, transparent }, { turnedTooth, white }, { hole, transparent }, { body, white } }, "over");
    drive (gear, State::down);
    expectProbes (gear, { { topTooth, faintGrey }, { turnedTooth, transparent }, { body, faintGrey } }, "down");
    drive (gear, State::normal);
    expectProbes (gear, { { topTooth, grey }, { turnedTooth, transparent } }, "left again");
}

TEST (GuiKitVectorButtons, LogoIsOutlinedThenFilledRedThenGrey)
{
    Varnex::Button::Logo logo;
    logo.setBounds (0, 0, 30, 30);
    logo.setVisible (true);

    // Inside the lower-left facet, and on the edge between the two lower facets' neighbours.
    const juce::Point<float> facet { 13.0f / 30.0f, 20.0f / 30.0f };

    // In normal the facet is empty because only the outline is drawn; over and down fill it with
    // their own colours.
    drive (logo, State::normal);
    expectProbes (logo, { { facet, transparent } }, "normal");
    drive (logo, State::over);
    expectProbes (logo, { { facet, juce::Colour (0xffc53926) } }, "over");
    drive (logo, State::down);
    expectProbes (logo, { { facet, juce::Colour (0xff8f8f8f) } }, "down");

    // The outline: some grey pixels, nothing else coloured.
    drive (logo, State::normal);
    // Scans every pixel: each one above alpha 200 must be grey within 4, and more than 100 such
    // pixels prove the outline is actually drawn.
    const auto image = GuiTest::snapshot (logo, renderScale);
    int greyPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() > 200)
            {
                EXPECT_LE (GuiTest::colourDistance (pixel.withAlpha ((juce::uint8) 255), grey), 4);
                ++greyPixels;
            }
        }
    EXPECT_GT (greyPixels, 100);
}

TEST (GuiKitVectorButtons, DisabledButtonFadesAndIgnoresClicks)
{
    Varnex::Button::Prev prev;
    prev.setBounds (0, 0, 12, 24);
    prev.setVisible (true);
    int clicks = 0;
    prev.onClick = [&clicks] { ++clicks; };

    // An enabled button counts the click; once disabled the count stays at 1, and even under the
    // mouse it draws faintGrey while still pointing left.
    GuiTest::click (prev);
    EXPECT_EQ (clicks, 1);

    prev.setEnabled (false);
    GuiTest::click (prev);
    EXPECT_EQ (clicks, 1);
    drive (prev, State::over);
    expectProbes (prev, { { middle, faintGrey }, { wideEndOfRightArrow, transparent } }, "disabled");
}

TEST (GuiKitVectorButtons, RenderAsTheReferenceSheet)
{
    // Every button at its owner's size, in each state, enlarged: one row per button.
    Varnex::LookAndFeel lf;
    Varnex::Button::Prev prev;
    Varnex::Button::Next next;
    Varnex::Button::Copy copy;
    Varnex::Button::Hamburger hamburger;
    Varnex::Button::Gear gear;
    Varnex::Button::Logo logo;
    const struct
    {
        juce::DrawableButton* button;
        int width, height;
    } rows[] = { { &prev, 12, 24 }, { &next, 12, 24 }, { &copy, 12, 30 }, { &hamburger, 22, 22 }, { &gear, 30, 30 }, { &logo, 30, 30 } };

    // Each cell is 128 pixels, 32 points at scale 4, enough for the largest 30x30 button; six
    // columns hold off and on times three states, six rows hold the buttons, so the sheet is
    // 768x768.
    constexpr int cell = 32 * (int) renderScale;
    juce::Image sheet (juce::Image::ARGB, cell * 6, cell * 6, true);
    juce::Graphics g (sheet);
    // A black background makes transparent areas visible in the sheet.
    g.fillAll (juce::Colours::black);

    int y = 0;
    for (const auto& row : rows)
    {
        row.button->setLookAndFeel (&lf);
        row.button->setBounds (0, 0, row.width, row.height);
        row.button->setVisible (true);
        int x = 0;
        for (const bool on : { false, true })
            for (const auto state : { State::normal, State::over, State::down })
            {
                // The toggle is set for every button, so the sheet also shows the on pictures of
                // buttons whose look does not depend on it.
                row.button->setToggleState (on, juce::dontSendNotification);
                drive (*row.button, state);
                g.drawImageAt (GuiTest::snapshot (*row.button, renderScale), x, y);
                x += cell;
            }
        // Detached before the next row so no button still points at the look-and-feel when the
        // test ends.
        row.button->setLookAndFeel (nullptr);
        y += cell;
    }

    EXPECT_TRUE (GuiTest::matchesReference (sheet, "vector_buttons"));
}
