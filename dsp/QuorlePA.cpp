#include "QuorlePA.h"

#include "Crossfade.h"
#include "PowerAmpBlockPlan.h"
#include "SwitchThreshold.h"
#include "tube/TubeCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace
{
const char* const paParameterNames[QuorlePA::parameterCount] = { "OnBypass", "Input Boost", "Volume", "Attenuation", "Oversampling" };
constexpr int timerHz = 10;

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

// Far above anything audio reaches (2^20, +120 dBFS), yet low enough that the boost and volume
// ramps (up to 16 times, in float) stay finite and the chain's filters forget it within a
// fraction of a second. A larger finite sample would overflow there and leave the chain's state
// NaN; the module's output also feeds the cabinet's convolution.
constexpr float inputLimit = 1048576.0f;

// Four samples at a time: maxps and minps are the clamp itself (x itself unless beyond a limit),
// a few times cheaper than the compare-and-select that the compiler makes of std::clamp.
void limitInput (float* samples, int numSamples) noexcept
{
    const __m128 low = _mm_set1_ps (-inputLimit), high = _mm_set1_ps (inputLimit);
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (samples + i, _mm_min_ps (high, _mm_max_ps (low, _mm_loadu_ps (samples + i))));
    for (; i < numSamples; ++i)
        _mm_store_ss (samples + i, _mm_min_ss (high, _mm_max_ss (low, _mm_load_ss (samples + i))));
}
} // namespace

QuorlePA::QuorlePA (TimerStandInUse standInUse)
{
    allocateParameterValues (parameterCount);
    name = "QuorlePA";
    numParameters = parameterCount;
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

    // Three missed ticks: ticks that come a little late on a busy message thread leave the work
    // to the timer, and a change still completes about as soon as the timer would complete it.
    if (standInUse == TimerStandInUse::whenTheTimerStops)
        timerStandIn = std::make_unique<TimerStandIn> (timerHeartbeat, std::chrono::milliseconds (1000 / timerHz), 3,
                                                       [this] { runTimerWork(); });
}

QuorlePA::~QuorlePA()
{
    timerStandIn.reset(); // waits for a run in progress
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
        case onBypass:
            on = isSwitchedOn (x);
            break;
        case inputBoost:
        {
            const int k = roundThreeTimes (x);
            boostGain = (int) std::pow (2.0f, (float) k);
            boostTarget = (float) boostGain.load();
            break;
        }
        case volume:
            volumeTarget = x + x;
            break;
        case attenuation:
            attenuationTarget = 1.0f - x;
            break;
        case oversampling:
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
        case onBypass:
            bypassRequested = true;
            break;
        case inputBoost:
        case volume:
        case attenuation:
            // The ramps take their new targets at the start of the next block and glide there.
            break;
        case oversampling:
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
        case onBypass: return 1.0f;
        case volume: return 0.5f;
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
    for (int c = 0; c < NumChannels; ++c)
        limitInput (channels[c], numSamples);

    auto silence = [&] {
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

    if (signalToForget.load (std::memory_order_relaxed))
    {
        signalToForget.store (false, std::memory_order_relaxed);
        clearUnlocked();
        applyRampTargets();
        boostRamp.jumpToTarget();
        volumeRamp.jumpToTarget();
        attenuationRamp.jumpToTarget();
    }

    if (nonRealtime.load (std::memory_order_acquire))
        runPendingChanges(); // what the timer would have run before this block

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
