#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qpahost
{
// A top-level window showing a plug-in's editor the way a host does it. JUCE's VST2 hosting
// opens the editor into the window (effEditOpen), sends idle calls from its timer while the
// host's message loop runs (effEditIdle), moves and resizes the plug-in's window with the host
// window, follows the plug-in's own size requests, and closes the editor (effEditClose) when
// the window goes. Message thread only; pump messages (pumpMessages) to let it work.
class EditorHostWindow
{
public:
    EditorHostWindow (juce::AudioPluginInstance& instance, juce::Point<int> topLeft);
    ~EditorHostWindow();

    // False when the plug-in has no editor.
    bool isOpen() const;

    // The host window's content area on the screen, which the editor fills.
    juce::Rectangle<int> getScreenBounds() const;

    // Resizes the host window, as a user dragging its frame does.
    void resize (int width, int height);

private:
    struct Window;
    std::unique_ptr<Window> window;
};

// The editor size the plug-in reports through effEditGetRect; empty without an editor.
juce::Rectangle<int> getVst2EditorRect (juce::AudioPluginInstance& instance);
} // namespace qpahost
