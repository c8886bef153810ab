// The VST2 entry point: JUCE's, with guards in front of its dispatcher and process callbacks
// (see Vst2ProcessGuard.h), and in front of the host's callback (see Vst2HostCallback.h). No
// C++ exception leaves the plug-in through any of its entry points: a call that throws answers
// 0, or silence.
//
// Creation, closing and the editor calls go through Vst2MessageThread.h, one at a time.
//
// When the host closes the editor (effEditClose) while a modal window of ours is open (the
// About page, a message box), JUCE 7's VST2 client on Linux does not delete the editor but
// leaves that to its message thread, which it restarts at the same moment. A host that deletes
// the plug-in right after (effClose) then has the editor deleted on its own thread while the
// restarted message thread still repaints it. Ending every modal state first lets JUCE delete
// the editor at once, inside effEditClose, as it does when nothing is modal. A close with the
// editor still open closes the editor that way first.
#include "Vst2EntryPoint.h"
#include "Vst2HostCallback.h"
#include "Vst2MessageThread.h"
#include "Vst2MissingPointers.h"
#include "Vst2ProcessGuard.h"
#include "Vst2WindowsMessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// JUCE's own entry point, renamed for this file's use (see plugin/CMakeLists.txt).
extern "C" Vst2::AEffect* juceVstPluginMain (Vst2::audioMasterCallback audioMaster);

namespace
{
// JUCE's static callbacks, the same for every effect.
std::atomic<Vst2::AEffectDispatcherProc> juceDispatcher { nullptr };
std::atomic<Vst2::AEffectSetParameterProc> juceSetParameter { nullptr };
std::atomic<Vst2::AEffectGetParameterProc> juceGetParameter { nullptr };

// Effects are created and closed one at a time, in Vst2MessageThread's turns, which a creation
// gives up only while it waits for the host (JUCE's client asks for the host's version); the calls
// JUCE's client makes while creating an effect reach the host that creates it. On Linux JUCE's
// client shares one message thread and one message manager among its effects: the last close
// stops the thread, which leaves the message manager refusing every message for good when
// another effect is being created at that moment. One at a time, and with JUCE kept up while
// any creation is under way, the last effect takes both down together and the next creation
// starts afresh. JUCE counts its initialisers without a lock, too.

Vst2::VstIntPtr forward (Vst2Instance& record, Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                         Vst2::VstIntPtr value, void* ptr, float opt)
{
    return Vst2ProcessGuard::dispatch (juceDispatcher.load (std::memory_order_acquire), record, effect, opcode, index,
                                       value, ptr, opt);
}

void endModalStates()
{
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
}

// Inside a Vst2MessageThread::Scope, whose caller is JUCE's message thread on Linux.
Vst2::VstIntPtr dispatchInScope (Vst2Instance& record, Vst2::AEffect* effect, Vst2::VstInt32 opcode,
                                 Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        case Vst2::effEditGetRect:
        case Vst2::effEditOpen:
        {
            const auto result = forward (record, effect, opcode, index, value, ptr, opt);
            if (result != 0)
                Vst2MessageThread::setHasEditor (*effect, true);
            return result;
        }
        case Vst2::effEditClose:
            endModalStates();
            Vst2MessageThread::setHasEditor (*effect, false);
            return forward (record, effect, opcode, index, value, ptr, opt);
        case Vst2::effEditIdle:
        {
            const Vst2MessageThread::Idle idle;
            return idle.dispatches() ? forward (record, effect, opcode, index, value, ptr, opt) : 0;
        }
        case Vst2::effClose:
        {
            const Vst2WindowsMessageThread::Closing closing;
            if (Vst2MessageThread::hasEditor (*effect))
            {
                endModalStates();
                Vst2MessageThread::setHasEditor (*effect, false);
                forward (record, effect, Vst2::effEditClose, 0, 0, nullptr, 0.0f);
            }
            return forward (record, effect, opcode, index, value, ptr, opt);
        }
        default:
            return forward (record, effect, opcode, index, value, ptr, opt);
    }
}

Vst2::VstIntPtr VSTCALLBACK guardedDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                               Vst2::VstIntPtr value, void* ptr, float opt)
{
    try
    {
        auto* record = Vst2Instances::find (effect);
        if (record == nullptr)
            return 0; // closed already
        if (Vst2MissingPointers::lacksItsPointer (opcode, ptr))
            return 0;

        if (Vst2MessageThread::isItsCall (opcode, index, value))
        {
            const Vst2MessageThread::Scope scope (effect);
            if (Vst2Instances::find (effect) != record)
                return 0; // closed meanwhile on another thread
            return dispatchInScope (*record, effect, opcode, index, value, ptr, opt);
        }

        Vst2WindowsMessageThread::beforeCall (opcode, index, value);
        // Where the editor calls are not made in a scope, the host's GUI thread is JUCE's message
        // thread while an editor is open.
        if (opcode == Vst2::effEditClose && juce::MessageManager::existsAndIsCurrentThread())
            endModalStates();

        return forward (*record, effect, opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

void VSTCALLBACK guardedSetParameter (Vst2::AEffect* effect, Vst2::VstInt32 index, float value)
{
    try
    {
        if (Vst2Instances::find (effect) != nullptr) // JUCE's client reads the AEffect
            juceSetParameter.load (std::memory_order_acquire) (effect, index, value);
    }
    catch (...)
    {
    }
}

float VSTCALLBACK guardedGetParameter (Vst2::AEffect* effect, Vst2::VstInt32 index)
{
    try
    {
        if (Vst2Instances::find (effect) == nullptr) // closed already
            return 0.0f;
        return juceGetParameter.load (std::memory_order_acquire) (effect, index);
    }
    catch (...)
    {
        return 0.0f;
    }
}

Vst2::AEffect* createEffect (Vst2::audioMasterCallback audioMaster)
{
    const Vst2MessageThread::Scope scope (nullptr);
    auto& record = Vst2Instances::reserve (audioMaster);
    Vst2HostCallback::setCreatingHost (audioMaster);
    auto* effect = juceVstPluginMain (&Vst2HostCallback::forward);
    if (effect == nullptr)
    {
        Vst2Instances::release (record);
        return nullptr;
    }

    if (effect->dispatcher != &guardedDispatcher)
    {
        juceDispatcher.store (effect->dispatcher, std::memory_order_release);
        juceSetParameter.store (effect->setParameter, std::memory_order_release);
        juceGetParameter.store (effect->getParameter, std::memory_order_release);
    }
    effect->dispatcher = &guardedDispatcher;
    effect->setParameter = &guardedSetParameter;
    effect->getParameter = &guardedGetParameter;
    Vst2ProcessGuard::install (record, *effect);
    Vst2Instances::attach (record, *effect);
    return effect;
}
} // namespace

Vst2::AEffect* Vst2EntryPoint::createGuardedEffect (Vst2::audioMasterCallback audioMaster) noexcept
{
    try
    {
        return createEffect (audioMaster);
    }
    catch (...)
    {
        return nullptr;
    }
}
