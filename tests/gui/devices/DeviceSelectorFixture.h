/*
 * Builds a real JUCE AudioDeviceManager over two fake device types that share one set of counters,
 * opens a default device in SetUp, and makes selectors at 600 by 700 under the kit's
 * look-and-feel. Tests set up the manager first, then call makeSelector. They use choose to make a
 * synchronous pick and deliverChanges to flush the manager's asynchronous change messages, which
 * is when the selector refreshes. The lookup helpers search only a component's direct children.
 * Controls on the settings panel must therefore be looked up on the panel that panelOf returns,
 * not on the selector.
 */
#pragma once

#include "FakeAudioDevices.h"
#include "VarnexAudioDeviceSelectorComponent.h"
#include "VarnexAudioDeviceSettingsPanel.h"
#include "VarnexLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

// A real AudioDeviceManager over two in-memory device types, and helpers that find the panel's
// controls the way a user does: by the text of their labels and buttons.
struct DeviceSelectorFixture : ::testing::Test
{
    static constexpr const char* multiTypeName = "Fake Multi";
    static constexpr const char* duplexTypeName = "Fake Duplex";

    // Both device types share these counters. They are declared before the manager, so they
    // outlive the types it owns.
    FakeAudio::Counters counters;
    juce::AudioDeviceManager manager;
    // These pointers don't own their objects; they stay valid while the manager owns the types.
    FakeAudio::DeviceType* multiType = nullptr;
    FakeAudio::DeviceType* duplexType = nullptr;
    Varnex::LookAndFeel lookAndFeel;

    static FakeAudio::DeviceDescription studioOut()
    {
        FakeAudio::DeviceDescription description;
        description.name = "Studio Out";
        description.outputs = { "Out 1", "Out 2", "Out 3", "Out 4" };
        return description;
    }

    // Desk Out offers only 48 kHz and 88.2 kHz, so opening it can't keep a 44.1 kHz rate. It is
    // also the only device here with a control panel.
    static FakeAudio::DeviceDescription deskOut()
    {
        FakeAudio::DeviceDescription description;
        description.name = "Desk Out";
        description.outputs = { "Left", "Right" };
        description.sampleRates = { 48000.0, 88200.0 };
        description.bufferSizes = { 64, 1024 };
        description.defaultBufferSize = 1024;
        description.hasControlPanel = true;
        return description;
    }

    static FakeAudio::DeviceDescription studioIn()
    {
        FakeAudio::DeviceDescription description;
        description.name = "Studio In";
        description.inputs = { "In 1", "In 2" };
        return description;
    }

    // The duplex device offers 32 kHz and 44.1 kHz and carries both inputs and outputs in one
    // device.
    static FakeAudio::DeviceDescription duplexBox()
    {
        FakeAudio::DeviceDescription description;
        description.name = "Duplex Box";
        description.inputs = { "Mic L", "Mic R" };
        description.outputs = { "Main L", "Main R" };
        description.sampleRates = { 32000.0, 44100.0 };
        return description;
    }

    DeviceSelectorFixture()
    {
        auto multi = std::make_unique<FakeAudio::DeviceType> (
            multiTypeName, true, std::vector<FakeAudio::DeviceDescription> { studioOut(), deskOut(), studioIn() }, counters);
        auto duplex = std::make_unique<FakeAudio::DeviceType> (
            duplexTypeName, false, std::vector<FakeAudio::DeviceDescription> { duplexBox() }, counters);
        // The raw pointers are taken before the moves below, because a unique_ptr is empty after
        // it is moved from.
        multiType = multi.get();
        duplexType = duplex.get();
        // The order of addition sets the type box IDs: multi is 1 and duplex is 2.
        manager.addAudioDeviceType (std::move (multi));
        manager.addAudioDeviceType (std::move (duplex));
    }

    void SetUp() override
    {
        // 2 inputs and 2 outputs with no saved state and a default-device fallback. An empty
        // string means success, and a device must actually be open.
        ASSERT_TRUE (manager.initialise (2, 2, nullptr, true).isEmpty());
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
        // Any messages from opening the device are flushed here, so they don't reach a selector
        // made later in the test.
        deliverChanges();
    }

    // The manager announces changes asynchronously; deliver them now.
    void deliverChanges() { manager.dispatchPendingMessages(); }

    FakeAudio::Device& currentDevice()
    {
        auto* device = dynamic_cast<FakeAudio::Device*> (manager.getCurrentAudioDevice());
        // This is an EXPECT, because gtest's ASSERT macros can only be used in functions returning
        // void.
        EXPECT_NE (device, nullptr);
        return *device;
    }

    struct Options
    {
        // The defaults match the arguments the single-type test passes by hand.
        int minInputs = 0, maxInputs = 2, minOutputs = 0, maxOutputs = 2;
        bool midiInputs = false, midiOutput = false, stereoPairs = false, hideAdvanced = false;
    };

    std::unique_ptr<Varnex::AudioDeviceSelectorComponent> makeSelector (const Options& o)
    {
        auto selector = std::make_unique<Varnex::AudioDeviceSelectorComponent> (
            manager, o.minInputs, o.maxInputs, o.minOutputs, o.maxOutputs, o.midiInputs, o.midiOutput, o.stereoPairs,
            o.hideAdvanced);
        // The look is set before setBounds, so the first layout already runs with it in place.
        selector->setLookAndFeel (&lookAndFeel);
        selector->setBounds (0, 0, 600, 700);
        return selector;
    }

    std::unique_ptr<Varnex::AudioDeviceSelectorComponent> makeSelector() { return makeSelector (Options {}); }

    static Varnex::AudioDeviceSettingsPanel* panelOf (juce::Component& selector)
    {
        // Returns the first direct child that is a settings panel, or null if there is none.
        for (auto* child : selector.getChildren())
            if (auto* panel = dynamic_cast<Varnex::AudioDeviceSettingsPanel*> (child))
                return panel;
        return nullptr;
    }

    static juce::Label* labelWithText (juce::Component& parent, const juce::String& text)
    {
        // The text must match exactly, with no trailing colon, and the first matching direct child
        // wins.
        for (auto* child : parent.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                if (label->getText() == text)
                    return label;
        return nullptr;
    }

    // The control a label with this text is attached to.
    template <typename ComponentType>
    static ComponentType* labelled (juce::Component& parent, const juce::String& text)
    {
        if (auto* label = labelWithText (parent, text))
            return dynamic_cast<ComponentType*> (label->getAttachedComponent());
        return nullptr;
    }

    static juce::TextButton* buttonWithText (juce::Component& parent, const juce::String& text)
    {
        // Matches the button's text exactly among direct children only.
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;
        return nullptr;
    }

    template <typename ComponentType>
    static ComponentType* childOfType (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* c = dynamic_cast<ComponentType*> (child))
                return c;
        return nullptr;
    }

    static juce::StringArray itemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    }

    static juce::Array<int> itemIds (const juce::ComboBox& box)
    {
        juce::Array<int> ids;
        for (int i = 0; i < box.getNumItems(); ++i)
            ids.add (box.getItemId (i));
        return ids;
    }

    // What a user's pick in the drop-down list does.
    static void choose (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }
};
