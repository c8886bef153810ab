#include "AnimationStrip.h"
#include "GuiTestSupport.h"
#include "ScrambledString.h"
#include "ScrollingString.h"
#include "SharedConstantsStyle.h"
#include "VarnexImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
int shownFrame (Varnex::Animation::Strip& strip)
{
    const auto image = GuiTest::snapshot (strip);
    return GuiTest::frameOf (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2));
}

// The frame shown after each of the next `ticks` timer ticks.
std::vector<int> playTicks (Varnex::Animation::Strip& strip, int ticks)
{
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i)
    {
        strip.timerCallback();
        frames.push_back (shownFrame (strip));
    }
    return frames;
}

juce::Font openSans() { return juce::Font (openSansRegular).withHeight (16.0f); }

// True when image equals reference moved up by `shift` rows (rows that move in from outside
// are not compared).
bool isShiftedUp (const juce::Image& image, const juce::Image& reference, int shift)
{
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto sourceRow = y + shift;
        if (sourceRow < 0 || sourceRow >= reference.getHeight())
            continue;
        for (int x = 0; x < image.getWidth(); ++x)
            if (GuiTest::colourDistance (image.getPixelAt (x, y), reference.getPixelAt (x, sourceRow)) > 2)
                return false;
    }
    return true;
}

// The text drawn the way the component draws it, for comparison.
juce::Image drawnText (const juce::String& text, juce::Font font, juce::Colour colour, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    return image;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (GuiTest::colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 1)
                return false;
    return true;
}
} // namespace

//==============================================================================
TEST (GuiKitAnimationStrip, PlaysForwardHoldsNineSecondsAndPlaysBack)
{
    Varnex::Animation::Strip strip (GuiTest::frameCodedFilmstrip (8, 6, 37), 6);
    strip.setBounds (0, 0, 24, 24);
    strip.stopTimer(); // the test is the clock

    EXPECT_EQ (shownFrame (strip), 1); // frame 0 is never shown
    const auto frames = playTicks (strip, 2 * 285);

    // One cycle is 285 ticks: 2..36 forward, 216 ticks on 36, 35..1 back.
    std::vector<int> cycle;
    for (int f = 2; f <= 36; ++f)
        cycle.push_back (f);
    for (int i = 0; i < 215; ++i)
        cycle.push_back (36);
    for (int f = 35; f >= 1; --f)
        cycle.push_back (f);
    ASSERT_EQ (cycle.size(), 285u);

    EXPECT_EQ (std::vector<int> (frames.begin(), frames.begin() + 285), cycle);
    EXPECT_EQ (std::vector<int> (frames.begin() + 285, frames.end()), cycle);
    EXPECT_EQ (frames[35 - 1], 36);
    EXPECT_EQ (frames[251 - 1], 35);
    EXPECT_EQ (frames[285 - 1], 1);
}

TEST (GuiKitAnimationStrip, TwoFramesAlwaysShowTheSecond)
{
    Varnex::Animation::Strip strip (GuiTest::frameCodedFilmstrip (8, 6, 2), 6);
    strip.setBounds (0, 0, 8, 6);
    strip.stopTimer();
    for (const auto frame : playTicks (strip, 600))
        ASSERT_EQ (frame, 1);
}

TEST (GuiKitAnimationStrip, HoldsForTheGivenSeconds)
{
    Varnex::Animation::Strip strip (GuiTest::frameCodedFilmstrip (8, 6, 4), 6);
    strip.setBounds (0, 0, 8, 6);
    strip.stopTimer();
    strip.setHoldSeconds (1);
    // 2, 3 forward; 3 held for 24 ticks in all; then 2, 1.
    const auto frames = playTicks (strip, 28);
    EXPECT_EQ (frames[0], 2);
    EXPECT_EQ (frames[1], 3);
    EXPECT_EQ (frames[24], 3);
    EXPECT_EQ (frames[25], 2);
    EXPECT_EQ (frames[26], 1);
    EXPECT_EQ (frames[27], 2);
}

