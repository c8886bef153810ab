// What a host recording automation hears while a user works the built plug-in's editor with the
// pointer: each change of a parameter comes as begin, values, end (touch and latch modes and undo
// rely on it), and an A/B switch, which reloads the program's other channel as a program change
// does, comes as values alone.
#include "EditorHostWindow.h"
#include "PluginHost.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
enum Parameter
{
    onBypass,
    inputBoost,
    volume,
    atten,
    cabType,
    oversampling
};

struct HostCall
{
    enum Kind
    {
        begin,
        value,
        end
    } kind;
    int parameter;
};

// Listens on the host's side of the plug-in: JUCE's hosting turns audioMasterAutomate,
// audioMasterBeginEdit and audioMasterEndEdit into these calls. The plug-in's own message
// thread may make them, so they are kept under a lock.
struct AutomationRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ({ HostCall::value, index }); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ HostCall::begin, index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ HostCall::end, index }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<HostCall> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (calls, {});
    }

private:
    void add (HostCall call)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        calls.push_back (call);
    }

    std::mutex mutex;
    std::vector<HostCall> calls;
};

// Empty when the calls for parameter are gestures that each open before their first value and
// close after their last, with at least one value and nothing for any other parameter.
std::string gestureFault (const std::vector<HostCall>& calls, int parameter)
{
    bool open = false;
    int values = 0, gestures = 0;
    for (const auto& call : calls)
    {
        if (call.parameter != parameter)
            return "a call for parameter " + std::to_string (call.parameter);
        if (call.kind == HostCall::begin && open)
            return "begin inside an open gesture";
        if (call.kind == HostCall::end && ! open)
            return "end without begin";
        if (call.kind == HostCall::value && ! open)
            return "a value outside a gesture";
        open = call.kind != HostCall::end;
        gestures += call.kind == HostCall::begin ? 1 : 0;
        values += call.kind == HostCall::value ? 1 : 0;
    }
    if (open)
        return "no end after the last value";
    if (values == 0 || gestures == 0)
        return "no change reached the host";
    return {};
}

struct HostedEditorGestures : ::testing::Test
{
    static void SetUpTestSuite() { ASSERT_TRUE (XScreen::open()) << "no X display"; }
    static void TearDownTestSuite() { XScreen::close(); }

    void SetUp() override
    {
        juce::String error;
        plugin = qpahost::loadVst2 (juce::File (QPA_PLUGIN_FILE), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_TRUE (qpahost::prepare (*plugin, 2, 48000.0, 256));
        plugin->addListener (&recorder);
        openEditor();
    }

    void TearDown() override
    {
        window.reset();
        if (plugin != nullptr)
            plugin->removeListener (&recorder);
        plugin.reset();
        qpahost::pumpMessages (20);
    }

    void openEditor()
    {
        window = std::make_unique<qpahost::EditorHostWindow> (*plugin, juce::Point<int> { 20, 20 });
        ASSERT_TRUE (window->isOpen());
        qpahost::pumpMessages (300);
    }

    // A point of the 650 x 530 editor (the amplifier front's design space halved) on the screen.
    juce::Point<int> at (int x, int y) { return window->getScreenBounds().getPosition() + juce::Point<int> (x, y); }

    void click (juce::Point<int> p)
    {
        XScreen::click (p);
        qpahost::pumpMessages (150);
    }

    void press (juce::Point<int> p)
    {
        XScreen::moveTo (p);
        qpahost::pumpMessages (50);
        XScreen::pressButton();
        qpahost::pumpMessages (50);
    }

    void moveInSteps (juce::Point<int> from, juce::Point<int> by)
    {
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i)
        {
            XScreen::moveTo (from + by * i / steps);
            qpahost::pumpMessages (40);
        }
    }

