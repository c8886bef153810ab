/*
 * Shows and edits one device type's settings for the AudioDeviceManager: input and output devices,
 * their channel lists, sample rate, buffer size, and buttons for a test tone, the device's control
 * panel and a reset. updateAllControls creates or drops each control to match the manager's
 * current device, and it runs again on every change message from the manager. A user choice goes
 * through updateConfig, which edits a copy of the manager's setup and hands it back; the manager's
 * change message then brings the controls in line. resized stacks the controls in a column and
 * sets the panel's height, and it needs an enclosing AudioDeviceSelectorComponent for the row
 * height.
 */
#include "VarnexAudioDeviceSettingsPanel.h"

#include "VarnexAudioDeviceSelectorComponent.h"
#include "VarnexChannelSelectorListBox.h"
#include "VarnexSimpleDeviceManagerInputLevelMeter.h"

namespace Varnex
{
namespace
{
juce::String getNoDeviceString() { return "<< " + TRANS ("none") + " >>"; }

// A combo box id for a device index: devices count from 1, "none" is -1.
int deviceIdFor (int index) { return index < 0 ? index : index + 1; }
} // namespace

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& t, AudioDeviceSetupDetails& setupDetails,
                                                    bool hideAdvancedOptionsWithButton)
    : type (t), setup (setupDetails)
{
    if (hideAdvancedOptionsWithButton)
    {
        showAdvancedSettingsButton = std::make_unique<juce::TextButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (showAdvancedSettingsButton.get());
        // The click flips the toggle state, which resized reads to show or hide the advanced
        // controls.
        showAdvancedSettingsButton->setClickingTogglesState (true);
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    // The type must scan before getDeviceNames can list anything in addNamesToDeviceBox.
    type.scanForDevices();

    // Change messages from the manager rerun updateAllControls; the destructor removes the
    // listener again.
    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener (this);

    // The buttons outlive textButtonLookAndFeel; none may still point at it when it goes.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setLookAndFeel (nullptr);
}

void AudioDeviceSettingsPanel::layOutChannelList (ChannelSelectorListBox& list, juce::Label& label,
                                                  juce::Rectangle<int>& area, int h)
{
    constexpr int maxListBoxHeight = 100;

    // Rows are at most 22 px high, and the list takes the height its rows need, up to 100 px.
    list.setRowHeight (juce::jmin (22, h));
    list.setBounds (area.removeFromTop (list.getBestHeight (maxListBoxHeight)));
    // The label fills the margin from x 0 to the list's left edge and is centred on the list: with
    // h = 24 it starts 12 px above the list's centre.
    label.setBounds (0, list.getBounds().getCentreY() - h / 2, area.getX(), h);
}

void AudioDeviceSettingsPanel::resized()
{
    // The row height comes from the enclosing selector, so the panel's rows match the selector's.
    auto* parent = findParentComponentOfClass<AudioDeviceSelectorComponent>();

    if (parent == nullptr)
    {
        jassertfalse; // only works inside an AudioDeviceSelectorComponent
        return;
    }

    // The column runs from 35% to 95% of the width, starting at the top; the 3000 px height is
    // only room for removeFromTop, and the labels sit in the margin to its left.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);

    const int h = parent->getItemHeight();
    // The gap is a quarter row: 6 px for a 24 px row.
    const int space = h / 4;

    // The input side comes first, then the output side.
    if (inputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        // The test button below has not been fitted to its text in this pass yet: the meter
        // takes the width it was given last time.
        inputLevelMeter->setBounds (
            row.removeFromRight (testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight (space);
        // The drop-down gets what is left of the row after the meter and a gap.
        inputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (inputChanList != nullptr)
    {
        layOutChannelList (*inputChanList, *inputChanLabel, r, h);
        r.removeFromTop (space);
    }

    // Two extra gaps separate the input side from the output side, and the same again below sets
    // off the advanced settings.
    r.removeFromTop (space * 2);

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        if (testButton != nullptr)
        {
            // changeWidthToFitText gives the button height h and a width that fits its text, and
            // that width is then cut from the row's right end.
            testButton->changeWidthToFitText (h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }

        outputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (outputChanList != nullptr)
    {
        layOutChannelList (*outputChanList, *outputChanLabel, r, h);
        r.removeFromTop (space);
    }

    r.removeFromTop (space * 2);

    // The button takes a row only when both the rate and the buffer box exist, which is only while
    // a device is open.
    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr && bufferSizeDropDown != nullptr)
    {
        showAdvancedSettingsButton->setBounds (r.removeFromTop (h));
        r.removeFromTop (space);
        // Fitted after placing, so it keeps its position and row height but takes only the width
        // its text needs.
        showAdvancedSettingsButton->changeWidthToFitText();
    }

    // With no button, the advanced settings are always shown.
    const bool advancedSettingsVisible = showAdvancedSettingsButton == nullptr
                                         || showAdvancedSettingsButton->getToggleState();

    // Hidden boxes take no row, so the controls below move up.
    for (auto* box : { sampleRateDropDown.get(), bufferSizeDropDown.get() })
    {
        if (box == nullptr)
            continue;

        box->setVisible (advancedSettingsVisible);

        if (advancedSettingsVisible)
        {
            box->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }

    r.removeFromTop (space);

    // Both buttons share one row, control panel first from the left, each fitted to its text.
    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto buttons = r.removeFromTop (h);

        if (showUIButton != nullptr)
        {
            showUIButton->setVisible (advancedSettingsVisible);
            showUIButton->changeWidthToFitText (h);
            showUIButton->setBounds (buttons.removeFromLeft (showUIButton->getWidth()));
            buttons.removeFromLeft (space);
        }

        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->setVisible (advancedSettingsVisible);
            resetDeviceButton->changeWidthToFitText (h);
            resetDeviceButton->setBounds (buttons.removeFromLeft (resetDeviceButton->getWidth()));
        }

        r.removeFromTop (space);
    }

    // The panel's height ends where the column stopped.
    setSize (getWidth(), r.getY());
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate,
                                             bool updateBufferSize)
{
    // Starting from the manager's current setup keeps every field this call does not touch.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    // Each onChange handler passes just one flag; a device change would take precedence over rate
    // and buffer changes if several were set.
    if (updateOutputDevice || updateInputDevice)
    {
        // A negative id is the none item, and an empty name asks for no device on that side.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                                : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                              : inputDeviceDropDown->getText();

        // A type without separate devices uses the output box's choice for both directions.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // The side whose device changed starts with that device's default channels.
        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        // true marks this as the chosen setup; a non-empty return is the error text shown at the
        // end.
        error = setup.manager->setAudioDeviceSetup (config, true);

        // Opening may fail or end up on another device, so both boxes are set from the device
        // actually open.
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);

        // The new device may or may not have a control panel, and the rows may have changed.
        updateControlPanelButton();
        resized();
    }
    else if (updateSampleRate)
    {
        // The id is the rate rounded to whole hertz, as set in updateSampleRateComboBox; 0 means
        // nothing is selected.
        if (sampleRateDropDown->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        if (bufferSizeDropDown->getSelectedId() > 0)
        {
            // The id is the buffer size in samples, as set in updateBufferSizeComboBox.
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    // Shown asynchronously, so this returns before the user closes the message.
    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                TRANS ("Error when trying to open audio device!"), error);
}

bool AudioDeviceSettingsPanel::showDeviceControlPanel()
{
    // Returns false with no open device, and showDeviceUIPanel then does nothing.
    auto* device = setup.manager->getCurrentAudioDevice();

    if (device == nullptr)
        return false;

    // A blank modal window keeps the rest of the program out of the way while the device's
    // own panel is open.
    juce::Component modalWindow;
    modalWindow.setOpaque (true);
    modalWindow.addToDesktop (0);
    modalWindow.enterModalState();

    // The modal window lives on the stack and is gone once this returns; the device's result
    // decides whether showDeviceUIPanel restarts it.
    return device->showControlPanel();
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The click has already flipped the toggle, so the text offers the opposite of what is now
    // shown.
    showAdvancedSettingsButton->setButtonText ((showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ")
                                               + juce::String ("advanced settings..."));
    resized();
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    if (! showDeviceControlPanel())
        return;

    // The device's settings may have changed under the manager: reopen it.
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
    // Brings this window back in front once the device's own panel is done.
    getTopLevelComponent()->toFront (true);
}

void AudioDeviceSettingsPanel::playTestSound() { setup.manager->playTestSound(); }

void AudioDeviceSettingsPanel::updateAllControls()
{
    // The device boxes are refreshed first; everything after depends on the manager's current
    // device.
    updateOutputsComboBox();
    updateInputsComboBox();

    updateControlPanelButton();
    updateResetButton();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        // An output channel list appears only when the device has more output channels than the
        // minimum; with a minimum of 2 and a two-channel device there is nothing to choose, and
        // the list is dropped.
        if (setup.maxNumOutputChannels > 0
            && setup.minNumOutputChannels < currentDevice->getOutputChannelNames().size())
        {
            // Created once and refreshed after that, so it keeps its label and its place among the
            // children.
            if (outputChanList == nullptr)
            {
                outputChanList = std::make_unique<ChannelSelectorListBox> (
                    setup, ChannelSelectorListBox::audioOutputType, TRANS ("(no audio output channels found)"));
                addAndMakeVisible (outputChanList.get());
                outputChanLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Output Channels"));
                outputChanLabel->setJustificationType (juce::Justification::centredRight);
                outputChanLabel->attachToComponent (outputChanList.get(), true);
            }

            outputChanList->refresh();
        }
        else
        {
            outputChanLabel.reset();
            outputChanList.reset();
        }

        // The same rule, applied to inputs.
        if (setup.maxNumInputChannels > 0 && setup.minNumInputChannels < currentDevice->getInputChannelNames().size())
        {
            if (inputChanList == nullptr)
            {
                inputChanList = std::make_unique<ChannelSelectorListBox> (
                    setup, ChannelSelectorListBox::audioInputType, TRANS ("(no audio input channels found)"));
                addAndMakeVisible (inputChanList.get());
                inputChanLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Input Channels"));
                inputChanLabel->setJustificationType (juce::Justification::centredRight);
                inputChanLabel->attachToComponent (inputChanList.get(), true);
            }

            inputChanList->refresh();
        }
        else
        {
            inputChanLabel.reset();
            inputChanList.reset();
        }

        // The rate and buffer boxes are refilled for whichever device is open now.
        updateSampleRateComboBox (currentDevice);
        updateBufferSizeComboBox (currentDevice);
    }
    else
    {
        // With no device open, every control that depends on one is dropped, and both device boxes
        // show none.
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();

        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);

        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);
    }

    // Lets this panel and its children, including any just made, react to the current look and
    // feel.
    sendLookAndFeelChange();
    resized();
    // The final height is the lowest child's bottom plus 4 px, replacing the height resized just
    // set.
    setSize (getWidth(), getLowestY() + 4);
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*) { updateAllControls(); }

void AudioDeviceSettingsPanel::resetDevice()
{
    // Closing and restarting reopens the last device with its setup, so it picks up changes made
    // in its own control panel.
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
{
    if (box == nullptr)
        return;

    // Index of the open device in the type's list for that direction, or -1 when it is not there,
    // which selects the none item.
    const int index = type.getIndexOfDevice (setup.manager->getCurrentAudioDevice(), isInput);
    // No notification, so showing the state does not run updateConfig.
    box->setSelectedId (deviceIdFor (index), juce::dontSendNotification);

    // Nothing to test without an output device.
    if (testButton != nullptr && ! isInput)
        testButton->setEnabled (index >= 0);
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs)
{
    const auto names = type.getDeviceNames (isInputs);

    // Cleared without notification, so refilling does not run updateConfig.
    combo.clear (juce::dontSendNotification);

    for (int i = 0; i < names.size(); ++i)
        combo.addItem (names[i], deviceIdFor (i));

    combo.addItem (getNoDeviceString(), -1);
    // None is selected here; callers then pick the open device with showCorrectDeviceName.
    combo.setSelectedId (-1, juce::dontSendNotification);
}

int AudioDeviceSettingsPanel::getLowestY() const
{
    // Stays 0 when there are no children.
    int y = 0;

    for (auto* child : getChildren())
        y = juce::jmax (y, child->getBottom());

    return y;
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* currentDevice = setup.manager->getCurrentAudioDevice();
    // The button is always rebuilt, so it appears or goes with the current device's control panel.
    showUIButton.reset();

    if (currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        showUIButton = std::make_unique<juce::TextButton> (TRANS ("CONTROL PANEL"),
                                                           TRANS ("Opens the device's own control panel"));
        showUIButton->setLookAndFeel (&textButtonLookAndFeel);
        addAndMakeVisible (showUIButton.get());
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
    }

    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    auto* currentDevice = setup.manager->getCurrentAudioDevice();

    if (currentDevice == nullptr || ! currentDevice->hasControlPanel())
    {
        resetDeviceButton.reset();
        return;
    }

    // An existing button is kept; it is removed only when there is no device or the device has no
    // control panel.
    if (resetDeviceButton != nullptr)
        return;

    resetDeviceButton = std::make_unique<juce::TextButton> (
        TRANS ("RESET DEVICE"),
        TRANS ("Resets the audio interface - sometimes needed after changing a device's properties in its custom "
               "control panel"));
    resetDeviceButton->setLookAndFeel (&textButtonLookAndFeel);
    addAndMakeVisible (resetDeviceButton.get());
    resetDeviceButton->onClick = [this] { resetDevice(); };
    resized();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // An output box is needed when outputs are allowed, or when one device serves both directions,
    // because it then picks the device even if no outputs are used.
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig (true, false, false, false); };
            addAndMakeVisible (outputDeviceDropDown.get());

            // With one device for both directions this box picks the device itself.
            outputDeviceLabel = std::make_unique<juce::Label> (
                juce::String(), type.hasSeparateInputsAndOutputs() ? TRANS ("Output") : TRANS ("Device"));
            outputDeviceLabel->attachToComponent (outputDeviceDropDown.get(), true);

            // The test tone needs outputs, so a combined device with no outputs allowed gets no
            // test button.
            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<juce::TextButton> (TRANS ("TEST"), TRANS ("Plays a test tone"));
                testButton->setLookAndFeel (&textButtonLookAndFeel);
                addAndMakeVisible (testButton.get());
                testButton->onClick = [this] { playTestSound(); };
            }
        }

        // Names are read again on every update, so devices that were added or removed show up.
        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    // Runs even when no box exists, because showCorrectDeviceName returns early on null.
    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // A separate input box exists only for types with separate input devices; otherwise the output
    // box picks both.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig (false, true, false, false); };
            addAndMakeVisible (inputDeviceDropDown.get());

            inputDeviceLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Input"));
            inputDeviceLabel->attachToComponent (inputDeviceDropDown.get(), true);

            // The level meter is created together with the input box, and resized places it at the
            // right of the input row.
            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (inputLevelMeter.get());
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice* currentDevice)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (sampleRateDropDown.get());

        sampleRateLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Sample rate"));
        sampleRateLabel->attachToComponent (sampleRateDropDown.get(), true);
    }
    else
    {
        sampleRateDropDown->clear();
        // The handler is detached while the list is refilled and the selection set, so none of
        // that calls updateConfig; it is attached again at the end.
        sampleRateDropDown->onChange = nullptr;
    }

    for (auto rate : currentDevice->getAvailableSampleRates())
    {
        // Rates are shown and identified by whole hertz, e.g. 44100.0 becomes item 44100, "44100
        // Hz".
        const int intRate = juce::roundToInt (rate);
        sampleRateDropDown->addItem (juce::String (intRate) + " Hz", intRate);
    }

    sampleRateDropDown->setSelectedId (juce::roundToInt (currentDevice->getCurrentSampleRate()),
                                       juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice* currentDevice)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (bufferSizeDropDown.get());

        bufferSizeLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Audio buffer size"));
        bufferSizeLabel->attachToComponent (bufferSizeDropDown.get(), true);
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    auto currentRate = currentDevice->getCurrentSampleRate();

    // A closed device reports no rate; the durations are then shown for 48 kHz.
    if (currentRate == 0)
        currentRate = 48000.0;

    // Each item's id is its size, and its label adds the duration at the current rate: 512 samples
    // at 48000 Hz reads "512 samples (10.7 ms)".
    for (auto size : currentDevice->getAvailableBufferSizes())
        bufferSizeDropDown->addItem (juce::String (size) + " samples (" + juce::String (size * 1000.0 / currentRate, 1)
                                         + " ms)",
                                     size);

    // Selected without notification; only after that is the handler attached again.
    bufferSizeDropDown->setSelectedId (currentDevice->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig (false, false, false, true); };
}
} // namespace Varnex
