#pragma once

#include "CrossfadeState.h"

#include <cstddef>
#include <iterator>

// What the power amp does with one block in each crossfade state: what the dry buffers hold,
// whether the wet path runs, which way the gains move, and the state a finished fade leads to.
struct PowerAmpBlockPlan
{
    enum class DryInput
    {
        none, // the dry buffers are not read
        copy, // the block's input, to crossfade with
        zero  // silence, to fade from or to
    };

    enum class Fade
    {
        none,
        in, // the wet gain rises
        out // the dry gain rises
    };

    DryInput dry;
    bool runWet;
    Fade fade;
    CrossfadeState afterFade; // the state once the rising gain has reached 1
};

// One row per CrossfadeState, in the enumeration's order. Silent blocks are zeroed before the
// plan is looked at (even while the chain is cold), so their row only passes the block.
inline constexpr PowerAmpBlockPlan powerAmpBlockPlans[] = {
    /* Bypassed            */ { PowerAmpBlockPlan::DryInput::none, false, PowerAmpBlockPlan::Fade::none, CrossfadeState::Bypassed },
    /* FadingIn            */ { PowerAmpBlockPlan::DryInput::copy, true, PowerAmpBlockPlan::Fade::in, CrossfadeState::Active },
    /* Active              */ { PowerAmpBlockPlan::DryInput::none, true, PowerAmpBlockPlan::Fade::none, CrossfadeState::Active },
    /* FadingOut           */ { PowerAmpBlockPlan::DryInput::copy, true, PowerAmpBlockPlan::Fade::out, CrossfadeState::Bypassed },
    /* FadingInFromSilence */ { PowerAmpBlockPlan::DryInput::zero, true, PowerAmpBlockPlan::Fade::in, CrossfadeState::Active },
    /* FadingOutToSilence  */ { PowerAmpBlockPlan::DryInput::zero, true, PowerAmpBlockPlan::Fade::out, CrossfadeState::Silent },
    /* Silent              */ { PowerAmpBlockPlan::DryInput::none, false, PowerAmpBlockPlan::Fade::none, CrossfadeState::Silent },
};

static_assert (std::size (powerAmpBlockPlans) == (size_t) CrossfadeState::Silent + 1, "one plan per crossfade state");

// The plan of a state; a value outside the enumeration passes the block as Bypassed does.
constexpr const PowerAmpBlockPlan& planForState (CrossfadeState state)
{
    const auto index = (size_t) state;
    return index < std::size (powerAmpBlockPlans) ? powerAmpBlockPlans[index] : powerAmpBlockPlans[0];
}
