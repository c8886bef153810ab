// Draws the editor's bitmaps and the maker's logo, builds a review sheet, or
// checks that a fresh render matches the committed images.

#include "ArtworkIo.h"
#include "ArtworkLayout.h"
#include "ContactSheet.h"
#include "KnobArt.h"
#include "LogoArt.h"
#include "PanelArt.h"
#include "PixelOps.h"
#include "SelectorArt.h"
#include "SwitchArt.h"
#include "Typefaces.h"

#include <iostream>

namespace
{
using namespace artwork;

// Prints the command forms and returns 2. main returns this for an unknown command or too few
// arguments, which keeps it apart from the 1 that the commands return when they fail.
int usage()
{
    std::cerr << "usage:\n"
                 "  qpa_artwork_gen render <out-dir> [--fonts <dir>]\n"
                 "  qpa_artwork_gen contact <images-dir> <sheet.png> [--fonts <dir>]\n"
                 "  qpa_artwork_gen preview <images-dir> <out.png> [x y w h]\n"
                 "  qpa_artwork_gen compare <dir-a> <dir-b>\n";
    return 2;
}

// The folder after "--fonts" replaces the default only when a value follows it. A trailing
// "--fonts" on its own is ignored and the default folder is used. When loading fails, the error is
// printed and callers exit with 1.
bool loadFaces (const juce::StringArray& args, Typefaces& faces)
{
    auto folder = Typefaces::defaultFolder();
    const int i = args.indexOf ("--fonts");
    if (i >= 0 && i + 1 < args.size())
        folder = juce::File (args[i + 1]);

    juce::String error;
    if (! Typefaces::load (folder, faces, error))
    {
        std::cerr << error << " (Debian package fonts-open-sans)\n";
        return false;
    }
    return true;
}

bool save (const juce::Image& image, const BitmapFormat& format, const juce::File& dir)
{
    // Compares the rendered size with the format's expected size before writing. On a mismatch it
    // reports the actual size and writes nothing.
    if (image.getWidth() != format.width || image.getHeight() != format.height())
    {
        std::cerr << format.fileName << ": rendered " << image.getWidth() << " x " << image.getHeight() << "\n";
        return false;
    }
    if (! writePng (image, dir.getChildFile (format.fileName)))
    {
        std::cerr << "cannot write " << format.fileName << "\n";
        return false;
    }
    return true;
}

int render (const juce::File& dir, const Typefaces& faces)
{
    if (! dir.createDirectory())
    {
        std::cerr << "cannot create " << dir.getFullPathName() << "\n";
        return 1;
    }

    // The panel base is rendered once and copied into an unlit and a lit state. The two images
    // therefore differ only in the tube window. The background file gets the unlit panel, and the
    // lamp file stacks the lamp region cut from both.
    const auto base = renderPanelBase (faces);
    const auto unlit = renderPanel (base, false);
    const auto lit = renderPanel (base, true);

    // Each later line calls save before testing ok. Every output is attempted even after an
    // earlier failure. Writing it as "ok && save (...)" would short-circuit and skip the remaining
    // files.
    bool ok = save (unlit, backgroundFormat, dir);
    ok = save (stackFrames ({ crop (unlit, lampBounds), crop (lit, lampBounds) }), lampFormat, dir) && ok;
    ok = save (renderSwitchStrip(), switchFormat, dir) && ok;
    ok = save (renderKnobStrip(), knobFormat, dir) && ok;
    ok = save (renderSelectorStrip(), selectorFormat, dir) && ok;
    ok = save (logo::renderStrip (faces), logoStripFormat, dir) && ok;

    // The loop indexes this array with the indices of logoSvgFiles, so that list must name the
    // outline, red and grey files in this order and hold no more than three.
    const juce::String svgs[] = { logo::svgOutline(), logo::svgFilled (logo::Fill::red), logo::svgFilled (logo::Fill::grey) };
    for (size_t i = 0; i < logoSvgFiles.size(); ++i)
        ok = dir.getChildFile (logoSvgFiles[i]).replaceWithText (svgs[i], false, false, "\n") && ok;

    return ok ? 0 : 1;
}

int compare (const juce::File& a, const juce::File& b)
{
    // Counts files that differ rather than pixels. The exit status only says whether any file
    // failed.
    int failures = 0;

    for (auto& format : allBitmaps)
    {
        const auto ia = readPng (a.getChildFile (format.fileName));
        const auto ib = readPng (b.getChildFile (format.fileName));
        // -1 marks a file that could not be read from either folder. It is printed as missing and
        // counted as a failure, like any nonzero pixel count.
        const int diff = ia.isValid() && ib.isValid() ? countDifferentPixels (ia, ib) : -1;

        std::cout << format.fileName << ": " << (diff == 0 ? "same" : diff < 0 ? "missing or size differs"
                                                                               : juce::String (diff) + " pixels differ")
                  << "\n";
        failures += diff != 0 ? 1 : 0;
    }

    for (auto* name : logoSvgFiles)
    {
        // An SVG matches only if it exists in the first folder and its text is identical in both.
        const bool same = a.getChildFile (name).existsAsFile()
                          && a.getChildFile (name).loadFileAsString() == b.getChildFile (name).loadFileAsString();
        std::cout << name << ": " << (same ? "same" : "differs") << "\n";
        failures += same ? 0 : 1;
    }

    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    // Arguments after the program name are collected as UTF-8 strings. Each command is chosen by
    // its first word plus a minimum argument count, and all paths are resolved against the working
    // directory.
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() >= 2 && args[0] == "render")
    {
        Typefaces faces;
        return loadFaces (args, faces) ? render (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), faces) : 1;
    }

    if (args.size() >= 3 && args[0] == "contact")
    {
        Typefaces faces;
        if (! loadFaces (args, faces))
            return 1;

        juce::String error;
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto sheet = renderContactSheet (cwd.getChildFile (args[1]), faces, error);
        if (! sheet.isValid())
        {
            std::cerr << error << "\n";
            return 1;
        }
        return writePng (sheet, cwd.getChildFile (args[2])) ? 0 : 1;
    }

    if (args.size() >= 3 && args[0] == "preview")
    {
        // With no rectangle given, the whole panel is previewed. Four integers after the two paths
        // replace the area, and an eighth argument is an integer zoom. For example, a 100 x 50
        // area at zoom 4 becomes 400 x 200.
        juce::Rectangle<int> area (0, 0, panelWidth, panelHeight);
        if (args.size() >= 7)
            area = { args[3].getIntValue(), args[4].getIntValue(), args[5].getIntValue(), args[6].getIntValue() };

        juce::String error;
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        auto image = renderFullSizePreview (cwd.getChildFile (args[1]), area, error);
        // Rescaling is attempted only on a valid image, so a failed render still reaches the error
        // report below.
        if (args.size() >= 8 && image.isValid())
            image = image.rescaled (area.getWidth() * args[7].getIntValue(), area.getHeight() * args[7].getIntValue(),
                                    juce::Graphics::lowResamplingQuality);
        if (! image.isValid())
        {
            std::cerr << error << "\n";
            return 1;
        }
        return writePng (image, cwd.getChildFile (args[2])) ? 0 : 1;
    }

    if (args.size() >= 3 && args[0] == "compare")
    {
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        return compare (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]));
    }

    return usage();
}
