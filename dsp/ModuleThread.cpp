#include "ModuleThread.h"

#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
struct Start
{
    std::function<void()> body;
    HMODULE module;
};

DWORD WINAPI runThenLetGo (void* startPointer)
{
    HMODULE module = nullptr;
    {
        const std::unique_ptr<Start> start (static_cast<Start*> (startPointer));
        module = start->module;
        start->body();
    }
    // The last reference may be this one: the module's code must not run after it is given back.
    FreeLibraryAndExitThread (module, 0);
}
} // namespace

struct ModuleThread::Running
{
    HANDLE thread;
};

void ModuleThread::start (std::function<void()> body)
{
    HMODULE module = nullptr;
    if (! GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR> (&runThenLetGo),
                              &module))
        throw std::system_error ((int) GetLastError(), std::system_category(), "no reference to the module");
    auto start = std::make_unique<Start> (Start { std::move (body), module });
    const auto thread = CreateThread (nullptr, 0, &runThenLetGo, start.get(), 0, nullptr);
    if (thread == nullptr)
    {
        const auto error = (int) GetLastError();
        FreeLibrary (module);
        throw std::system_error (error, std::system_category(), "cannot start a thread");
    }
    start.release(); // the thread's now
    running = std::make_unique<Running> (Running { thread });
}

void ModuleThread::join()
{
    if (! running)
        return;
    WaitForSingleObject (running->thread, INFINITE);
    CloseHandle (running->thread);
    running.reset();
}

#else
#include <dlfcn.h>
#include <thread>

namespace
{
// A reference to the shared object this code is in; null in an executable.
void* referenceToThisModule()
{
    Dl_info info {};
    if (dladdr (reinterpret_cast<void*> (&referenceToThisModule), &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    return dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}
} // namespace

struct ModuleThread::Running
{
    void* module;
    std::thread thread;
};

void ModuleThread::start (std::function<void()> body)
{
    auto* module = referenceToThisModule();
    try
    {
        running = std::make_unique<Running> (Running { module, std::thread (std::move (body)) });
    }
    catch (...)
    {
        if (module != nullptr)
            dlclose (module);
        throw;
    }
}

void ModuleThread::join()
{
    if (! running)
        return;
    running->thread.join();
    // The caller is in this module, so the host still holds it: this never unloads it.
    if (running->module != nullptr)
        dlclose (running->module);
    running.reset();
}
#endif

ModuleThread::ModuleThread() = default;

ModuleThread::~ModuleThread() = default;

bool ModuleThread::joinable() const noexcept
{
    return running != nullptr;
}
