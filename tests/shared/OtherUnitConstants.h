#pragma once

#include "ConstantTypes.h"

// Constants as a second unit of the program holds them.
const juce::String& otherUnitPresetFileExtension();
const EmbeddedTypeface& otherUnitOpenSansBold();
const juce::Colour& otherUnitMenuBackground();
