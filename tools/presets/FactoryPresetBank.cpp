#include "FactoryPresetBank.h"

#include "QuorlePowerAmpAudioProcessor.h"
#include "SharedConstants.h"

namespace FactoryPresetBank
{
namespace
{
// Attenuation settings as the knob shows them: 1 - 10^(dB / 20).
constexpr float minus2dB = 0.20567f;
constexpr float minus3dB = 0.29205f;
constexpr float minus6dB = 0.49881f;
constexpr float minus10dB = 0.68377f;
constexpr float minus15dB = 0.82217f;

float choice (int index) { return (float) index / 3.0f; }
} // namespace

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> bank {
        // The defaults: the preset a fresh channel names.
        { "PA 4x12", true, 0, 0.483f, 0.0f, 1, 0 },
        // Low drive through the open-back cabinet: headroom for clean rhythm parts.
        { "Clean 1x12", true, 0, 0.30f, 0.0f, 0, 1 },
        // Just past the point where the tubes start to compress and break up.
        { "Edge of Breakup", true, 1, 0.55f, minus3dB, 1, 1 },
        // The stack dimed: power-tube saturation and sag, level brought back down.
        { "Cranked Stack", true, 2, 0.80f, minus6dB, 1, 2 },
        // Everything pushed for sustain; the highest oversampling keeps the top end clean.
        { "Lead Saturation", true, 3, 0.90f, minus10dB, 0, 3 },
        // The bass cabinet with a warm, moderately driven amp.
        { "Bass Warmth", true, 0, 0.55f, minus2dB, 2, 1 },
        // No cabinet: for a speaker simulation or impulse response of your own afterwards.
        { "Power Amp Only", true, 1, 0.60f, minus3dB, 3, 2 },
        // Power-amp crunch at a low output level.
        { "Bedroom Crunch", true, 2, 0.75f, minus15dB, 0, 1 },
    };
    return bank;
}

std::unique_ptr<juce::XmlElement> createPresetXml (const Entry& entry)
{
    QuorlePowerAmpAudioProcessor processor;
    const float values[] = { entry.effectOn ? 1.0f : 0.0f, choice (entry.inputBoost), entry.volume,
                             entry.attenuation, choice (entry.cabinet), choice (entry.oversampling) };
    for (int i = 0; i < (int) std::size (values); ++i)
        processor.setParameterValue (i, values[i]);
    return processor.createStateXml (true);
}

juce::String createPresetFileText (const Entry& entry) { return createPresetXml (entry)->toString(); }

juce::File presetFileIn (const juce::File& folder, const Entry& entry)
{
    return folder.getChildFile (juce::String (entry.name) + "." + juce::String (presetFileExtension));
}

bool writeAll (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;

    bool allWritten = true;
    for (const auto& entry : entries())
        allWritten = createPresetXml (entry)->writeTo (presetFileIn (folder, entry)) && allWritten;
    return allWritten;
}
} // namespace FactoryPresetBank
