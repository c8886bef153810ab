#include "QuorlePA.h"

#include "Crossfade.h"
#include "PowerAmpBlockPlan.h"

#include "SwitchThreshold.h"
#include "tube/TubeCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int numPAParameters = 5;
const char* const paParameterNames[numPAParameters] = { "OnBypass", "Input Boost", "Volume", "Attenuation", "Oversampling" };
constexpr int timerHz = 10;
constexpr float warmUpRateLimit = 384000.0f; // above it the warm-up is as long as at this rate

// Samples per fade; at least one, so that very low host rates still get a finite step.
int fadeSamples (int length)
{
    return std::max (1, length);
}

// 3x to the nearest integer, ties to even: the float product widened to double and rounded
// through the 1.5 x 2^52 trick, whose low 32 bits hold the integer.
int roundThreeTimes (float x)
{
    const double magic = 6755399441055744.0;
    const double shifted = (double) (3.0f * x) + magic;
    std::int64_t bits;
    std::memcpy (&bits, &shifted, sizeof bits);
    return (int) (std::int32_t) (bits & 0xffffffff);
}
} // namespace

QuorlePA::QuorlePA()
{
    allocateParameterValues (numPAParameters);
    name = "QuorlePA";
    numParameters = numPAParameters;
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, getDefaultParameter (i));

    preampCurve = { TubeCurves::preampMinInput, TubeCurves::preampMaxInput, TubeCurves::numPoints, TubeCurves::preamp };
    powerCurve = { TubeCurves::powerMinInput, TubeCurves::powerMaxInput, TubeCurves::numPoints, TubeCurves::power };

    chain.setPreampTableRange (preampCurve.min, preampCurve.max, preampCurve.numPoints);
    chain.setPreampTable (preampCurve.points);
    chain.setPowerTableRange (powerCurve.min, powerCurve.max, powerCurve.numPoints);
    chain.setPowerTable (powerCurve.points);

    warmedUp = false;
    clear();
    init();

    // The timer runs for the module's life: requests, which may come on the audio thread, only
    // post flags for it, and starting a timer there would take a lock.
    startTimerHz (timerHz);
}

QuorlePA::~QuorlePA()
{
    stopTimer();
}

//==============================================================================
void QuorlePA::setSampleRate (float rate)
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    sampleRate = rate;
    boostRamp.setSampleRate (rate);
    volumeRamp.setSampleRate (rate);
    chain.setSampleRate (rate);
    attenuationRamp.setSampleRate (rate);
}

void QuorlePA::clear()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    clearUnlocked();
}

void QuorlePA::clearUnlocked()
{
    boostRamp.clear();
    volumeRamp.clear();
    chain.clear();
    attenuationRamp.clear();
}

void QuorlePA::init()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    initUnlocked();
}

void QuorlePA::initUnlocked()
{
    currentOversampling = -1;
    boostRamp.init();
    volumeRamp.init();
    chain.init();
    attenuationRamp.init();
}

void QuorlePA::flush()
{
    {
        const ExclusiveAccess::ScopedWait access (chainAccess);
        clearUnlocked();
    }
    if (hasProcessed)
        pendingWarmUp = true;
}

//==============================================================================
void QuorlePA::setParameter (int index, float x)
{
    if (! isParameterIndex (index))
        return;
    storeParameterValue (index, x);

    switch (index)
    {
        case 0:
            on = isSwitchedOn (x);
            break;
        case 1:
        {
            const int k = roundThreeTimes (x);
            boostGain = (int) std::pow (2.0f, (float) k);
            boostTarget = (float) boostGain.load();
            break;
        }
        case 2:
            volumeTarget = x + x;
            break;
        case 3:
            attenuationTarget = 1.0f - x;
            break;
        case 4:
            // The chain takes the index when it is next rebuilt; until then it has no effect.
            requestedOversampling = roundThreeTimes (x);
            break;
        default:
            break;
    }
}

void QuorlePA::updateParameter (int index)
{
    switch (index)
    {
        case 0:
            bypassRequested = true;
            break;
        case 1:
        case 2:
        case 3:
            // The ramps take their new targets at the start of the next block and glide there.
            break;
        case 4:
            if (requestedOversampling != currentOversampling)
                beginOversamplingChange();
            break;
        default:
            break;
    }
}

float QuorlePA::getDefaultParameter (int index)
{
    switch (index)
    {
        case 0: return 1.0f;
        case 2: return 0.5f;
        default: return 0.0f;
    }
}

const char* QuorlePA::getParameterName (int index)
{
    return isParameterIndex (index) ? paParameterNames[index] : "";
}

void QuorlePA::setMaxBlockSize (int numSamples, bool reallocate)
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    maxBlockSize = numSamples;
    allocateUnlocked (numSamples, reallocate);
}

void QuorlePA::allocateBuffers (int numSamples, bool reallocate)
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    allocateUnlocked (numSamples, reallocate);
}

void QuorlePA::allocateUnlocked (int numSamples, bool reallocate)
{
    // Buffers that are already large enough are kept, so growth allocates only once per size.
    if (reallocate && numSamples > dryCapacity)
    {
        dryLeft = std::make_unique<float[]> ((size_t) numSamples);
        dryRight = std::make_unique<float[]> ((size_t) numSamples);
        dryCapacity = numSamples;
    }
    const int count = std::min (numSamples, dryCapacity);
    if (count > 0)
    {
        std::fill (dryLeft.get(), dryLeft.get() + count, 0.0f);
        std::fill (dryRight.get(), dryRight.get() + count, 0.0f);
    }
}

