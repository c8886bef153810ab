/*
 * Builds a settings page for an AudioDeviceManager out of a device type box, a per-type settings
 * panel and optional MIDI input and output controls. The constructor creates only the controls its
 * flags ask for, and resized checks each one for null. updateAllControls is the one refresh path:
 * it runs from the constructor, from every manager change message and from a one-second timer. It
 * replaces the settings panel when the device type changes, refills the MIDI lists and lays
 * everything out again, and resized then sets the component's height to fit.
 */
#include "VarnexAudioDeviceSelectorComponent.h"

#include "VarnexAudioDeviceSettingsPanel.h"
#include "VarnexMidiInputSelectorListBox.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace Varnex
{
namespace
{
// Text of the first MIDI output item, whose id -1 stands for no output device.
juce::String getNoDeviceString() { return "<< " + TRANS ("none") + " >>"; }
} // namespace

AudioDeviceSelectorComponent::AudioDeviceSelectorComponent (juce::AudioDeviceManager& dm,
                                                            int minInputChannelsToUse,
                                                            int maxInputChannelsToUse,
                                                            int minOutputChannelsToUse,
                                                            int maxOutputChannelsToUse,
                                                            bool showMidiInputOptions,
                                                            bool showMidiOutputSelector,
                                                            bool showChannelsAsStereoPairsToUse,
                                                            bool hideAdvancedOptionsWithButtonToUse)
    : deviceManager (dm),
      itemHeight (24),
      minOutputChannels (minOutputChannelsToUse),
      maxOutputChannels (maxOutputChannelsToUse),
      minInputChannels (minInputChannelsToUse),
      maxInputChannels (maxInputChannelsToUse),
      showChannelsAsStereoPairs (showChannelsAsStereoPairsToUse),
      hideAdvancedOptionsWithButton (hideAdvancedOptionsWithButtonToUse)
{
    // Channel limits must be non-negative with the minimum not above the maximum; only debug
    // builds check this.
    jassert (minOutputChannels >= 0 && minOutputChannels <= maxOutputChannels);
    jassert (minInputChannels >= 0 && minInputChannels <= maxInputChannels);

    const auto& types = deviceManager.getAvailableDeviceTypes();

    // A choice of device type only when there is a choice.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();

        // Combo box ids start at 1 because JUCE reserves 0 for no selection, so id i + 1 names
        // device type i.
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        addAndMakeVisible (deviceTypeDropDown.get());
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Audio device type"));
        deviceTypeDropDownLabel->setJustificationType (juce::Justification::centredRight);
        // Attached on the left, the label sits in the margin left of the 35% column that resized
        // leaves free.
        deviceTypeDropDownLabel->attachToComponent (deviceTypeDropDown.get(), true);
    }

    if (showMidiInputOptions)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
            deviceManager, "(" + TRANS ("No MIDI inputs available") + ")");
        addAndMakeVisible (midiInputsList.get());

        midiInputsLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("MIDI inputs"));
        midiInputsLabel->setJustificationType (juce::Justification::topRight);
        midiInputsLabel->attachToComponent (midiInputsList.get(), true);

        // The Bluetooth button exists only where the platform offers the pairing dialogue, so
        // resized checks it for null.
        if (juce::BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<juce::TextButton> (TRANS ("Bluetooth MIDI"),
                                                                  TRANS ("Scan for bluetooth MIDI devices"));
            addAndMakeVisible (bluetoothButton.get());
            bluetoothButton->onClick = [this] { handleBluetoothButton(); };
        }
    }

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (midiOutputSelector.get());
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };

        midiOutputLabel = std::make_unique<juce::Label> ("lm", TRANS ("MIDI Output"));
        midiOutputLabel->attachToComponent (midiOutputSelector.get(), true);
    }

    // The listener is registered before the first updateAllControls, which builds the settings
    // panel and fills the MIDI lists; the one-second timer then keeps polling.
    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (1000);
}

// The manager keeps a pointer to this listener, so it has to be removed before the component goes
// away.
AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent() { deviceManager.removeChangeListener (this); }

void AudioDeviceSelectorComponent::setItemHeight (int newItemHeight)
{
    itemHeight = newItemHeight;
    // Laying out again applies the new height to every row and resizes the component to fit.
    resized();
}

juce::ListBox* AudioDeviceSelectorComponent::getMidiInputSelectorListBox() const noexcept
{
    return midiInputsList.get();
}

