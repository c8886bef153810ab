#pragma once

// What the VST2 layer keeps for each effect, found from the AEffect without a lock or an
// allocation, so that the audio thread can look it up too. Records are made when the host
// creates an effect, reused once their effect is closed and never freed while the plug-in is
// loaded: a lookup never meets freed memory, and there is no limit on the number of instances.
#include "Vst2Declarations.h"

#include <atomic>

struct Vst2Instance
{
    std::atomic<Vst2::AEffect*> effect { nullptr };
    std::atomic<Vst2::audioMasterCallback> host { nullptr };

    // The process guard's (Vst2ProcessGuard.cpp), set when it is installed. The audio thread
    // only tries to enter; the dispatcher waits for it. The plain fields are used inside `busy`.
    std::atomic<bool> busy { false };
    // Dispatcher calls waiting for `busy`: while there are any, blocks stay out and are silent.
    std::atomic<int> wanted { 0 };
    // The outputs a block silences when it finds the guard busy: outside the guard the AEffect
    // may be being closed, so that block does not read it.
    std::atomic<int> numOutputs { 0 };
    bool resumed = false;
    bool mainsSwitched = false; // a resume or suspend has come
    bool hostRateUsable = true; // the last rate the host announced is a rate
    bool silentForRate = false; // resumed while the host's rate was none
    int announcedBlockSize = 0; // the host's last usable size, as handed to JUCE's client
    int preparedBlockSize = 0;  // the size JUCE's client prepared for at the resume
    int smallestBlockSize = 0;  // the smallest size announced since the resume
    int pieceLength = 0;        // the longest piece JUCE's client is handed (Vst2ProcessGuard.cpp)
    int writtenOutputs = 0;     // how many announced outputs the layout writes (Vst2UnwrittenOutputs.h)

    // The host's time info as handed to JUCE's client (Vst2HostCallback.cpp); audio thread only.
    Vst2::VstTimeInfo hostTime {};

    // The list the lookup walks, newest first; written only under the registry's lock.
    std::atomic<Vst2Instance*> next { nullptr };
    bool taken = false; // under the registry's lock
};

namespace Vst2Instances
{
// A record for an effect about to be created for this host callback: a free one or a new one.
// Throws std::bad_alloc when there is no memory for a new one.
Vst2Instance& reserve (Vst2::audioMasterCallback host);

// Makes the record findable from its effect, once JUCE's client has created it.
void attach (Vst2Instance& record, Vst2::AEffect& effect) noexcept;

// Gives the record back after its effect was closed (or never created).
void release (Vst2Instance& record) noexcept;

// The record of a live effect, or null. Lock-free and allocation-free.
Vst2Instance* find (const Vst2::AEffect* effect) noexcept;
} // namespace Vst2Instances
