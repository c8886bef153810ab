#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The factory presets the installer ships: each one is the processor's own preset XML after
// setting the six parameters, so the files are exactly what "Save Preset" writes.
namespace FactoryPresetBank
{
struct Entry
{
    const char* name; // file name without extension
    bool effectOn;
    int inputBoost;    // 0 "OFF", 1 "+6 dB", 2 "+12 dB", 3 "+24 dB"
    float volume;      // 0..1, shown as 0..10
    float attenuation; // 0..1, gain 1 - attenuation
    int cabinet;       // 0 "1 x 12", 1 "4 x 12", 2 "Bass", 3 "Off"
    int oversampling;  // 0 "1 x", 1 "2 x", 2 "4 x", 3 "8 x"
};

const std::vector<Entry>& entries();

// The preset form of a fresh processor set to entry.
std::unique_ptr<juce::XmlElement> createPresetXml (const Entry& entry);

// The bytes of the preset file, as juce::XmlElement::writeTo writes them.
juce::String createPresetFileText (const Entry& entry);

// "<name>.xtmbp" in folder.
juce::File presetFileIn (const juce::File& folder, const Entry& entry);

// Writes every preset into folder, creating it. False when a file could not be written.
bool writeAll (const juce::File& folder);
} // namespace FactoryPresetBank