void AudioDeviceSelectorComponent::resized()
{
    // Controls are stacked down a column from 35% to 95% of the width, starting 15 px down; the
    // 3000 px height only gives removeFromTop room. For a 400 px wide component the column starts
    // at x 140 and is 240 px wide.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);
    // The gap between rows is a quarter row: 6 px for the default 24.
    const int space = itemHeight / 4;

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds (r.removeFromTop (itemHeight));
        r.removeFromTop (space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        // The panel sets its own height as it lays itself out; it spans the full width.
        audioDeviceSettingsComp->resized();
        // Its height is read only after its resized call above, so the slot matches the height it
        // just computed.
        audioDeviceSettingsComp->setBounds (
            r.removeFromTop (audioDeviceSettingsComp->getHeight()).withX (0).withWidth (getWidth()));
        r.removeFromTop (space);
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->setRowHeight (juce::jmin (22, itemHeight));
        // Height still free below the current row inside the component's present height, less one
        // gap and one row kept for what follows.
        const int available = getHeight() - r.getY() - space - itemHeight;
        // The list is offered at most eight rows' height or the free height, whichever is less
        // (192 px at the default item height), and getBestHeight picks the final height from that.
        midiInputsList->setBounds (r.removeFromTop (midiInputsList->getBestHeight (juce::jmin (itemHeight * 8, available))));
        r.removeFromTop (space);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds (r.removeFromTop (24));
        r.removeFromTop (space);
    }

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds (r.removeFromTop (itemHeight));

    // One empty row is left under the last control.
    r.removeFromTop (itemHeight);
    // The component's height follows its content: it ends where the column stopped.
    setSize (getWidth(), r.getY());
}

void AudioDeviceSelectorComponent::timerCallback() { updateAllControls(); }

void AudioDeviceSelectorComponent::updateDeviceType()
{
    // Ids are index + 1, and an out-of-range index gives nullptr from the array, so a selection
    // with no valid type changes nothing.
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        // The panel is dropped before the switch, so the next updateAllControls finds none and
        // builds one for the new type.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        // The type may not have changed, and then the manager sends no change message.
        updateAllControls();
    }
}

void AudioDeviceSelectorComponent::updateMidiOutput()
{
    const int selectedId = midiOutputSelector->getSelectedId();

    // -1 is the none item, and an empty identifier clears the default output; other ids index the
    // snapshot taken by the last updateAllControls.
    if (selectedId == -1)
        deviceManager.setDefaultMidiOutputDevice ({});
    else
        deviceManager.setDefaultMidiOutputDevice (currentMidiOutputs[selectedId - 1].identifier);
}

void AudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*) { updateAllControls(); }

void AudioDeviceSelectorComponent::updateAllControls()
{
    // No notification, so showing the manager's type does not call updateDeviceType and switch it
    // again.
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    // A new panel whenever the device type changed.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        // Without a drop-down there is at most one type, at index 0; with no types at all the
        // lookup gives nullptr and no panel is made.
        const int typeIndex = deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1;

        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            // hideAdvancedOptionsWithButton passes through, so the panel decides whether rate,
            // buffer and device buttons hide behind its toggle.
            auto panel = std::make_unique<AudioDeviceSettingsPanel> (*type, details, hideAdvancedOptionsWithButton);
            auto* newPanel = panel.get();
            // Ownership goes to the member; newPanel stays usable as a raw pointer because the
            // member keeps the panel alive.
            audioDeviceSettingsComp = std::move (panel);
            addAndMakeVisible (newPanel);
            // The panel fills its controls and sets its own height, which resized below reads.
            newPanel->updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        // Rescanned on every call, so timer ticks pick up inputs that appeared or vanished.
        midiInputsList->updateDevices();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        // The output list is rebuilt from scratch each time, so item ids always match indices into
        // the fresh snapshot below.
        midiOutputSelector->clear();

        currentMidiOutputs = juce::MidiOutput::getAvailableDevices();

        midiOutputSelector->addItem (getNoDeviceString(), -1);
        midiOutputSelector->addSeparator();

        const auto defaultOutputIdentifier = deviceManager.getDefaultMidiOutputIdentifier();

        for (int i = 0; i < currentMidiOutputs.size(); ++i)
        {
            const auto& output = currentMidiOutputs.getReference (i);
            midiOutputSelector->addItem (output.name, i + 1);

            // Only a non-empty default can match, so without one no device item gets selected.
            if (defaultOutputIdentifier.isNotEmpty() && output.identifier == defaultOutputIdentifier)
                midiOutputSelector->setSelectedId (i + 1);
        }
    }

    // Controls may have appeared, vanished or changed height, so the layout and the component's
    // own height are redone.
    resized();
}

void AudioDeviceSelectorComponent::handleBluetoothButton()
{
    // With permission already granted the dialogue opens at once; otherwise it opens from the
    // request's callback, and only if permission was given by then.
    if (juce::RuntimePermissions::isGranted (juce::RuntimePermissions::bluetoothMidi))
    {
        juce::BluetoothMidiDevicePairingDialogue::open();
        return;
    }

    juce::RuntimePermissions::request (juce::RuntimePermissions::bluetoothMidi, [] (bool) {
        if (juce::RuntimePermissions::isGranted (juce::RuntimePermissions::bluetoothMidi))
            juce::BluetoothMidiDevicePairingDialogue::open();
    });
}
} // namespace Varnex
