#pragma once

#include "SharedConstantsLists.h"
#include "VarnexLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Varnex::Control
{
// One on/off choice drawn as a caption over a thin state bar: orange when on, dark grey when
// off. The owner sets the caption, radio group, onClick and state on `button` directly.
template <typename P>
class Toggle : public juce::Component
{
public:
    class LookAndFeel : public Varnex::LookAndFeel
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int) override
        {
            juce::Font font (openSansSemiBold);
            font.setHeight (15.0f);
            font.setExtraKerningFactor (0.01f);
            return font;
        }

        void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool) override
        {
            const int w = button.getWidth();
            const int h = button.getHeight();
            const juce::Rectangle<int> textArea (0, 8, w, juce::jmax (0, h - 16));

            g.setColour (button.getToggleState() ? highlightOrange : secondGrey.darker (1.0f));
            g.fillRoundedRectangle (juce::Rectangle<int> (1, textArea.getBottom() - 2, juce::jmax (0, w - 2), 2).toFloat(),
                                    0.1f);

            // A caption wider than the toggle ("+12dB", "+24dB" in 35 px) is narrowed to keep a
            // gap on either side, so that neighbours never touch.
            auto font = getTextButtonFont (button, h);
            const auto room = (float) juce::jmax (0, w - 2 * captionInset);
            const auto textWidth = font.getStringWidthFloat (button.getButtonText());
            if (textWidth > room && textWidth > 0.0f)
                font.setHorizontalScale (juce::jmax (0.6f, room / textWidth));
            g.setFont (font);

            if (button.isMouseOver (false))
                g.setColour (button.isDown() ? secondGrey.darker (0.5f) : juce::Colours::white);
            else
                g.setColour (secondGrey);

            g.drawText (button.getButtonText(),
                        juce::Rectangle<int> (captionInset, 8, juce::jmax (0, w - 2 * captionInset),
                                              juce::jmax (0, textArea.getHeight() - 4)),
                        juce::Justification::centred, true);
        }

    private:
        static constexpr int captionInset = 3;
    };

    explicit Toggle (P& processorToUse) : processor (&processorToUse)
    {
        button = std::make_unique<juce::TextButton>();
        button->setLookAndFeel (&lookAndFeel);
        button->setClickingTogglesState (true);
        addAndMakeVisible (*button);
    }

    ~Toggle() override { button->setLookAndFeel (nullptr); }

    void resized() override
    {
        button->setBounds (getLocalBounds());
        if (showIndicator && indicator != nullptr)
            indicator->setBounds (getLocalBounds().removeFromLeft (9).reduced (1));
    }

    P* processor;
    // Optional parts that other products of the family fill; they stay empty here.
    std::unique_ptr<juce::Component> caption;
    bool showIndicator = false;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<juce::Component> indicator;
    std::unique_ptr<juce::Component> extra;
    LookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace Varnex::Control
