/*
 * Checks the kit's rotary knob classes as text: each must print a value in its own format, read
 * typed text back the way a slider text box does, and cover 0 to 1 on its own interval. Knobs are
 * built fresh for each case through a KnobFactory, so a value set in one case never carries into
 * the next. valueAfterTyping joins getValueFromText to setValue, which clamps to the range and
 * snaps to the interval, so the round-trip and typed-text tests see the value a user would end up
 * with.
 */
#include "VarnexKnobs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using KnobFactory = std::function<std::unique_ptr<VarnexKnob>()>;

// Keeps the tables free of knob objects: each case builds its own knob only when it runs.
template <typename Knob>
KnobFactory make()
{
    return [] { return std::make_unique<Knob> ("knob"); };
}

// One expected text per row. The rows follow simple rules. The attenuator prints 20·log10(1 −
// value) dB, so 0.5 gives −6.02 and 0.999 gives 20·log10(0.001) = −60.00, while 1.0 prints −Inf.
// The treble frequency knob spans 200 to 800 and drops the fraction, so 0.00166 gives 200.996 and
// still prints 200.
struct TextCase
{
    const char* knob;
    KnobFactory create;
    double value;
    const char* text;
};

// What the value bubble shows.
const TextCase textCases[] = {
    { "VarnexKnob10", make<VarnexKnob10>(), 0.483, "4.83" },
    { "VarnexKnob10", make<VarnexKnob10>(), 0.0, "0" },
    { "VarnexKnob10", make<VarnexKnob10>(), 1.0, "10" },
    { "VarnexKnob10", make<VarnexKnob10>(), 0.5, "5" },
    { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), 0.0, "0.00 dB" },
    { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), 0.5, "-6.02 dB" },
    { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), 0.999, "-60.00 dB" },
    { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), 1.0, "-Inf dB" },
    { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), 0.0, "-Inf dB" },
    { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), 0.5, "0.00 dB" },
    { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), 1.0, "6.02 dB" },
    { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), 0.25, "-6.02 dB" },
    { "VarnexKnobPlusMin10", make<VarnexKnobPlusMin10>(), 0.0, "-10.00" },
    { "VarnexKnobPlusMin10", make<VarnexKnobPlusMin10>(), 0.5, "0.00" },
    { "VarnexKnobPlusMin10", make<VarnexKnobPlusMin10>(), 0.75, "5.00" },
    { "VarnexOutputFilterHpKnob", make<VarnexOutputFilterHpKnob>(), 0.0, "5.00 Hz" },
    { "VarnexOutputFilterHpKnob", make<VarnexOutputFilterHpKnob>(), 1.0, "1000.00 Hz" },
    { "VarnexOutputFilterHpKnob", make<VarnexOutputFilterHpKnob>(), 0.5, "104.50 Hz" },
    { "VarnexOutputFilterLpKnob", make<VarnexOutputFilterLpKnob>(), 0.0, "1000.00 Hz" },
    { "VarnexOutputFilterLpKnob", make<VarnexOutputFilterLpKnob>(), 1.0, "20000.00 Hz" },
    { "VarnexOutputFilterLpKnob", make<VarnexOutputFilterLpKnob>(), 0.5, "2900.00 Hz" },
    { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), 0.5, "500 hz" },
    { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), 0.0, "200 hz" },
    { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), 1.0, "800 hz" },
    { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), 0.00166, "200 hz" },
};

// The plain base knob has interval 0, which is continuous. Every derived knob snaps to 0.001,
// except the treble frequency knob at 0.00001.
struct IntervalCase
{
    const char* knob;
    KnobFactory create;
    double interval;
};

const IntervalCase intervalCases[] = {
    { "VarnexKnob", [] { return std::make_unique<VarnexKnob> ("knob"); }, 0.0 },
    { "VarnexKnob10", make<VarnexKnob10>(), 0.001 },
    { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), 0.001 },
    { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), 0.001 },
    { "VarnexKnobPlusMin10", make<VarnexKnobPlusMin10>(), 0.001 },
    { "VarnexOutputFilterHpKnob", make<VarnexOutputFilterHpKnob>(), 0.001 },
    { "VarnexOutputFilterLpKnob", make<VarnexOutputFilterLpKnob>(), 0.001 },
    { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), 0.00001 },
};

// Sets the knob from a text the way a text entry does: read, then clamp and snap.
double valueAfterTyping (VarnexKnob& knob, const juce::String& text)
{
    // The result comes from setValue, not from the text alone: it clamps to 0..1 and snaps to the
    // interval, so "12" on the 0-to-10 knob ends at 1.0.
    knob.setValue (knob.getValueFromText (text), juce::dontSendNotification);
    return knob.getValue();
}
} // namespace

TEST (GuiKitKnobText, ShowsValuesAsText)
{
    for (const auto& c : textCases)
    {
        const auto knob = c.create();
        EXPECT_EQ (knob->getTextFromValue (c.value), juce::String (c.text)) << c.knob << " at " << c.value;
    }
}

