/*
 * Drives the kit's message-box functions on a live desktop and answers them as a user would. Each
 * test calls a show function, which returns at once. openBox then finds the box as the current
 * modal AlertWindow. The test reads its title, text, icon and buttons, clicks one through
 * GuiTest::click, and pumps the message loop until the recordAnswer callback has set answer and
 * counted itself in answers. TearDown closes any box left modal, so a failed test cannot block the
 * next one. The last tests check where a box for a small, scaled owner is placed.
 */
#include "MessageBoxes.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Shows kit message boxes on the test's display and answers them like a user.
class MessageBoxTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Never leave a box behind for the next test.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            // Pumps after each close, so the box's callback and removal run before the loop looks
            // for another modal component.
            pump (50);
        }
        // A final pump lets pending callbacks run while the fixture their lambdas capture still
        // exists.
        pump (50);
    }

    static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    // Null when no box is up, or when the modal component is not an AlertWindow.
    static juce::AlertWindow* openBox() { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()); }

    // The box keeps its text for accessibility as "<title>. <message>".
    static juce::String messageOf (juce::AlertWindow& box)
    {
        // Skips the title and the ". " after it; for the title "Question" the message starts at
        // index 10.
        return box.getDescription().substring (box.getName().length() + 2);
    }

    static juce::StringArray buttonTexts (juce::AlertWindow& box)
    {
        juce::StringArray texts;
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());
        return texts;
    }

    // Null if no button has exactly that text; the tests dereference the result without checking.
    static juce::TextButton* button (juce::AlertWindow& box, const juce::String& text)
    {
        for (auto* child : box.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                if (b->getButtonText() == text)
                    return b;
        return nullptr;
    }

    // Runs the message loop until the callback has answered, for at most five seconds.
    void waitForAnswer()
    {
        // Returns early once answered and reports nothing itself; the caller's assertions decide
        // the outcome.
        for (int i = 0; i < 100 && ! answer.has_value(); ++i)
            pump (50);
    }

    Varnex::MessageBoxCallback recordAnswer()
    {
        // The lambda captures the fixture, so it must not run after the fixture is gone. answers
        // counts the calls, so a doubled callback is caught.
        return [this] (int result) {
            ++answers;
            answer = result;
        };
    }

    std::optional<int> answer;
    int answers = 0;
};
} // namespace

TEST_F (MessageBoxTest, YesNoBoxAnswersZeroForYesAndOneForNoOrDismissal)
{
    enum class Reply
    {
        yes,
        no,
        dismiss
    };
    // Closing the box with modal result 0 must still report 1, the same as NO; only the YES button
    // gives 0.
    const struct
    {
        Reply reply;
        int expected;
    } cases[] = { { Reply::yes, 0 }, { Reply::no, 1 }, { Reply::dismiss, 1 } };

    for (const auto& c : cases)
    {
        answer.reset();
        answers = 0;
        Varnex::showYesNoBox ("Question", "Overwrite?", nullptr, recordAnswer());

        // Returns at once; the answer comes later.
        EXPECT_EQ (answers, 0);
        auto* box = openBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (buttonTexts (*box), juce::StringArray ({ "YES", "NO" }));

        if (c.reply == Reply::dismiss)
            box->exitModalState (0); // what a resize or close of the editor does
        else
            GuiTest::click (*button (*box, c.reply == Reply::yes ? "YES" : "NO"));

        waitForAnswer();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (*answer, c.expected);
        // Exactly one callback per box.
        EXPECT_EQ (answers, 1);
    }
}

TEST_F (MessageBoxTest, ConfirmOverwriteAsksAboutTheNamedPreset)
{
    Varnex::confirmOverwrite ("Clean", nullptr, recordAnswer());
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Clean is already exist.");
    EXPECT_EQ (messageOf (*box), "Are you sure you want to overwrite this preset?");
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    GuiTest::click (*button (*box, "YES"));
    waitForAnswer();
    EXPECT_EQ (answer, std::optional<int> (0));
}

TEST_F (MessageBoxTest, YesNoBoxWithoutCallbackIgnoresTheAnswer)
{
    // An empty callback: the test only requires that clicking NO closes the box and nothing fails
    // while the loop runs.
    Varnex::showYesNoBox ("Question", "Overwrite?", nullptr, {});
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    GuiTest::click (*button (*box, "NO"));
    pump (200);
    EXPECT_EQ (openBox(), nullptr);
}

TEST_F (MessageBoxTest, WarningsCarryTheirTextsAndOneOkButton)
{
    // Each warning has its own show function with fixed texts, and none takes a callback.
    const struct
    {
        std::function<void()> show;
        const char* title;
        const char* message;
    } cases[] = {
        { [] { Varnex::showManualNotFound (nullptr); }, "Quorle Power Amp", "User Manual not found" },
        { [] { Varnex::showImpulseResponsePathTooLong (nullptr); }, "Impulse Response file name or location is too long",
          "Please choose another location with shorter name or location." },
        { [] { Varnex::showImpulseResponseFormatNotRecognised (nullptr); }, "Impulse Response file format not recognised",
          "Please choose another file." },
    };

    for (const auto& c : cases)
    {
        c.show();
        auto* box = openBox();
        ASSERT_NE (box, nullptr) << c.title;
        EXPECT_EQ (box->getName(), c.title);
        EXPECT_EQ (messageOf (*box), c.message);
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (buttonTexts (*box), juce::StringArray ({ "OK" }));
        GuiTest::click (*button (*box, "OK"));
        // With no callback to wait for, a fixed 200 ms pump replaces waitForAnswer before the box
        // is checked as gone.
        pump (200);
        EXPECT_EQ (openBox(), nullptr) << c.title;
    }
}

