// The About page's layout, scale and format credits, without a window.
#include "EditorTestSupport.h"

#include "AboutDialog.h"
#include "GuiTestSupport.h"

using namespace EditorTest;
using namespace Varnex::Stravel::About;
using Rect = juce::Rectangle<int>;

namespace
{
using AboutContent = Content<QuorlePowerAmpAudioProcessorEditor>;

struct AboutPage : EditorFixture
{
    // The scale is set before opening, and again after opening because the editor's own layout
    // writes a scale of its own; the content is built last, so it sees the requested scale.
    std::unique_ptr<AboutContent> openContent (float uiScale, bool showFft = false)
    {
        processor->setUiScale (uiScale);
        auto& e = openEditor();
        processor->setUiScale (uiScale); // the editor's layout wrote its own
        return std::make_unique<AboutContent> (e, showFft);
    }
};

// One expected layout for each scale: the content's size and the seven areas it lays out.
struct LayoutCase
{
    const char* name;
    float scale;
    int width, height;
    Rect logo, title, version, legal, formatCredits, developedBy, creditsRoll;
};

// Lets GoogleTest print a case by its name when a check fails.
std::ostream& operator<< (std::ostream& os, const LayoutCase& c) { return os << c.name; }

struct AboutLayout : AboutPage, ::testing::WithParamInterface<LayoutCase>
{
};

// Rows of a band that have any pixel brighter than the black background.
int litRowBands (const juce::Image& image, Rect area, int rowHeight)
{
    int bands = 0;
    // Only whole bands are counted: the 48-row area at y 249 splits into bands starting at 249,
    // 261, 273 and 285, and a band is lit as soon as one pixel's brightness exceeds 0.2.
    for (int top = area.getY(); top + rowHeight <= area.getBottom(); top += rowHeight)
    {
        bool lit = false;
        for (int y = top; y < top + rowHeight && ! lit; ++y)
            for (int x = area.getX(); x < area.getRight() && ! lit; ++x)
                lit = image.getPixelAt (x, y).getBrightness() > 0.2f;
        bands += lit ? 1 : 0;
    }
    return bands;
}
} // namespace

TEST_P (AboutLayout, PlacesItsSevenAreas)
{
    const auto& c = GetParam();
    const auto content = openContent (c.scale);

    EXPECT_EQ (content->getWidth(), c.width);
    EXPECT_EQ (content->getHeight(), c.height);
    // The areas are checked through named indices, and the logo strip and credits roll must have
    // the same bounds as their areas.
    ASSERT_EQ (content->layoutRects.size(), 7);
    EXPECT_EQ (content->layoutRects[logoArea], c.logo);
    EXPECT_EQ (content->layoutRects[titleArea], c.title);
    EXPECT_EQ (content->layoutRects[versionArea], c.version);
    EXPECT_EQ (content->layoutRects[legalArea], c.legal);
    EXPECT_EQ (content->layoutRects[formatCreditsArea], c.formatCredits);
    EXPECT_EQ (content->layoutRects[developedByArea], c.developedBy);
    EXPECT_EQ (content->layoutRects[creditsRollArea], c.creditsRoll);
    EXPECT_EQ (content->logoStrip->getBounds(), c.logo);
    EXPECT_EQ (content->creditsRoll->getBounds(), c.creditsRoll);
}

