#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plug-in client shows the editor inside a holder component of its own, which alone owns the
// native window that the host embeds. When the editor changes its own size (size menu, corner),
// the client resizes the native window and asks the host to follow, but leaves the holder's
// bounds behind until the window system reports back. A repaint meanwhile (the renderer
// recreates its backing image after a few idle seconds) sets the native window back to the
// holder's old bounds: the host window then shows a black region where the editor should be.
// Sizing the holder with the editor keeps holder, native window and host window in step.
namespace HolderWindow
{
// Call from the editor's resized(). Does nothing when the editor has no holder (standalone,
// tests) or the holder already fits it.
void fitToEditor (juce::Component& editor);
} // namespace HolderWindow
