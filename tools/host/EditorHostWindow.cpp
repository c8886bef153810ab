/*
 * Shows a plug-in's editor in its own desktop window and keeps the editor and the window the same
 * size in both directions. The inner Window component owns the editor. resized pushes the host
 * window's size onto the editor, and childBoundsChanged pulls the editor's new size back into the
 * window. The followingEditor flag stops those two from feeding each other. getVst2EditorRect asks
 * the VST2 effect directly for the size it believes its editor has, independent of the JUCE
 * component.
 */
#include "EditorHostWindow.h"

#include "Vst2Interface.h"

namespace qpahost
{
struct EditorHostWindow::Window : juce::Component
{
    explicit Window (juce::AudioPluginInstance& instance)
    {
        setOpaque (true);
        editor.reset (instance.createEditorIfNeeded());
        // Without an editor the window is created empty and isOpen reports false.
        if (editor != nullptr)
        {
            addAndMakeVisible (*editor);
            setSize (editor->getWidth(), editor->getHeight());
        }
    }

    ~Window() override
    {
        // Closing the plug-in's editor needs the window it lives in.
        editor.reset();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    void resized() override
    {
        // While the window is copying the editor's size, pushing that size back onto the editor
        // would start a loop, so this step is skipped.
        if (editor != nullptr && ! followingEditor)
            editor->setSize (getWidth(), getHeight());
    }

    // The plug-in asked for another size (audioMasterSizeWindow): the host window follows.
    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
        {
            // The setter restores the flag when the block ends, so later user resizes reach the
            // editor again.
            const juce::ScopedValueSetter<bool> following (followingEditor, true);
            setSize (editor->getWidth(), editor->getHeight());
        }
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool followingEditor = false;
};

EditorHostWindow::EditorHostWindow (juce::AudioPluginInstance& instance, juce::Point<int> topLeft)
    : window (std::make_unique<Window> (instance))
{
    window->setTopLeftPosition (topLeft);
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);
}

EditorHostWindow::~EditorHostWindow() = default;

bool EditorHostWindow::isOpen() const { return window->editor != nullptr; }

juce::Rectangle<int> EditorHostWindow::getScreenBounds() const { return window->getScreenBounds(); }

void EditorHostWindow::resize (int width, int height) { window->setSize (width, height); }

juce::Rectangle<int> getVst2EditorRect (juce::AudioPluginInstance& instance)
{
    auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
    // Anything that is not a VST2 effect gives an empty rectangle.
    if (effect == nullptr || effect->magic != Vst2::kEffectMagic)
        return {};

    Vst2::ERect* rect = nullptr;
    // The plug-in writes a pointer to its own ERect into rect; if it leaves it null there is no
    // size.
    effect->dispatcher (effect, Vst2::effEditGetRect, 0, 0, &rect, 0.0f);
    if (rect == nullptr)
        return {};
    // ERect holds edges and the result holds a size, so left 0, top 0, right 640 and bottom 480
    // become a 640x480 rectangle at the origin.
    return { rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top };
}
} // namespace qpahost
