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
    // Stores newValue and returns the value it replaced, in one step: a flag taken this way is
    // cleared before whatever it announced is read.
    T exchange (T newValue) noexcept { return value.exchange (newValue, std::memory_order_acq_rel); }
    operator T() const noexcept { return get(); }

private:
    std::atomic<T> value;
};
