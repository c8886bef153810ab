#pragma once

#include <juce_core/juce_core.h>

// Constants every unit of the plug-in carries its own copy of.
namespace
{
const juce::String presetFileExtension { "xtmbp" };
}
