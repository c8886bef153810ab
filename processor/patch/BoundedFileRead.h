#pragma once

// Reading files that anyone may have put into a user folder (preset packs, settings) without
// trusting what they are: a FIFO would block the reader forever, a link to a device could be
// endless, a huge file would stall the message thread.

#include <juce_core/juce_core.h>

#include <optional>

namespace BoundedFileRead
{
// True when path names a regular file, following symbolic links; false for folders, devices,
// FIFOs, sockets, dangling links and anything that cannot be examined.
bool isRegularFile (const juce::File& file);

// The folder's real path, all symbolic links and "." and ".." resolved; empty when it cannot be.
juce::String realPath (const juce::File& file);

// The real path of a file that may not exist yet: its deepest existing ancestor resolved and the
// rest appended. Empty when it cannot be determined.
juce::String resolvedPath (const juce::File& file);

// The whole file, or nothing unless it is a regular file (links followed) of at most maxBytes.
// The file is opened without blocking and checked after opening, so swapping it for a FIFO
// between a check and the read does not help either.
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes);
} // namespace BoundedFileRead
