// Every stage with a mono and a stereo form: the stereo form must give, sample for sample and
// bit for bit, what two mono instances give on the left and the right signal. A stage whose
// stereo form shares state between the channels, mixes them up or rounds differently fails.
//
// Each adapter sets a stage up as its owner does and runs a stretch of samples through either
// form; the two signals differ in level, shape and timing, and arrive in blocks of changing size.
#include "BandLimitFilter.h"
#include "OnePole.h"
#include "OnePoleLowpass.h"
#include "OversamplingBase2.h"
#include "PartitionedConvolver.h"
#include "QuorleAllStages.h"
#include "SZBase2s.h"
#include "TransformerSS.h"
#include "Tube1TableReader.h"
#include "TubePP1SagBias.h"
#include "tube/TubeCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Which instance an adapter makes: the reference for the left signal, the one for the right
// signal, or the one that takes both.
enum class Role
{
    left,
    right,
    stereo
};

// A stage that works one double sample at a time through processMonoSample/processStereoSample.
template <class Stage>
struct SampleForms
{
    using Sample = double;
    static void mono (Stage& s, double* x, int n)
    {
        for (int i = 0; i < n; ++i)
            s.processMonoSample (x[i]);
    }
    static void stereo (Stage& s, double* l, double* r, int n)
    {
        for (int i = 0; i < n; ++i)
            s.processStereoSample (l[i], r[i]);
    }
};

struct OnePoleAdapter : SampleForms<OnePole>
{
    static constexpr double level = 1.0;
    static std::unique_ptr<OnePole> make (Role)
    {
        auto f = std::make_unique<OnePole>();
        f->setSampleRate (44100.0f);
        f->setFrequency (500.0f);
        f->update();
        return f;
    }
};

struct OnePoleLowpassAdapter : SampleForms<OnePoleLowpass>
{
    static constexpr double level = 1.0;
    static std::unique_ptr<OnePoleLowpass> make (Role)
    {
        auto f = std::make_unique<OnePoleLowpass>();
        f->setSampleRate (48000.0f);
        f->setFrequency (300.0f);
        f->update();
        return f;
    }
};

struct SZBase2sAdapter : SampleForms<SZBase2s>
{
    static constexpr double level = 1.0;
    static std::unique_ptr<SZBase2s> make (Role)
    {
        // A 2nd-order low-pass at 2 kHz.
        constexpr double w = 2.0 * 3.141592653589793 * 2000.0;
        constexpr double den[3] = { w * w, 1.4142135623730951 * w, 1.0 };
        constexpr double num[3] = { w * w, 0.0, 0.0 };
        auto s = std::make_unique<SZBase2s>();
        s->setAnalogCoefficients (den, num);
        return s;
    }
};

struct Tube1TableReaderAdapter : SampleForms<Tube1TableReader>
{
    static constexpr double level = 250.0; // beyond both ends of the curve too
    static std::unique_ptr<Tube1TableReader> make (Role)
    {
        auto reader = std::make_unique<Tube1TableReader>();
        reader->setTableRange (TubeCurves::preampMinInput, TubeCurves::preampMaxInput, TubeCurves::numPoints);
        reader->setTable (TubeCurves::preamp);
        return reader;
    }
};

// Set up as the amplifier chain sets up its power pairs.
struct TubePP1SagBiasAdapter : SampleForms<TubePP1SagBias>
{
    static constexpr double level = 60.0;
    static std::unique_ptr<TubePP1SagBias> make (Role)
    {
        auto pair = std::make_unique<TubePP1SagBias>();
        pair->setTableRange (TubeCurves::powerMinInput, TubeCurves::powerMaxInput, TubeCurves::numPoints);
        pair->setTable (TubeCurves::power);
        pair->setBiasVoltage (-50.0f);
        pair->setBiasRange (10.0f);
        pair->setSagCeiling (4.0f);
        pair->setBiasKnob (0.5f);
        pair->setSagGain (0.25f);
        pair->setSampleRate (44100.0f);
        pair->setFactorIndex (0);
        pair->clear();
        pair->init();
        pair->update();
        return pair;
    }
};

