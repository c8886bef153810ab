// The C library functions the real-time probe interposes: each counts the call when the
// calling thread is inside a watched callback, then forwards to the C library.
#include "RealTimeProbeHooks.h"

#if QPA_RT_PROBE
#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/select.h>
#include <time.h>
#include <type_traits>
#include <unistd.h>

using qpavalid::rt::Kind;
using qpavalid::rt::note;
using qpavalid::rt::watching;

// C linkage gives these definitions the C library's own names, so calls resolved through the
// global scope land here first. The allocation functions forward to glibc's __libc_ entry points
// by name, so they need no run-time lookup before they can serve their first call.
extern "C"
{
    void* __libc_malloc (size_t) noexcept;
    void* __libc_calloc (size_t, size_t) noexcept;
    void* __libc_realloc (void*, size_t) noexcept;
    void __libc_free (void*) noexcept;
    void* __libc_memalign (size_t, size_t) noexcept;

    void* malloc (size_t size) noexcept
    {
        // The count is taken before forwarding, so a request that then fails is still counted.
        if (watching())
            note (Kind::allocation, "malloc", nullptr, size, __builtin_return_address (0));
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        if (watching())
            note (Kind::allocation, "calloc", nullptr, count * size, __builtin_return_address (0));
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        // A null block or a non-zero size counts as an allocation; only a non-null block with size
        // 0 counts as a release. For example, realloc(p, 0) is a release, while realloc(nullptr,
        // 0) and realloc(p, 64) are allocations.
        if (watching())
            note (block == nullptr || size > 0 ? Kind::allocation : Kind::release, "realloc", block, size,
                  __builtin_return_address (0));
        return __libc_realloc (block, size);
    }

    void free (void* block) noexcept
    {
        // free(nullptr) is not counted; checking the pointer first also skips the thread-local
        // lookup.
        if (block != nullptr && watching())
            note (Kind::release, "free", block, 0, __builtin_return_address (0));
        __libc_free (block);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        if (watching())
            note (Kind::allocation, "memalign", nullptr, size, __builtin_return_address (0));
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        if (watching())
            note (Kind::allocation, "aligned_alloc", nullptr, size, __builtin_return_address (0));
        // Forwards to the same memalign entry point as memalign itself.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        // The alignment must be a power of two and a multiple of the pointer size. On a 64-bit
        // build, 24 passes the first test (24 % 8 == 0) but fails the second (24 & 23 == 16), so
        // the call returns EINVAL without being counted or allocating.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        if (watching())
            note (Kind::allocation, "posix_memalign", nullptr, size, __builtin_return_address (0));
        void* block = __libc_memalign (alignment, size);
        // On failure *result is left untouched and the error is returned, not stored in errno, as
        // posix_memalign reports errors.
        if (block == nullptr)
            return ENOMEM;
        *result = block;
        return 0;
    }
}

// Passing a pointer on is not reading through it; GCC warns for functions declared write-only.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Forwarding definitions for the lock and wait functions: NAME (PARAMETERS) with ARGUMENTS,
// counted as KIND, with the object the first argument points to.
#define QPA_FORWARD(kind, result, name, parameters, arguments, exceptionSpec)                             \
    extern "C" result name parameters exceptionSpec                                                       \
    {                                                                                                     \
        static std::atomic<void*> slot { nullptr };                                                       \
        using Function = result (*) parameters;                                                           \
        if (watching())                                                                                   \
            note (kind, #name, qpavalid::rt::firstArgumentOf arguments, 0, __builtin_return_address (0)); \
        return reinterpret_cast<Function> (qpavalid::rt::nextDefinition (slot, #name)) arguments;         \
    }

namespace qpavalid::rt
{
// Gives note() the object a lock or wait call acts on. Only a pointer first argument yields an
// address: pthread_join's thread id, usleep's count and read's file descriptor all give nullptr.
template <typename First, typename... Rest>
const void* firstArgumentOf (First first, Rest...)
{
    if constexpr (std::is_pointer_v<First>)
        return const_cast<const void*> (static_cast<const volatile void*> (first));
    else
        return nullptr;
}
// Chosen when the argument list is empty, as for sched_yield.
inline const void* firstArgumentOf() { return nullptr; }
} // namespace qpavalid::rt

// Each expansion defines one C function with its own static slot, so each name is looked up once
// with dlsym and then reused. The wait functions report their condition variable or semaphore as
// the object, not the mutex.
QPA_FORWARD (Kind::lock, int, pthread_mutex_lock, (pthread_mutex_t * m), (m), noexcept)
QPA_FORWARD (Kind::lock, int, pthread_mutex_trylock, (pthread_mutex_t * m), (m), noexcept)
QPA_FORWARD (Kind::lock, int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t), noexcept)
QPA_FORWARD (Kind::lock, int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l), noexcept)
QPA_FORWARD (Kind::lock, int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l), noexcept)
QPA_FORWARD (Kind::lock, int, pthread_spin_lock, (pthread_spinlock_t * l), (l), noexcept)
QPA_FORWARD (Kind::blockingCall, int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m), )
QPA_FORWARD (Kind::blockingCall, int, pthread_cond_timedwait,
             (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t), )
QPA_FORWARD (Kind::blockingCall, int, pthread_join, (pthread_t t, void** r), (t, r), )
QPA_FORWARD (Kind::blockingCall, int, sem_wait, (sem_t * s), (s), )
QPA_FORWARD (Kind::blockingCall, int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t), )
QPA_FORWARD (Kind::blockingCall, int, nanosleep, (const struct timespec* t, struct timespec* r), (t, r), )
QPA_FORWARD (Kind::blockingCall, int, clock_nanosleep,
             (clockid_t c, int f, const struct timespec* t, struct timespec* r), (c, f, t, r), )
QPA_FORWARD (Kind::blockingCall, int, usleep, (useconds_t u), (u), )
QPA_FORWARD (Kind::blockingCall, unsigned int, sleep, (unsigned int s), (s), )
QPA_FORWARD (Kind::blockingCall, int, sched_yield, (), (), noexcept)
QPA_FORWARD (Kind::blockingCall, int, poll, (struct pollfd * f, nfds_t n, int t), (f, n, t), )
QPA_FORWARD (Kind::blockingCall, int, select, (int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* t),
             (n, r, w, e, t), )
QPA_FORWARD (Kind::blockingCall, ssize_t, read, (int f, void* b, size_t n), (f, b, n), )
QPA_FORWARD (Kind::blockingCall, ssize_t, write, (int f, const void* b, size_t n), (f, b, n), )
#endif
