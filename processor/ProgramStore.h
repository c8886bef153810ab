#pragma once

#include "AtomicValue.h"
#include "SharedText.h"

#include <juce_core/juce_core.h>

#include <array>

constexpr int numHostParameters = 6;
constexpr int numPrograms = 12;
constexpr int numChannels = 2;
constexpr int maxTextParameters = 1;

// One compare channel (A or B): the six normalised parameter values and one text slot.
struct ChannelValues
{
    std::array<AtomicValue<float>, numHostParameters> values {};
    std::array<SharedText, maxTextParameters> texts;
};

// One of the twelve programs: which channel is active, and per channel its preset path and values.
struct ProgramRecord
{
    AtomicValue<int> activeChannel { 0 };
    // Written by host state loads and by the editor, read by the editor's timer.
    std::array<SharedText, numChannels> presetPath;
    std::array<ChannelValues, numChannels> channels;

    // A stored channel index can come from an outside file; anything but B means A.
    int activeChannelIndex() const noexcept { return activeChannel.get() == 1 ? 1 : 0; }
    ChannelValues& activeValues() noexcept { return channels[(size_t) activeChannelIndex()]; }
    const ChannelValues& activeValues() const noexcept { return channels[(size_t) activeChannelIndex()]; }
    SharedText& activePresetPath() noexcept { return presetPath[(size_t) activeChannelIndex()]; }
    const SharedText& activePresetPath() const noexcept { return presetPath[(size_t) activeChannelIndex()]; }
};

inline bool isProgramIndex (int n) noexcept { return n >= 0 && n < numPrograms; }
inline bool isChannelIndex (int c) noexcept { return c >= 0 && c < numChannels; }
