// The built plug-in's editor in a host window on a private X server, the way a VST2 host shows
// it: opened, idled, resized, closed, again and again, with the plug-in deleted right after
// its editor; and screenshots of what a user sees, kept in the build tree.
#include "EditorHostWindow.h"
#include "PluginHost.h"
#include "Vst2Interface.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
juce::File pluginFile() { return juce::File (QPA_PLUGIN_FILE); }
juce::File screenshotFolder() { return juce::File (QPA_SCREENSHOT_DIR); }

const juce::Point<int> windowPosition { 20, 20 };

// Design points (650-wide design space) of the top bar's buttons.
const juce::Point<float> logoButton { 15.0f, 15.0f };
const juce::Point<float> gearButton { 635.0f, 15.0f };
const juce::Point<float> presetMenuButton { 115.0f, 15.0f };

// Rows of a popup menu's picture that hold a separator: a thin line across the menu (one or two
// rows, by the menu's scale) between rows of plain background.
std::vector<int> separatorRows (const juce::Image& menu)
{
    const int left = menu.getWidth() / 10, right = menu.getWidth() - left;
    if (right - left < 10)
        return {};
    std::vector<std::optional<juce::Colour>> rowColour ((size_t) menu.getHeight());
    std::map<juce::uint32, int> counts;
    for (int y = 1; y < menu.getHeight() - 1; ++y)
    {
        const auto first = menu.getPixelAt (left, y);
        bool uniform = true;
        for (int x = left; x < right && uniform; ++x)
            uniform = menu.getPixelAt (x, y) == first;
        if (uniform)
        {
            rowColour[(size_t) y] = first;
            ++counts[first.getARGB()];
        }
    }
    if (counts.empty())
        return {};
    const auto background = std::max_element (counts.begin(), counts.end(),
                                              [] (auto& a, auto& b) { return a.second < b.second; })
                                ->first;
    const auto isBackground = [&] (int y) { return rowColour[(size_t) y] && rowColour[(size_t) y]->getARGB() == background; };

    std::vector<int> rows;
    for (int y = 1; y < menu.getHeight() - 1;)
    {
        int end = y;
        while (end < menu.getHeight() - 1 && rowColour[(size_t) end] && ! isBackground (end))
            ++end;
        if (end > y && end - y <= 3 && isBackground (y - 1) && isBackground (end))
            rows.push_back ((y + end - 1) / 2);
        y = juce::jmax (end, y + 1);
    }
    return rows;
}

// A top-level window that was not on the screen before.
juce::Rectangle<int> newWindow (const std::vector<juce::Rectangle<int>>& before)
{
    for (const auto& w : XScreen::topLevelWindows())
        if (std::find (before.begin(), before.end(), w) == before.end())
            return w;
    return {};
}

// Threads that keep every core busy while they exist, as other work on a user's machine does.
class BusyThreads
{
public:
    explicit BusyThreads (int count)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back ([this] {
                volatile unsigned sink = 0;
                while (running.load (std::memory_order_relaxed))
                    sink = sink * 1664525u + 1013904223u;
            });
    }

    ~BusyThreads()
    {
        running = false;
        for (auto& t : threads)
            t.join();
    }

private:
    std::atomic<bool> running { true };
    std::vector<std::thread> threads;
};

