#include "VarnexKnobMidiLearn.h"

namespace
{
enum MenuItem
{
    learnItem = 1,
    clearItem = 2
};
} // namespace

VarnexKnobMidiLearn::VarnexKnobMidiLearn (const juce::String& name) : VarnexKnob (name) {}

VarnexKnobMidiLearn::~VarnexKnobMidiLearn() = default;

void VarnexKnobMidiLearn::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // The menu click never starts a drag, so the knob keeps its value.
    juce::PopupMenu menu;
    menu.addItem (learnItem, "Learn", true, false);
    menu.addSeparator();
    menu.addItem (clearItem, "Clear Controllers", true, false);
    menu.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (menuItemChosen, this));
}

void VarnexKnobMidiLearn::menuItemChosen (int result, VarnexKnobMidiLearn* knob)
{
    // forComponent hands a null knob when the knob was deleted while the menu was open.
    if (knob == nullptr)
        return;

    if (result == learnItem)
        knob->sendActionMessage ("VarnexKnobMidiLearn midiLearn paramName:" + knob->getName());
    else if (result == clearItem)
        knob->sendActionMessage ("VarnexKnobMidiLearn midiClear paramName:" + knob->getName());
}
