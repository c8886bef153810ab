#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Asynchronous message boxes. Every function returns at once; the answer arrives later on the
// message thread through the optional callback, as the 0-based index of the button pressed.
namespace Varnex
{
using MessageBoxCallback = std::function<void (int)>;

// icon: 0 none, 1 question, 2 warning, 3 information. One button "OK" (index 0).
void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                     MessageBoxCallback callback, int icon);

// Question icon, buttons "YES" (0) and "NO" (1). A box closed without an answer also gives 1,
// so that nothing destructive can follow a dismissal.
void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component* owner,
                   MessageBoxCallback callback);

// Warning that the preset named by title was saved by a newer version of the product.
void showNewerVersionAlert (const juce::String& title, juce::Component* owner, MessageBoxCallback callback);

// "<presetName> is already exist." / "Are you sure you want to overwrite this preset?"
void confirmOverwrite (const juce::String& presetName, juce::Component* owner, MessageBoxCallback callback);

// A preset that could not be written, with the system's reason when there is one.
void showPresetNotSaved (const juce::String& reason, juce::Component* owner);

// A preset name the preset list could not show: empty, only spaces, or starting with a dot.
void showPresetNameNotUsable (juce::Component* owner);

void showManualNotFound (juce::Component* owner);
void showImpulseResponsePathTooLong (juce::Component* owner);
void showImpulseResponseFormatNotRecognised (juce::Component* owner);
} // namespace Varnex
