#pragma once

#include <functional>
#include <memory>

// A thread that keeps the module (DLL or shared object) whose code it runs loaded for as long as
// it runs. A host that unloads the module while such a thread runs (it still has effects open)
// then leaves the module mapped, instead of pulling the code from under the thread or waiting
// for the thread inside the unload, where on Windows the loader lock keeps it from ending. On
// Windows the thread gives its reference back as it ends (FreeLibraryAndExitThread), so the
// module goes once the thread and the host are both done with it; on Linux the joiner gives it
// back after the join.
class ModuleThread
{
public:
    ModuleThread();
    // The thread must have been joined: a thread is never waited for here.
    ~ModuleThread();

    // Throws std::system_error when no thread can be started.
    void start (std::function<void()> body);
    void join();
    bool joinable() const noexcept;

    ModuleThread (const ModuleThread&) = delete;
    ModuleThread& operator= (const ModuleThread&) = delete;

private:
    struct Running;
    std::unique_ptr<Running> running;
};
