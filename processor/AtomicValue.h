#pragma once

#include <atomic>

// A value shared between the host's threads, the audio thread and the message thread.
// Reads acquire and writes release, so a flag raised after a store makes that store visible.
// Copyable, so records holding it keep value semantics.
template <typename T>
class AtomicValue
{
public:
    AtomicValue (T initial = T()) noexcept : value (initial) {}
    AtomicValue (const AtomicValue& other) noexcept : value (other.get()) {}
    AtomicValue& operator= (const AtomicValue& other) noexcept
    {
        set (other.get());
        return *this;
    }
    AtomicValue& operator= (T newValue) noexcept
    {
        set (newValue);
        return *this;
    }

    T get() const noexcept { return value.load (std::memory_order_acquire); }
    void set (T newValue) noexcept { value.store (newValue, std::memory_order_release); }
    operator T() const noexcept { return get(); }

private:
    std::atomic<T> value;
};
