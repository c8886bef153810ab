#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The amplifier front: the background artwork at its natural size, holding the knobs, switch,
// lamp and hot spots. Its owner scales it with a transform.
class EffectContainer : public juce::Component
{
public:
    explicit EffectContainer (const juce::Image& background);
    ~EffectContainer() override;

    void paint (juce::Graphics&) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectContainer)
};
