/*
 * Sets up a private X display for editors. When the virtual server runs, the constructor saves any
 * existing DISPLAY, points DISPLAY at the server, installs X error handling and opens a
 * connection. newWindow creates mapped top-level windows that are kept for teardown, and the
 * destructor destroys them, closes the connection and restores or clears DISPLAY.
 */
#include "EditorDisplay.h"

#include "X11ErrorHandling.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace qpavalid
{
EditorDisplay::EditorDisplay()
{
    // If the server is not running, nothing changes, isReady stays false and error() reports the
    // server's error.
    if (! server.isRunning())
        return;
    if (const char* previous = std::getenv ("DISPLAY"))
    {
        hadDisplay = true;
        previousDisplay = previous;
    }
    setenv ("DISPLAY", server.name().toRawUTF8(), 1);
    qpahost::installX11ErrorHandling();
    connection = XOpenDisplay (server.name().toRawUTF8());
}

EditorDisplay::~EditorDisplay()
{
    if (auto* display = static_cast<Display*> (connection))
    {
        for (const auto window : windows)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
    if (hadDisplay)
        setenv ("DISPLAY", previousDisplay.c_str(), 1);
    else if (server.isRunning())
        unsetenv ("DISPLAY");
}

juce::String EditorDisplay::error() const
{
    return server.isRunning() ? "no connection to " + server.name() : server.error();
}

void* EditorDisplay::newWindow()
{
    auto* display = static_cast<Display*> (connection);
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow (display, window);
    // XSync makes the window exist on the server before its handle reaches an editor.
    XSync (display, False);
    windows.push_back (window);
    return reinterpret_cast<void*> (window);
}
} // namespace qpavalid