int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += matches (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// The About page's orange frame.
bool isFrameOrange (juce::Colour c)
{
    return std::abs (c.getRed() - 0xed) < 8 && std::abs (c.getGreen() - 0x56) < 8 && std::abs (c.getBlue() - 0x2b) < 8;
}

// Pixels that differ by more than the rounding of a partial repaint.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const auto differs = [] (juce::Colour p, juce::Colour q) {
        return std::abs (p.getRed() - q.getRed()) > 8 || std::abs (p.getGreen() - q.getGreen()) > 8
               || std::abs (p.getBlue() - q.getBlue()) > 8;
    };
    int n = 0;
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += differs (a.getPixelAt (x, y), b.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// The editor as painted at any size: the black top bar over the coloured amplifier front.
bool showsTheEditor (const juce::Image& image)
{
    const float scale = (float) image.getWidth() / 650.0f;
    const auto amplifier = (juce::Rectangle<float> (0.0f, 100.0f, 650.0f, 300.0f) * scale).toNearestInt();
    return image.isValid() && image.getPixelAt ((int) (60.0f * scale), (int) (15.0f * scale)) == juce::Colour (0xff000000)
           && countPixels (image, amplifier, [] (juce::Colour c) { return c.getSaturation() > 0.3f; }) > (int) (5000.0f * scale * scale);
}

struct HostedEditor : ::testing::Test
{
    static void SetUpTestSuite()
    {
        ASSERT_TRUE (XScreen::open()) << "no X display";

        // A user who has run the editor before: the default preset in their folder, the
        // default size in their settings.
        const auto varnex = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Varnex");
        varnex.getChildFile ("Settings").deleteRecursively();
        const auto presets = varnex.getChildFile ("Presets").getChildFile ("QuorlePowerAmp");
        presets.createDirectory();
        juce::File (QPA_PRESET_SOURCE_DIR).getChildFile ("PA 4x12.xtmbp").copyFileTo (presets.getChildFile ("PA 4x12.xtmbp"));
    }

    static void TearDownTestSuite() { XScreen::close(); }

    void SetUp() override { load(); }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
        qpahost::pumpMessages (20);
    }

    void load()
    {
        ASSERT_TRUE (pluginFile().existsAsFile()) << pluginFile().getFullPathName();
        juce::String error;
        plugin = qpahost::loadVst2 (pluginFile(), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_TRUE (qpahost::prepare (*plugin, 2, 48000.0, 256));
    }

    void openEditor()
    {
        window = std::make_unique<qpahost::EditorHostWindow> (*plugin, windowPosition);
        ASSERT_TRUE (window->isOpen());
        qpahost::pumpMessages (300);
    }

    juce::Rectangle<int> editorRect() { return qpahost::getVst2EditorRect (*plugin); }

    // Sends idle calls until the plug-in reports an editor of the given size, at most ten seconds.
    bool waitForEditorSize (int width, int height)
    {
        for (int i = 0; i < 1000 && editorRect() != juce::Rectangle<int> (width, height); ++i)
            qpahost::pumpMessages (10);
        return editorRect() == juce::Rectangle<int> (width, height);
    }

    // Resizes the host window and lets the plug-in follow.
    void resizeTo (int width, int height)
    {
        window->resize (width, height);
        EXPECT_TRUE (waitForEditorSize (width, height)) << width << " x " << height;
        qpahost::pumpMessages (100);
    }

    juce::Point<int> onScreen (juce::Point<float> designPoint)
    {
        const auto bounds = window->getScreenBounds();
        const float scale = (float) bounds.getWidth() / 650.0f;
        return bounds.getPosition() + (designPoint * scale).roundToInt();
    }

    void clickDesignPoint (juce::Point<float> designPoint, int settleMs = 300)
    {
        XScreen::click (onScreen (designPoint));
        qpahost::pumpMessages (settleMs);
        // Away from the editor, so that nothing stays hovered in a screenshot.
        XScreen::moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (40, 40));
        qpahost::pumpMessages (300);
    }

    juce::Image screenshot() { return XScreen::capture (window->getScreenBounds()); }

    // Sends idle calls until a screenshot shows what shows() looks for, at most ten seconds, and
    // returns the last screenshot taken: a loaded machine paints late.
    juce::Image waitForScreenshot (const std::function<bool (const juce::Image&)>& shows)
    {
        auto image = screenshot();
        for (int i = 0; i < 200 && ! shows (image); ++i)
        {
            qpahost::pumpMessages (50);
            image = screenshot();
        }
        return image;
    }

    // As waitForScreenshot, and until two screenshots in a row are alike: the paint is complete.
    juce::Image waitForSteadyScreenshot (const std::function<bool (const juce::Image&)>& shows)
    {
        juce::Image previous;
        return waitForScreenshot ([&] (const juce::Image& image) {
            const bool steady = previous.isValid() && differingPixels (previous, image, image.getBounds()) == 0;
            previous = image;
            return steady && shows (image);
        });
    }

    // The plug-in's own window, which the host window holds.
    juce::Rectangle<int> pluginWindow()
    {
        const auto children = XScreen::childWindowsOf (window->getScreenBounds());
        return children.size() == 1 ? children.front() : juce::Rectangle<int>();
    }

    bool allAgreeOn (juce::Point<int> size)
    {
        const juce::Rectangle<int> wanted (size.x, size.y);
        return editorRect() == wanted && window->getScreenBounds().withZeroOrigin() == wanted && pluginWindow() == wanted;
    }

    // Sends idle calls until the editor, the host window and the plug-in's window all have this
    // size, at most ten seconds; then settleMs longer, for anything that would still undo it.
    bool waitUntilAllAgreeOn (juce::Point<int> size, int settleMs = 500)
    {
        for (int i = 0; i < 1000 && ! allAgreeOn (size); ++i)
            qpahost::pumpMessages (10);
        qpahost::pumpMessages (settleMs);
        return allAgreeOn (size);
    }

    juce::String describeSizes()
    {
        return "editor " + editorRect().toString() + ", host window " + window->getScreenBounds().toString()
               + ", plug-in window " + pluginWindow().toString();
    }

    // Clicks as a user does: pressed, held a moment, released, with the host idling meanwhile.
    void heldClick (juce::Point<int> at)
    {
        XScreen::moveTo (at);
        qpahost::pumpMessages (50);
        XScreen::pressButton();
        qpahost::pumpMessages (120);
        XScreen::releaseButton();
    }

    struct ShownMenu
    {
        juce::Rectangle<int> bounds;
        std::vector<int> separators;
    };

    // Sends idle calls until a new menu window shows this many separators, at most three seconds.
    ShownMenu waitForMenu (const std::vector<juce::Rectangle<int>>& windowsBefore, size_t numSeparators)
    {
        ShownMenu menu;
        for (int i = 0; i < 60; ++i)
        {
            qpahost::pumpMessages (50);
            menu.bounds = newWindow (windowsBefore);
            if (! menu.bounds.isEmpty())
            {
                menu.separators = separatorRows (XScreen::capture (menu.bounds));
                if (menu.separators.size() == numSeparators)
                    return menu;
            }
        }
        return {};
    }

    // Opens the preset menu, waits, then picks a size from its "User Interface Size" sub-menu
    // (0 Small, 1 Medium, 2 Large, 3 X-Large) with the pointer. The menus are the plug-in's own
    // windows: they are found on the screen and their items by the separator lines between them.
    void chooseSizeFromMenu (int sizeIndex, int waitBeforeChoosingMs)
    {
        const auto before = XScreen::topLevelWindows();
        XScreen::click (onScreen (presetMenuButton));
        // Save, Save As | Preset Folder | User Manual | Visit | User Interface Size
        const auto mainMenu = waitForMenu (before, 4);
        ASSERT_FALSE (mainMenu.bounds.isEmpty()) << "the menu did not open";
        const juce::Point<int> sizeItem (mainMenu.bounds.getCentreX(),
                                         mainMenu.bounds.getY() + (mainMenu.separators[3] + mainMenu.bounds.getHeight()) / 2);
        qpahost::pumpMessages (waitBeforeChoosingMs);

        XScreen::moveTo (sizeItem);
        auto withMain = before;
        withMain.push_back (mainMenu.bounds);
        // Small, Medium, Large, X-Large | Set current as default
        const auto sizeMenu = waitForMenu (withMain, 1);
        ASSERT_FALSE (sizeMenu.bounds.isEmpty()) << "the size menu did not open";
        const juce::Point<int> item (sizeMenu.bounds.getX() + 20,
                                     sizeMenu.bounds.getY() + sizeMenu.separators[0] * (2 * sizeIndex + 1) / 8);
        XScreen::moveTo ({ sizeMenu.bounds.getX() + 10, sizeItem.y });
        qpahost::pumpMessages (300);
        heldClick (item);
    }

    // Drags the editor's bottom-right corner by delta, as a user does.
    void dragCorner (juce::Point<int> delta)
    {
        const auto corner = window->getScreenBounds().getBottomRight() - juce::Point<int> (5, 5);
        XScreen::moveTo (corner);
        qpahost::pumpMessages (100);
        XScreen::pressButton();
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i)
        {
            XScreen::moveTo (corner + delta * i / steps);
            qpahost::pumpMessages (60);
        }
        XScreen::releaseButton();
    }

    void keep (const juce::Image& image, const juce::String& name)
    {
        EXPECT_TRUE (XScreen::writePng (image, screenshotFolder().getChildFile (name + ".png"))) << name;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<qpahost::EditorHostWindow> window;
};

} // namespace

