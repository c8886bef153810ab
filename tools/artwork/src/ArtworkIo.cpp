/*
 * PNG reading and writing for the artwork tools, plus a pixel-by-pixel comparison used to tell
 * whether two renders match.
 */
#include "ArtworkIo.h"

namespace artwork
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // The old file is deleted first because a JUCE FileOutputStream opened on an existing file
    // writes from its end, which would append a second PNG rather than replace the first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

juce::Image readPng (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::PNGImageFormat png;
    return png.decodeImage (in);
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    // A size mismatch returns -1 before any pixel is read, so callers can tell different sizes
    // apart from zero or more differing pixels.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return -1;

    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                ++differing;

    return differing;
}
} // namespace artwork
