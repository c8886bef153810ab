/*
 * Builds the hang report. readModules fills a fixed table with the loaded images of the target
 * process. reportThreads walks a thread snapshot; for each thread, reportThread suspends it just
 * long enough to read its registers and up to 16 KB of its stack, then prints every stack word
 * that falls inside a known image as name+offset. All output goes through report, which formats
 * into a stack buffer and writes straight to the stderr handle. watchTheExit starts a copy of this
 * executable that inherits a handle to this process and runs watchExit, which waits on that handle
 * and, on timeout, reports and terminates the process.
 */
#include "HangReport.h"

#include <tlhelp32.h>
#define PSAPI_VERSION 2 // the K32 functions of kernel32, which read another process's module list
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace threadhost
{
namespace
{
// One loaded image: the address range base to base+size, and its base name cut to 63 characters.
struct Module
{
    ULONG_PTR base = 0, size = 0;
    char name[64] = {};
};

// Caps both the handles read and the table: in a process with more images, addresses inside the
// images left out are treated as outside any image.
constexpr int maxModules = 256;
Module modules[maxModules]; // one report at a time
int moduleCount = 0;

// Resets the table first, so each report starts fresh. EnumProcessModules reports the bytes needed
// for all images even when the array is smaller, so the loop is bounded by both that count and
// maxModules. An image whose info fails gets no slot. A name that cannot be read becomes "?". On
// failure the table stays empty and moduleAt finds nothing.
void readModules (HANDLE process)
{
    HMODULE handles[maxModules];
    DWORD bytes = 0;
    moduleCount = 0;
    if (! EnumProcessModules (process, handles, sizeof (handles), &bytes))
        return;
    for (DWORD i = 0; i < bytes / sizeof (HMODULE) && i < (DWORD) maxModules; ++i)
    {
        MODULEINFO info {};
        if (! GetModuleInformation (process, handles[i], &info, sizeof (info)))
            continue;
        auto& module = modules[moduleCount++];
        module.base = reinterpret_cast<ULONG_PTR> (info.lpBaseOfDll);
        module.size = info.SizeOfImage;
        if (! GetModuleBaseNameA (process, handles[i], module.name, sizeof (module.name)))
            std::snprintf (module.name, sizeof (module.name), "?");
    }
}

// The unsigned subtraction makes one comparison test both bounds. With base 0x1000 and size 0x500,
// address 0x1200 gives 0x200, which is less than 0x500, so it hits. Address 0xF00 wraps to a huge
// value and misses. The first matching image wins.
const Module* moduleAt (ULONG_PTR address)
{
    for (int i = 0; i < moduleCount; ++i)
        if (address - modules[i].base < modules[i].size)
            return &modules[i];
    return nullptr;
}

// The thread is suspended only while its registers and stack are read; it is resumed before
// anything is printed.
void reportThread (HANDLE process, DWORD id)
{
    const auto thread = OpenThread (THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, id);
    if (thread == nullptr)
        return;
    // GetThreadContext on x86_64 needs a 16-byte aligned CONTEXT. CONTEXT_CONTROL supplies Rip and
    // Rsp.
    alignas (16) CONTEXT context {};
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
    // 2048 words of 8 bytes: at most 16 KB of stack, read from Rsp upward in 32 chunks of 512
    // bytes.
    ULONG_PTR stack[2048];
    SIZE_T stackBytes = 0;
    SuspendThread (thread);
    // Without a context, the stack loop does not run. A short read adds its bytes and ends the
    // loop; a failed read adds nothing and ends it, so stackBytes counts only bytes actually read.
    const bool known = GetThreadContext (thread, &context) != 0;
    // In pieces: the stack may end before the buffer does.
    for (SIZE_T read = 512; known && stackBytes < sizeof (stack) && read == 512; stackBytes += read)
        if (! ReadProcessMemory (process, reinterpret_cast<void*> (context.Rsp + stackBytes),
                                 reinterpret_cast<char*> (stack) + stackBytes, 512, &read))
            read = 0;
    ResumeThread (thread);
    CloseHandle (thread);
    if (! known)
    {
        report ("  thread %lu: no context\n", id);
        return;
    }

    // The instruction pointer is printed as image+offset, or as "?" with the absolute address when
    // it lies in no image.
    const auto* at = moduleAt (context.Rip);
    report ("  thread %lu at %s+0x%llx\n", id, at != nullptr ? at->name : "?",
            (unsigned long long) (context.Rip - (at != nullptr ? at->base : 0)));
    // Words are scanned from Rsp upward, innermost frames first. At most 24 words that point into
    // an image are printed; all others are skipped silently.
    int shown = 0;
    for (SIZE_T i = 0; i < stackBytes / sizeof (ULONG_PTR) && shown < 24; ++i)
        if (const auto* module = moduleAt (stack[i]))
        {
            report ("    %s+0x%llx\n", module->name, (unsigned long long) (stack[i] - module->base));
            ++shown;
        }
}
} // namespace

// vsnprintf returns the full length even when it truncates, so the write is clamped to 511 bytes,
// the buffer minus its terminator. A failed or empty format writes nothing.
void report (const char* format, ...)
{
    char line[512];
    va_list args;
    va_start (args, format);
    const int length = std::vsnprintf (line, sizeof (line), format, args);
    va_end (args);
    DWORD written = 0;
    if (length > 0)
        WriteFile (GetStdHandle (STD_ERROR_HANDLE), line, (DWORD) std::min<int> (length, (int) sizeof (line) - 1), &written,
                   nullptr);
}

// The executable and the plug-in images are listed with their bases first, so that the offsets
// below can be resolved. The snapshot holds every thread in the system, hence the owner filter.
// skipThread keeps the calling thread from suspending itself.
void reportThreads (HANDLE process, DWORD skipThread)
{
    readModules (process);
    for (int i = 0; i < moduleCount; ++i)
        if (std::strstr (modules[i].name, ".exe") != nullptr || std::strstr (modules[i].name, "QuorlePowerAmp") != nullptr)
            report ("  %s at 0x%llx\n", modules[i].name, (unsigned long long) modules[i].base);
    const auto processId = GetProcessId (process);
    const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry {};
    entry.dwSize = sizeof (entry);
    for (auto more = Thread32First (snapshot, &entry); more; more = Thread32Next (snapshot, &entry))
        if (entry.th32OwnerProcessID == processId && entry.th32ThreadID != skipThread)
            reportThread (process, entry.th32ThreadID);
    CloseHandle (snapshot);
}

// The pseudo-handle of this process is duplicated into a real, inheritable handle, and its numeric
// value is passed on the command line. The child inherits handles, so that value is valid there
// too. The seconds are truncated: 2.9 becomes 2. Both handles of the child are closed at once,
// since it is never waited for.
void watchTheExit (double seconds)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW (nullptr, self, MAX_PATH);
    HANDLE thisProcess = nullptr;
    DuplicateHandle (GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &thisProcess, 0, TRUE,
                     DUPLICATE_SAME_ACCESS);
    std::wstring command = L"\"" + std::wstring (self) + L"\" --watch-exit "
                           + std::to_wstring (reinterpret_cast<ULONG_PTR> (thisProcess)) + L" "
                           + std::to_wstring ((int) seconds);
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle (STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle (STD_ERROR_HANDLE);
    // The child's report must land on the same stdout and stderr, and with STARTF_USESTDHANDLES
    // only inheritable handles reach it.
    for (auto handle : { startup.hStdOutput, startup.hStdError })
        SetHandleInformation (handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION started {};
    if (! CreateProcessW (nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
    {
        report ("cannot start a process to watch the exit\n");
        return;
    }
    CloseHandle (started.hThread);
    CloseHandle (started.hProcess);
}

// The handle value and the limit arrive as decimal text. The watcher returns 0 either way; the
// host's exit code 3 comes from TerminateProcess.
int watchExit (const wchar_t* handle, const wchar_t* seconds)
{
    const auto host = reinterpret_cast<HANDLE> (static_cast<ULONG_PTR> (std::wcstoull (handle, nullptr, 10)));
    const auto limit = std::wcstoul (seconds, nullptr, 10);
    if (WaitForSingleObject (host, limit * 1000) == WAIT_OBJECT_0)
        return 0;
    report ("hang: the host has not ended %lu s after it began to quit; its threads:\n", limit);
    reportThreads (host, 0);
    TerminateProcess (host, 3);
    return 0;
}
} // namespace threadhost
