#include "Vst2ProcessGuard.h"

#include "Vst2UnwrittenOutputs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr int juceDefaultBlockSize = 1024; // what JUCE's client assumes before effSetBlockSize
constexpr int maxGuardedChannels = 16;

// JUCE's static callbacks, the same for every effect.
std::atomic<Vst2::AEffectProcessProc> juceProcess { nullptr };
std::atomic<Vst2::AEffectProcessDoubleProc> juceProcessDouble { nullptr };

// What an input the host gives no buffer for reads. JUCE's client only copies from the inputs
// (the effect has as many inputs as outputs), so one block of zeros serves every effect.
constexpr int silentInputLength = 4096;
float silentFloats[silentInputLength] {};
double silentDoubles[silentInputLength] {};
float* silentInput (float*) noexcept { return silentFloats; }
double* silentInput (double*) noexcept { return silentDoubles; }

bool usableRate (float rate) noexcept
{
    return rate >= Vst2ProcessGuard::lowestSampleRate && rate <= Vst2ProcessGuard::highestSampleRate; // false for NaN
}

// At a resume JUCE's client prepares for the size announced last, and pieces are that long.
void startPieces (Vst2Instance& record) noexcept
{
    record.resumed = true;
    record.preparedBlockSize = record.announcedBlockSize;
    record.smallestBlockSize = record.announcedBlockSize;
    record.pieceLength = record.announcedBlockSize;
    record.silentForRate = ! record.hostRateUsable;
}

// A size announced while resumed: pieces follow it, but stay within what JUCE's client prepared
// for and within the scratch buffers it makes for a shared or missing output, which hold twice
// the size in effect when a block after the resume first needs them.
void followBlockSize (Vst2Instance& record, int size) noexcept
{
    record.smallestBlockSize = std::min (record.smallestBlockSize, size);
    record.pieceLength = std::min ({ size, record.preparedBlockSize, 2 * record.smallestBlockSize });
}

// A block and a dispatcher call that needs the guard meet in a handshake: the call raises
// `wanted`, then tries `busy`; a block takes `busy`, then looks at `wanted`. All four sequentially
// consistent, so either the block sees the call and steps out, or the call finds the block inside
// and waits for that one alone. Blocks processed back to back then cannot keep a call out.
bool tryEnter (Vst2Instance& record) noexcept
{
    bool expected = false;
    return record.busy.compare_exchange_strong (expected, true, std::memory_order_seq_cst, std::memory_order_relaxed);
}

void leave (Vst2Instance& record) noexcept { record.busy.store (false, std::memory_order_release); }

// A block's way in: never while a dispatcher call waits, nor while one is inside.
bool enterForBlock (Vst2Instance& record) noexcept
{
    if (record.wanted.load (std::memory_order_seq_cst) != 0 || ! tryEnter (record))
        return false;
    if (record.wanted.load (std::memory_order_seq_cst) == 0)
        return true;
    leave (record);
    return false;
}

// The call waits for one block at most: yields first, then short sleeps, so that a long block (a
// render's, or one under a sanitizer) does not keep a core spinning.
void backOff (int tries) noexcept
{
    if (tries < 100)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for (std::chrono::microseconds (100));
}

// The dispatcher's hold on the guard: keeps new blocks out and waits for the block in progress.
class Held
{
public:
    explicit Held (Vst2Instance& r) noexcept : record (r)
    {
        record.wanted.fetch_add (1, std::memory_order_seq_cst);
        for (int tries = 0; ! tryEnter (record); ++tries)
            backOff (tries);
        record.wanted.fetch_sub (1, std::memory_order_relaxed); // `busy` keeps blocks out from here
    }
    ~Held() { leave (record); }
    Held (const Held&) = delete;
    Held& operator= (const Held&) = delete;

private:
    Vst2Instance& record;
};

template <typename Sample>
void silence (const Vst2Instance& record, Sample** outputs, Vst2::VstInt32 numSamples) noexcept
{
    if (outputs == nullptr || numSamples <= 0)
        return;
    const int numOutputs = record.numOutputs.load (std::memory_order_relaxed);
    for (int ch = 0; ch < numOutputs; ++ch)
        if (outputs[ch] != nullptr)
            std::fill (outputs[ch], outputs[ch] + numSamples, Sample());
}

// Inside the guard.
template <typename Sample>
void processInPieces (void (*process) (Vst2::AEffect*, Sample**, Sample**, Vst2::VstInt32), Vst2Instance& record,
                      Vst2::AEffect* effect, Sample** inputs, Sample** outputs, Vst2::VstInt32 numSamples)
{
    // Before any resume or suspend JUCE's client resumes itself on the first callback, as some
    // hosts need; after a suspend it would not, and the block comes out silent.
    if (! record.mainsSwitched && ! record.resumed)
        startPieces (record);

    const bool usable = record.resumed && ! record.silentForRate && record.pieceLength > 0 && process != nullptr
                        && inputs != nullptr && outputs != nullptr && effect->numInputs <= maxGuardedChannels
                        && effect->numOutputs <= maxGuardedChannels;
    const bool inputMissing = usable && std::find (inputs, inputs + effect->numInputs, nullptr) != inputs + effect->numInputs;
    // A missing input reads the silent block, so pieces are no longer than that.
    const int piece = inputMissing ? std::min (record.pieceLength, silentInputLength) : record.pieceLength;
    if (! usable)
        silence (record, outputs, numSamples);
    else if (numSamples <= piece && ! inputMissing)
        process (effect, inputs, outputs, numSamples);
    else
    {
        Sample* in[maxGuardedChannels];
        Sample* out[maxGuardedChannels];
        for (int start = 0; start < numSamples; start += piece)
        {
            const int length = std::min (piece, numSamples - start);
            for (int ch = 0; ch < effect->numInputs; ++ch)
                in[ch] = inputs[ch] != nullptr ? inputs[ch] + start : silentInput (inputs[ch]);
            for (int ch = 0; ch < effect->numOutputs; ++ch)
                out[ch] = outputs[ch] != nullptr ? outputs[ch] + start : nullptr;
            process (effect, in, out, length);
        }
    }
    if (usable)
        Vst2UnwrittenOutputs::fill (outputs, effect->numOutputs, record.writtenOutputs, numSamples);
}

