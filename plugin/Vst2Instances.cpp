/*
 * Keeps one record per effect in a deque that only grows, reusing records whose effect has closed.
 * reserve hands out a free or new record under the mutex; attach makes it findable by its effect;
 * release clears the effect and frees the record for reuse; find walks the newest-first list
 * without a lock.
 */
#include "Vst2Instances.h"

#include <deque>
#include <mutex>

namespace
{
struct Registry
{
    std::mutex lock;              // for making and handing out records, never on the audio path
    std::deque<Vst2Instance> all; // owns the records; a deque never moves them
    std::atomic<Vst2Instance*> newest { nullptr };
};

Registry& registry()
{
    static Registry instance;
    return instance;
}
} // namespace

Vst2Instance& Vst2Instances::reserve (Vst2::audioMasterCallback host)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> hold (r.lock);

    Vst2Instance* record = nullptr;
    for (auto& candidate : r.all)
        if (! candidate.taken)
        {
            record = &candidate;
            break;
        }
    if (record == nullptr)
    {
        record = &r.all.emplace_back();
        // The link is set before the release store below publishes the record, so a walker that
        // sees the record also sees its next.
        record->next.store (r.newest.load (std::memory_order_relaxed), std::memory_order_relaxed);
        r.newest.store (record, std::memory_order_release);
    }

    record->taken = true;
    record->host.store (host, std::memory_order_release);
    record->hostTime = {};
    return *record;
}

void Vst2Instances::attach (Vst2Instance& record, Vst2::AEffect& effect) noexcept
{
    record.effect.store (&effect, std::memory_order_release);
}

void Vst2Instances::release (Vst2Instance& record) noexcept
{
    // Cleared before the record is freed, so no lookup matches an effect that is closing.
    record.effect.store (nullptr, std::memory_order_release);
    auto& r = registry();
    const std::lock_guard<std::mutex> hold (r.lock);
    record.taken = false;
}

Vst2Instance* Vst2Instances::find (const Vst2::AEffect* effect) noexcept
{
    if (effect == nullptr)
        return nullptr;
    // Walks newest to oldest, so a record added during the walk is simply not visited.
    for (auto* record = registry().newest.load (std::memory_order_acquire); record != nullptr;
         record = record->next.load (std::memory_order_acquire))
        if (record->effect.load (std::memory_order_acquire) == effect)
            return record;
    return nullptr;
}