TEST_F (MessageBoxTest, NewerVersionAlertNamesTheProductAndWhereToGetIt)
{
    Varnex::showNewerVersionAlert ("Clean.xtmbp", nullptr, recordAnswer());
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Clean.xtmbp");
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);

    // The message is split at line breaks. The third line is checked only for its https scheme,
    // not its exact text.
    const auto lines = juce::StringArray::fromLines (messageOf (*box));
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "was made using a newer version of Quorle Power Amp");
    EXPECT_EQ (lines[1], "To use this preset correctly, please install the newest version from: ");
    EXPECT_TRUE (lines[2].startsWith ("https://"));

    GuiTest::click (*button (*box, "OK"));
    waitForAnswer();
    EXPECT_EQ (answer, std::optional<int> (0));
}

TEST_F (MessageBoxTest, MessageBoxShowsTheGivenIcon)
{
    const struct
    {
        // The kit takes the icon as a plain int: 0 none, 1 question, 2 warning, 3 info.
        int icon;
        juce::MessageBoxIconType type;
    } cases[] = { { 0, juce::MessageBoxIconType::NoIcon },
                  { 1, juce::MessageBoxIconType::QuestionIcon },
                  { 2, juce::MessageBoxIconType::WarningIcon },
                  { 3, juce::MessageBoxIconType::InfoIcon } };

    for (const auto& c : cases)
    {
        answer.reset();
        Varnex::showMessageBox ("Title", "Text", nullptr, recordAnswer(), c.icon);
        auto* box = openBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getAlertType(), c.type);
        GuiTest::click (*button (*box, "OK"));
        waitForAnswer();
        EXPECT_EQ (answer, std::optional<int> (0));
    }
}

TEST_F (MessageBoxTest, OwnerBecomesTheAssociatedComponent)
{
    // Without native boxes the owner's look-and-feel builds the box and is told its owner.
    struct RecordingLookAndFeel : juce::LookAndFeel_V4
    {
        juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                              const juce::String& button1, const juce::String& button2,
                                              const juce::String& button3, juce::MessageBoxIconType iconType,
                                              int numButtons, juce::Component* associatedComponent) override
        {
            // Recorded when the box is created. Checking it right after confirmOverwrite returns
            // shows the box is built before any answer.
            seenOwner = associatedComponent;
            return juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType,
                                                            numButtons, associatedComponent);
        }
        juce::Component* seenOwner = nullptr;
    };

    RecordingLookAndFeel ownerLookAndFeel;
    juce::Component owner;
    owner.setLookAndFeel (&ownerLookAndFeel);
    Varnex::confirmOverwrite ("Clean", &owner, recordAnswer());
    EXPECT_EQ (ownerLookAndFeel.seenOwner, &owner);
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    // Closed without a click, the box answers 1, as a dismissal does in the yes/no test.
    box->exitModalState (0);
    waitForAnswer();
    EXPECT_EQ (answer, std::optional<int> (1));
    owner.setLookAndFeel (nullptr);
}

namespace
{
// An editor-like window near the screen's top-left corner with a small menu button in it, scaled
// as the editor scales its top bar.
struct OwnerWindow : juce::Component
{
    // The bar is laid out at 650 × 30 in its own coordinates and scaled by its transform. At scale
    // 2, the 22-pixel button at (104, 4) sits at (208, 8) and is 44 pixels wide on screen. The
    // window is 650 × 530 times the scale.
    explicit OwnerWindow (float scale)
    {
        bar.setTransform (juce::AffineTransform::scale (scale));
        bar.setBounds (0, 0, 650, 30);
        button.setBounds (104, 4, 22, 22);
        bar.addAndMakeVisible (button);
        addAndMakeVisible (bar);
        setBounds (0, 0, juce::roundToInt (650 * scale), juce::roundToInt (530 * scale));
        // addToDesktop gives the window a native peer, so screen bounds and the display lookup
        // below are real.
        addToDesktop (0);
        setVisible (true);
    }

    juce::Component bar, button;
};
} // namespace

// JUCE placed the overwrite question of the 22 px menu button at (-13, -13), and at (-26, -26) at
// twice the size: half its icon off the screen.
TEST_F (MessageBoxTest, BoxOfASmallOwnerNearTheCornerIsCentredOnItsWindowAndFullyOnScreen)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        OwnerWindow owner (scale);
        // Lets the new window settle before a box is opened against it.
        pump (100);
        Varnex::confirmOverwrite ("Clean", &owner.button, recordAnswer());
        pump (300);
        auto* box = openBox();
        ASSERT_NE (box, nullptr);

        const auto placed = box->getScreenBounds();
        // userArea leaves out taskbars and docks, so the box must stay clear of them too.
        const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (owner.getScreenBounds())->userArea;
        EXPECT_TRUE (screen.contains (placed)) << placed.toString() << " on " << screen.toString();
        // Centred on the whole owner window, not on the small button passed as the owner.
        EXPECT_LE (placed.getCentre().getDistanceFrom (owner.getScreenBounds().getCentre()), 1) << placed.toString();
        // Drawn at the owner's scale.
        EXPECT_NEAR ((float) placed.getWidth() / (float) box->getWidth(), scale, 0.01f);

        box->exitModalState (0);
        pump (100);
    }
}
