#pragma once

#include <cstdint>

// Processing state of a module's on/off and silence crossfades. The cabinet uses the first four.
enum class CrossfadeState : std::int32_t
{
    Bypassed = 0,            // input, untouched
    FadingIn = 1,            // from the dry input to the wet path
    Active = 2,              // wet path only
    FadingOut = 3,           // from the wet path to the dry input
    FadingInFromSilence = 4, // from silence to the wet path
    FadingOutToSilence = 5,  // from the wet path to silence
    Silent = 6               // zeros
};