TEST_F (HostedEditor, OpensIntoTheHostWindowAtItsDesignSize)
{
    EXPECT_NE (qpahost::readVst2Identity (*plugin).flags & Vst2::effFlagsHasEditor, 0);
    EXPECT_TRUE (plugin->hasEditor());

    openEditor();
    EXPECT_EQ (editorRect(), juce::Rectangle<int> (0, 0, 650, 530));
    EXPECT_EQ (window->getScreenBounds().getWidth(), 650);
    EXPECT_EQ (window->getScreenBounds().getHeight(), 530);

    // Drawn by the plug-in: the black top bar over the coloured amplifier front.
    const auto image = screenshot();
    EXPECT_EQ (image.getPixelAt (60, 15), juce::Colour (0xff000000));
    EXPECT_GT (countPixels (image, { 0, 100, 650, 300 }, [] (juce::Colour c) { return c.getSaturation() > 0.3f; }), 5000);
}

TEST_F (HostedEditor, FollowsTheHostWindowAndReopensAtTheSizeItWasLeftAt)
{
    openEditor();
    resizeTo (1300, 1060);
    EXPECT_EQ (editorRect(), juce::Rectangle<int> (0, 0, 1300, 1060));

    window.reset();
    qpahost::pumpMessages (50);
    openEditor();
    EXPECT_EQ (editorRect(), juce::Rectangle<int> (0, 0, 1300, 1060));
    EXPECT_EQ (window->getScreenBounds().getWidth(), 1300);

    resizeTo (460, 375);
    EXPECT_EQ (editorRect(), juce::Rectangle<int> (0, 0, 460, 375));
}

