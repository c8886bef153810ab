#pragma once

// What a hung host shows before it is ended: where each of its threads is. Written with no heap
// and no loader lock, so that it works while another thread holds either.
#include <windows.h>

namespace threadhost
{
// Writes a line to stderr, unbuffered.
void report (const char* format, ...);

// Writes each thread of `process` but `skipThread`: its id, the module and offset it is at, and
// the addresses on its stack that lie in a module, innermost first: return addresses among them,
// for x86_64-w64-mingw32-addr2line (the module's base is printed too).
void reportThreads (HANDLE process, DWORD skipThread);

// Starts a second host process that waits for this one to end: when it has not ended `seconds`
// after this call, that process reports this one's threads and ends it with exit code 3. For a
// host that quits while the plug-in is loaded: once it quits, none of its own threads runs.
void watchTheExit (double seconds);

// The watching process's part: `qpa-thread-host --watch-exit <handle> <seconds>`.
int watchExit (const wchar_t* handle, const wchar_t* seconds);
} // namespace threadhost
