// Checks the embedded editor artwork: the sizes, frame counts and palette
// format the editor relies on, and that every filmstrip actually animates.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The artwork folder comes from a macro that the build defines.
const juce::File imagesDir { QPA_ARTWORK_IMAGES_DIR };

// Describes one PNG as a strip of `frames` equal-height frames stacked vertically, and gives the
// size of the whole strip. For example, knob.png is 101 frames of 126 x 118, and 101 * 118 =
// 11918.
struct ExpectedImage
{
    const char* file;
    int width;
    int height;
    int frames;
    bool palette;
};

// The editor's five images must be 8-bit palette PNGs; the About logo strip may be either.
constexpr std::array<ExpectedImage, 6> allImages { {
    { "background.png", 1300, 1060, 1, true },
    { "switch.png", 80, 320, 2, true },
    { "knob.png", 126, 11918, 101, true },
    { "cabinet_selector.png", 162, 556, 4, true },
    { "lamp.png", 340, 668, 2, true },
    { "logo_strip.png", 240, 8880, 37, false },
} };

// Filters allImages so each parameterised suite below runs only on the images it applies to.
template <typename Keep>
std::vector<ExpectedImage> imagesWhere (Keep keep)
{
    std::vector<ExpectedImage> result;
    for (auto& image : allImages)
        if (keep (image))
            result.push_back (image);
    return result;
}

// Lets gtest print a parameter by its file name instead of dumping the struct's bytes.
void PrintTo (const ExpectedImage& expected, std::ostream* os) { *os << expected.file; }

// Turns "cabinet_selector.png" into "cabinetselector". Underscores are stripped because gtest only
// accepts alphanumeric parameter names.
std::string testName (const ::testing::TestParamInfo<ExpectedImage>& info)
{
    return juce::File::createFileWithoutCheckingPath (info.param.file)
        .getFileNameWithoutExtension()
        .removeCharacters ("_")
        .toStdString();
}

juce::Image load (const char* file)
{
    return juce::ImageFileFormat::loadFrom (imagesDir.getChildFile (file));
}

// The frame height uses integer division, so with knob.png and 101 frames, frame k covers rows
// 118k to 118k + 117. Leftover rows would fall in no frame, which HasTheBoundPixelSize rules out.
juce::Image frameOf (const juce::Image& strip, int frames, int index)
{
    const int h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, index * h, strip.getWidth(), h });
}

// Compares pixel by pixel over a's size, so b must be at least as large as a. Two frames from the
// same strip always are.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

// Cream pointer ink: warm and bright, unlike the grey metal and black bakelite.
bool isPointerInk (juce::Colour c)
{
    // A neutral grey has red about equal to blue and so fails the last test however bright it is.
    // Black fails on red, and faint edges fail on alpha.
    return c.getAlpha() > 200 && c.getRed() > 150 && c.getRed() - c.getBlue() > 20;
}

double degrees (double radians) { return radians * 180.0 / juce::MathConstants<double>::pi; }

class ArtworkImage : public ::testing::TestWithParam<ExpectedImage>
{
};

TEST_P (ArtworkImage, HasTheBoundPixelSize)
{
    const auto expected = GetParam();
    const auto image = load (expected.file);
    ASSERT_TRUE (image.isValid()) << expected.file;
    EXPECT_EQ (image.getWidth(), expected.width) << expected.file;
    EXPECT_EQ (image.getHeight(), expected.height) << expected.file;
    // Any remainder here would mean frameOf's integer division silently drops rows.
    EXPECT_EQ (image.getHeight() % expected.frames, 0) << expected.file << ": frames must tile the strip exactly";
}

INSTANTIATE_TEST_SUITE_P (EmbeddedImages, ArtworkImage, ::testing::ValuesIn (allImages), testName);

class PaletteImage : public ::testing::TestWithParam<ExpectedImage>
{
};

TEST_P (PaletteImage, IsAnEightBitPalettePng)
{
    const auto expected = GetParam();
    juce::MemoryBlock data;
    ASSERT_TRUE (imagesDir.getChildFile (expected.file).loadFileAsData (data));
    // A PNG starts with an 8-byte signature, then the IHDR chunk: a 4-byte length, the 4-byte type
    // at offset 12, width and height at 16 to 23, bit depth at 24 and colour type at 25. The file
    // must therefore be long enough to reach byte 25.
    ASSERT_GT (data.getSize(), 26u);

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    ASSERT_EQ (std::memcmp (bytes, signature, 8), 0) << expected.file;
    ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0) << expected.file;
    EXPECT_EQ (bytes[24], 8) << expected.file << ": bit depth";
    EXPECT_EQ (bytes[25], 3) << expected.file << ": colour type (3 = palette)";
}

