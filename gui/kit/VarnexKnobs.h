#pragma once

#include "VarnexKnob.h"

// Filmstrip knobs over 0..1 that differ only in how their value reads as text (the value
// pop-up, accessibility) and how a typed text maps back to a value.

// Shows ten times the value: 0.483 reads "4.83".
class VarnexKnob10 : public VarnexKnob
{
public:
    explicit VarnexKnob10 (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// An attenuator: 0 is "0.00 dB", 1 is "-Inf dB", the gain being 1 - value.
class VarnexKnobLin2dBAtten : public VarnexKnob
{
public:
    explicit VarnexKnobLin2dBAtten (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// A gain of twice the value: 0 is "-Inf dB", 0.5 is "0.00 dB", 1 is "6.02 dB".
class VarnexKnobLin2dB : public VarnexKnob
{
public:
    explicit VarnexKnobLin2dB (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// -10 to +10 around the centre.
class VarnexKnobPlusMin10 : public VarnexKnob
{
public:
    explicit VarnexKnobPlusMin10 (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// A high-pass corner from 5 Hz to 1000 Hz on a logarithmic-like sweep.
class VarnexOutputFilterHpKnob : public VarnexKnob
{
public:
    explicit VarnexOutputFilterHpKnob (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// A low-pass corner from 1000 Hz to 20000 Hz on the same sweep.
class VarnexOutputFilterLpKnob : public VarnexKnob
{
public:
    explicit VarnexOutputFilterLpKnob (const juce::String& name);
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
};

// 200 to 800 "hz" in whole numbers; typed text is read as the plain number.
class VarnexTrebleBoosterFreqKnob : public VarnexKnob
{
public:
    explicit VarnexTrebleBoosterFreqKnob (const juce::String& name);
    juce::String getTextFromValue (double) override;
};
