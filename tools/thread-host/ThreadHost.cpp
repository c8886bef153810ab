/*
 * Supplies the Win32 machinery of the thread host. step publishes the current step's name, thread
 * and deadline in atomics. The watch thread started by startWatchdog polls that deadline; once it
 * passes, the thread reports every other thread and ends the process with 3. An
 * unhandled-exception filter reports crashes and ends the process with 4. Library loads the DLL
 * and creates an effect through VSTPluginMain with a minimal host callback. The remaining
 * functions drive that effect: jobs run on other threads, this thread's messages are pumped, a
 * plain host window is provided, and playback runs at a pace set by a steady clock on a thread of
 * its own.
 */
#include "ThreadHost.h"

#include "HangReport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace threadhost
{
namespace
{
// The step under way, the thread it runs on, and when it must be done (GetTickCount64).
std::atomic<const char*> currentStep { "start" };
std::atomic<DWORD> stepThread { 0 };
// All bits set means no deadline, so watch keeps sleeping until step sets one.
std::atomic<ULONGLONG> stepDeadline { ~0ull };
std::atomic<double> stepLimit { 0.0 };

// Answers only the version, the sample rate and the block size, matching the constants below.
// Every other request gets 0. The effect argument is ignored, so the callback serves any instance.
Vst2::VstIntPtr VSTCALLBACK hostCallback (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                                          void*, float)
{
    switch (opcode)
    {
        case Vst2::audioMasterVersion: return 2400;
        case Vst2::audioMasterGetSampleRate: return 48000;
        case Vst2::audioMasterGetBlockSize: return 256;
        default: return 0;
    }
}

// Ends the process itself with code 4, so the return value is never reached. currentStep names
// what the host was doing when the exception came.
LONG WINAPI reportCrash (EXCEPTION_POINTERS* info)
{
    report ("crash: exception 0x%08lx at %p on thread %lu while: %s\n", info->ExceptionRecord->ExceptionCode,
            info->ExceptionRecord->ExceptionAddress, GetCurrentThreadId(), currentStep.load());
    TerminateProcess (GetCurrentProcess(), 4);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Started before the plug-in is loaded, so that it runs even when a later thread could not start
// (a hang under the loader lock holds every new thread back).
DWORD WINAPI watch (void*)
{
    // Polls rather than waits, because step may move the deadline at any moment.
    while (GetTickCount64() < stepDeadline.load())
        Sleep (100);
    report ("hang: not done %.0f s after it began, on thread %lu: %s; the host's threads:\n", stepLimit.load(),
            stepThread.load(), currentStep.load());
    // Skips its own thread, which would otherwise suspend itself in the middle of the report.
    reportThreads (GetCurrentProcess(), GetCurrentThreadId());
    TerminateProcess (GetCurrentProcess(), 3);
    return 0;
}

// Receives the std::function by address. The caller must keep it alive until the thread ends;
// onEndedThread and whilePumping do this by waiting for the thread.
DWORD WINAPI runJob (void* job)
{
    (*static_cast<const std::function<void()>*> (job))();
    return 0;
}

// A failure ends the process with code 2, so callers always get a handle. The const_cast is needed
// only because CreateThread takes a void*.
HANDLE startThread (const std::function<void()>& job)
{
    auto thread = CreateThread (nullptr, 0, &runJob, const_cast<std::function<void()>*> (&job), 0, nullptr);
    if (thread == nullptr)
    {
        std::fprintf (stderr, "cannot start a thread\n");
        ExitProcess (2);
    }
    return thread;
}

// Drains the whole queue without blocking, dispatching every message waiting for this thread.
void dispatchWaitingMessages()
{
    MSG message;
    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

BOOL CALLBACK collectWindow (HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*> (windows)->push_back (window);
    return TRUE;
}

// EnumThreadWindows lists this thread's non-child windows.
std::vector<HWND> windowsOfThisThread()
{
    std::vector<HWND> windows;
    EnumThreadWindows (GetCurrentThreadId(), &collectWindow, reinterpret_cast<LPARAM> (&windows));
    return windows;
}

// Returns up to 255 characters, or an empty string when GetClassNameA fails.
std::string className (HWND window)
{
    char name[256] = {};
    GetClassNameA (window, name, (int) sizeof (name));
    return name;
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// The effect's parameter index for oversampling. The value 1/3 set later selects the second of
// four choices, in the same index / 3 scale that FactoryPresetBank uses for "2 x".
constexpr Vst2::VstInt32 oversamplingParameter = 5;
// A block whose peak is below this counts as silent.
constexpr float silence = 1.0e-4f;
} // namespace

void step (const char* what, double limitSeconds)
{
    // The deadline is cleared before the name and the thread change, so watch never pairs the new
    // step with the old step's deadline.
    stepDeadline = ~0ull;
    currentStep = what;
    stepThread = GetCurrentThreadId();
    stepLimit = limitSeconds;
    // Counted from now: a 30 s limit set at tick 1000 gives a deadline of 31000.
    stepDeadline = GetTickCount64() + (ULONGLONG) (limitSeconds * 1000.0);
}

void startWatchdog()
{
    // The filter is set before the watch thread starts, so a crash at any later point is reported.
    SetUnhandledExceptionFilter (&reportCrash);
    const auto thread = CreateThread (nullptr, 0, &watch, nullptr, 0, nullptr);
    if (thread == nullptr)
    {
        std::fprintf (stderr, "cannot start the watchdog\n");
        ExitProcess (2);
    }
    CloseHandle (thread);
}

// If LoadLibraryW fails, module stays null, and createEffect then returns null.
Library::Library (const std::wstring& path) : module (LoadLibraryW (path.c_str()))
{
}

// Returns null when the DLL did not load, when it has no VSTPluginMain, or when that function
// returns null. effOpen is sent before any other call to the new effect.
Vst2::AEffect* Library::createEffect() const
{
    using Entry = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
    // Through void*: FARPROC is a function type of its own.
    const auto entry = module != nullptr
                           ? reinterpret_cast<Entry> (reinterpret_cast<void*> (GetProcAddress (module, "VSTPluginMain")))
                           : nullptr;
    auto* effect = entry != nullptr ? entry (&hostCallback) : nullptr;
    if (effect != nullptr)
        dispatch (effect, Vst2::effOpen);
    return effect;
}

// Resets module, so a later call, including the one in the destructor, does nothing.
void Library::unload()
{
    if (module != nullptr)
        FreeLibrary (module);
    module = nullptr;
}

Vst2::VstIntPtr dispatch (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                          void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// When this returns, the thread is over: whatever the job set up on it now belongs to a thread
// that no longer exists.
void onEndedThread (const std::function<void()>& job)
{
    const auto thread = startThread (job);
    WaitForSingleObject (thread, INFINITE);
    CloseHandle (thread);
}

// MsgWaitForMultipleObjects returns WAIT_OBJECT_0 once the thread has ended, and a higher value
// when input arrives; the input is dispatched and the wait resumes. A message the job's thread
// sends to this thread's windows is therefore served instead of blocking both threads.
void whilePumping (const std::function<void()>& job)
{
    const auto thread = startThread (job);
    while (MsgWaitForMultipleObjects (1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        dispatchWaitingMessages();
    CloseHandle (thread);
}

// Each wait lasts at most the remaining time and wakes on any input, so the loop ends on time even
// when no message comes. Zero milliseconds runs nothing.
void pump (int milliseconds)
{
    const auto end = GetTickCount64() + (ULONGLONG) milliseconds;
    for (auto now = GetTickCount64(); now < end; now = GetTickCount64())
    {
        MsgWaitForMultipleObjects (0, nullptr, FALSE, (DWORD) (end - now), QS_ALLINPUT);
        dispatchWaitingMessages();
    }
}

// Registration is repeated for each window. A second RegisterClassExW fails because the class
// already exists, and CreateWindowExW still finds it. DefWindowProcW gives the window no behaviour
// of its own.
HostWindow::HostWindow()
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.lpszClassName = L"QpaThreadHostWindow";
    RegisterClassExW (&windowClass);
    window = CreateWindowExW (0, windowClass.lpszClassName, L"qpa-thread-host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              800, 600, nullptr, nullptr, windowClass.hInstance, nullptr);
}

HostWindow::~HostWindow()
{
    if (window != nullptr)
        DestroyWindow (window);
}

// SendMessageW runs each window's procedure synchronously on this thread; if that procedure lies
// in unloaded code, the call faults and reportCrash reports it. After 500 ms of pumping, windows
// whose class name starts with "JUCE_" are collected, joined by ", ".
std::string callEveryWindowThenPump()
{
    for (auto* window : windowsOfThisThread())
        SendMessageW (window, WM_NULL, 0, 0);
    pump (500);

    std::string left;
    for (auto* window : windowsOfThisThread())
        if (className (window).rfind ("JUCE_", 0) == 0)
            left += (left.empty() ? "" : ", ") + className (window);
    return left;
}

namespace
{
// Sets the sample rate and the block size first, then resumes the effect with effMainsChanged 1.
void startAudio (Vst2::AEffect* effect)
{
    dispatch (effect, Vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effect, Vst2::effSetBlockSize, 0, blockSize);
    dispatch (effect, Vst2::effMainsChanged, 0, 1);
}

// A 220 Hz sine at amplitude 0.5. The sample index is wrapped at one second, which holds exactly
// 220 cycles, so the wrap is seamless and the argument stays small.
float sine (long long sample)
{
    return 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 220.0 * (double) (sample % 48000) / sampleRate);
}

struct BackgroundPlayer
{
    Vst2::AEffect* effect;
    std::atomic<int> blocks { 0 };
};

// Each block waits for its start time measured from one fixed origin, so the pace never drifts:
// block b starts at b × 256 / 48000 s, about 5.33 ms apart. The loop never ends.
DWORD WINAPI playTillTheEnd (void* playerPointer)
{
    auto& player = *static_cast<BackgroundPlayer*> (playerPointer);
    std::vector<float> inLeft (blockSize), inRight (blockSize), outLeft (blockSize), outRight (blockSize);
    float* inputs[] = { inLeft.data(), inRight.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    const auto start = std::chrono::steady_clock::now();
    for (long long b = 0;; ++b)
    {
        std::this_thread::sleep_until (start + std::chrono::duration<double> ((double) b * blockSize / sampleRate));
        for (int i = 0; i < blockSize; ++i)
            inLeft[(size_t) i] = inRight[(size_t) i] = sine (b * blockSize + i);
        player.effect->processReplacing (player.effect, inputs, outputs, blockSize);
        ++player.blocks;
    }
}
} // namespace

void playInTheBackground (Vst2::AEffect* effect)
{
    startAudio (effect);
    static BackgroundPlayer player { effect }; // the thread's till the process ends
    const auto thread = CreateThread (nullptr, 0, &playTillTheEnd, &player, 0, nullptr);
    if (thread == nullptr)
    {
        std::fprintf (stderr, "cannot start the audio thread\n");
        ExitProcess (2);
    }
    CloseHandle (thread);
    // Waits for 20 blocks, about 107 ms of audio, while pumping, so this thread keeps serving
    // messages meanwhile.
    while (player.blocks.load() < 20)
        pump (10);
}

// blockSeconds is 256/48000, about 5.33 ms. changeBlock is lround(187.5), which is 188. blocks is
// 188 + lround(656.25), which is 844.
double playOversamplingChange (Vst2::AEffect* effect)
{
    startAudio (effect);

    const double blockSeconds = blockSize / sampleRate;
    const int changeBlock = (int) std::lround (1.0 / blockSeconds);
    const int blocks = changeBlock + (int) std::lround (3.5 / blockSeconds);
    std::vector<float> peaks ((size_t) blocks, 0.0f);

    whilePumping ([&] {
        std::vector<float> inLeft (blockSize), inRight (blockSize), outLeft (blockSize), outRight (blockSize);
        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            std::this_thread::sleep_until (start + std::chrono::duration<double> (b * blockSeconds));
            // The change is made on the audio thread, between two process calls, 188 blocks in.
            if (b == changeBlock)
                effect->setParameter (effect, oversamplingParameter, 1.0f / 3.0f);
            for (int i = 0; i < blockSize; ++i)
                inLeft[(size_t) i] = inRight[(size_t) i] = sine (b * blockSize + i);
            effect->processReplacing (effect, inputs, outputs, blockSize);
            for (int i = 0; i < blockSize; ++i)
                peaks[(size_t) b] = std::max ({ peaks[(size_t) b], std::abs (outLeft[(size_t) i]),
                                                std::abs (outRight[(size_t) i]) });
        }
    });
    // Suspends the effect only after the audio thread has ended.
    dispatch (effect, Vst2::effMainsChanged, 0, 0);

    std::printf ("peak before the change %g, at the end %g\n", (double) peaks[(size_t) changeBlock - 1],
                 (double) peaks.back());
    if (peaks.back() < silence)
        return -1.0;
    // Scans back from the end while blocks are audible, stopping at changeBlock. If block 200 is
    // the last silent one, back is 201, and the result is 13 blocks, about 0.069 s. If no block
    // after the change is silent, the result is 0.
    int back = blocks;
    while (back > changeBlock && peaks[(size_t) back - 1] >= silence)
        --back;
    return (back - changeBlock) * blockSeconds;
}
} // namespace threadhost