    void drag (juce::Point<int> from, juce::Point<int> by)
    {
        press (from);
        moveInSteps (from, by);
        XScreen::releaseButton();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<qpahost::EditorHostWindow> window;
    AutomationRecorder recorder;
};

// Centres of the controls in the 650 x 530 editor.
const juce::Point<int> volumeKnob { 149, 275 }, attenKnob { 225, 275 }, cabSelector { 464, 282 }, onSwitch { 83, 269 },
    cab1Label { 548, 234 }, gearButton { 635, 15 }, boost12dB { 168, 45 }, oversampling2x { 557, 45 }, channelB { 580, 15 };

struct Edit
{
    const char* name;
    int parameter; // that gets the gestures; -1: values alone
    std::function<void (HostedEditorGestures&)> act;
};
} // namespace

// In order: each edit starts from the state the one before left, and changes its parameter.
TEST_F (HostedEditorGestures, EveryEditIsAGestureOfItsParameterAndAnABSwitchIsNone)
{
    using T = HostedEditorGestures;
    const Edit edits[] = {
        { "knob drag", volume, [] (T& t) { t.drag (t.at (volumeKnob.x, volumeKnob.y), { 0, -40 }); } },
        { "knob drag released outside the window", volume,
          [] (T& t) { t.drag (t.at (volumeKnob.x, volumeKnob.y), { 0, 320 }); } },
        { "wheel steps", atten,
          [] (T& t) {
              XScreen::moveTo (t.at (attenKnob.x, attenKnob.y));
              for (int i = 0; i < 3; ++i)
              {
                  qpahost::pumpMessages (100);
                  XScreen::turnWheel (1);
              }
          } },
        { "double-click reset", volume,
          [] (T& t) {
              XScreen::click (t.at (volumeKnob.x, volumeKnob.y));
              qpahost::pumpMessages (60);
              XScreen::click (t.at (volumeKnob.x, volumeKnob.y));
          } },
        { "alt-click reset", atten,
          [] (T& t) {
              XScreen::moveTo (t.at (attenKnob.x, attenKnob.y));
              XScreen::holdAlt (true);
              t.click (t.at (attenKnob.x, attenKnob.y));
              XScreen::holdAlt (false);
          } },
        { "switch flip", onBypass, [] (T& t) { t.click (t.at (onSwitch.x, onSwitch.y)); } },
        { "cabinet selector drag", cabType, [] (T& t) { t.drag (t.at (cabSelector.x, cabSelector.y), { 0, -80 }); } },
        { "cabinet label", cabType, [] (T& t) { t.click (t.at (cab1Label.x, cab1Label.y)); } },
        { "input boost toggle", inputBoost,
          [] (T& t) {
              t.click (t.at (gearButton.x, gearButton.y)); // shows the settings strip
              t.click (t.at (boost12dB.x, boost12dB.y));
          } },
        { "oversampling toggle", oversampling, [] (T& t) { t.click (t.at (oversampling2x.x, oversampling2x.y)); } },
        { "A/B switch", -1, [] (T& t) { t.click (t.at (channelB.x, channelB.y)); } },
        { "knob drag cut short by closing the editor", volume,
          [] (T& t) {
              const auto from = t.at (volumeKnob.x, volumeKnob.y);
              t.press (from);
              t.moveInSteps (from, { 0, -30 });
              t.window.reset();
              XScreen::releaseButton();
          } },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        if (window == nullptr)
            openEditor();
        qpahost::pumpMessages (100);
        recorder.take();

        edit.act (*this);
        qpahost::pumpMessages (300);
        const auto calls = recorder.take();

        if (edit.parameter >= 0)
        {
            EXPECT_EQ (gestureFault (calls, edit.parameter), "");
        }
        else
        {
            const auto isGesture = [] (const HostCall& c) { return c.kind != HostCall::value; };
            EXPECT_FALSE (calls.empty()) << "the other channel's values reached the host";
            EXPECT_EQ (std::count_if (calls.begin(), calls.end(), isGesture), 0);
        }
    }
}
