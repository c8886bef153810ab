// The built plug-in's editor in a host window on a private X server, the way a VST2 host shows
// it: opened, idled, resized, closed, again and again, with the plug-in deleted right after
// its editor; and screenshots of what a user sees, kept in the build tree.
#include "EditorHostWindow.h"
#include "PluginHost.h"
#include "Vst2Interface.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
juce::File pluginFile() { return juce::File (QPA_PLUGIN_FILE); }
juce::File screenshotFolder() { return juce::File (QPA_SCREENSHOT_DIR); }

const juce::Point<int> windowPosition { 20, 20 };

// Design points (650-wide design space) of the top bar's buttons.
const juce::Point<float> logoButton { 15.0f, 15.0f };
const juce::Point<float> gearButton { 635.0f, 15.0f };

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

    // Sends idle calls until the plug-in reports an editor of the given size, at most a second.
    bool waitForEditorSize (int width, int height)
    {
        for (int i = 0; i < 100 && editorRect() != juce::Rectangle<int> (width, height); ++i)
            qpahost::pumpMessages (10);
        return editorRect() == juce::Rectangle<int> (width, height);
    }

    // Resizes the host window until the plug-in follows: on a loaded machine the host's late answer
    // to the editor's first size request can still undo the first resize.
    bool resizeAndWait (int width, int height)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            window->resize (width, height);
            if (waitForEditorSize (width, height))
                return true;
        }
        return false;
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

    void keep (const juce::Image& image, const juce::String& name)
    {
        EXPECT_TRUE (XScreen::writePng (image, screenshotFolder().getChildFile (name + ".png"))) << name;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<qpahost::EditorHostWindow> window;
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
    const auto differs = [] (juce::Colour p, juce::Colour q)
    {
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
    std::thread audio ([&]
    {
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
        EXPECT_TRUE (waitForEditorSize (round == 0 ? 650 : previous.x, round == 0 ? 530 : previous.y)) << round << " " << editorRect().toString();
        // The host answers the editor's first size request late; a resize before would be undone.
        qpahost::pumpMessages (150);
        const auto& size = sizes[round % 4];
        EXPECT_TRUE (resizeAndWait (size.x, size.y)) << round << " " << editorRect().toString();
        window.reset();
        qpahost::pumpMessages (10);
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 100);
    EXPECT_TRUE (finite.load());
}

TEST_F (HostedEditor, ThePluginCanGoRightAfterItsEditor)
{
    for (int round = 0; round < 8; ++round)
    {
        if (round > 0)
            load();
        openEditor();
        // Every other round with the About page open, which the editor must take with it.
        if (round % 2 == 1)
            clickDesignPoint (logoButton);
        window.reset();
        plugin.reset();
    }
    qpahost::pumpMessages (100);
}

TEST_F (HostedEditor, HostAutomationMovesTheKnobWithoutAnyClick)
{
    openEditor();
    const auto before = screenshot();
    // The volume knob's place in the 650 x 530 window.
    const juce::Rectangle<int> volumeKnob { 118, 246, 63, 59 };

    plugin->getParameters()[2]->setValue (1.0f);
    qpahost::pumpMessages (200);
    const auto after = screenshot();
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
        qpahost::pumpMessages (200);
        const auto plain = screenshot();
        keep (plain, name);

        clickDesignPoint (gearButton);
        const auto withStrip = screenshot();
        keep (withStrip, name + "-settings");
        const float scale = (float) size.x / 650.0f;
        const auto strip = juce::Rectangle<int> (0, 30, 650, 29).toFloat() * scale;
        EXPECT_GT (differingPixels (plain, withStrip, strip.toNearestInt()), 1000) << "the strip shows";

        clickDesignPoint (logoButton, 600);
        const auto withAbout = screenshot();
        keep (withAbout, name + "-about");
        EXPECT_GT (countPixels (withAbout, withAbout.getBounds(), isFrameOrange),
                   countPixels (withStrip, withStrip.getBounds(), isFrameOrange) + (int) (5000 * scale))
            << "the About page's frame shows";

        // Keys go to the window under the pointer.
        XScreen::moveTo (window->getScreenBounds().getCentre());
        qpahost::pumpMessages (100);
        XScreen::pressEscape();
        qpahost::pumpMessages (300);
        // Below the top bar, whose buttons may still be fading out of their hover look.
        const auto belowTopBar = withStrip.getBounds().withTrimmedTop ((int) (30.0f * scale));
        EXPECT_EQ (differingPixels (withStrip, screenshot(), belowTopBar), 0) << "Escape closed it";

        clickDesignPoint (gearButton);
        EXPECT_EQ (differingPixels (plain, screenshot(), strip.toNearestInt().withTrimmedTop ((int) scale)), 0)
            << "the strip is gone again";
    }
}
