#include "Vst2ProcessGuard.h"

#include "Vst2UnwrittenOutputs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace
{
constexpr int juceDefaultBlockSize = 1024; // what JUCE's client assumes before effSetBlockSize
constexpr int maxGuardedChannels = 16;

// One guarded effect. The audio thread only tries to enter; the dispatcher waits for it.
struct Guard
{
    std::atomic<Vst2::AEffect*> effect { nullptr };
    std::atomic<bool> busy { false };
    bool resumed = false;       // written and read inside `busy`
    bool mainsSwitched = false; // a resume or suspend has come (inside `busy`)
    int writtenOutputs = 0;     // how many outputs the layout writes (inside `busy`)
    std::atomic<int> announcedBlockSize { juceDefaultBlockSize };
    std::atomic<int> pieceLength { 0 }; // the smallest size announced since the resume

    bool tryEnter() noexcept
    {
        bool expected = false;
        return busy.compare_exchange_strong (expected, true, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void enter() noexcept
    {
        while (! tryEnter())
            std::this_thread::yield();
    }

    void leave() noexcept { busy.store (false, std::memory_order_release); }
};

// A fixed table, so that the audio thread finds its guard without a lock or an allocation.
// Effects beyond it run unguarded.
std::array<Guard, 256> guards;

Vst2::AEffectProcessProc juceProcess = nullptr;
Vst2::AEffectProcessDoubleProc juceProcessDouble = nullptr;

Guard* guardOf (const Vst2::AEffect* effect) noexcept
{
    for (auto& guard : guards)
        if (guard.effect.load (std::memory_order_acquire) == effect)
            return &guard;
    return nullptr;
}

template <typename Sample>
void silence (const Vst2::AEffect& effect, Sample** outputs, Vst2::VstInt32 numSamples)
{
    if (outputs == nullptr || numSamples <= 0)
        return;
    for (int ch = 0; ch < effect.numOutputs; ++ch)
        if (outputs[ch] != nullptr)
            std::fill (outputs[ch], outputs[ch] + numSamples, Sample());
}

template <typename Sample, typename Process>
void processGuarded (Process process, Vst2::AEffect* effect, Sample** inputs, Sample** outputs, Vst2::VstInt32 numSamples)
{
    auto* guard = guardOf (effect);
    if (guard == nullptr)
    {
        process (effect, inputs, outputs, numSamples);
        return;
    }
    if (numSamples <= 0)
        return;
    if (! guard->tryEnter())
    {
        silence (*effect, outputs, numSamples);
        return;
    }

    // Before any resume or suspend JUCE's client resumes itself on the first callback, as some
    // hosts need; after a suspend it would not, and the block comes out silent.
    if (! guard->mainsSwitched && ! guard->resumed)
    {
        guard->resumed = true;
        guard->pieceLength = guard->announcedBlockSize.load();
    }

    const int piece = guard->pieceLength.load (std::memory_order_relaxed);
    const bool usable = guard->resumed && piece > 0 && inputs != nullptr && outputs != nullptr
                        && effect->numInputs <= maxGuardedChannels && effect->numOutputs <= maxGuardedChannels;
    if (! usable)
        silence (*effect, outputs, numSamples);
    else if (numSamples <= piece)
        process (effect, inputs, outputs, numSamples);
    else
    {
        Sample* in[maxGuardedChannels];
        Sample* out[maxGuardedChannels];
        for (int start = 0; start < numSamples; start += piece)
        {
            const int length = std::min (piece, numSamples - start);
            for (int ch = 0; ch < effect->numInputs; ++ch)
                in[ch] = inputs[ch] != nullptr ? inputs[ch] + start : nullptr;
            for (int ch = 0; ch < effect->numOutputs; ++ch)
                out[ch] = outputs[ch] != nullptr ? outputs[ch] + start : nullptr;
            process (effect, in, out, length);
        }
    }
    if (usable)
        Vst2UnwrittenOutputs::fill (outputs, effect->numOutputs, guard->writtenOutputs, numSamples);
    guard->leave();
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

void Vst2ProcessGuard::install (Vst2::AEffect& effect)
{
    if (effect.processReplacing == &guardedProcess)
        return;
    for (auto& guard : guards)
    {
        Vst2::AEffect* expected = nullptr;
        if (guard.effect.compare_exchange_strong (expected, &effect))
        {
            guard.resumed = false;
            guard.mainsSwitched = false;
            guard.writtenOutputs = effect.numOutputs;
            guard.announcedBlockSize = juceDefaultBlockSize;
            guard.pieceLength = 0;
            juceProcess = effect.processReplacing;
            juceProcessDouble = effect.processDoubleReplacing;
            effect.processReplacing = &guardedProcess;
            if (effect.processDoubleReplacing != nullptr)
                effect.processDoubleReplacing = &guardedProcessDouble;
            return;
        }
    }
}

Vst2::VstIntPtr Vst2ProcessGuard::dispatch (Vst2::AEffectDispatcherProc juceDispatcher, Vst2::AEffect* effect,
                                            Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                                            void* ptr, float opt)
{
    auto* guard = guardOf (effect);
    if (guard == nullptr)
        return juceDispatcher (effect, opcode, index, value, ptr, opt);

    switch (opcode)
    {
        case Vst2::effSetBlockSize:
        {
            // Lowered before JUCE sees the new size, so that no piece outgrows what it sizes by.
            const int size = (int) std::clamp<Vst2::VstIntPtr> (value, 0, 1 << 30);
            guard->announcedBlockSize = size;
            int piece = guard->pieceLength.load();
            while (size < piece && ! guard->pieceLength.compare_exchange_weak (piece, size))
            {
            }
            return juceDispatcher (effect, opcode, index, value, ptr, opt);
        }
        case Vst2::effMainsChanged:
        {
            guard->enter();
            const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);
            guard->resumed = value != 0;
            guard->mainsSwitched = true;
            guard->pieceLength = guard->resumed ? guard->announcedBlockSize.load() : 0;
            guard->leave();
            return result;
        }
        case Vst2::effSetSpeakerArrangement:
        {
            // A layout change waits for the block in progress, as a resume does.
            guard->enter();
            const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);
            guard->writtenOutputs = Vst2UnwrittenOutputs::countWritten (juceDispatcher, effect);
            guard->leave();
            return result;
        }
        case Vst2::effClose:
        {
            guard->enter();
            const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);
            guard->resumed = false;
            guard->pieceLength = 0;
            guard->effect.store (nullptr, std::memory_order_release);
            guard->leave();
            return result;
        }
        default:
            return juceDispatcher (effect, opcode, index, value, ptr, opt);
    }
}