TEST (GuiKitAnimationStrip, ShowsTheEmbeddedLogoAndSurvivesAMissingImage)
{
    const auto logo = juce::ImageCache::getFromMemory (VarnexImages::logo_strip_png, VarnexImages::logo_strip_pngSize);
    ASSERT_EQ (logo.getHeight() / 240, 37);
    Varnex::Animation::Strip strip (logo, 240);
    strip.setBounds (0, 0, 120, 120);
    strip.stopTimer();
    EXPECT_FALSE (GuiTest::isFullyTransparent (GuiTest::snapshot (strip)));

    Varnex::Animation::Strip empty ({}, 240);
    empty.setBounds (0, 0, 120, 120);
    empty.stopTimer();
    for (int i = 0; i < 600; ++i)
        empty.timerCallback();
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (empty)));
    // A click with no address set opens nothing.
    empty.mouseDown (GuiTest::mouseEvent (empty, { 10.0f, 10.0f }));
}

TEST (GuiKitAnimations, RunTheirOwnTimers)
{
    // 24 Hz for the strip and the scrambled text, 12 Hz for the credits.
    const juce::StringArray rows { "A" };
    Varnex::Animation::Strip strip (GuiTest::frameCodedFilmstrip (8, 6, 37), 6);
    Varnex::Animation::ScrollingString credits (&rows);
    Varnex::Animation::ScrambledString title (&rows);
    EXPECT_EQ (strip.getTimerInterval(), 1000 / 24);
    EXPECT_EQ (credits.getTimerInterval(), 1000 / 12);
    EXPECT_EQ (title.getTimerInterval(), 1000 / 24);
}

//==============================================================================
TEST (GuiKitScrollingString, RollsUpAPixelPerTickAndReentersFromTheBottom)
{
    const juce::StringArray rows { "Tomasz Reiwald", "Ilka Brenner", "Okon Lindqvist", "Mara Delacourt", "Janek Horvath",
                                   "Sunniva Ardal", "Felix Ombretti", "Rui Matsuda", "Anouk Verhaegen", "Dario Kestenbaum" };
    Varnex::Animation::ScrollingString credits (&rows);
    credits.stopTimer();
    credits.setFont (openSans());
    credits.setScale (1.0f); // 10 rows of 16 px: 160 px
    credits.setBounds (0, 0, 200, 100);

    const auto start = GuiTest::snapshot (credits);
    EXPECT_FALSE (GuiTest::isFullyTransparent (start));

    for (int tick = 1; tick <= 30; ++tick)
        credits.timerCallback();
    EXPECT_TRUE (isShiftedUp (GuiTest::snapshot (credits), start, 30));

    // 160 ticks in all take the block out of the top; the next puts it at the bottom edge.
    for (int tick = 31; tick <= 160; ++tick)
        credits.timerCallback();
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (credits)));
    credits.timerCallback();
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (credits)));

    // From offset 100 it climbs back: 30 ticks later the first rows show from y 70.
    for (int tick = 0; tick < 30; ++tick)
        credits.timerCallback();
    const auto returning = GuiTest::snapshot (credits);
    EXPECT_FALSE (GuiTest::isFullyTransparent (returning));
    EXPECT_TRUE (isShiftedUp (returning, start, -70));
}

TEST (GuiKitScrollingString, ScalesItsRows)
{
    const juce::StringArray rows { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J" };
    struct Case
    {
        float scale;
        int ticksToLeave; // equals the block's height
    };
    for (const auto& c : { Case { 1.0f, 160 }, Case { 1.5f, 240 } })
    {
        Varnex::Animation::ScrollingString credits (&rows);
        credits.stopTimer();
        credits.setFont (openSans());
        credits.setScale (c.scale);
        credits.setBounds (0, 0, 50, 40);
        for (int tick = 1; tick < c.ticksToLeave; ++tick)
            credits.timerCallback();
        // Still leaving: the last row's bottom rows may show; one more tick and it has gone,
        // the next one puts the block back at the bottom edge (nothing visible either).
        credits.timerCallback();
        EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (credits))) << c.scale;
        credits.timerCallback();
        EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (credits))) << c.scale;
        // Now 40 ticks bring the first row fully into view again.
        for (int tick = 0; tick < 40; ++tick)
            credits.timerCallback();
        EXPECT_FALSE (GuiTest::isFullyTransparent (GuiTest::snapshot (credits))) << c.scale;
    }
}

