// The panel in a real window: hovering its buttons, and the alert for a device that fails.
#include "DeviceSelectorFixture.h"

#include "GuiTestSupport.h"

namespace
{
struct DevicePanelWindow : DeviceSelectorFixture
{
    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            pump (50);
        }
        pump (50);
    }

    static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    std::unique_ptr<Varnex::AudioDeviceSelectorComponent> openWindow (const Options& options)
    {
        auto selector = makeSelector (options);
        selector->addToDesktop (0);
        selector->setVisible (true);
        pump (50);
        return selector;
    }

    // The pointer moves to a point of component: the server's pointer moves there (JUCE asks
    // the server where it is), and the window reports the move.
    static void moveMouseTo (juce::Component& component, juce::Point<int> local)
    {
        auto* peer = component.getPeer();
        ASSERT_NE (peer, nullptr);
        juce::Desktop::setMousePosition (component.localPointToGlobal (local));
        const auto inPeer = peer->getComponent().getLocalPoint (&component, local).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pump (20);
    }

    // A pixel of the button's fill, left of its centred text and halfway down, as it shows on
    // the kit's black background.
    static juce::Colour fillOf (juce::Component& button)
    {
        return juce::Colours::black.overlaidWith (GuiTest::snapshot (button).getPixelAt (3, button.getHeight() / 2));
    }
};

TEST_F (DevicePanelWindow, HoveringThePanelsButtonBrightensItsFill)
{
    auto selector = openWindow ({});
    auto* panel = panelOf (*selector);
    auto* test = buttonWithText (*panel, "TEST");
    ASSERT_NE (test, nullptr);

    const auto idle = fillOf (*test);
    moveMouseTo (*test, test->getLocalBounds().getCentre());
    ASSERT_TRUE (test->isMouseOver());
    const auto hovered = fillOf (*test);

    // Hovering also highlights, which alone would darken the light grey a little.
    EXPECT_GT (idle.getBrightness(), 0.0f);
    EXPECT_GT (hovered.getBrightness(), idle.getBrightness());
    EXPECT_NE (hovered, idle);

    moveMouseTo (*panel, { 1, 1 });
    EXPECT_FALSE (test->isMouseOver());
    EXPECT_EQ (fillOf (*test), idle);
}

TEST_F (DevicePanelWindow, TheAdvancedSettingsButtonKeepsTheInheritedBareLook)
{
    Options options;
    options.hideAdvanced = true;
    auto selector = openWindow (options);
    auto* advanced = buttonWithText (*panelOf (*selector), "Show advanced settings...");
    ASSERT_NE (advanced, nullptr);

    // The kit's own look draws text buttons without any fill, hovered or not.
    EXPECT_EQ (fillOf (*advanced), juce::Colours::black);
    moveMouseTo (*advanced, advanced->getLocalBounds().getCentre());
    ASSERT_TRUE (advanced->isMouseOver());
    EXPECT_EQ (fillOf (*advanced), juce::Colours::black);
}

TEST_F (DevicePanelWindow, ADeviceThatFailsToOpenRaisesAnAlert)
{
    auto broken = studioOut();
    broken.name = "Broken Out";
    broken.openError = "The device is busy";
    multiType->plugIn (broken);
    deliverChanges();

    auto selector = openWindow ({});
    auto* outputs = labelled<juce::ComboBox> (*panelOf (*selector), "Output");
    ASSERT_NE (outputs, nullptr);
    const int brokenId = outputs->getItemId (outputs->getNumItems() - 2);
    ASSERT_EQ (outputs->getItemText (outputs->getNumItems() - 2), "Broken Out");

    choose (*outputs, brokenId);
    pump (100);

    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Error when trying to open audio device!");
    EXPECT_TRUE (alert->getDescription().endsWith ("The device is busy"));
}
} // namespace
