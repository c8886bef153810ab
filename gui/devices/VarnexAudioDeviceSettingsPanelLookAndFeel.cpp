// The settings panel's button look: a faint grey rounded fill that lights up under the mouse,
// no outline, and the kit's list font.
#include "VarnexAudioDeviceSettingsPanel.h"

#include "SharedConstantsStyle.h"

namespace Varnex
{
using PanelButtonLookAndFeel = AudioDeviceSettingsPanel::TextButtonLookAndFeel;

// Buttons that do not set buttonColourId themselves get this 20% opaque grey as the
// backgroundColour passed to drawButtonBackground.
PanelButtonLookAndFeel::TextButtonLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, textGrey.withAlpha (0.2f));
}

PanelButtonLookAndFeel::~TextButtonLookAndFeel() = default;

void PanelButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour& backgroundColour,
                                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    constexpr float cornerSize = 4.0f;
    // Half a pixel in on every side keeps the antialiased edge inside the component's bounds.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    // Keyboard focus on the button or any child of it raises the saturation, and a disabled button
    // is drawn at half alpha, so the 0.2 grey fill drops to 0.1.
    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressed takes precedence over highlighted: a contrast step of 0.2 versus 0.05. The
    // mouse-over brightening below is added to either, so a pressed button under the mouse gets
    // both.
    if (shouldDrawButtonAsDown)
        baseColour = baseColour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (0.05f);

    if (button.isMouseOver())
        baseColour = baseColour.brighter (0.4f);

    g.setColour (baseColour);

    const bool flatOnLeft = button.isConnectedOnLeft();
    const bool flatOnRight = button.isConnectedOnRight();
    const bool flatOnTop = button.isConnectedOnTop();
    const bool flatOnBottom = button.isConnectedOnBottom();

    if (flatOnLeft || flatOnRight || flatOnTop || flatOnBottom)
    {
        // Square corners where the button joins a neighbour.
        juce::Path path;
        // The four flags are the top-left, top-right, bottom-left and bottom-right corners. A
        // corner stays round only when neither of its sides is joined, so a button joined on the
        // left alone has square left corners and round right ones.
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                                  cornerSize, ! (flatOnLeft || flatOnTop), ! (flatOnRight || flatOnTop),
                                  ! (flatOnLeft || flatOnBottom), ! (flatOnRight || flatOnBottom));
        g.fillPath (path);
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

// The height hint is ignored: every button uses the popup list font, whatever its size.
juce::Font PanelButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return createPopupFont(); }
} // namespace Varnex
