#pragma once

// A private X display for a bare host's editors: an Xvfb server where no window manager ever ran,
// DISPLAY pointing at it for this process while the object lives, X errors made harmless for the
// process (as the project's own host does), and top-level windows to open editors in. Create it
// while no instance of the plug-in is alive, so that the plug-in's window system connects to it.
#include "VirtualDisplay.h"

#include <string>
#include <vector>

namespace qpavalid
{
class EditorDisplay
{
public:
    EditorDisplay();
    ~EditorDisplay();
    EditorDisplay (const EditorDisplay&) = delete;
    EditorDisplay& operator= (const EditorDisplay&) = delete;

    bool isReady() const { return connection != nullptr; }
    juce::String error() const;

    // A new mapped top-level window, as the ptr of effEditOpen; they all go with the display.
    void* newWindow();

private:
    VirtualDisplay server;
    void* connection = nullptr; // the host's own Display*
    std::vector<unsigned long> windows;
    bool hadDisplay = false;
    std::string previousDisplay;
};
} // namespace qpavalid