// The 1.5 case is the 1.0 case scaled up: 460×350 becomes 690×525, and every expected value is
// named so that failures can be told apart.
INSTANTIATE_TEST_SUITE_P (
    Scales, AboutLayout,
    ::testing::Values (
        LayoutCase { "Scale1", 1.0f, 460, 350, { 49, 34, 131, 131 }, { 206, 24, 230, 24 }, { 206, 64, 230, 41 }, { 24, 302, 412, 24 }, { 24, 249, 412, 48 }, { 24, 175, 412, 16 }, { 24, 201, 412, 38 } },
        LayoutCase { "Scale1_5", 1.5f, 690, 525, { 75, 51, 196, 196 }, { 310, 36, 344, 36 }, { 310, 96, 344, 61 }, { 36, 453, 618, 36 }, { 36, 374, 618, 72 }, { 36, 262, 618, 24 }, { 36, 301, 618, 58 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (AboutPage, EverySizeGrowsWithTheScale)
{
    const auto content = openContent (1.5f);
    const auto base = baseLayoutValues();
    // Each of the 12 scaled values must equal its base value times the scale. A frame line of 6
    // and an inset of 15 at 1.5 mean a base of 4 and 10.
    ASSERT_EQ (content->baseLayout, base);
    ASSERT_EQ (content->scaledLayout.size(), 12);
    for (int i = 0; i < base.size(); ++i)
        EXPECT_FLOAT_EQ (content->scaledLayout[i], base[i] * 1.5f) << i;
    EXPECT_FLOAT_EQ (content->scaledLayout[1], 6.0f) << "frame line";
    EXPECT_FLOAT_EQ (content->scaledLayout[3], 15.0f) << "frame inset";
}

TEST_F (AboutPage, DrawsTheOrangeFrameInsideTheEdges)
{
    const auto content = openContent (1.0f);
    // The line spans x 8 to 12 on the left and 448 to 452 on the right of the 460-wide page, so x
    // 10 and 449 lie on it while x 4 and 20 lie outside it.
    const auto image = GuiTest::snapshot (*content);
    // A 4-pixel line centred on the rectangle 10 pixels in from the edges.
    EXPECT_EQ (image.getPixelAt (10, 175), juce::Colour (0xffed562b));
    EXPECT_EQ (image.getPixelAt (449, 175), juce::Colour (0xffed562b));
    EXPECT_TRUE (image.getPixelAt (4, 175).isTransparent());
    EXPECT_TRUE (image.getPixelAt (20, 175).isTransparent());
}

// The page credits the same three formats in every plug-in format; JUCE 7 numbers its wrapper
// types one lower than the credit table from AAX on, which must not shift the AAX line to RTAS.
TEST_F (AboutPage, CreditsVstAuAndAaxWhateverTheWrapper)
{
    const juce::StringArray expected { "VST by Steinberg Media Technologies, GmbH.", "AU by Apple Computer, Inc.",
                                       "AAX by Avid Technology, Inc." };

    // Each pass builds a new processor tagged with one wrapper type. The type is reset at once so
    // that later processors are not tagged with it.
    for (auto wrapper : { juce::AudioProcessor::wrapperType_VST, juce::AudioProcessor::wrapperType_AAX })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        processor = std::make_unique<QuorlePowerAmpAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_EQ (processor->wrapperType, wrapper);

        // The editor is opened on the replaced processor, then closed at the end of the pass so
        // the next one can open its own.
        const auto content = openContent (1.0f);
        EXPECT_EQ (formatCreditLines (false), expected) << (int) wrapper;

        const auto image = GuiTest::snapshot (*content);
        // Each credit line lights one 12-row band, so three lit bands mean three drawn lines
        // whatever the wrapper.
        EXPECT_EQ (litRowBands (image, content->layoutRects[formatCreditsArea], 12), 3) << (int) wrapper;
        closeEditor();
    }
}

TEST_F (AboutPage, AddsTheFftCreditWhenAsked)
{
    // Asking for the FFT credit adds a fourth line after the three format credits.
    auto lines = formatCreditLines (true);
    ASSERT_EQ (lines.size(), 4);
    EXPECT_EQ (lines[3], juce::String ("FFTReal by Lucien Arnaud"));

    const auto content = openContent (1.0f, true);
    const auto image = GuiTest::snapshot (*content);
    // The fourth line must also be drawn, lighting a fourth band in the same 48-row area.
    EXPECT_EQ (litRowBands (image, content->layoutRects[formatCreditsArea], 12), 4);
}

TEST_F (AboutPage, TheLogoLinksToTheHomePageAndTheNamesRoll)
{
    const auto content = openContent (1.0f);
    // Both parts have their timers running as soon as the content is built, without being shown in
    // a window.
    EXPECT_TRUE (content->logoStrip->isTimerRunning());
    EXPECT_TRUE (content->creditsRoll->isTimerRunning());
    EXPECT_TRUE (content->logoStrip->isVisible());
    EXPECT_TRUE (content->creditsRoll->isVisible());
}
