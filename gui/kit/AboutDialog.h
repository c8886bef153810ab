#pragma once

#include "AnimationStrip.h"
#include "ScrollingString.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The About page: the animated logo (a link to the company's home page), the product name and
// version, the rolling development credits, the format credits and the legal lines, on black in
// an orange frame. Sizes follow the editor's scale at the moment it opens. Any click, Escape or
// the window losing focus closes it.
namespace Varnex::Stravel::About
{
// Layout values at scale 1, in order: (unused) pi, frame line, (unused) 2, frame inset, outer
// margin, logo margin, title height, text height, small text height, small gap, value box
// height, value box corner.
juce::Array<float> baseLayoutValues();

// The seven areas for content bounds and the scaled layout values, in this order: logo,
// title, version block, legal lines, format credits, "Developed by :" row, credits roll.
enum LayoutIndex
{
    logoArea,
    titleArea,
    versionArea,
    legalArea,
    formatCreditsArea,
    developedByArea,
    creditsRollArea
};
juce::Array<juce::Rectangle<int>> computeLayout (juce::Rectangle<int> bounds, const juce::Array<float>& scaled);

// Rows of the format credits: VST, AU and AAX (the same in every plug-in format), then the FFT
// library's credit when asked for.
juce::StringArray formatCreditLines (bool showFftCredit);

// The content size at a scale: 460 x 350 at 1.
juce::Rectangle<int> contentBounds (float scale);

// Everything but the two animations, which draw themselves.
void paintContent (juce::Graphics&, juce::Rectangle<int> bounds, const juce::Array<float>& scaled,
                   const juce::Array<juce::Rectangle<int>>& areas, bool showFftCredit);

std::unique_ptr<Animation::Strip> createLogoStrip();
std::unique_ptr<Animation::ScrollingString> createCreditsRoll();

// Ends whatever is modal with result 0: the About window, which then deletes itself.
void dismissCurrentModal();

// The About window: no title bar, always on top, closes when it loses the keyboard focus.
class DialogWindow : public juce::DialogWindow
{
public:
    DialogWindow (const juce::String& title, juce::Colour backgroundColour, bool escapeKeyTriggersCloseButton,
                  bool addToDesktop, float desktopScale);
    ~DialogWindow() override;

    void focusLost (FocusChangeType) override;
    // A close request from the window system.
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogWindow)
};

// Builds the window from the options (which give up their content to it), centres it on
// options.componentToCentreAround and makes it modal; JUCE deletes it when it is dismissed.
DialogWindow& openDialog (juce::DialogWindow::LaunchOptions& options);

// The page itself. E is the editor, a component that offers getUiScale().
template <typename E>
class Content : public juce::Component
{
public:
    Content (E& ownerEditor, bool showFft) : editor (&ownerEditor), showFftCredit (showFft)
    {
        baseLayout.ensureStorageAllocated (24);
        baseLayout = baseLayoutValues();

        logoStrip = createLogoStrip();
        addAndMakeVisible (*logoStrip);

        creditsRoll = createCreditsRoll();
        addAndMakeVisible (*creditsRoll);

        scaledLayout = baseLayout;
        setSize (contentBounds (scale()).getWidth(), contentBounds (scale()).getHeight());
    }

    ~Content() override = default;

    void mouseDown (const juce::MouseEvent&) override { dismissCurrentModal(); }

    void paint (juce::Graphics& g) override
    {
        paintContent (g, getLocalBounds(), scaledLayout, layoutRects, showFftCredit);
    }

    void resized() override
    {
        const auto s = scale();
        for (int i = 0; i < baseLayout.size(); ++i)
            scaledLayout.set (i, baseLayout[i] * s);

        layoutRects = computeLayout (getLocalBounds(), scaledLayout);
        logoStrip->setBounds (layoutRects[logoArea]);
        creditsRoll->setBounds (layoutRects[creditsRollArea]);
        creditsRoll->setScale (s);
    }

    E* editor;
    juce::Array<juce::Rectangle<int>> layoutRects;
    std::unique_ptr<Animation::Strip> logoStrip;
    std::unique_ptr<Animation::ScrollingString> creditsRoll;
    juce::Array<float> baseLayout;
    juce::Array<float> scaledLayout;
    bool showFftCredit;

private:
    float scale() const { return editor->getUiScale(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};

// Deletes at once every open About page of editor. Dismissal deletes a page only at the next
// message, and a page reads its scale through the editor: it must not outlive the editor, nor
// be left behind when the plug-in is unloaded right after its editor closes.
template <typename E>
void closeDialogsOf (const E& editor)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<DialogWindow*> (desktop.getComponent (i)))
            if (auto* content = dynamic_cast<Content<E>*> (window->getContentComponent()))
                if (content->editor == &editor)
                    window->closeButtonPressed();
}

// Opens the About page over the editor and returns its window, which the modal manager owns.
// (JUCE 7's launch options can be neither copied nor moved, so they are not handed back.)
template <typename E>
DialogWindow& showAboutDialog (E& editor, bool showFftCredit)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = {};
    options.dialogBackgroundColour = juce::Colours::black;
    options.content = juce::OptionalScopedPointer<juce::Component> (
        std::unique_ptr<juce::Component> (std::make_unique<Content<E>> (editor, showFftCredit)));
    options.componentToCentreAround = &editor;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    return openDialog (options);
}
} // namespace Varnex::Stravel::About
