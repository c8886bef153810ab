#pragma once

#include "ABPageLookAndFeel.h"
#include "VectorButtons.h"

#include <array>
#include <memory>

namespace Varnex
{
// The A/B compare page: radio buttons "A" and "B" for the current program's two channels, and
// between them an arrow that copies the active channel's stored values over the other one.
// The owner wires the channel buttons; the page only handles the copy.
template <typename P>
class Page : public juce::Component
{
public:
    using LookAndFeel = ABPageLookAndFeel;

    explicit Page (P& processor)
    {
        channelNames = juce::StringArray { "A", "B" };

        copyButton = std::make_unique<Button::Copy>();
        copyButton->setBufferedToImage (true);
        addAndMakeVisible (*copyButton);

        for (size_t i = 0; i < channelButtons.size(); ++i)
        {
            auto& button = channelButtons[i];
            button = std::make_unique<juce::TextButton> (channelNames[(int) i]);
            button->setRadioGroupId (radioGroup, juce::sendNotification);
            button->setClickingTogglesState (true);
            button->setLookAndFeel (&lookAndFeel);
            addAndMakeVisible (*button);
        }

        // Only the stored values move; the live values already are the active channel's.
        copyButton->onClick = [this, &processor] {
            if (channelButtons[0]->getToggleState())
                processor.copyChannel (0, 1);
            else if (channelButtons[1]->getToggleState())
                processor.copyChannel (1, 0);
        };

        // No onClick is wired yet, so this only shows the state.
        const auto active = processor.getActiveChannel();
        channelButtons[(size_t) active]->setToggleState (true, juce::sendNotification);
    }

    ~Page() override
    {
        for (auto& button : channelButtons)
            button->setLookAndFeel (nullptr);
    }

    void resized() override
    {
        auto r = getLocalBounds();
        channelButtons[0]->setBounds (r.removeFromLeft (30));
        copyButton->setBounds (r.removeFromLeft (12));
        channelButtons[1]->setBounds (r.removeFromLeft (30));
    }

    static constexpr int radioGroup = 99999;

    std::array<std::unique_ptr<juce::TextButton>, 2> channelButtons;
    std::unique_ptr<Button::Copy> copyButton;
    juce::StringArray channelNames;
    LookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
} // namespace Varnex