INSTANTIATE_TEST_SUITE_P (EmbeddedImages, PaletteImage,
                          ::testing::ValuesIn (imagesWhere ([] (const ExpectedImage& s) { return s.palette; })), testName);

class Filmstrip : public ::testing::TestWithParam<ExpectedImage>
{
};

TEST_P (Filmstrip, NeighbouringFramesDiffer)
{
    const auto expected = GetParam();
    const auto strip = load (expected.file);
    ASSERT_TRUE (strip.isValid());

    // Every neighbouring pair must differ in at least 10 pixels. For a two-frame strip this is a
    // single comparison.
    for (int k = 0; k + 1 < expected.frames; ++k)
        EXPECT_GE (differingPixels (frameOf (strip, expected.frames, k), frameOf (strip, expected.frames, k + 1)), 10)
            << expected.file << ": frames " << k << " and " << k + 1;
}

INSTANTIATE_TEST_SUITE_P (EmbeddedImages, Filmstrip,
                          ::testing::ValuesIn (imagesWhere ([] (const ExpectedImage& s) { return s.frames > 1; })), testName);

// Mean angle (clockwise from 12 o'clock) of the pointer ink inside a ring,
// and how many ink pixels it saw.
std::pair<double, int> pointerAngle (const juce::Image& frame, juce::Point<double> centre, double rMin, double rMax)
{
    double sx = 0.0, sy = 0.0;
    int ink = 0;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
        {
            // Pixel centres sit at half-pixel offsets. dy grows downward, because image rows run
            // top to bottom.
            const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
            const double r = std::hypot (dx, dy);
            if (r >= rMin && r <= rMax && isPointerInk (frame.getPixelAt (x, y)))
            {
                // Adding unit vectors rather than raw offsets gives every ink pixel the same
                // weight whatever its radius. The direction of the sum is then the mean direction.
                sx += dx / r;
                sy += dy / r;
                ++ink;
            }
        }
    // Passing sx as the sine and -sy as the cosine measures the angle clockwise from straight up.
    // A sum pointing right (sx > 0, sy = 0) gives 90. Pointing up gives 0, and pointing left gives
    // -90.
    return { degrees (std::atan2 (sx, -sy)), ink };
}

TEST (KnobStrip, PointerTurnsLinearlyFromSevenToFiveOClock)
{
    const auto strip = load ("knob.png");
    ASSERT_TRUE (strip.isValid());

    // The knob's axis sits at (62, 58) in each 126 x 118 frame; its sweep is 300 degrees.
    const juce::Point<double> axis (62.0, 58.0);
    for (int k = 0; k < 101; ++k)
    {
        const auto [angle, ink] = pointerAngle (frameOf (strip, 101, k), axis, 24.0, 40.0);
        ASSERT_GT (ink, 30) << "frame " << k << " shows no pointer";
        // Frame 0 sits at -150 (seven o'clock) and frame 100 at +150 (five o'clock), which is 300
        // degrees over 100 steps, or 3 per frame. Frame 50 must point straight up, within 2
        // degrees.
        EXPECT_NEAR (angle, -150.0 + 3.0 * k, 2.0) << "frame " << k;
    }
}

TEST (CabinetSelectorStrip, EachFramePointsAtItsLabel)
{
    const auto strip = load ("cabinet_selector.png");
    ASSERT_TRUE (strip.isValid());

    // The selector sits at (848, 496) in the editor; its labels' click areas start at x 1073.
    const juce::Point<double> origin (848.0, 496.0);
    // Each rectangle is (x, y, width, height) in editor coordinates. The first label's centre is
    // at y 456 + 12 = 468.
    const std::array<juce::Rectangle<double>, 4> labels { { { 1073, 456, 48, 24 }, { 1073, 498, 48, 24 }, { 1073, 540, 55, 24 }, { 1073, 580, 40, 24 } } };

    for (int k = 0; k < 4; ++k)
    {
        const auto frame = frameOf (strip, 4, k);

        // The pointer line's far end gives the direction from the shaft.
        juce::Point<double> pivot (88.0, 70.0), tip;
        double farthest = 0.0;
        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
                if (isPointerInk (frame.getPixelAt (x, y)))
                {
                    const juce::Point<double> p (x + 0.5, y + 0.5);
                    if (p.getDistanceFrom (pivot) > farthest)
                    {
                        farthest = p.getDistanceFrom (pivot);
                        tip = p;
                    }
                }
        ASSERT_GT (farthest, 40.0) << "frame " << k << " shows no pointer";

        // Follow that line to the labels' left edge.
        const auto from = pivot + origin, through = tip + origin;
        // `t` is how far along the pivot-to-tip line the label's left edge lies. The pivot maps to
        // (936, 566) in the editor. A tip at x 986 would give t = (1073 - 936) / 50 = 2.74, and y
        // is extrapolated by the same factor.
        const double t = (labels[(size_t) k].getX() - from.x) / (through.x - from.x);
        const double yAtLabel = from.y + t * (through.y - from.y);
        // The extended pointer must land within 10 pixels of the vertical centre of its own label.
        EXPECT_NEAR (yAtLabel, labels[(size_t) k].getCentreY(), 10.0) << "frame " << k;
    }
}

