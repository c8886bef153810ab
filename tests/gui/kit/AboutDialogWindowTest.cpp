// The About window as a user meets it: opened from the logo over an editor on the desktop,
// closed by a click, Escape, losing the focus, a resize of the editor or the editor going.
#include "EditorTestSupport.h"

#include "AboutDialog.h"
#include "GuiTestSupport.h"

using namespace EditorTest;
using namespace Varnex::Stravel::About;

namespace
{
using AboutContent = Content<QuorlePowerAmpAudioProcessorEditor>;

// Runs the JUCE message loop for the given time so that posted work is handled: repaints, focus
// changes, and closing or deleting a window. Every test that closes the window asynchronously
// depends on it.
void runMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Each test starts with the editor as a visible desktop window at (50, 50), so the dialog has
// screen bounds to centre on.
struct AboutWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto& e = openEditor();
        e.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        e.setTopLeftPosition (50, 50);
        e.setVisible (true);
        // Gives the new desktop window time to handle its pending messages before any click.
        runMessages (50);
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        // Drains the messages left over after teardown, so a window still closing does not reach
        // into the next test.
        runMessages (20);
    }

    // Clicks the logo and returns the window it opened.
    DialogWindow* clickLogo()
    {
        GuiTest::click (*editor->topPanel_->logoButton);
        // The new window is found as the current modal component; the result is null if nothing is
        // modal or the modal component is not a DialogWindow.
        return dynamic_cast<DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // Polls up to 20 times at 10 ms each, about 200 ms. The SafePointer turns null once the window
    // is deleted, so true means the window was gone within that time.
    static bool goneAfterMessages (const juce::Component::SafePointer<DialogWindow>& window)
    {
        for (int i = 0; i < 20 && window != nullptr; ++i)
            runMessages (10);
        return window == nullptr;
    }
};
} // namespace

TEST_F (AboutWindow, TheLogoOpensAModalWindowOverTheEditor)
{
    auto* window = clickLogo();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    // There is no title bar at all: it is neither native nor drawn.
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff000000));

    auto* content = dynamic_cast<AboutContent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    // The content keeps a pointer back to the editor that opened it.
    EXPECT_EQ (content->editor, editor.get());
    EXPECT_FALSE (content->showFftCredit);
    // These minimums hold at the default editor size; the test of opening at the editor's scale
    // expects at least 690 at 975 x 795.
    EXPECT_GE (content->getWidth(), 460);
    EXPECT_GE (content->getHeight(), 350);

    // Centred on the editor.
    EXPECT_NEAR (window->getScreenBounds().getCentreX(), editor->getScreenBounds().getCentreX(), 2);
    EXPECT_NEAR (window->getScreenBounds().getCentreY(), editor->getScreenBounds().getCentreY(), 2);
}

TEST_F (AboutWindow, AClickOnThePageClosesIt)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    auto* content = window->getContentComponent();
    // The point (300, 300) lies inside content that is at least 460 x 350.
    GuiTest::press (*content, { 300.0f, 300.0f });
    EXPECT_TRUE (goneAfterMessages (window));
}

TEST_F (AboutWindow, EscapeClosesIt)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    // Calls keyPressed through the Component base; true means Escape was consumed.
    EXPECT_TRUE (static_cast<juce::Component&> (*window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (goneAfterMessages (window));
}

TEST_F (AboutWindow, LosingTheFocusClosesIt)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    runMessages (50);
    // Passing true also counts focus held by one of the window's child components.
    ASSERT_TRUE (window->hasKeyboardFocus (true));

    // Another window takes the keyboard focus.
    juce::Component other;
    other.setWantsKeyboardFocus (true);
    other.setBounds (900, 700, 100, 100);
    // A separate desktop window with no style flags; taking focus there pulls it away from the
    // dialog.
    other.addToDesktop (0);
    other.setVisible (true);
    other.grabKeyboardFocus();
    EXPECT_TRUE (goneAfterMessages (window));
}

TEST_F (AboutWindow, ResizingTheEditorClosesIt)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    // Any change to the editor's size counts; the new size itself is arbitrary.
    editor->setSize (919, 750);
    EXPECT_TRUE (goneAfterMessages (window));
}

TEST_F (AboutWindow, ClosingTheEditorDeletesItAtOnce)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    closeEditor();
    // Checked without running messages, so the window must be deleted while the editor closes.
    EXPECT_EQ (window, nullptr);
}

TEST_F (AboutWindow, ACloseRequestDeletesItAtOnce)
{
    juce::Component::SafePointer<DialogWindow> window (clickLogo());
    ASSERT_NE (window, nullptr);
    window->userTriedToCloseWindow();
    EXPECT_EQ (window, nullptr);
    // The close request must also end the modal state at once.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (AboutWindow, OpensAtTheEditorsScale)
{
    editor->setSize (975, 795);
    auto* window = clickLogo();
    ASSERT_NE (window, nullptr);
    auto* content = dynamic_cast<AboutContent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_GE (content->getWidth(), 690);
    // The size and layout are taken from the editor's size at the moment the logo is clicked.
    EXPECT_FLOAT_EQ (content->scaledLayout[1], 6.0f);
}
