#include "VarnexSimpleDeviceManagerInputLevelMeter.h"

#include <cmath>

namespace Varnex
{
SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& m) : manager (m)
{
    startTimerHz (20);
    inputLevelGetter = manager.getInputLevelGetter();
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter() = default;

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (! isShowing())
    {
        level = 0.0f;
        return;
    }

    const auto newLevel = (float) inputLevelGetter->getCurrentLevel();

    // Small changes are not worth a repaint.
    if (std::abs (level - newLevel) > 0.005f)
    {
        level = newLevel;
        repaint();
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root lifts quiet signals so the bar moves visibly.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}
} // namespace Varnex