TEST (GuiKitKnobText, ReadsItsOwnTextsBackToTheValue)
{
    // value -> text -> value, snapped to the knob's interval, for every knob with a text mapping.
    for (const auto& c : textCases)
    {
        const juce::String name (c.knob);
        // Skipped rows: the treble frequency knob takes typed numbers as the raw value, so "500
        // hz" clamps to 1.0 instead of 0.5. An -Inf text reads as 0 dB, not as the value that
        // printed it.
        if (name == "VarnexTrebleBoosterFreqKnob" || juce::String (c.text).startsWith ("-Inf"))
            continue;
        const auto knob = c.create();
        EXPECT_NEAR (valueAfterTyping (*knob, c.text), c.value, 1e-9) << c.knob << " reading \"" << c.text << "\"";
    }

    // Every step of the 0.001 grid of the volume and attenuator knobs survives the round trip.
    VarnexKnob10 volume ("volumeKnob_");
    VarnexKnobLin2dBAtten atten ("attenKnob_");
    // All 1001 steps, both ends included. ASSERT stops at the first failing step instead of
    // flooding the log.
    for (int step = 0; step <= 1000; ++step)
    {
        const auto value = step * 0.001;
        volume.setValue (value, juce::dontSendNotification);
        // The text is made from getValue(), the already snapped value, so a failure means the
        // printed digits lost a step. For example, 0.483 prints "4.83" and must read back as
        // 0.483.
        ASSERT_NEAR (valueAfterTyping (volume, volume.getTextFromValue (volume.getValue())), volume.getValue(), 1e-12)
            << "volume step " << step;
    }
    // Two decimals of a decibel resolve the 0.001 grid of the attenuator once a step is worth more
    // than 0.01 dB, from 0.132 on; below that a text may read back as the neighbouring step.
    for (int step = 0; step < 1000; ++step)
    {
        atten.setValue (step * 0.001, juce::dontSendNotification);
        const auto readBack = valueAfterTyping (atten, atten.getTextFromValue (atten.getValue()));
        // Below step 132, the tolerance admits exactly one neighbouring step of 0.001.
        const auto tolerance = step >= 132 ? 1e-12 : 0.001 + 1e-12;
        ASSERT_NEAR (readBack, atten.getValue(), tolerance) << "atten step " << step;
    }
}

TEST (GuiKitKnobText, ReadsTypedNumbersLikeASlider)
{
    struct Case
    {
        const char* knob;
        KnobFactory create;
        const char* text;
        double value;
    };
    // The value column is the result after clamping and snapping. "+3 dB" lies past the
    // attenuator's 0 dB end and clamps to 0. "-5" on the ±10 knob is (−5 + 10) / 20 = 0.25. "abc"
    // reads as 0. "+ +7.5" still gives 7.5 / 10 = 0.75. "1000 Hz" lands on opposite ends of the
    // two filter knobs.
    const Case cases[] = {
        { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), "-6.02 dB", 0.5 },
        { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), "  -6.02", 0.5 },
        { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), "-Inf dB", 0.0 }, // "-" alone reads as 0
        { "VarnexKnobLin2dBAtten", make<VarnexKnobLin2dBAtten>(), "+3 dB", 0.0 },   // clamped
        { "VarnexKnob10", make<VarnexKnob10>(), "+ +7.5", 0.75 },
        { "VarnexKnob10", make<VarnexKnob10>(), "abc", 0.0 },
        { "VarnexKnob10", make<VarnexKnob10>(), "12", 1.0 },
        { "VarnexKnobLin2dB", make<VarnexKnobLin2dB>(), "0 dB", 0.5 },
        { "VarnexKnobPlusMin10", make<VarnexKnobPlusMin10>(), "-5", 0.25 },
        { "VarnexOutputFilterHpKnob", make<VarnexOutputFilterHpKnob>(), "1000 Hz", 1.0 },
        { "VarnexOutputFilterLpKnob", make<VarnexOutputFilterLpKnob>(), "1000 Hz", 0.0 },
        { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), "500 hz", 1.0 },
        { "VarnexTrebleBoosterFreqKnob", make<VarnexTrebleBoosterFreqKnob>(), "0.25", 0.25 },
    };
    for (const auto& c : cases)
    {
        const auto knob = c.create();
        EXPECT_NEAR (valueAfterTyping (*knob, c.text), c.value, 1e-9) << c.knob << " reading \"" << c.text << "\"";
    }
}

TEST (GuiKitKnobText, CoversZeroToOneWithItsInterval)
{
    for (const auto& c : intervalCases)
    {
        const auto knob = c.create();
        // Every factory passes "knob", so the constructor argument must become the component name.
        EXPECT_EQ (knob->getName(), "knob");
        EXPECT_EQ (knob->getMinimum(), 0.0) << c.knob;
        EXPECT_EQ (knob->getMaximum(), 1.0) << c.knob;
        // Compared exactly: the interval must be the very double in the table.
        EXPECT_EQ (knob->getInterval(), c.interval) << c.knob;
        // All the knobs are rotary with vertical drag, and none shows a text box of its own.
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag) << c.knob;
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox) << c.knob;
    }
}
