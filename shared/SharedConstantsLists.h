#pragma once

// Further tags and lists. Includes the style constants (and through them the basic ones) first.

#include "SharedConstantsStyle.h"

namespace
{
const juce::StringArray outClipNames { "OUT", "CLIP" };
const juce::String osTag { "OS" };
const juce::String syncTag { "SYNC" };
const juce::String stereoTag { "STEREO" };
const juce::String linkTag { "LINK" };
const juce::String pingPongTag { "PINGPONG" };
const juce::StringArray oversamplingNames { "OFF", "2x", "4x", "8x" };
const juce::Array<juce::StringArray> stringArrayList;
const juce::StringArray panModeNames { "L", "R", "CENTER" };
const juce::Array<juce::Rectangle<int>> topBarLayoutWide { juce::Rectangle<int> { 0, 0, 650, 30 },
                                                           juce::Rectangle<int> { 130, 3, 390, 24 } };
const juce::Array<juce::Path> meterIconPaths2 = meterIconPathData::buildPaths();
} // namespace
