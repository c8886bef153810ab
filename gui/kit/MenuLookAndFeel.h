#pragma once

#include "VarnexLookAndFeel.h"

namespace Varnex::Stravel::Menu
{
// Look-and-feel of the family's popup menus. Menus draw as the kit's own; the combo-box drawing
// serves the family's compact choice boxes, which show a short label over a state bar until the
// mouse comes over them.
class LookAndFeel : public Varnex::LookAndFeel
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // 0 "IN", 1 "OS", 2 "FXQL".
    int labelMode = 0;
    // Lights the bar of an "IN" box.
    bool lit = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace Varnex::Stravel::Menu
