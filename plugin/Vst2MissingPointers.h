#pragma once

// Dispatcher calls whose pointer JUCE's VST2 client writes through without looking: without
// the pointer they are answered 0 and do not reach it. effEditGetRect hands back the editor's
// size through a pointer to a pointer.
#include "Vst2Declarations.h"

namespace Vst2MissingPointers
{
inline bool lacksItsPointer (Vst2::VstInt32 opcode, const void* ptr) noexcept
{
    return opcode == Vst2::effEditGetRect && ptr == nullptr;
}
} // namespace Vst2MissingPointers