TEST (GuiKitScrollingString, DrawsInLightGrey)
{
    const juce::StringArray rows { "MMMMMMMM" };
    Varnex::Animation::ScrollingString credits (&rows);
    credits.stopTimer();
    credits.setFont (openSans());
    credits.setScale (2.0f);
    credits.setBounds (0, 0, 200, 40);
    const auto image = GuiTest::snapshot (credits);
    juce::Colour core;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > core.getAlpha())
                core = image.getPixelAt (x, y);
    EXPECT_LE (GuiTest::colourDistance (core, juce::Colour (0xffe7e7e7)), 2);
}

//==============================================================================
TEST (GuiKitScrambledString, ScramblesOneTextIntoTheNext)
{
    const juce::StringArray texts { "ONE", "THREE" };
    Varnex::Animation::ScrambledString title (&texts);
    title.stopTimer();
    const auto font = openSans();
    const auto colour = juce::Colours::orange;
    title.setFont (font);
    title.setColour (colour);
    title.setBounds (0, 0, 120, 24);

    const auto shows = [&] (const juce::String& text, float alpha = 1.0f) { return sameImage (GuiTest::snapshot (title), drawnText (text, font, colour.withAlpha (alpha), 120, 24)); };

    // Cycle 1: "THREE" loses its last two letters on ticks 0 and 1, is cut to three bytes, and
    // "ONE" comes in on ticks 3 to 5.
    std::vector<juce::Image> firstCycle;
    for (int tick = 0; tick < 144; ++tick)
    {
        title.timerCallback();
        firstCycle.push_back (GuiTest::snapshot (title));
        if (tick == 0)
        {
            EXPECT_FALSE (shows ("THREE"));
        }
        if (tick == 3)
        {
            EXPECT_FALSE (shows ("ONE"));
        }
        if (tick == 5)
        {
            EXPECT_TRUE (shows ("ONE"));
        }
    }
    EXPECT_TRUE (shows ("ONE"));

    // Cycle 2: "ONE" fades while it scrambles, then "THREE" is revealed by tick 9.
    for (int tick = 0; tick < 144; ++tick)
    {
        title.timerCallback();
        if (tick == 8)
        {
            EXPECT_FALSE (shows ("THREE"));
        }
        if (tick == 9)
        {
            EXPECT_TRUE (shows ("THREE"));
        }
    }

    // Cycle 3 repeats cycle 1 exactly: the letters depend on the tick only.
    for (int tick = 0; tick < 144; ++tick)
    {
        title.timerCallback();
        ASSERT_TRUE (sameImage (GuiTest::snapshot (title), firstCycle[(size_t) tick])) << "tick " << tick;
    }
}

TEST (GuiKitScrambledString, FadesWhileScrambling)
{
    const juce::StringArray texts { "LONGER TEXT", "SHORTER" };
    Varnex::Animation::ScrambledString title (&texts);
    title.stopTimer();
    title.setFont (juce::Font (openSansBold).withHeight (20.0f));
    title.setColour (juce::Colours::white);
    title.setBounds (0, 0, 200, 30);

    const auto strongestAlpha = [&title] {
        const auto image = GuiTest::snapshot (title);
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    // Cycle 1 scrambles "SHORTER" into "LONGER TEXT": 10 scramble ticks, fading to 44.4 %.
    title.timerCallback();
    EXPECT_GE (strongestAlpha(), 250);
    for (int tick = 1; tick < 10; ++tick)
        title.timerCallback();
    const auto faded = strongestAlpha();
    EXPECT_LT (faded, 160);
    EXPECT_GT (faded, 100);
    title.timerCallback(); // tick 10: the reveal begins at full opacity
    EXPECT_GE (strongestAlpha(), 250);
}

TEST (GuiKitScrambledString, StandsStillWithoutTexts)
{
    const juce::StringArray none;
    Varnex::Animation::ScrambledString title (&none);
    title.stopTimer();
    title.setColour (juce::Colours::white);
    title.setBounds (0, 0, 100, 20);
    for (int tick = 0; tick < 300; ++tick)
        title.timerCallback();
    EXPECT_TRUE (GuiTest::isFullyTransparent (GuiTest::snapshot (title)));
}
