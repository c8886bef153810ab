/*
 * Checks the right-click menu of VarnexKnobMidiLearn: a right click opens a modal menu without
 * moving the knob, and the chosen item reaches action listeners as one message. Because the menu
 * opens and answers asynchronously, each test pumps the message loop after acting. openMenu must
 * succeed before exitModalState can be called on the component it returns.
 */
#include "GuiTestSupport.h"
#include "VarnexKnobMidiLearn.h"

#include <gtest/gtest.h>

namespace
{
// Keeps every broadcast message in arrival order, so a case can compare the whole list against
// exactly one expected string.
struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Right-clicks the knob and waits for its menu to open.
juce::Component* openMenu (VarnexKnobMidiLearn& knob)
{
    knob.mouseDown (GuiTest::mouseEvent (knob, { 20.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier));
    // Polls at most 100 times at 20 ms, about two seconds, and stops once a modal component
    // exists; it returns null if none opened.
    for (int i = 0; i < 100 && juce::Component::getCurrentlyModalComponent() == nullptr; ++i)
        pump (20);
    return juce::Component::getCurrentlyModalComponent();
}
} // namespace

TEST (GuiKitMidiLearnKnob, AnnouncesTheChosenMenuItem)
{
    // Items 1 and 2 each expect one message naming the parameter; item 0 ends the menu without a
    // choice and expects none.
    const struct
    {
        int item;
        const char* expected;
    } cases[] = { { 1, "VarnexKnobMidiLearn midiLearn paramName:gain" },
                  { 2, "VarnexKnobMidiLearn midiClear paramName:gain" },
                  { 0, nullptr } };

    for (const auto& c : cases)
    {
        // A fresh knob and log for each case keep messages of one case out of the next.
        VarnexKnobMidiLearn knob ("gain");
        knob.setBounds (0, 0, 40, 40);
        knob.setVisible (true);
        knob.setValue (0.3, juce::dontSendNotification);
        MessageLog log;
        knob.addActionListener (&log);

        auto* menu = openMenu (knob);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (knob.getValue(), 0.3); // the right click never moves the knob

        menu->exitModalState (c.item);
        pump (300);

        if (c.expected != nullptr)
            EXPECT_EQ (log.messages, juce::StringArray (c.expected));
        else
            EXPECT_TRUE (log.messages.isEmpty());
        EXPECT_EQ (knob.getValue(), 0.3);
        // The log is destroyed before the knob at the end of the iteration, so it is detached
        // first.
        knob.removeActionListener (&log);
    }
}

TEST (GuiKitMidiLearnKnob, IgnoresTheMenuOnceTheKnobIsGone)
{
    auto knob = std::make_unique<VarnexKnobMidiLearn> ("gain");
    knob->setBounds (0, 0, 40, 40);
    knob->setVisible (true);
    auto* menu = openMenu (*knob);
    ASSERT_NE (menu, nullptr);
    // The knob goes while its menu is still open; answering afterwards must not reach it and must
    // leave no modal component.
    knob.reset();
    menu->exitModalState (1);
    pump (300); // the answer finds no knob and is dropped
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (GuiKitMidiLearnKnob, DragsWithTheLeftButton)
{
    VarnexKnobMidiLearn knob ("gain");
    knob.setBounds (0, 0, 40, 40);
    knob.setVisible (true);
    knob.setValue (0.3, juce::dontSendNotification);
    // A left press dragged upward from y 30 to y 5 must raise the value and open no menu.
    knob.mouseDown (GuiTest::mouseEvent (knob, { 20.0f, 30.0f }));
    knob.mouseDrag (GuiTest::mouseEvent (knob, { 20.0f, 5.0f }));
    knob.mouseUp (GuiTest::mouseEvent (knob, { 20.0f, 5.0f }));
    EXPECT_GT (knob.getValue(), 0.3);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