void QuorlePA::updateAllParameters()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterValues[(size_t) i].load());

    // Everything below applies at once, so requests made before are superseded.
    bypassRequested = false;
    oversamplingRequested = false;

    rebuildChain();
    warmUp();
    pendingWarmUp = false; // the chain is warm now; a later warm-up would run it while it is heard

    currentOn = on;
    if (currentOn)
    {
        wetGain = 1.0f;
        dryGain = 0.0f;
        state = CrossfadeState::Active;
    }
    else
    {
        wetGain = 0.0f;
        dryGain = 1.0f;
        state = CrossfadeState::Bypassed;
    }
    fadedOut = false;
}

//==============================================================================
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
    // Most ticks find nothing to do; they leave the chain alone, so that the audio thread
    // always gets it.
    if (! fadedOut && ! pendingWarmUp)
        return;

    {
        const ExclusiveAccess::ScopedTry access (chainAccess);
        if (! access.isHeld())
            return; // the audio thread is in a block; try again at the next tick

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
}

//==============================================================================
void QuorlePA::processMonoBlock (float* samples, int numSamples)
{
    float* channels[] = { samples };
    processBlock<1> (channels, numSamples);
}

void QuorlePA::processStereoBlock (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    processBlock<2> (channels, numSamples);
}

template <int NumChannels>
void QuorlePA::processBlock (float* const* channels, int numSamples)
{
    hasProcessed = true;

    auto silence = [&]
    {
        for (int c = 0; c < NumChannels; ++c)
            std::fill (channels[c], channels[c] + numSamples, 0.0f);
    };

    const ExclusiveAccess::ScopedTry access (chainAccess);
    if (! access.isHeld())
    {
        // The chain is being rebuilt or warmed up on another thread: keep the block as the
        // state would without the chain. A rebuild after silence may already have set the fade
        // in from silence before it lets the chain go; that fade starts at silence too.
        const auto s = state.load();
        if (s == CrossfadeState::Silent || s == CrossfadeState::FadingInFromSilence)
            silence();
        return;
    }

    applyPendingRequests();

    const auto current = state.load();
    if (current == CrossfadeState::Silent)
    {
        fadedOut = true;
        silence();
        return;
    }
    if (! warmedUp)
        return;

    if (numSamples > dryCapacity)
        allocateUnlocked (numSamples, true);
    maxBlockSize = std::max (maxBlockSize, numSamples);

    const auto& plan = planForState (current);
    float* dry[] = { dryLeft.get(), dryRight.get() };
    for (int c = 0; c < NumChannels; ++c)
    {
        if (plan.dry == PowerAmpBlockPlan::DryInput::copy)
            std::copy (channels[c], channels[c] + numSamples, dry[c]);
        else if (plan.dry == PowerAmpBlockPlan::DryInput::zero)
            std::fill (dry[c], dry[c] + numSamples, 0.0f);
    }

    if (plan.runWet)
        processWet (channels, NumChannels, numSamples);

    if (plan.fade != PowerAmpBlockPlan::Fade::none)
    {
        const auto direction = plan.fade == PowerAmpBlockPlan::Fade::in ? Crossfade::Direction::in : Crossfade::Direction::out;
        if (Crossfade::mixAndStep<NumChannels> (direction, channels, dry, numSamples, wetGain, dryGain, fadeStep))
            endFade (plan.afterFade);
    }
}

void QuorlePA::processWet (float* const* channels, int numChannels, int numSamples)
{
    if (numChannels == 1)
    {
        boostRamp.processMonoBlock (channels[0], numSamples);
        volumeRamp.processMonoBlock (channels[0], numSamples);
        chain.processMonoBlock (channels[0], numSamples);
        attenuationRamp.processMonoBlock (channels[0], numSamples);
    }
    else
    {
        boostRamp.processStereoBlock (channels[0], channels[1], numSamples);
        volumeRamp.processStereoBlock (channels[0], channels[1], numSamples);
        chain.processStereoBlock (channels[0], channels[1], numSamples);
        attenuationRamp.processStereoBlock (channels[0], channels[1], numSamples);
    }
}

void QuorlePA::endFade (CrossfadeState next)
{
    if (next == CrossfadeState::Bypassed)
    {
        // The chain is cleared now and warmed up by the timer. Until then it counts as cold,
        // so that a switch-on in the meantime passes the input until the warm-up has run,
        // then fades in. Both flags are set before the state: whoever sees it bypassed also
        // sees the warm-up due.
        clearUnlocked();
        warmedUp = false;
        pendingWarmUp = true;
    }
    state = next;
}

//==============================================================================
int QuorlePA::getActiveFactorIndex()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    return chain.getActiveFactorIndex();
}

int QuorlePA::getFadeLength()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    return fadeLength;
}

float QuorlePA::getWetGain()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    return wetGain;
}

float QuorlePA::getDryGain()
{
    const ExclusiveAccess::ScopedWait access (chainAccess);
    return dryGain;
}
