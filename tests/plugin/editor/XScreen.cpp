/*
 * Drives the X server for the editor tests through one process-wide Display connection that open
 * creates and close drops. While that connection is null, every other function does nothing or
 * returns an empty result. Input is injected with XTest, and each injection ends in an XSync, so
 * when a call returns the server has handled it and a following capture or window query sees its
 * effect. Window queries walk the tree down from the root window and keep only viewable children.
 * capture copies root-window pixels into a JUCE image, which writePng can store.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace XScreen
{
namespace
{
// Shared by every function here; null until open succeeds, and null again after close.
Display* display = nullptr;

// With False, XSync waits until the server has processed every request sent so far without
// discarding queued events, so injected input has landed before the caller goes on.
void sync() { XSync (display, False); }

// Xlib's error handler is one for the whole process. Windows of the host and of the plug-in
// come and go while requests about them are on their way, as in any host; Xlib's default
// handler would end the process on the first such BadWindow.
int logError (Display*, XErrorEvent* event)
{
    (void) event;
    // The error is dropped and the failed request has no effect. Callers notice it only through
    // return values, such as XGetImage giving null or XGetWindowAttributes giving zero.
    return 0;
}
} // namespace

bool open()
{
    if (display == nullptr)
    {
        // The handler goes in before the connection opens, so errors are caught from the first
        // request; close leaves it installed.
        XSetErrorHandler (logError);
        display = XOpenDisplay (nullptr);
    }
    return display != nullptr;
}

void close()
{
    if (display != nullptr)
        XCloseDisplay (display);
    display = nullptr;
}

juce::Image capture (juce::Rectangle<int> area)
{
    if (display == nullptr || area.isEmpty())
        return {};

    sync();
    auto* ximage = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (ximage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (ximage, x, y);
            // Each pixel is split by the image's channel masks and shifted into bytes: with masks
            // 0xff0000, 0x00ff00 and 0x0000ff, p = 0x336699 gives red 0x33, green 0x66 and blue
            // 0x99.
            pixels.setPixelColour (x, y,
                                   juce::Colour ((juce::uint8) ((p & ximage->red_mask) >> 16),
                                                 (juce::uint8) ((p & ximage->green_mask) >> 8),
                                                 (juce::uint8) (p & ximage->blue_mask)));
        }
    XDestroyImage (ximage);
    return image;
}

void moveTo (juce::Point<int> screenPosition)
{
    if (display == nullptr)
        return;
    // Screen -1 lets XTest use the screen the pointer is on; the coordinates are absolute root
    // positions.
    XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    sync();
}

void turnWheel (int notches)
{
    if (display == nullptr)
        return;
    // X reports the wheel as buttons 4 (up) and 5 (down).
    const unsigned int button = notches > 0 ? 4 : 5;
    // For notches = -3, button 5 is pressed and released three times; zero notches sends nothing
    // because the loop never runs.
    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XTestFakeButtonEvent (display, button, False, CurrentTime);
        sync();
    }
}

void holdAlt (bool down)
{
    if (display == nullptr)
        return;
    // Only the press or only the release is sent, so callers wrap the click they modify in holdAlt
    // (true) and holdAlt (false).
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Alt_L), down ? True : False, CurrentTime);
    sync();
}

void click (juce::Point<int> screenPosition)
{
    if (display == nullptr)
        return;
    moveTo (screenPosition);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    sync();
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    sync();
}

void pressButton()
{
    if (display == nullptr)
        return;
    // A drag is pressButton, then moveTo the end point, then releaseButton; the button stays down
    // between those calls.
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    sync();
}

void releaseButton()
{
    if (display == nullptr)
        return;
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    sync();
}

namespace
{
void pressKey (KeySym key)
{
    if (display == nullptr)
        return;
    const auto keycode = XKeysymToKeycode (display, key);
    XTestFakeKeyEvent (display, keycode, True, CurrentTime);
    XTestFakeKeyEvent (display, keycode, False, CurrentTime);
    sync();
}
} // namespace

void pressEscape() { pressKey (XK_Escape); }

void pressReturn() { pressKey (XK_Return); }

namespace
{
struct WindowInfo
{
    Window window;
    juce::Rectangle<int> bounds;
};

std::vector<WindowInfo> mappedChildren (Window parent)
{
    std::vector<WindowInfo> result;
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children from the bottom to the top of the stacking order; zero means the
    // query failed, and an empty list comes back.
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return result;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // A child that vanished since the query fails XGetWindowAttributes and is skipped; x and y
        // are relative to parent.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            result.push_back ({ children[i], { attributes.x, attributes.y, attributes.width, attributes.height } });
    }
    if (children != nullptr)
        XFree (children);
    return result;
}
} // namespace

std::vector<juce::Rectangle<int>> topLevelWindows()
{
    std::vector<juce::Rectangle<int>> result;
    if (display == nullptr)
        return result;
    sync();
    for (const auto& info : mappedChildren (DefaultRootWindow (display)))
        result.push_back (info.bounds);
    return result;
}

std::vector<juce::Rectangle<int>> childWindowsOf (juce::Rectangle<int> topLevelBounds)
{
    std::vector<juce::Rectangle<int>> result;
    if (display == nullptr)
        return result;
    sync();
    for (const auto& top : mappedChildren (DefaultRootWindow (display)))
        if (top.bounds == topLevelBounds)
            for (const auto& child : mappedChildren (top.window))
                result.push_back (child.bounds);
    return result;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes after any existing content, so the old file is deleted to leave only
    // the new PNG.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace XScreen
