// The VST2 entry point: JUCE's, with a guard in front of its dispatcher and one in front of its
// process callbacks (see Vst2ProcessGuard.h).
//
// When the host closes the editor (effEditClose) while a modal window of ours is open (the
// About page, a message box), JUCE 7's VST2 client on Linux does not delete the editor but
// leaves that to its message thread, which it restarts at the same moment. A host that deletes
// the plug-in right after (effClose) then has the editor deleted on its own thread while the
// restarted message thread still repaints it. Ending every modal state first lets JUCE delete
// the editor at once, inside effEditClose, as it does when nothing is modal.
#include "Vst2ProcessGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's own entry point, renamed for this file's use (see plugin/CMakeLists.txt).
extern "C" Vst2::AEffect* juceVstPluginMain (Vst2::audioMasterCallback audioMaster);

namespace
{
// The same function for every instance: JUCE's static dispatcher.
Vst2::AEffectDispatcherProc juceDispatcher = nullptr;

Vst2::VstIntPtr VSTCALLBACK guardedDispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                               Vst2::VstIntPtr value, void* ptr, float opt)
{
    // While an editor is open the host's GUI thread is JUCE's message thread.
    if (opcode == Vst2::effEditClose && juce::MessageManager::existsAndIsCurrentThread())
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);

    return Vst2ProcessGuard::dispatch (juceDispatcher, effect, opcode, index, value, ptr, opt);
}
} // namespace

#if JUCE_WINDOWS
#define QPA_VST2_EXPORT extern "C" __declspec(dllexport)
#else
#define QPA_VST2_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

QPA_VST2_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);
QPA_VST2_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    auto* effect = juceVstPluginMain (audioMaster);
    if (effect != nullptr && effect->dispatcher != &guardedDispatcher)
    {
        juceDispatcher = effect->dispatcher;
        effect->dispatcher = &guardedDispatcher;
        Vst2ProcessGuard::install (*effect);
    }
    return effect;
}
