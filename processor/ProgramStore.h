#pragma once

#include "AtomicValue.h"
#include "SharedText.h"

#include <juce_core/juce_core.h>

#include <array>

constexpr int numHostParameters = 6;

// The host's parameters, by index: HostParameter::volume.
namespace HostParameter
{
enum Index : int
{
    onBypass,
    inputBoostType,
    volume,
    atten,
    cabType,
    oversampling
};
} // namespace HostParameter

static_assert (HostParameter::oversampling + 1 == numHostParameters);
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

// The twelve programs and which one is current. Each field is atomic on its own, so the host's
// threads, the audio thread and the message thread may all read and write them.
class ProgramStore
{
public:
    // The current program as stored, which is what the host is told.
    int storedIndex() const noexcept { return currentProgram.get(); }
    // The same, but a stray index (nothing in the product writes one) reads as program 0.
    int currentIndex() const noexcept
    {
        const int n = currentProgram.get();
        return isProgramIndex (n) ? n : 0;
    }
    void setCurrent (int n) noexcept { currentProgram = n; }

    // n must be a program index.
    ProgramRecord& program (int n) noexcept { return programs[(size_t) n]; }
    const ProgramRecord& program (int n) const noexcept { return programs[(size_t) n]; }
    ProgramRecord& current() noexcept { return programs[(size_t) currentIndex()]; }
    const ProgramRecord& current() const noexcept { return programs[(size_t) currentIndex()]; }

    auto begin() noexcept { return programs.begin(); }
    auto end() noexcept { return programs.end(); }
    auto begin() const noexcept { return programs.begin(); }
    auto end() const noexcept { return programs.end(); }

    // Copies the stored values and texts of one channel of the current program over the other.
    // A copy to or from a channel that does not exist changes nothing.
    void copyChannel (int from, int to);

    // Program 0 becomes current; every channel of every program gets the values, texts and preset
    // path given, and channel A is active.
    void initialise (const ChannelValues& defaults, const juce::String& presetPath);

private:
    AtomicValue<int> currentProgram { 0 };
    std::array<ProgramRecord, numPrograms> programs;
};