struct TransformerSSAdapter
{
    using Sample = double;
    static constexpr double level = 300.0; // deep into saturation
    static std::unique_ptr<TransformerSS> make (Role)
    {
        auto t = std::make_unique<TransformerSS>();
        t->setSampleRate (48000.0f);
        t->setFactorIndex (1);
        t->update();
        return t;
    }
    static void mono (TransformerSS& t, double* x, int n)
    {
        for (int i = 0; i < n; ++i)
            t.processMono (x[i]);
    }
    static void stereo (TransformerSS& t, double* l, double* r, int n)
    {
        for (int i = 0; i < n; ++i)
            t.processStereo (l[i], r[i]);
    }
};

// Up and down again at factor 2^K, as the chain runs the oversampler around its stages.
template <int K>
struct OversamplingAdapter
{
    using Sample = double;
    static constexpr double level = 1.0;
    static std::unique_ptr<OversamplingBase2> make (Role)
    {
        auto o = std::make_unique<OversamplingBase2>();
        o->setBaseSampleRate (44100.0f);
        o->setFactorIndex (K);
        o->limitFactorToRate();
        o->updateFilters();
        return o;
    }
    static void mono (OversamplingBase2& o, double* x, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            o.interpolateMono (x[i]);
            o.decimateMono (x[i]);
        }
    }
    static void stereo (OversamplingBase2& o, double* l, double* r, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            o.interpolateStereo (l[i], r[i]);
            o.decimateStereo (l[i], r[i]);
        }
    }
};

struct BandLimitFilterAdapter
{
    using Sample = float;
    static constexpr double level = 1.0;
    static std::unique_ptr<BandLimitFilter> make (Role)
    {
        auto f = std::make_unique<BandLimitFilter>();
        f->setSampleRate (48000.0f);
        f->setCutoffMode (1.0f);
        f->updateCoefficients();
        return f;
    }
    static void mono (BandLimitFilter& f, float* x, int n)
    {
        for (int i = 0; i < n; ++i)
            f.processInPlace (x[i]);
    }
    static void stereo (BandLimitFilter& f, float* l, float* r, int n)
    {
        for (int i = 0; i < n; ++i)
            f.processStereo (l[i], r[i]);
    }
};

// Different responses left and right, in the two forms the cabinet uses.
template <bool Blocks>
struct PartitionedConvolverAdapter
{
    using Sample = float;
    static constexpr double level = 1.0;
    static constexpr int headLength = 128;

    static std::vector<float> response (unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-0.1f, 0.1f);
        std::vector<float> v (headLength + 7 * headLength);
        for (auto& x : v)
            x = dist (rng);
        return v;
    }

    // The right-hand reference convolves the right response in its mono form, which takes the
    // left one.
    static std::unique_ptr<PartitionedConvolver> make (Role role)
    {
        auto engine = std::make_unique<PartitionedConvolver> (7, 256, 32);
        const auto left = response (7u), right = response (11u);
        engine->loadImpulseLeft ((role == Role::right ? right : left).data(), headLength);
        engine->loadImpulseRight (right.data(), headLength);
        engine->activateImpulse();
        return engine;
    }
    static void mono (PartitionedConvolver& e, float* x, int n)
    {
        if (Blocks)
            e.processBlockMono (x, n);
        else
            for (int i = 0; i < n; ++i)
                e.processSampleMono (x[i]);
    }
    static void stereo (PartitionedConvolver& e, float* l, float* r, int n)
    {
        if (Blocks)
            e.processBlockStereo (l, r, n);
        else
            for (int i = 0; i < n; ++i)
                e.processSampleStereo (l[i], r[i]);
    }
};

// The whole amplifier chain at factor 2^K, in host-rate blocks.
template <int K>
struct QuorleAllStagesAdapter
{
    using Sample = float;
    static constexpr double level = 0.5;
    static std::unique_ptr<QuorleAllStages> make (Role)
    {
        auto chain = std::make_unique<QuorleAllStages>();
        chain->setPreampTableRange (TubeCurves::preampMinInput, TubeCurves::preampMaxInput, TubeCurves::numPoints);
        chain->setPreampTable (TubeCurves::preamp);
        chain->setPowerTableRange (TubeCurves::powerMinInput, TubeCurves::powerMaxInput, TubeCurves::numPoints);
        chain->setPowerTable (TubeCurves::power);
        chain->setSampleRate (48000.0f);
        chain->setFactorIndex (K);
        chain->updateFilters();
        return chain;
    }
    static void mono (QuorleAllStages& c, float* x, int n) { c.processMonoBlock (x, n); }
    static void stereo (QuorleAllStages& c, float* l, float* r, int n) { c.processStereoBlock (l, r, n); }
};

