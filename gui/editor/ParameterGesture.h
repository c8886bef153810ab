#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Tells the host when the user takes hold of a parameter's control and when they let go: begin,
// the values, end. Hosts recording automation in touch or latch mode rely on it to know when the
// user holds a control, and group one drag into one undo step. One per parameter, shared by all
// of its controls, so that begin and end never nest. Message thread only.
template <typename Parameter>
class ParameterGesture
{
public:
    explicit ParameterGesture (Parameter& parameterToUse) : parameter (parameterToUse) {}

    // A gesture still open when the editor goes (a drag cut short by closing the window) ends.
    ~ParameterGesture() { end(); }

    void begin()
    {
        if (held)
            return;
        held = true;
        parameter.beginChangeGesture();
    }

    void end()
    {
        if (! held)
            return;
        held = false;
        parameter.endChangeGesture();
    }

    // Writes through the parameter's own assignment, which tells the host only of a change:
    // within the gesture held open, or else as a whole gesture of its own (a click). A value
    // that stays sends nothing.
    template <typename Value>
    void set (Value value)
    {
        if (static_cast<Value> (parameter) == value)
            return;
        const bool wasHeld = held;
        begin();
        parameter = value;
        if (! wasHeld)
            end();
    }

    // JUCE brackets every change a user makes on a slider with its drag start and end: a drag
    // from press to release, each wheel step, a double-click or modifier-click reset.
    void attachTo (juce::Slider& knob)
    {
        knob.onDragStart = [this] { begin(); };
        knob.onDragEnd = [this] { end(); };
    }

private:
    Parameter& parameter;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
