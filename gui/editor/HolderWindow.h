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

// On X11 the window system's first paint into a new native window sets the window to the
// holder's bounds. The client makes the window while the holder is hidden, so that paint comes
// only at a later idle call: if the host resized the window meanwhile and its notice is still
// unread, the paint sets the window back to the old size and the host's resize is lost (editor
// and host window then disagree for good). Painting once at once, while the new window still
// has the holder's bounds, takes that first paint out of the way. Call from the editor's
// parentHierarchyChanged(); does nothing where there is no holder on the desktop.
void paintNewWindowAtOnce (juce::Component& editor);
} // namespace HolderWindow
