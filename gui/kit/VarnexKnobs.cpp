/*
 * Text conversions for several filmstrip knobs over 0..1. Each getTextFromValue maps the value
 * into its unit, and each getValueFromText maps a typed number back, both through the helpers
 * here. Every knob but the treble one steps in thousandths.
 */
#include "VarnexKnobs.h"

#include <cmath>

namespace
{
// 20 / ln 10: natural logarithm to decibels.
constexpr double decibelsPerNeper = 8.685889638065037;

// The number at the start of a typed text, read the way juce::Slider reads one.
double readNumber (const juce::Slider& slider, const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = slider.getTextValueSuffix();
    // Strips the suffix before reading, so "12.5 dB" with suffix " dB" reads as 12.5.
    if (t.endsWith (suffix))
        t = t.substring (0, t.length() - suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    // Only the leading run of digits, points, commas and minus signs is read, so "-3.2abc" gives
    // -3.2.
    return t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
}

juce::String twoDecimals (double number) { return juce::String (number, 2); }

// The sweep of the output filter knobs: 0 gives low, 1 gives low + span.
double sweepToFrequency (double v, double low, double span) { return (std::pow (81.0, v) - 1.0) * 0.0125 * span + low; }

double frequencyToSweep (double f, double low, double span)
{
    // Inverts the sweep: 104.5 Hz on the high-pass gives log(9) / log(81) = 0.5.
    return std::log ((f - low) / span * 80.0 + 1.0) / std::log (81.0);
}
} // namespace

//==============================================================================
VarnexKnob10::VarnexKnob10 (const juce::String& name) : VarnexKnob (name) { setRange (0.0, 1.0, 0.001); }

// Typed "4.83" gives 0.483.
double VarnexKnob10::getValueFromText (const juce::String& text) { return readNumber (*this, text) * 0.1; }

juce::String VarnexKnob10::getTextFromValue (double v) { return juce::String (v * 10.0); }

//==============================================================================
VarnexKnobLin2dBAtten::VarnexKnobLin2dBAtten (const juce::String& name) : VarnexKnob (name)
{
    setRange (0.0, 1.0, 0.001);
}

double VarnexKnobLin2dBAtten::getValueFromText (const juce::String& text)
{
    // Typed "-6" gives 1 - 0.501 = 0.499; typed "0" gives 0.
    return 1.0 - std::pow (10.0, readNumber (*this, text) / 20.0);
}

juce::String VarnexKnobLin2dBAtten::getTextFromValue (double v)
{
    if (v == 1.0)
        return "-Inf dB";
    // 8.6859 * ln(1 - v) equals 20 * log10(1 - v), so 0.5 reads "-6.02 dB". The value 1 is caught
    // above because ln 0 has no finite value.
    return twoDecimals (decibelsPerNeper * std::log (1.0 - v)) + " dB";
}

//==============================================================================
VarnexKnobLin2dB::VarnexKnobLin2dB (const juce::String& name) : VarnexKnob (name) { setRange (0.0, 1.0, 0.001); }

double VarnexKnobLin2dB::getValueFromText (const juce::String& text)
{
    // Typed "0" gives 0.5, and typed "6.02" gives about 1.
    return std::pow (10.0, readNumber (*this, text) / 20.0) / 2.0;
}

juce::String VarnexKnobLin2dB::getTextFromValue (double v)
{
    if (v == 0.0)
        return "-Inf dB";
    // Twice the value is the gain, so 0.25 reads "-6.02 dB".
    return twoDecimals (decibelsPerNeper * std::log (2.0 * v)) + " dB";
}

//==============================================================================
VarnexKnobPlusMin10::VarnexKnobPlusMin10 (const juce::String& name) : VarnexKnob (name)
{
    setRange (0.0, 1.0, 0.001);
}

double VarnexKnobPlusMin10::getValueFromText (const juce::String& text)
{
    // Typed "5" gives 15 * 0.05 = 0.75.
    return (readNumber (*this, text) + 10.0) * 0.05;
}

juce::String VarnexKnobPlusMin10::getTextFromValue (double v) { return twoDecimals (v * 20.0 - 10.0); }

//==============================================================================
VarnexOutputFilterHpKnob::VarnexOutputFilterHpKnob (const juce::String& name) : VarnexKnob (name)
{
    setRange (0.0, 1.0, 0.001);
}

double VarnexOutputFilterHpKnob::getValueFromText (const juce::String& text)
{
    return frequencyToSweep (readNumber (*this, text), 5.0, 995.0);
}

juce::String VarnexOutputFilterHpKnob::getTextFromValue (double v)
{
    // At 0.5 the power is 9, so the sweep gives 5 + 8 * 0.0125 * 995 = 104.5 Hz.
    return twoDecimals (sweepToFrequency (v, 5.0, 995.0)) + " Hz";
}

//==============================================================================
VarnexOutputFilterLpKnob::VarnexOutputFilterLpKnob (const juce::String& name) : VarnexKnob (name)
{
    setRange (0.0, 1.0, 0.001);
}

double VarnexOutputFilterLpKnob::getValueFromText (const juce::String& text)
{
    return frequencyToSweep (readNumber (*this, text), 1000.0, 19000.0);
}

juce::String VarnexOutputFilterLpKnob::getTextFromValue (double v)
{
    // At 0.5 the sweep gives 1000 + 0.1 * 19000 = 2900 Hz.
    return twoDecimals (sweepToFrequency (v, 1000.0, 19000.0)) + " Hz";
}

//==============================================================================
VarnexTrebleBoosterFreqKnob::VarnexTrebleBoosterFreqKnob (const juce::String& name) : VarnexKnob (name)
{
    setRange (0.0, 1.0, 0.00001);
}

juce::String VarnexTrebleBoosterFreqKnob::getTextFromValue (double v)
{
    // The cast truncates: 0.5 reads "500 hz" and 0.99999 reads "799 hz".
    return juce::String ((int) (v * 600.0 + 200.0)) + " hz";
}
