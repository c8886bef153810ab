#pragma once

#include <juce_core/juce_core.h>

// Every channel's preset path goes into each full state the host saves, and the state reader takes
// at most a few megabytes: paths of any length would let the plug-in write states that it cannot
// read back. Linux opens paths of up to PATH_MAX (4096 bytes with the terminating zero), Windows
// 260 characters unless long paths are switched on; a longer path is not remembered. Even with
// every character escaped, the 24 stored paths then stay far below the reader's limit.
constexpr int maxPresetPathBytes = 4095;

// The path as a channel remembers it: as given when it can name a file and be written into XML
// and read back, else "" (no preset). A longer path, or one holding something that is no Unicode
// character (a file name of stray bytes), could do neither.
juce::String presetPathToRemember (const juce::String& path);