double meanLuminance (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    // Perceived brightness runs from 0 to 1, so this mean, and the 0.02 and 0.04 thresholds below,
    // are on that scale.
    return sum / (image.getWidth() * image.getHeight());
}

TEST (LampStrip, UnlitFrameMatchesThePanelAndLitFrameIsClearlyBrighter)
{
    const auto lamp = load ("lamp.png");
    const auto background = load ("background.png");
    ASSERT_TRUE (lamp.isValid() && background.isValid());

    // The lamp covers (503, 460, 340, 334) of the panel; unlit it must blend in.
    const auto under = background.getClippedImage ({ 503, 460, 340, 334 });
    const auto unlit = frameOf (lamp, 2, 0), lit = frameOf (lamp, 2, 1);

    double error = 0.0;
    for (int y = 0; y < under.getHeight(); ++y)
        for (int x = 0; x < under.getWidth(); ++x)
            error += std::abs (under.getPixelAt (x, y).getPerceivedBrightness() - unlit.getPixelAt (x, y).getPerceivedBrightness());
    // The mean absolute brightness difference per pixel must stay under 0.02.
    EXPECT_LT (error / (under.getWidth() * under.getHeight()), 0.02);

    // Lit must read as on even at half size: a clear rise in overall brightness.
    EXPECT_GT (meanLuminance (lit) - meanLuminance (unlit), 0.04);
}

// Moves `step` fifths of the way from a to b, so step 0 gives a and step 5 gives b. For example,
// red going from 168 to 240 at step 1 gives 168 + 72 / 5 = 182.4, which rounds to 182. The result
// is opaque.
juce::Colour interpolated (juce::Colour a, juce::Colour b, int step)
{
    auto lerp = [step] (int x, int y) { return (juce::uint8) juce::roundToInt (x + (y - x) * step / 5.0); };
    return juce::Colour (lerp (a.getRed(), b.getRed()), lerp (a.getGreen(), b.getGreen()), lerp (a.getBlue(), b.getBlue()));
}

struct LogoState
{
    const char* file;
    int paths;
    juce::Colour from, to; // fills interpolate between these; transparent = outlines
};

TEST (LogoButtonDrawings, HaveTheThreeStatesOfTheMark)
{
    const std::array<LogoState, 3> states { {
        { "logo_normal.svg", 3, {}, {} },
        { "logo_over.svg", 6, juce::Colour (168, 38, 35), juce::Colour (240, 85, 43) },
        { "logo_down.svg", 6, juce::Colour (102, 102, 102), juce::Colour (204, 204, 204) },
    } };

    for (auto& state : states)
    {
        const auto svg = juce::XmlDocument::parse (imagesDir.getChildFile (state.file));
        ASSERT_NE (svg, nullptr) << state.file;
        EXPECT_EQ (svg->getStringAttribute ("width"), "30px");
        EXPECT_EQ (svg->getStringAttribute ("height"), "30px");

        std::set<juce::uint32> fills;
        int paths = 0;
        // Only direct children tagged "path" are counted. Paths nested inside a group are not
        // seen.
        for (auto* path : svg->getChildWithTagNameIterator ("path"))
        {
            ++paths;
            if (state.from.isTransparent())
            {
                EXPECT_EQ (path->getStringAttribute ("fill"), "none") << state.file;
                EXPECT_EQ (path->getStringAttribute ("stroke"), "#a5a4a4") << state.file;
                EXPECT_EQ (path->getStringAttribute ("stroke-width"), "1") << state.file;
            }
            else
            {
                // Drops the leading '#' and prefixes "ff", so each fill becomes an opaque ARGB
                // value comparable with the output of interpolated.
                fills.insert (juce::Colour::fromString ("ff" + path->getStringAttribute ("fill").substring (1)).getARGB());
            }
        }
        EXPECT_EQ (paths, state.paths) << state.file;

        if (! state.from.isTransparent())
        {
            std::set<juce::uint32> expected;
            // Steps 0 to 5 give six shades. Because a set ignores order, the six paths must
            // together use exactly these six distinct fills, one shade each.
            for (int i = 0; i < 6; ++i)
                expected.insert (interpolated (state.from, state.to, i).getARGB());
            EXPECT_EQ (fills, expected) << state.file << ": six facets from the darkest to the brightest shade";
        }
    }
}
} // namespace