// Left: a slow sine growing from quiet to full with a fast one on top. Right: impulses of both
// signs over a decaying cosine, then a held step and silence (for the tails).
double leftSignal (int n) { return (0.1 + 0.9 * n / 6000.0) * (0.7 * std::sin (0.013 * n) + 0.3 * std::sin (0.41 * n)); }
double rightSignal (int n)
{
    if (n >= 4500)
        return n < 5200 ? -0.8 : 0.0;
    const double pulse = n % 397 == 0 ? (n % 2 == 0 ? 1.0 : -1.0) : 0.0;
    return pulse + 0.5 * std::cos (0.2 * n) * std::exp (-(n % 1000) / 300.0);
}

template <class Adapter>
class StereoMatchesMono : public ::testing::Test
{
};

using Stages = ::testing::Types<OnePoleAdapter, OnePoleLowpassAdapter, SZBase2sAdapter, Tube1TableReaderAdapter,
                                TubePP1SagBiasAdapter, TransformerSSAdapter, OversamplingAdapter<1>,
                                OversamplingAdapter<2>, OversamplingAdapter<3>, BandLimitFilterAdapter,
                                PartitionedConvolverAdapter<false>, PartitionedConvolverAdapter<true>,
                                QuorleAllStagesAdapter<0>, QuorleAllStagesAdapter<1>, QuorleAllStagesAdapter<3>>;

class StageNames
{
public:
    template <class Adapter>
    static std::string GetName (int index)
    {
        static const char* const names[] = { "OnePole", "OnePoleLowpass",
                                             "SZBase2s", "Tube1TableReader",
                                             "TubePP1SagBias", "TransformerSS",
                                             "Oversampling2x", "Oversampling4x",
                                             "Oversampling8x", "BandLimitFilter",
                                             "ConvolverSample", "ConvolverBlock",
                                             "AllStages1x", "AllStages2x",
                                             "AllStages8x" };
        return names[index];
    }
};

TYPED_TEST_SUITE (StereoMatchesMono, Stages, StageNames);

TYPED_TEST (StereoMatchesMono, EachChannelIsWhatTheMonoFormGivesOnIt)
{
    using Adapter = TypeParam;
    using Sample = typename Adapter::Sample;
    constexpr int length = 6000;

    std::vector<Sample> left (length), right (length);
    for (int n = 0; n < length; ++n)
    {
        left[(size_t) n] = (Sample) (Adapter::level * leftSignal (n));
        right[(size_t) n] = (Sample) (Adapter::level * rightSignal (n));
    }
    auto expectedLeft = left, expectedRight = right;

    auto leftOnly = Adapter::make (Role::left);
    auto rightOnly = Adapter::make (Role::right);
    auto stereo = Adapter::make (Role::stereo);

    const int blockSizes[] = { 1, 64, 7, 256, 2, 193, 31 };
    for (int start = 0, b = 0; start < length; ++b)
    {
        const int n = std::min (blockSizes[b % 7], length - start);
        Adapter::mono (*leftOnly, expectedLeft.data() + start, n);
        Adapter::mono (*rightOnly, expectedRight.data() + start, n);
        Adapter::stereo (*stereo, left.data() + start, right.data() + start, n);
        start += n;
    }

    bool anyChange = false;
    for (int n = 0; n < length; ++n)
    {
        ASSERT_EQ (left[(size_t) n], expectedLeft[(size_t) n]) << "left, sample " << n;
        ASSERT_EQ (right[(size_t) n], expectedRight[(size_t) n]) << "right, sample " << n;
        anyChange = anyChange || right[(size_t) n] != (Sample) (Adapter::level * rightSignal (n));
    }
    EXPECT_TRUE (anyChange) << "the stage must do something to the signal";
}
} // namespace
