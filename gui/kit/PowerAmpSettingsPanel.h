#pragma once

#include "ControlToggle.h"
#include "SharedConstantsLists.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Varnex::Stravel::Panel::Settings
{
// The strip under the top bar with the two settings that have no knob on the amplifier face:
// input boost and oversampling, four radio toggles each. It knows nothing of parameters: the
// editor wires the toggles and sets their states.
template <typename P, typename E>
class PowerAmp : public juce::Component
{
public:
    static constexpr int inputBoostGroup = 9436;
    static constexpr int oversamplingGroup = 9435;

    PowerAmp (P& processorToUse, E& editorToUse) : processor (&processorToUse), editor (&editorToUse)
    {
        setComponentID ("FXSETTINGS");

        const char* boostTexts[] = { "OFF", "+6dB", "+12dB", "+24dB" };
        for (size_t i = 0; i < inputBoostToggles.size(); ++i)
            inputBoostToggles[i] = makeToggle (boostTexts[i], inputBoostGroup);

        const char* oversamplingTexts[] = { "OFF", "2x", "4x", "8x" };
        for (size_t i = 0; i < oversamplingToggles.size(); ++i)
            oversamplingToggles[i] = makeToggle (oversamplingTexts[i], oversamplingGroup);

        inputBoostLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
        inputBoostLabel->setFont (juce::Font (openSansRegular));
        inputBoostLabel->setText ("INPUT BOOST", juce::dontSendNotification);
        addAndMakeVisible (*inputBoostLabel);

        oversamplingLabel = std::make_unique<juce::Label> ("ovLabel_", juce::String());
        oversamplingLabel->setFont (juce::Font (openSansRegular));
        oversamplingLabel->setText ("OVERSAMPLING", juce::dontSendNotification);
        addAndMakeVisible (*oversamplingLabel);

        inputBoostRow.watch (inputBoostToggles);
        oversamplingRow.watch (oversamplingToggles);
    }

    ~PowerAmp() override
    {
        inputBoostRow.unwatch (inputBoostToggles);
        oversamplingRow.unwatch (oversamplingToggles);
    }

    void paint (juce::Graphics& g) override
    {
        // Black at 70 %, so that the amplifier face shows through.
        g.setColour (juce::Colours::black);
        g.setOpacity (0.7f);
        g.fillAll();
    }

    void resized() override
    {
        constexpr int toggleWidth = 35;

        auto left = getLocalBounds().withTrimmedTop (1);
        left.removeFromLeft (5);
        inputBoostLabel->setBounds (left.removeFromLeft (76));
        for (auto& toggle : inputBoostToggles)
            toggle->setBounds (left.removeFromLeft (toggleWidth));

        auto right = getLocalBounds().withTrimmedTop (1);
        right.removeFromLeft (getWidth() - 235);
        oversamplingLabel->setBounds (right.removeFromLeft (90));
        for (auto& toggle : oversamplingToggles)
            toggle->setBounds (right.removeFromLeft (toggleWidth));
    }

    P* processor;
    E* editor;
    std::unique_ptr<juce::Label> inputBoostLabel;
    std::array<std::unique_ptr<Control::Toggle<P>>, 4> inputBoostToggles; // index = boost choice
    std::unique_ptr<juce::Label> oversamplingLabel;
    std::array<std::unique_ptr<Control::Toggle<P>>, 4> oversamplingToggles; // index = oversampling choice

private:
    using Row = std::array<std::unique_ptr<Control::Toggle<P>>, 4>;

    // JUCE keeps a radio group to one "on" button only among siblings, and every button here
    // sits in its own toggle: a click that turns one on turns the rest of its row off. Quietly,
    // so that their onClick (which sets the parameter to their choice) does not run.
    struct ExclusiveRow : juce::Button::Listener
    {
        void watch (Row& row)
        {
            for (auto& toggle : row)
                toggle->button->addListener (this);
            toggles = &row;
        }

        void unwatch (Row& row)
        {
            for (auto& toggle : row)
                toggle->button->removeListener (this);
        }

        void buttonClicked (juce::Button* clicked) override
        {
            if (! clicked->getToggleState())
                return;
            for (auto& toggle : *toggles)
                if (toggle->button.get() != clicked)
                    toggle->button->setToggleState (false, juce::dontSendNotification);
        }

        Row* toggles = nullptr;
    };

    ExclusiveRow inputBoostRow, oversamplingRow;

    std::unique_ptr<Control::Toggle<P>> makeToggle (const char* text, int radioGroup)
    {
        auto toggle = std::make_unique<Control::Toggle<P>> (*processor);
        addAndMakeVisible (*toggle);
        toggle->button->setButtonText (text);
        toggle->button->setRadioGroupId (radioGroup, juce::sendNotification);
        return toggle;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerAmp)
};
} // namespace Varnex::Stravel::Panel::Settings
