// Opening size, resize limits, scaling and the children's places.
#include "EditorTestSupport.h"

#include "GuiTestSupport.h"
#include "VarnexImages.h"

#include <cmath>
#include <limits>

using namespace EditorTest;

namespace
{
struct OpeningCase
{
    const char* name;
    float uiScale;
    int storedWidth, storedHeight; // 0: no settings file
    int expectedWidth, expectedHeight;
};

std::ostream& operator<< (std::ostream& os, const OpeningCase& c) { return os << c.name; }

struct EditorOpening : EditorFixture, ::testing::WithParamInterface<OpeningCase>
{
};

float scaleOf (const juce::Component& component) { return std::sqrt (std::abs (component.getTransform().getDeterminant())); }
} // namespace

TEST_P (EditorOpening, OpensAtTheScaledDefaultSizeWithinTheLimits)
{
    const auto& c = GetParam();
    if (c.storedWidth > 0)
        writeDefaultSize (c.storedWidth, c.storedHeight);
    processor->setUiScale (c.uiScale);

    auto& e = openEditor();

    EXPECT_EQ (e.getWidth(), c.expectedWidth);
    EXPECT_EQ (e.getHeight(), c.expectedHeight);
    EXPECT_FLOAT_EQ (processor->getUiScale(), (float) c.expectedWidth / 650.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Sizes, EditorOpening,
    ::testing::Values (OpeningCase { "DefaultAtScale1", 1.0f, 0, 0, 650, 530 },
                       OpeningCase { "DefaultAtScale2", 2.0f, 0, 0, 1300, 1060 },
                       OpeningCase { "StoredLargeDefault", 1.0f, 1300, 1060, 1300, 1060 },
                       OpeningCase { "ScaleBelowHalfIgnored", 0.3f, 0, 0, 650, 530 },
                       // Off the design ratio (749.3), inside the limits: opens exactly.
                       OpeningCase { "ScaleBelowHalfUsesStoredDefault", 0.3f, 919, 750, 919, 750 },
                       // Left at another size in this instance: reopens there, not at the default times the scale.
                       OpeningCase { "LeftAtSmallWithLargeDefault", 460.0f / 650.0f, 919, 750, 460, 375 },
                       OpeningCase { "NotANumberIgnored", std::numeric_limits<float>::quiet_NaN(), 0, 0, 650, 530 },
                       OpeningCase { "TooSmallPulledUp", 0.6f, 0, 0, 460, 375 },
                       OpeningCase { "TooLargePulledDown", 3.0f, 0, 0, 1300, 1060 }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
struct EditorLayout : EditorFixture
{
};
} // namespace

TEST_F (EditorLayout, ResizesWithinLimitsAtTheDesignRatio)
{
    auto& e = openEditor();
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 460);
    EXPECT_EQ (constrainer->getMinimumHeight(), 375);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1300);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1060);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 1.2264150381088257);
    EXPECT_TRUE (e.isResizable());
}

TEST_F (EditorLayout, ScaleFollowsTheWidth)
{
    auto& e = openEditor();
    EXPECT_FLOAT_EQ (scaleOf (*e.effectContainer_), 0.5f);
    EXPECT_FLOAT_EQ (scaleOf (*e.topPanel_), 1.0f);

    e.setSize (1300, 1060);
    EXPECT_FLOAT_EQ (processor->getUiScale(), 2.0f);
    EXPECT_FLOAT_EQ (scaleOf (*e.effectContainer_), 1.0f);
    EXPECT_FLOAT_EQ (scaleOf (*e.topPanel_), 2.0f);
    EXPECT_FLOAT_EQ (scaleOf (*e.settingsPanel_), 2.0f);
    EXPECT_EQ (e.topPanel_->getBounds(), juce::Rectangle<int> (0, 0, 650, 30));
    EXPECT_EQ (e.settingsPanel_->getBounds(), juce::Rectangle<int> (0, 29, 650, 31));
    EXPECT_EQ (e.effectContainer_->getBounds(), juce::Rectangle<int> (0, 0, 1300, 1060));

    // Only the width counts.
    e.setSize (919, 10);
    EXPECT_FLOAT_EQ (processor->getUiScale(), 919.0f / 650.0f);
}

TEST_F (EditorLayout, ReopensAtTheSizeItWasLeftAt)
{
    openEditor().setSize (1300, 1060);
    closeEditor();

    auto& e = openEditor();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1300, 1060));
}

// The VST2 client creates the editor once to answer the host's size query and again to open it;
// each creation stores its scale, which the next one must not compound.
TEST_F (EditorLayout, StoredDefaultSizeOpensExactlyHoweverOftenTheEditorIsCreated)
{
    for (const auto size : { juce::Point<int> { 460, 375 }, juce::Point<int> { 650, 530 }, juce::Point<int> { 919, 750 },
                             juce::Point<int> { 1300, 1060 } })
    {
        writeDefaultSize (size.x, size.y);
        processor = std::make_unique<QuorlePowerAmpAudioProcessor>(); // a new instance
        for (int creation = 0; creation < 3; ++creation)
        {
            auto& e = openEditor();
            EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (size.x, size.y)) << size.toString() << " creation " << creation;
            closeEditor();
        }
    }
}

