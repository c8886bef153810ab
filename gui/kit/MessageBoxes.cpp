#include "MessageBoxes.h"

#include "ProductInformation.h"

namespace Varnex
{
namespace
{
const juce::String productDisplayName { "Quorle Power Amp" };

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
} // namespace

void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                     MessageBoxCallback callback, int icon)
{
    const auto options = makeOptions (title, message, icon).withButton ("OK").withAssociatedComponent (owner);
    juce::NativeMessageBox::showAsync (options, std::move (callback));
}

void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                   MessageBoxCallback callback)
{
    const auto options = makeOptions (title, message, 1)
                             .withButton ("YES")
                             .withButton ("NO")
                             .withAssociatedComponent (owner);

    juce::NativeMessageBox::showAsync (options, [callback = std::move (callback)] (int result)
    {
        if (callback)
            callback (yesNoIndexFromResult (result));
    });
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
