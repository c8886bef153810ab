#pragma once

// Careless-host scenarios (CarelessHostTest.cpp) in which a bare host uses editors and instances
// on threads of its own, on a private X display: closes that the host's GUI thread waits for,
// closes beside a creation, the editor's size asked on a thread that ends, and closes with the
// editor open. Linux only.
#include "ValidationSupport.h"

namespace qpavalid::editorThreads
{
void closedOnAThreadTheGuiThreadJoins (ValidationTest& t);
void closedInTheBackgroundWhileTheGuiThreadCreates (ValidationTest& t);
void editorSizeAskedOnAThreadThatEnds (ValidationTest& t);
void closedWithTheEditorOpen (ValidationTest& t);
} // namespace qpavalid::editorThreads
