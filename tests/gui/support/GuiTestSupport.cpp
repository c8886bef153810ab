/*
 * Helpers for the GUI tests. They build synthetic mouse events and deliver them straight to a
 * component's handlers, take snapshots, and make filmstrip images whose pixels encode their row or
 * frame, so a test can tell which part of a strip was drawn. They also compare colours and compare
 * renders with stored reference PNGs. enter, press and release all build their events with
 * mouseEvent, and click chains the three. matchesReference saves every render; it writes the
 * reference instead when refreshing is on, and otherwise compares pixels with
 * premultipliedDistance, failing only when too many of them differ by too much.
 */
#include "GuiTestSupport.h"

#include <cmath>

namespace GuiTest
{
juce::Image snapshot (juce::Component& component, float scale)
{
    // Grabs the whole local area, clipped to the component, at the given scale: at 2 a 650 x 31
    // strip gives a 1300 x 62 image.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers,
                             int numberOfClicks)
{
    // One time stamp and one position serve as both the event and the mouse-down values, so the
    // event looks as if the press happened at that very point and moment.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                             numberOfClicks, false);
}

void enter (juce::Component& component, juce::Point<float> position)
{
    // The handler is called directly, with no peer or hit test, so the component needs no window
    // on screen.
    component.mouseEnter (mouseEvent (component, position, {}));
}

void exit (juce::Component& component, juce::Point<float> position)
{
    component.mouseExit (mouseEvent (component, position, {}));
}

void press (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    component.mouseDown (mouseEvent (component, position, modifiers));
}

void release (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    component.mouseUp (mouseEvent (component, position, modifiers));
}

void click (juce::Component& component, juce::ModifierKeys modifiers)
{
    // Enter, press and release all happen at one point. No exit is sent, so the component is left
    // as if the mouse were still over it.
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    enter (component, centre);
    press (component, centre, modifiers);
    release (component, centre, modifiers);
}

juce::Image rowCodedFilmstrip (int width, int frameHeight, int frames, int extraRows)
{
    // For example, 3 frames of 10 rows plus 2 extra rows give a 32-row image.
    const auto height = frameHeight * frames + extraRows;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    for (int row = 0; row < height; ++row)
    {
        // Row r gets red r % 256 and green r / 256, so row 300 is red 44, green 1, and rowOf turns
        // that back into 300. Blue is fixed and every row is opaque.
        g.setColour (juce::Colour ((juce::uint8) (row % 256), (juce::uint8) (row / 256), (juce::uint8) 200));
        g.fillRect (0, row, width, 1);
    }
    return image;
}

// Exact up to row 65535, the largest row that green can hold.
int rowOf (juce::Colour pixel) { return pixel.getRed() + 256 * pixel.getGreen(); }

juce::Image frameCodedFilmstrip (int width, int frameHeight, int frames)
{
    juce::Image image (juce::Image::ARGB, width, frameHeight * frames, true);
    juce::Graphics g (image);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Frame k gets red k and green 255 - k, and frameOf reads back only red; the casts make
        // frames above 255 wrap around.
        g.setColour (juce::Colour ((juce::uint8) frame, (juce::uint8) (255 - frame), (juce::uint8) 77));
        g.fillRect (0, frame * frameHeight, width, frameHeight);
    }
    return image;
}

int frameOf (juce::Colour pixel) { return pixel.getRed(); }

bool isFullyTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // The largest of the four channel differences, not their sum: opaque black against opaque pure
    // red gives 255.
    return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Deleted first because FileOutputStream appends to an existing file instead of replacing it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Premultiplied channels: a faint pixel counts for little.
int premultipliedDistance (juce::Colour a, juce::Colour b)
{
    // getPixelARGB gives premultiplied channels, so a pixel with alpha 10 differs from full
    // transparency by at most 10 in any channel.
    const auto pa = a.getPixelARGB();
    const auto pb = b.getPixelARGB();
    return juce::jmax (std::abs ((int) pa.getAlpha() - (int) pb.getAlpha()),
                       std::abs ((int) pa.getRed() - (int) pb.getRed()),
                       std::abs ((int) pa.getGreen() - (int) pb.getGreen()),
                       std::abs ((int) pa.getBlue() - (int) pb.getBlue()));
}
} // namespace

::testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name)
{
    const juce::File referenceFile = juce::File (QPA_GUI_REFERENCE_DIR).getChildFile (name + ".png");
    const juce::File renderFile = juce::File (QPA_GUI_RENDER_OUTPUT_DIR).getChildFile (name + ".png");
    // Saved before any check, so the render is there to inspect even when the reference is missing
    // or the comparison fails.
    writePng (image, renderFile);

    const auto refreshHint = "A deliberate change? Refresh the references with QPA_REFRESH_REFERENCE_RENDERS=1 ctest -R "
                             "GuiKit (they are written to tests/gui/reference/) and review the new PNGs.";

    // In refresh mode nothing is compared: the test passes unless writing the reference fails.
    if (juce::SystemStats::getEnvironmentVariable ("QPA_REFRESH_REFERENCE_RENDERS", {}) == "1")
    {
        if (! writePng (image, referenceFile))
            return ::testing::AssertionFailure() << "cannot write " << referenceFile.getFullPathName();
        return ::testing::AssertionSuccess() << "refreshed " << referenceFile.getFullPathName();
    }

    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    if (! reference.isValid())
        return ::testing::AssertionFailure() << "no reference render " << referenceFile.getFullPathName() << ". "
                                             << refreshHint;

    // Sizes are compared first, so the pixel loop below never reads outside either image.
    if (reference.getBounds() != image.getBounds())
        return ::testing::AssertionFailure() << name << ": size " << image.getWidth() << " x " << image.getHeight()
                                             << ", reference " << reference.getWidth() << " x "
                                             << reference.getHeight() << ". " << refreshHint;

    // Glyph edges may differ a little between FreeType builds; shapes and colours may not.
    constexpr int pixelTolerance = 32;
    // A 650 x 31 render has 20150 pixels, so up to 100 may be off by more than 32 and the
    // comparison still passes.
    constexpr double allowedFractionOff = 0.005;
    int pixelsOff = 0;
    int worst = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto d = premultipliedDistance (image.getPixelAt (x, y), reference.getPixelAt (x, y));
            worst = juce::jmax (worst, d);
            if (d > pixelTolerance)
                ++pixelsOff;
        }

    const auto total = image.getWidth() * image.getHeight();
    if ((double) pixelsOff > allowedFractionOff * total)
        return ::testing::AssertionFailure() << name << ": " << pixelsOff << " of " << total
                                             << " pixels differ by more than " << pixelTolerance
                                             << " (largest difference " << worst << "); render saved as "
                                             << renderFile.getFullPathName() << ". " << refreshHint;

    return ::testing::AssertionSuccess();
}
} // namespace GuiTest
