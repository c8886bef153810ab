#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Every size, frame count and control position the editor relies on. The
// editor places its widgets at these bounds in its 1300 x 1060 design space,
// so the printed labels on the background are laid out from the same numbers.
namespace artwork
{
constexpr int panelWidth = 1300;
constexpr int panelHeight = 1060;

struct BitmapFormat
{
    const char* fileName;
    int width;
    int frameHeight;
    int frames;

    int height() const noexcept { return frameHeight * frames; }
};

constexpr BitmapFormat backgroundFormat { "background.png", 1300, 1060, 1 };
constexpr BitmapFormat switchFormat { "switch.png", 80, 160, 2 };
constexpr BitmapFormat knobFormat { "knob.png", 126, 118, 101 };
constexpr BitmapFormat selectorFormat { "cabinet_selector.png", 162, 139, 4 };
constexpr BitmapFormat lampFormat { "lamp.png", 340, 334, 2 };
constexpr BitmapFormat logoStripFormat { "logo_strip.png", 240, 240, 37 };

constexpr std::array<BitmapFormat, 6> allBitmaps { backgroundFormat, switchFormat, knobFormat,
                                                   selectorFormat, lampFormat, logoStripFormat };

// The three states of the top bar's 30 x 30 logo button.
constexpr std::array<const char*, 3> logoSvgFiles { "logo_normal.svg", "logo_over.svg", "logo_down.svg" };

inline const juce::Rectangle<int> switchBounds { 126, 458, 80, 160 };
inline const juce::Rectangle<int> volumeKnobBounds { 236, 492, 126, 118 };
inline const juce::Rectangle<int> attenKnobBounds { 387, 492, 126, 118 };
inline const juce::Rectangle<int> selectorBounds { 848, 496, 162, 139 };
inline const juce::Rectangle<int> lampBounds { 503, 460, 340, 334 };

// Click areas over the cabinet labels, in choice order: "1 x 12", "4 x 12", "Bass", "Off".
inline const std::array<juce::Rectangle<int>, 4> cabinetLabelBounds { {
    { 1073, 456, 48, 24 },
    { 1073, 498, 48, 24 },
    { 1073, 540, 55, 24 },
    { 1073, 580, 40, 24 },
} };

inline const std::array<const char*, 4> cabinetLabels { "1 x 12", "4 x 12", "Bass", "Off" };

// Knob sweep: frame 0 points at 7 o'clock, frame 100 at 5 o'clock; angles are
// clockwise from 12 o'clock, linear in the frame index.
constexpr float knobSweepStart = -150.0f * juce::MathConstants<float>::pi / 180.0f;
constexpr float knobSweepEnd = 150.0f * juce::MathConstants<float>::pi / 180.0f;

inline float knobAngleForFrame (int frame) noexcept
{
    return knobSweepStart + (knobSweepEnd - knobSweepStart) * (float) frame / (float) (knobFormat.frames - 1);
}

// Knob centre inside its frame (same for both rotary knobs).
inline juce::Point<float> knobCentreInFrame() noexcept { return { 62.0f, 58.0f }; }

// The selector turns about this point (panel coordinates); its pointer and the
// printed leader lines meet the labels at their left edge.
inline juce::Point<float> selectorPivot() noexcept { return { 936.0f, 566.0f }; }

inline juce::Point<float> cabinetLabelAnchor (int index) noexcept
{
    auto r = cabinetLabelBounds[(size_t) index].toFloat();
    return { r.getX() - 12.0f, r.getCentreY() };
}

// Clockwise-from-12-o'clock angle of the selector pointer for choice index.
inline float selectorAngleForChoice (int index) noexcept
{
    auto d = cabinetLabelAnchor (index) - selectorPivot();
    return std::atan2 (d.x, -d.y);
}

// Point at distance r from centre c along a clockwise-from-12-o'clock angle.
inline juce::Point<float> polar (juce::Point<float> c, float r, float angle) noexcept
{
    return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
}
} // namespace artwork