TEST_F (HostedEditor, OpensResizesAndClosesManyTimesWhileAudioRuns)
{
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto signal = qpahost::makeTestSignal (2, 48000.0, 0.1);
        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, signal, ch, 0, 256);
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // Sizes of the design ratio, so that each reopening starts at the size left before.
    const juce::Point<int> sizes[] = { { 650, 530 }, { 975, 795 }, { 460, 375 }, { 1300, 1060 } };
    for (int round = 0; round < 24; ++round)
    {
        window = std::make_unique<qpahost::EditorHostWindow> (*plugin, windowPosition);
        ASSERT_TRUE (window->isOpen()) << round;
        const auto& previous = sizes[(round + 3) % 4];
        EXPECT_TRUE (waitForEditorSize (round == 0 ? 650 : previous.x, round == 0 ? 530 : previous.y))
            << "round " << round << ": " << describeSizes();
        // At once, as hosts do: the editor's first paint may come only after it. The next round
        // opens at this size, which shows anything that undid it later.
        const auto& size = sizes[round % 4];
        window->resize (size.x, size.y);
        EXPECT_TRUE (waitUntilAllAgreeOn (size, 0)) << "round " << round << ": " << describeSizes();
        window.reset();
        qpahost::pumpMessages (10);
    }

    // The rounds take a second or two; a loaded machine may have given the audio thread few turns.
    for (int i = 0; i < 1000 && blocks.load() <= 100; ++i)
        qpahost::pumpMessages (10);
    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 100);
    EXPECT_TRUE (finite.load());
}

// Deleted right after its editor, the plug-in leaves no window of its own behind (editor, About
// page, tooltip or menu): the editor takes an open About page with it at once, not at a later
// message, which may come after the plug-in is gone. The next instance still opens its editor
// as the first did.
TEST_F (HostedEditor, ThePluginCanGoRightAfterItsEditor)
{
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        if (round > 0)
            load();
        const auto windowsBefore = XScreen::topLevelWindows();
        openEditor();
        // Every other round with the About page open, which the editor must take with it.
        if (round % 2 == 1)
        {
            const auto withoutAbout = screenshot();
            clickDesignPoint (logoButton, 600);
            const auto withAbout = screenshot();
            ASSERT_GT (countPixels (withAbout, withAbout.getBounds(), isFrameOrange),
                       countPixels (withoutAbout, withoutAbout.getBounds(), isFrameOrange) + 5000)
                << "the About page opened";
        }
        window.reset();
        // At once: the windows go synchronously with the editor. A page left to its dismissal
        // would go only with the plug-in's next message.
        EXPECT_EQ (XScreen::topLevelWindows(), windowsBefore) << "a window outlived its editor";
        plugin.reset();
        qpahost::pumpMessages (100);
        EXPECT_EQ (XScreen::topLevelWindows(), windowsBefore) << "a window outlived its plug-in";
    }

    load();
    openEditor();
    EXPECT_TRUE (waitForEditorSize (650, 530)) << "a fresh instance's editor, " << editorRect().toString();
}

