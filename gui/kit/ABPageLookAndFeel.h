#pragma once

#include "VarnexLookAndFeel.h"

namespace Varnex
{
// The A/B buttons: bare text, white while on, dark grey while off, light grey under the mouse.
class ABPageLookAndFeel : public LookAndFeel
{
public:
    ABPageLookAndFeel();
    ~ABPageLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABPageLookAndFeel)
};
} // namespace Varnex
