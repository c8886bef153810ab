#pragma once

#include "VarnexKnob.h"

// A filmstrip knob whose right-click menu asks for MIDI learn or clear. The requests go out as
// action messages followed by the knob's component name:
//   "VarnexKnobMidiLearn midiLearn paramName:<name>"
//   "VarnexKnobMidiLearn midiClear paramName:<name>"
class VarnexKnobMidiLearn : public VarnexKnob, public juce::ActionBroadcaster
{
public:
    explicit VarnexKnobMidiLearn (const juce::String& name);
    ~VarnexKnobMidiLearn() override;

    void mouseDown (const juce::MouseEvent&) override;

private:
    static void menuItemChosen (int result, VarnexKnobMidiLearn* knob);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnexKnobMidiLearn)
};
