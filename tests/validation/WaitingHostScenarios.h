#pragma once

// Careless-host scenarios (CarelessHostTest.cpp) in which the host answers one of the plug-in's
// callbacks by waiting for another of its threads, which meanwhile calls another instance: while
// an instance is created, and while a click in an editor is handled inside effEditIdle. On a
// private X display; Linux only.
#include "ValidationSupport.h"

namespace qpavalid::waitingHost
{
void hostWaitsInCreationForAnotherThread (ValidationTest& t);
void hostWaitsInEditorIdleForAnotherThread (ValidationTest& t);
} // namespace qpavalid::waitingHost