TEST_F (HostedEditor, HostAutomationMovesTheKnobWithoutAnyClick)
{
    openEditor();
    // The first paint may come late on a loaded machine.
    const auto before = waitForSteadyScreenshot (showsTheEditor);
    ASSERT_TRUE (showsTheEditor (before)) << "the editor was not painted";
    // The volume knob's place in the 650 x 530 window.
    const juce::Rectangle<int> volumeKnob { 118, 246, 63, 59 };

    plugin->getParameters()[2]->setValue (1.0f);
    const auto after = waitForScreenshot ([&] (const juce::Image& image) { return differingPixels (before, image, volumeKnob) > 30; });
    EXPECT_GT (differingPixels (before, after, volumeKnob), 30) << "the pointer turned";
    EXPECT_EQ (differingPixels (before, after, { 0, 100, 100, 300 }), 0) << "nothing else moved";
}

TEST_F (HostedEditor, ScreenshotsAtBothSizesWithTheStripAndTheAboutPage)
{
    openEditor();
    for (const auto& size : { juce::Point<int> { 650, 530 }, juce::Point<int> { 1300, 1060 } })
    {
        SCOPED_TRACE (size.toString());
        const auto name = "editor-" + juce::String (size.x) + "x" + juce::String (size.y);
        resizeTo (size.x, size.y);
        ASSERT_EQ (editorRect(), juce::Rectangle<int> (0, 0, size.x, size.y));
        XScreen::moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (40, 40));
        const auto plain = waitForSteadyScreenshot (showsTheEditor);
        keep (plain, name);
        ASSERT_TRUE (showsTheEditor (plain)) << "the editor was not painted";

        clickDesignPoint (gearButton);
        const float scale = (float) size.x / 650.0f;
        const auto strip = (juce::Rectangle<int> (0, 30, 650, 29).toFloat() * scale).toNearestInt();
        const auto stripShows = [&] (const juce::Image& image) { return differingPixels (plain, image, strip) > 1000; };
        const auto withStrip = waitForScreenshot (stripShows);
        keep (withStrip, name + "-settings");
        EXPECT_GT (differingPixels (plain, withStrip, strip), 1000) << "the strip shows";

        clickDesignPoint (logoButton, 600);
        const int orangeWithStrip = countPixels (withStrip, withStrip.getBounds(), isFrameOrange);
        const auto aboutShows = [&] (const juce::Image& image) {
            return countPixels (image, image.getBounds(), isFrameOrange) > orangeWithStrip + (int) (5000 * scale);
        };
        const auto withAbout = waitForScreenshot (aboutShows);
        keep (withAbout, name + "-about");
        EXPECT_GT (countPixels (withAbout, withAbout.getBounds(), isFrameOrange), orangeWithStrip + (int) (5000 * scale))
            << "the About page's frame shows";

        // Keys go to the window under the pointer.
        XScreen::moveTo (window->getScreenBounds().getCentre());
        qpahost::pumpMessages (100);
        XScreen::pressEscape();
        // Below the top bar, whose buttons may still be fading out of their hover look.
        const auto belowTopBar = withStrip.getBounds().withTrimmedTop ((int) (30.0f * scale));
        const auto aboutClosed = [&] (const juce::Image& image) { return differingPixels (withStrip, image, belowTopBar) == 0; };
        EXPECT_EQ (differingPixels (withStrip, waitForScreenshot (aboutClosed), belowTopBar), 0) << "Escape closed it";

        clickDesignPoint (gearButton);
        const auto stripArea = strip.withTrimmedTop ((int) scale);
        const auto stripGone = [&] (const juce::Image& image) { return differingPixels (plain, image, stripArea) == 0; };
        EXPECT_EQ (differingPixels (plain, waitForScreenshot (stripGone), stripArea), 0) << "the strip is gone again";
    }
}

