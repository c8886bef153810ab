#pragma once

// On an X server where no window manager ever ran, the atoms of the window manager's protocols do
// not exist. JUCE's window system looks some of them up without creating them, once, when it
// opens its display, and then sends what it found, 0, in its windows' properties: the server
// refuses every such request, and a host that keeps Xlib's default error handler is ended (Xlib
// has one handler for the whole process, the host's, which the plug-in leaves alone). So those
// atoms are created first, on a display connection of the plug-in's own, which is harmless
// where they exist already.
namespace Vst2X11Atoms
{
// Call before JUCE's client is asked for an effect: it opens its display for the first one.
// Nothing to do where there is no X.
void createBeforeJuceLooksThemUp() noexcept;
} // namespace Vst2X11Atoms
