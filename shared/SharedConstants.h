#pragma once

// Every shared constant, the product's own last. The processor and the editor include this;
// other units include one of the smaller headers it builds on.

#include "SharedConstantsLists.h"

namespace
{
const juce::String presetFileExtension { "xtmbp" }; // no leading dot
const juce::String productPageUrl { "https://www.varnex.example/quorle-power-amp" };
} // namespace