template <typename Sample, typename Process>
void processGuarded (const std::atomic<Process>& juce, Vst2::AEffect* effect, Sample** inputs, Sample** outputs,
                     Vst2::VstInt32 numSamples) noexcept
{
    auto* record = Vst2Instances::find (effect);
    if (record == nullptr || numSamples <= 0) // a closed effect is not touched
        return;
    if (! enterForBlock (*record))
    {
        silence (*record, outputs, numSamples);
        return;
    }
    // Closed between the lookup and the entry (the close gives the record back inside the guard),
    // and perhaps the record reused since.
    if (record->effect.load (std::memory_order_acquire) != effect)
    {
        leave (*record);
        return;
    }
    try
    {
        processInPieces (juce.load (std::memory_order_acquire), *record, effect, inputs, outputs, numSamples);
    }
    catch (...)
    {
        // Whatever was left half done stays out of the output until the host prepares again.
        record->resumed = false;
        record->mainsSwitched = true;
        silence (*record, outputs, numSamples);
    }
    leave (*record);
}

void VSTCALLBACK guardedProcess (Vst2::AEffect* effect, float** inputs, float** outputs, Vst2::VstInt32 numSamples)
{
    processGuarded (juceProcess, effect, inputs, outputs, numSamples);
}

void VSTCALLBACK guardedProcessDouble (Vst2::AEffect* effect, double** inputs, double** outputs, Vst2::VstInt32 numSamples)
{
    processGuarded (juceProcessDouble, effect, inputs, outputs, numSamples);
}
} // namespace

void Vst2ProcessGuard::install (Vst2Instance& record, Vst2::AEffect& effect)
{
    // `busy` stays as the last close left it: a late block of the closed effect may be leaving.
    record.resumed = false;
    record.mainsSwitched = false;
    record.hostRateUsable = true;
    record.silentForRate = false;
    record.announcedBlockSize = juceDefaultBlockSize;
    record.preparedBlockSize = 0;
    record.smallestBlockSize = 0;
    record.pieceLength = 0;
    record.writtenOutputs = effect.numOutputs;
    record.numOutputs.store (effect.numOutputs, std::memory_order_relaxed);

    if (effect.processReplacing != &guardedProcess)
    {
        juceProcess.store (effect.processReplacing, std::memory_order_release);
        effect.processReplacing = &guardedProcess;
    }
    if (effect.processDoubleReplacing != nullptr && effect.processDoubleReplacing != &guardedProcessDouble)
    {
        juceProcessDouble.store (effect.processDoubleReplacing, std::memory_order_release);
        effect.processDoubleReplacing = &guardedProcessDouble;
    }
}

Vst2::VstIntPtr Vst2ProcessGuard::dispatch (Vst2::AEffectDispatcherProc juceDispatcher, Vst2Instance& record,
                                            Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                            Vst2::VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        case Vst2::effSetBlockSize:
        {
            if (value <= 0)
                return 0;
            const Held held (record);
            const int size = (int) std::min<Vst2::VstIntPtr> (value, maxBlockSize);
            record.announcedBlockSize = size;
            if (record.resumed)
                followBlockSize (record, size);
            return juceDispatcher (effect, opcode, index, size, ptr, opt);
        }
        case Vst2::effSetSampleRate:
        {
            const Held held (record);
            record.hostRateUsable = usableRate (opt);
            return record.hostRateUsable ? juceDispatcher (effect, opcode, index, value, ptr, opt) : 0;
        }
        case Vst2::effMainsChanged:
        {
            const Held held (record);
            // Silent until JUCE's client has prepared, and for good when preparing throws.
            record.mainsSwitched = true;
            record.resumed = false;
            record.pieceLength = 0;
            const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);
            if (value != 0)
                startPieces (record);
            return result;
        }
        case Vst2::effSetSpeakerArrangement:
        {
            // A layout change waits for the block in progress, as a resume does.
            const Held held (record);
            const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);
            record.writtenOutputs = Vst2UnwrittenOutputs::countWritten (juceDispatcher, effect);
            record.numOutputs.store (effect->numOutputs, std::memory_order_relaxed);
            return result;
        }
        case Vst2::effClose:
        {
            // The record is given back inside the guard, even when closing throws: a block that
            // enters after the close finds it given back and leaves the freed AEffect alone.
            const Held held (record);
            struct GiveBack
            {
                Vst2Instance& record;
                ~GiveBack() { Vst2Instances::release (record); }
            } const giveBack { record };
            record.resumed = false;
            record.pieceLength = 0;
            return juceDispatcher (effect, opcode, index, value, ptr, opt);
        }
        default:
            return juceDispatcher (effect, opcode, index, value, ptr, opt);
    }
}
