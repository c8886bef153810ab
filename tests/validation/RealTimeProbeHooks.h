#pragma once

// What the interposed C library functions use of the real-time probe.
#include "RealTimeProbe.h"

#include <atomic>
#include <cstddef>

namespace qpavalid::rt
{
// True on a thread inside a watched callback, outside the probe's own work.
bool watching() noexcept;

// Counts one call in the current callback's record and, while recording, keeps its call stack.
void note (Kind kind, const char* function, const void* object, std::size_t bytes, const void* caller) noexcept;

// The C library's definition of name, looked up once and kept in slot.
void* nextDefinition (std::atomic<void*>& slot, const char* name) noexcept;
} // namespace qpavalid::rt
