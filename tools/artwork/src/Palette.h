#pragma once

#include <juce_graphics/juce_graphics.h>

// The amplifier's finish. Changing a colour here changes it everywhere.
namespace artwork::palette
{
inline const juce::Colour printCream { 0xffeee4c8 };
inline const juce::Colour printCreamDim { 0xffb9b09a };
inline const juce::Colour panelBase { 0xff2f3033 };
inline const juce::Colour tolexBase { 0xff19181a };
inline const juce::Colour clothWarp { 0xff5a2220 };
inline const juce::Colour clothWeft { 0xff3e1716 };
inline const juce::Colour clothFleck { 0xff7d5a3a };
inline const juce::Colour piping { 0xffd8caa6 };
inline const juce::Colour wall { 0xff0c0c0d };
inline const juce::Colour tubeGlow { 0xffff8a2a };
inline const juce::Colour jewelLit { 0xffff3b22 };
inline const juce::Colour jewelDark { 0xff3a0b08 };

// The maker's red, darkest to brightest facet, and its grey counterpart.
inline const juce::Colour logoRedDark { 168, 38, 35 };
inline const juce::Colour logoRedBright { 240, 85, 43 };
inline const juce::Colour logoGreyDark { 102, 102, 102 };
inline const juce::Colour logoGreyBright { 204, 204, 204 };
inline const juce::Colour logoOutline { 0xffa5a4a4 };
} // namespace artwork::palette
