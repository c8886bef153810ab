#include "MessageBoxes.h"

#include "ProductInformation.h"

#include <cmath>

namespace Varnex
{
namespace
{
juce::MessageBoxOptions makeOptions (const juce::String& title, const juce::String& message, int icon)
{
    return juce::MessageBoxOptions()
        .withTitle (title)
        .withIconType (static_cast<juce::MessageBoxIconType> (icon))
        .withMessage (message);
}

// Linux has no native box: JUCE draws an AlertWindow whose two buttons return 1 for the first
// and 0 for the second, and dismissal returns 0 as well. Windows and macOS hand back the
// button's index, and a closed box there is the second button's answer.
int yesNoIndexFromResult (int result)
{
#if JUCE_LINUX || JUCE_BSD
    return result == 1 ? 0 : 1;
#else
    return result == 0 ? 0 : 1;
#endif
}
// JUCE centres a box on its owner, keeps it inside the screen, and then, as the box takes its final
// size, grows it about that centre: the box of a small owner near a screen edge (the 22 px preset
// menu button) ends up partly off the screen. Place it once it has its size: centred on the
// owner's window, wholly inside the screen that holds that window. The box's own coordinates
// are the screen's divided by its scale (the owner's).
void placeOnOwnersWindow (juce::Component* owner)
{
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    if (owner == nullptr || box == nullptr || ! box->isOnDesktop() || box->getWidth() <= 0)
        return;

    const auto window = owner->getTopLevelComponent()->getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window);
    if (display == nullptr)
        return;

    const auto scale = (double) box->getScreenBounds().getWidth() / (double) box->getWidth();
    const auto screen = display->userArea.toDouble() / scale;
    const auto inside = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (screen.getX()), (int) std::ceil (screen.getY()),
                                                                  (int) std::floor (screen.getRight()),
                                                                  (int) std::floor (screen.getBottom()));
    const auto centre = (window.getCentre().toDouble() / scale).roundToInt();
    box->setBounds (box->getBounds().withCentre (centre).constrainedWithin (inside));
}
} // namespace

void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                     MessageBoxCallback callback, int icon)
{
    const auto options = makeOptions (title, message, icon).withButton ("OK").withAssociatedComponent (owner);
    juce::NativeMessageBox::showAsync (options, std::move (callback));
    placeOnOwnersWindow (owner);
}

void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                   MessageBoxCallback callback)
{
    const auto options = makeOptions (title, message, 1)
                             .withButton ("YES")
                             .withButton ("NO")
                             .withAssociatedComponent (owner);

    juce::NativeMessageBox::showAsync (options, [callback = std::move (callback)] (int result) {
        if (callback)
            callback (yesNoIndexFromResult (result));
    });
    placeOnOwnersWindow (owner);
}

void showNewerVersionAlert (const juce::String& title, juce::Component* owner, MessageBoxCallback callback)
{
    const auto message = "was made using a newer version of " + productDisplayName
                         + "\nTo use this preset correctly, please install the newest version from: \n"
                         + homePageUrl + "downloads";
    showMessageBox (title, message, owner, std::move (callback), 2);
}

void confirmOverwrite (const juce::String& presetName, juce::Component* owner, MessageBoxCallback callback)
{
    showYesNoBox (presetName + " is already exist.", "Are you sure you want to overwrite this preset?", owner,
                  std::move (callback));
}

void showPresetNotSaved (const juce::String& reason, juce::Component* owner)
{
    const juce::String advice ("Please choose another name or location.");
    showMessageBox ("The preset could not be saved.", reason.isEmpty() ? advice : reason + "\n" + advice, owner, {}, 2);
}

void showPresetNameNotUsable (juce::Component* owner)
{
    showMessageBox ("The preset could not be saved.",
                    "A preset name must not be empty or start with a dot: the preset list would not show it.\n"
                    "Please choose another name.",
                    owner, {}, 2);
}

void showManualNotFound (juce::Component* owner)
{
    showMessageBox (productDisplayName, "User Manual not found", owner, {}, 2);
}

void showImpulseResponsePathTooLong (juce::Component* owner)
{
    showMessageBox ("Impulse Response file name or location is too long",
                    "Please choose another location with shorter name or location.", owner, {}, 2);
}

void showImpulseResponseFormatNotRecognised (juce::Component* owner)
{
    showMessageBox ("Impulse Response file format not recognised", "Please choose another file.", owner, {}, 2);
}
} // namespace Varnex