namespace
{
// Pixels of pure black below the top bar: the host window's background where the plug-in's
// window does not reach. The artwork has none.
int blackPixelsBelowTopBar (const juce::Image& image)
{
    const int topBar = (int) std::ceil (30.0f * (float) image.getWidth() / 650.0f);
    return countPixels (image, image.getBounds().withTrimmedTop (topBar), [] (juce::Colour c) { return (c.getARGB() & 0xffffff) == 0; });
}

struct MenuResize
{
    int sizeIndex; // in the size menu: 0 Small, 1 Medium, 2 Large, 3 X-Large
    juce::Point<int> size;
    int waitBeforeChoosingMs;
    int busyThreads;
};
} // namespace

// Chosen late, the renderer has let its backing image go, and the first paint at the new size
// used to set the plug-in's window back to its old size; quick choices met the same under load.
TEST_F (HostedEditor, MenuResizesLeaveEditorPluginWindowAndHostWindowAgreedAndPainted)
{
    const MenuResize cases[] = {
        { 2, { 919, 750 }, 3500, 0 },
        { 0, { 460, 375 }, 300, 6 },
        { 3, { 1300, 1060 }, 3500, 6 },
        { 1, { 650, 530 }, 300, 6 },
    };

    openEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.toString() + " chosen after " + juce::String (c.waitBeforeChoosingMs) + " ms with "
                      + juce::String (c.busyThreads) + " busy threads");
        {
            BusyThreads load (c.busyThreads);
            chooseSizeFromMenu (c.sizeIndex, c.waitBeforeChoosingMs);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE (waitUntilAllAgreeOn (c.size)) << describeSizes();
        }
        XScreen::moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (40, 40));
        qpahost::pumpMessages (300);
        const auto image = screenshot();
        keep (image, "menu-resize-" + juce::String (c.size.x) + "x" + juce::String (c.size.y));
        EXPECT_EQ (blackPixelsBelowTopBar (image), 0);
    }
}

TEST_F (HostedEditor, CornerAndHostResizesUnderLoadLeaveAllAgreedAndPainted)
{
    openEditor();
    BusyThreads load (6);

    dragCorner ({ 325, 265 });
    const juce::Point<int> dragged (editorRect().getWidth(), editorRect().getHeight());
    EXPECT_GT (dragged.x, 650);
    EXPECT_TRUE (waitUntilAllAgreeOn (dragged)) << describeSizes();
    EXPECT_EQ (blackPixelsBelowTopBar (screenshot()), 0);

    window->resize (460, 375);
    EXPECT_TRUE (waitUntilAllAgreeOn ({ 460, 375 })) << describeSizes();
    EXPECT_EQ (blackPixelsBelowTopBar (screenshot()), 0);
}

// "Set current as default" stores the window size for new instances; the VST2 client creates the
// editor twice on opening (size query, then open), and each creation stores its scale.
TEST_F (HostedEditor, StoredDefaultSizeOpensExactlyInANewInstance)
{
    const auto settingsFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                  .getChildFile ("Varnex/Settings/QuorlePowerAmp.setting");
    for (const auto size : { juce::Point<int> { 460, 375 }, juce::Point<int> { 650, 530 }, juce::Point<int> { 919, 750 },
                             juce::Point<int> { 1300, 1060 } })
    {
        SCOPED_TRACE (size.toString());
        juce::XmlElement root ("varnexPluginProperty");
        auto* sizes = root.createNewChildElement ("PluginProperties");
        sizes->setAttribute ("defaultWidth", size.x);
        sizes->setAttribute ("defaultHeight", size.y);
        root.createNewChildElement ("PresetProperties")->setAttribute ("v100Copied", "true");
        settingsFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (root.writeTo (settingsFile));

        window.reset();
        load();
        for (int opening = 0; opening < 2; ++opening)
        {
            openEditor();
            EXPECT_TRUE (waitUntilAllAgreeOn (size)) << "opening " << opening << ": " << describeSizes();
            EXPECT_EQ (blackPixelsBelowTopBar (screenshot()), 0) << "opening " << opening;
            window.reset();
            qpahost::pumpMessages (50);
        }
    }
    settingsFile.deleteFile();
}

