// X events that a round trip to the server has already read into Xlib's queue, where the socket
// no longer announces them: the plug-in hands them on itself.
// GoogleTest first: Xlib defines None, which it uses as a name.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "PendingWindowEvents.h"

namespace
{
struct ClickTarget : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// A click on the window, sent through the server, then a request whose answer comes after it:
// Xlib reads the click into its queue while waiting, as a popup menu's pointer query does.
void clickAndReadIntoTheQueue (juce::Component& component)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto window = (::Window) component.getWindowHandle();
    for (const int type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = display;
        button.window = window;
        button.root = DefaultRootWindow (display);
        button.x = button.y = 20;
        button.x_root = component.getScreenX() + 20;
        button.y_root = component.getScreenY() + 20;
        button.button = Button1;
        button.state = type == ButtonRelease ? Button1Mask : 0;
        button.same_screen = True;
        x->xSendEvent (display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    x->xSync (display, False);
}
} // namespace

TEST (PendingWindowEvents, HandsOnEventsWaitingInXlibsQueue)
{
    ClickTarget target;
    target.setBounds (100, 100, 200, 100);
    target.addToDesktop (0);
    target.setVisible (true);
    pump (300);

    clickAndReadIntoTheQueue (target);
    pump (300);
    // JUCE alone waits for the socket, which stays quiet.
    ASSERT_EQ (target.presses, 0) << "the click was not left in the queue: nothing to show";

    {
        PendingWindowEvents pending;
        pump (300);
    }
    EXPECT_EQ (target.presses, 1);
}
