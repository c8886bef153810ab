#pragma once

// The one rule for an on/off value arriving as a float: on from 0.5 up, as JUCE's bool
// parameter reads it. The modules, the text and the saved state all use it.
inline bool isSwitchedOn (float value) noexcept
{
    return value >= 0.5f;
}
