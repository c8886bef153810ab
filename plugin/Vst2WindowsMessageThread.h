#pragma once

// Windows only: JUCE's message thread is the thread that made its hidden message window, and
// Win32 ties that window to its thread. Two host habits break that tie. A host that creates the
// first effect on a loader thread that then ends leaves JUCE posting to a window that died with
// the thread: the next call that waits for the message thread waits for good. And a host that
// closes the last effect on another thread leaves the window alive (only its own thread may
// destroy it) with its procedure in this module, which the host's message loop still calls after
// the module is unloaded.
#include "Vst2Declarations.h"

namespace Vst2WindowsMessageThread
{
#ifdef _WIN32
// Before a call that needs JUCE's message thread: when that thread has ended, the calling thread
// takes its place, as a host's GUI thread that makes such calls can.
void beforeCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value);

// Held across an effect's close: when the close leaves JUCE's message window behind on another
// thread, nothing of this module is left for that thread's message loop to call.
class Closing
{
public:
    Closing();
    ~Closing();
    Closing (const Closing&) = delete;
    Closing& operator= (const Closing&) = delete;

private:
    void* window;
};
#else
inline void beforeCall (Vst2::VstInt32, Vst2::VstInt32, Vst2::VstIntPtr)
{
}

class Closing
{
public:
    Closing() {}
};
#endif
} // namespace Vst2WindowsMessageThread
