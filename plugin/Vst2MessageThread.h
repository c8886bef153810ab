#pragma once

// One caller at a time for everything that touches JUCE's message-thread state.
//
// On Linux JUCE 7's VST2 client shares one message thread among its effects, and stops it while
// an editor exists (made by effEditGetRect or effEditOpen, kept until effEditClose or effClose):
// then the thread that made the editor, and after it whichever thread last sent effEditIdle, is
// taken for the message thread, and JUCE's own thread restarts when the last editor goes.
// Closing an effect takes JUCE's message manager lock, which from any other thread waits until
// the message thread runs, and while an editor exists that is only inside the host's next
// effEditIdle: a host whose GUI thread waits for the closing thread, or is blocked by it, or has
// ended, never sends it. So every such call (creating or closing an effect, the editor calls,
// idle, and the vendor call that rescales the editor) is made in turn, one thread at a time, with
// JUCE's own thread stopped and the caller made the message thread for the call, as JUCE does
// for an editor's first call: the message manager lock is then the caller's at once and nothing
// waits for a thread of the host's (stopping JUCE's own thread waits only for the message it is
// handling). And JUCE's own thread restarts only once the call is done, not half way through a
// close that deletes an open editor, when it would still paint that editor.
//
// No lock of ours is held across a call to the host: the caller gives up its turn for it (see
// HostCall), so that the host may call other effects meanwhile from any thread.
//
// On Windows only creation and effClose take turns.
#include "Vst2Declarations.h"

namespace Vst2MessageThread
{
// Whether JUCE's client needs its message thread for the dispatcher call: the editor calls, idle,
// and the vendor call that sets the editor's scale.
bool needsMessageThread (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value) noexcept;

// Whether the dispatcher call is made under a Scope.
bool isItsCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value) noexcept;

// Held around creating an effect (for no effect yet) and around each call above. Re-entrant on
// the same thread. Waits while another thread is inside a call to the host for the same effect
// (see HostCall).
class Scope
{
public:
    explicit Scope (const Vst2::AEffect* effect);
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;
};

// Held around every call the plug-in makes to the host for the effect (none while one is being
// created). A thread inside Scopes steps out of them for the call, and back in afterwards as
// JUCE's message thread again: the host may answer by waiting for another of its threads, which
// may call any other effect meanwhile. The effect's own calls wait for the call to the host:
// JUCE holds the parameter's listener lock across a change and a gesture it reports, and the
// effect's editor calls take that lock too. JUCE's own message thread stays stopped until every
// Scope, the ones stepped out of included, has ended. Lock-free on a thread outside every Scope
// (the audio thread asks for the time).
class HostCall
{
public:
    explicit HostCall (const Vst2::AEffect* effect);
    ~HostCall();
    HostCall (const HostCall&) = delete;
    HostCall& operator= (const HostCall&) = delete;

private:
    const Vst2::AEffect* effect;
    int scopes = 0; // stepped out of
};

// Held around effEditIdle inside its Scope. JUCE's event dispatch is not re-entrant, and an idle
// whose event calls the host is still inside it while the host makes other calls: another idle
// meanwhile, on any thread, leaves the events to the one under way. So does an idle while
// another thread is inside a call to the host, which may hold a lock of JUCE's that the events
// need.
class Idle
{
public:
    Idle();
    ~Idle();
    Idle (const Idle&) = delete;
    Idle& operator= (const Idle&) = delete;

    bool dispatches() const noexcept { return first; }

private:
    bool first;
};

// Whether JUCE's client holds an editor for the effect, as its editor calls answered. Inside a Scope.
bool hasEditor (const Vst2::AEffect& effect) noexcept;
void setHasEditor (const Vst2::AEffect& effect, bool has);
} // namespace Vst2MessageThread