TEST_F (EditorLayout, ControlsSitOnTheirArtwork)
{
    auto& e = openEditor();
    struct Child
    {
        juce::Component* component;
        const char* name;
        juce::Rectangle<int> bounds;
    };
    const Child children[] = {
        { e.onSwitch_.get(), "onSwitch_", { 126, 458, 80, 160 } },
        { e.volumeKnob_.get(), "volumeKnob_", { 236, 492, 126, 118 } },
        { e.attenKnob_.get(), "attenKnob_", { 387, 492, 126, 118 } },
        { e.cabSelectKnob_.get(), "cabSelectKnob_", { 848, 496, 162, 139 } },
        { e.cab1ShortcutButton_.get(), "cab1ShortcutButton_", { 1073, 456, 48, 24 } },
        { e.cab2ShortcutButton_.get(), "cab2ShortcutButton_", { 1073, 498, 48, 24 } },
        { e.cab3ShortcutButton_.get(), "cab3ShortcutButton_", { 1073, 540, 55, 24 } },
        { e.cabOffShortcutButton_.get(), "cabOffShortcutButton_", { 1073, 580, 40, 24 } },
        { e.onLamp_.get(), "onSwitch_", { 503, 460, 340, 334 } },
    };

    ASSERT_EQ (e.effectContainer_->getNumChildComponents(), (int) std::size (children));
    for (int i = 0; i < (int) std::size (children); ++i)
    {
        const auto& child = children[i];
        SCOPED_TRACE (child.name);
        EXPECT_EQ (e.effectContainer_->getChildComponent (i), child.component) << "z-order";
        EXPECT_EQ (child.component->getName(), juce::String (child.name));
        EXPECT_EQ (child.component->getBounds(), child.bounds);
    }

    // The bar lies over the strip, which lies over the amplifier front.
    EXPECT_LT (e.getIndexOfChildComponent (e.effectContainer_.get()), e.getIndexOfChildComponent (e.settingsPanel_.get()));
    EXPECT_LT (e.getIndexOfChildComponent (e.settingsPanel_.get()), e.getIndexOfChildComponent (e.topPanel_.get()));
    EXPECT_EQ (e.settingsPanel_->getComponentID(), juce::String ("FXSETTINGS"));
    EXPECT_EQ (e.topPanel_->getComponentID(), juce::String ("TOP"));
}

TEST_F (EditorLayout, LaterResizesLeaveTheFrontAlone)
{
    auto& e = openEditor();
    e.volumeKnob_->setBounds (1, 2, 3, 4);
    e.setSize (919, 750);
    EXPECT_EQ (e.volumeKnob_->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (EditorLayout, ShowsTheArtworkPixelForPixelAtScale2)
{
    processor->setUiScale (2.0f);
    auto& e = openEditor();
    const auto image = GuiTest::snapshot (e);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 1300, 1060));

    const auto background = juce::ImageCache::getFromMemory (VarnexImages::background_png, VarnexImages::background_pngSize);
    // Below the top bar, away from the controls and the resize corner: unscaled, so not blurred.
    int differing = 0;
    for (int y = 100; y < 1000; y += 7)
        for (int x = 0; x < 1240; x += 7)
        {
            const bool onControl = y > 440 && y < 800 && x > 100 && x < 1140;
            if (! onControl && GuiTest::colourDistance (image.getPixelAt (x, y), background.getPixelAt (x, y)) > 2)
                ++differing;
        }
    EXPECT_EQ (differing, 0);
}

// Shown smaller than its pixels, every screen pixel of the front is the average of the artwork
// it covers: the renderer's own resampling read a few artwork pixels per screen pixel, and the
// grille cloth's weave aliased into moiré, worst at the smallest size (about 1.0 there).
TEST_F (EditorLayout, ShowsTheGrilleWithoutAliasingAtSmallerSizes)
{
    const auto background = juce::ImageCache::getFromMemory (VarnexImages::background_png, VarnexImages::background_pngSize);
    const juce::Rectangle<int> grille { 90, 100, 1120, 280 }; // inside the piping, in artwork pixels

    for (const int width : { 460 })
    {
        SCOPED_TRACE (width);
        auto& e = openEditor();
        e.setSize (width, juce::roundToInt (width / 1.2264150381088257));
        const auto image = GuiTest::snapshot (e);
        const double step = 1300.0 / width; // artwork pixels per screen pixel

        // Moiré is a false pattern larger than a pixel: compare blocks of 4 x 4 screen pixels with
        // the plain average of the artwork pixels whose centres lie under them.
        constexpr int block = 4;
        const auto shown = (grille.toDouble() / step).getSmallestIntegerContainer().reduced (1);
        double error = 0.0;
        int count = 0;
        for (int y = shown.getY(); y + block <= shown.getBottom(); y += block)
            for (int x = shown.getX(); x + block <= shown.getRight(); x += block)
            {
                double art[3] = {}, screen[3] = {};
                int n = 0;
                for (int sy = (int) std::ceil (y * step - 0.5); sy + 0.5 < (y + block) * step; ++sy)
                    for (int sx = (int) std::ceil (x * step - 0.5); sx + 0.5 < (x + block) * step; ++sx, ++n)
                    {
                        const auto c = background.getPixelAt (sx, sy);
                        art[0] += c.getRed();
                        art[1] += c.getGreen();
                        art[2] += c.getBlue();
                    }
                for (int py = y; py < y + block; ++py)
                    for (int px = x; px < x + block; ++px)
                    {
                        const auto c = image.getPixelAt (px, py);
                        screen[0] += c.getRed();
                        screen[1] += c.getGreen();
                        screen[2] += c.getBlue();
                    }
                for (int ch = 0; ch < 3; ++ch)
                    error += std::abs (screen[ch] / (block * block) - art[ch] / n) / 3.0;
                ++count;
            }
        EXPECT_LT (error / count, 0.6) << "mean difference per channel";
        closeEditor();
    }
}
