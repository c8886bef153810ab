#pragma once

// The one guarded way into JUCE's VST2 client: every name the plug-in exports (Vst2Exports.cpp)
// creates its effect here.
#include "Vst2Declarations.h"

namespace Vst2EntryPoint
{
// A new effect for this host, with every guard in place; null when none can be made.
Vst2::AEffect* createGuardedEffect (Vst2::audioMasterCallback audioMaster) noexcept;
} // namespace Vst2EntryPoint