// The overwrite question belongs to the 22 px menu button near the screen's corner; JUCE alone
// put it partly off the screen.
TEST_F (HostedEditor, OverwriteQuestionIsCentredOnTheEditorAndOnTheScreen)
{
    openEditor();
    for (const auto size : { juce::Point<int> { 650, 530 }, juce::Point<int> { 1300, 1060 } })
    {
        SCOPED_TRACE (size.toString());
        resizeTo (size.x, size.y);
        const auto before = XScreen::topLevelWindows();
        XScreen::click (onScreen (presetMenuButton));
        const auto menu = waitForMenu (before, 4);
        ASSERT_FALSE (menu.bounds.isEmpty()) << "the menu did not open";
        // "Save Preset", the first of the two items above the first separator. A menu takes no
        // release in its first quarter second, which belongs to the click that opened it.
        qpahost::pumpMessages (300);
        heldClick ({ menu.bounds.getCentreX(), menu.bounds.getY() + menu.separators[0] / 4 });

        auto withMenu = before;
        withMenu.push_back (menu.bounds);
        juce::Rectangle<int> box;
        for (int i = 0; i < 60 && box.isEmpty(); ++i)
        {
            qpahost::pumpMessages (50);
            box = newWindow (withMenu);
        }
        qpahost::pumpMessages (300);
        box = newWindow (withMenu);
        ASSERT_FALSE (box.isEmpty()) << "no question";
        keep (XScreen::capture (box), "overwrite-question-" + juce::String (size.x));
        const juce::Rectangle<int> screen (0, 0, 1600, 1200);
        EXPECT_TRUE (screen.contains (box)) << box.toString();
        EXPECT_LE (box.getCentre().getDistanceFrom (window->getScreenBounds().getCentre()), 2) << box.toString();

        XScreen::moveTo (box.getCentre());
        qpahost::pumpMessages (100);
        XScreen::pressEscape();
        for (int i = 0; i < 40 && ! newWindow (withMenu).isEmpty(); ++i)
            qpahost::pumpMessages (50);
        EXPECT_TRUE (newWindow (withMenu).isEmpty()) << "the question closed";
    }
}

// ---------------------------------------------------------------------------------------------
// Saving in the plug-in's own window. A save that fails used to look like a success: now a
// warning stays up once the overwrite question is answered, and the host's program name stays.
TEST_F (HostedEditor, AFailedSaveLeavesAWarningUp)
{
    const auto presets = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile ("Varnex/Presets/QuorlePowerAmp");
    const auto kept = presets.getSiblingFile ("QuorlePowerAmp kept");
    ASSERT_TRUE (presets.moveFileTo (kept));
    ASSERT_TRUE (presets.replaceWithText ("not a folder")); // the preset folder is a plain file
    const auto programName = plugin->getProgramName (plugin->getCurrentProgram());

    openEditor();
    const auto before = XScreen::topLevelWindows();
    XScreen::click (onScreen (presetMenuButton));
    const auto menu = waitForMenu (before, 4);
    ASSERT_FALSE (menu.bounds.isEmpty()) << "the menu did not open";
    qpahost::pumpMessages (300);
    heldClick ({ menu.bounds.getCentreX(), menu.bounds.getY() + menu.separators[0] / 4 }); // "Save Preset"

    auto withMenu = before;
    withMenu.push_back (menu.bounds);
    juce::Rectangle<int> question;
    for (int i = 0; i < 60 && question.isEmpty(); ++i)
    {
        qpahost::pumpMessages (50);
        question = newWindow (withMenu);
    }
    ASSERT_FALSE (question.isEmpty()) << "no question";
    qpahost::pumpMessages (300);
    XScreen::moveTo (question.getCentre());
    qpahost::pumpMessages (100);
    XScreen::pressReturn(); // "YES"
    qpahost::pumpMessages (1500);

    const auto warning = newWindow (before);
    EXPECT_FALSE (warning.isEmpty()) << "no warning";
    if (! warning.isEmpty())
    {
        keep (XScreen::capture (warning), "save-failed-warning");
        XScreen::moveTo (warning.getCentre());
        qpahost::pumpMessages (100);
        XScreen::pressReturn(); // "OK"
        for (int i = 0; i < 40 && ! newWindow (before).isEmpty(); ++i)
            qpahost::pumpMessages (50);
        EXPECT_TRUE (newWindow (before).isEmpty()) << "the warning closed";
    }
    EXPECT_EQ (plugin->getProgramName (plugin->getCurrentProgram()), programName);

    window.reset();
    EXPECT_TRUE (presets.deleteFile());
    EXPECT_TRUE (kept.moveFileTo (presets));
}
