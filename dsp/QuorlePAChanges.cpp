// The power amp's change controller: on/off requests, oversampling changes with their fade to
// silence, the chain rebuild and the warm-up, driven by the audio thread and the 10 Hz timer
// (or its stand-in where the message thread does not run).
#include "QuorlePA.h"

#include <algorithm>

namespace
{
constexpr float warmUpRateLimit = 384000.0f; // above it the warm-up is as long as at this rate

// Samples per fade; at least one, so that very low host rates still get a finite step.
int fadeSamples (int length)
{
    return std::max (1, length);
}
} // namespace

void QuorlePA::applyRampTargets()
{
    boostRamp.setTarget (boostTarget.load (std::memory_order_relaxed));
    volumeRamp.setTarget (volumeTarget.load (std::memory_order_relaxed));
    attenuationRamp.setTarget (attenuationTarget.load (std::memory_order_relaxed));
}

void QuorlePA::applyPendingRequests()
{
    applyRampTargets();
    // An on/off switch waits while an oversampling change runs (the fade to silence, the silence
    // until the rebuild, the fade in from silence): its crossfade would mix the input in against
    // that silence at once, or the rebuild would run on a chain that is heard.
    const auto before = state.load();
    const bool changingFactor = fadedOut || before == CrossfadeState::FadingOutToSilence
                                || before == CrossfadeState::Silent || before == CrossfadeState::FadingInFromSilence;
    if (! changingFactor && bypassRequested.exchange (false))
        startBypassCrossfade();
    // An oversampling change waits for a running on/off crossfade (4.5 ms) to end: taken over
    // in the middle of it, the jump to the full wet gain would click.
    const auto now = state.load();
    const bool crossfading = now == CrossfadeState::FadingIn || now == CrossfadeState::FadingOut;
    if (! crossfading && oversamplingRequested.exchange (false))
    {
        fadeLength = fadeSamples ((int) ((double) sampleRate * 0.25));
        fadeStep = 1.0f / (float) fadeLength;

        if (! currentOn)
        {
            fadedOut = true; // nothing audible to fade: the next tick rebuilds
            return;
        }

        switch (state.load())
        {
            case CrossfadeState::Silent:
            case CrossfadeState::FadingOutToSilence:
                break; // already silent or on the way: the rebuild takes the newest factor
            case CrossfadeState::FadingInFromSilence:
                state = CrossfadeState::FadingOutToSilence; // turn back from the gain reached
                break;
            default:
                state = CrossfadeState::FadingOutToSilence;
                wetGain = 1.0f;
                dryGain = 0.0f;
                break;
        }
    }
}

void QuorlePA::startBypassCrossfade()
{
    const bool nowOn = on;
    if (nowOn == currentOn)
        return;
    fadeLength = fadeSamples ((int) (sampleRate * 0.0045f));
    fadeStep = 1.0f / (float) fadeLength;
    state = nowOn ? CrossfadeState::FadingIn : CrossfadeState::FadingOut;
    currentOn = nowOn;
}

void QuorlePA::beginOversamplingChange()
{
    fadedOut = false;
    currentOversampling = requestedOversampling.load();
    oversamplingRequested = true;
}

void QuorlePA::rebuildChain()
{
    applyRampTargets();
    boostRamp.jumpToTarget();
    volumeRamp.jumpToTarget();
    const int factor = requestedOversampling;
    chain.setFactorIndex (factor);
    chain.updateFilters();
    appliedOversampling = factor;
    attenuationRamp.jumpToTarget();
}

void QuorlePA::reinitialise()
{
    rebuildChain();
    warmUp();
    fadedOut = false;
    // Only silence is faded in from. An output that is the input (bypassed, or switched on and
    // waiting for this warm-up) goes on with its own crossfade. An on/off switch that arrived
    // meanwhile is taken over afterwards.
    if (state.load() == CrossfadeState::Silent)
    {
        fadeLength = fadeSamples ((int) ((double) sampleRate * 0.25));
        fadeStep = 1.0f / (float) fadeLength;
        wetGain = 0.0f;
        dryGain = 1.0f;
        state = currentOn ? CrossfadeState::FadingInFromSilence : CrossfadeState::Bypassed;
    }
}

void QuorlePA::warmUp()
{
    warmedUp = false;
    // 0.35 s of silence, but never more steps than at the highest usual rate, so that preparing
    // at an absurd rate does not take seconds.
    const int n = (int) (std::min (sampleRate, warmUpRateLimit) * 0.35f);
    for (int i = 0; i < n; ++i)
    {
        double left = 0.0, right = 0.0;
        chain.stepOversampledStereo (left, right);
    }
    warmedUp = true;
}

bool QuorlePA::isChangePending() const noexcept
{
    const auto s = state.load();
    return fadedOut || pendingWarmUp || bypassRequested || oversamplingRequested
           || s == CrossfadeState::FadingOutToSilence || s == CrossfadeState::Silent || s == CrossfadeState::FadingOut;
}

void QuorlePA::timerCallback()
{
    timerHeartbeat.beat(); // the stand-in, if any, keeps out of the way
    runTimerWork();
}

void QuorlePA::runTimerWork()
{
    // In a non-real-time render the audio thread runs this work at its next block. Most other
    // ticks find nothing to do. Either way they leave the chain alone, so that the audio thread
    // always gets it.
    if (nonRealtime.load (std::memory_order_acquire) || (! fadedOut && ! pendingWarmUp))
        return;

    const ExclusiveAccess::ScopedTry access (chainAccess);
    if (access.isHeld())
        runPendingChanges();
    // else the audio thread is in a block; try again at the next tick
}

void QuorlePA::runPendingChanges()
{
    if (fadedOut)
    {
        fadedOut = false;
        pendingWarmUp = false;
        reinitialise();
    }
    else if (pendingWarmUp)
    {
        pendingWarmUp = false;
        // A factor asked for while the module faded into bypass has not been applied yet.
        if (currentOversampling >= 0 && currentOversampling != appliedOversampling)
            reinitialise();
        else
            warmUp();
    }
}
