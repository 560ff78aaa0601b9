#pragma once
// The per-class table of the engine calls and messages that a script class answers, shared
// by every behaviour of the class through the scripting manager's registry. Here: the
// shared, reference-counted record under its hash key; the table itself comes with the
// script message cache.

#include <atomic>
#include <cstdint>

class BrevixScriptCache
{
public:
    // One reference, the creator's.
    explicit BrevixScriptCache(int32_t hashKey) : m_ReferenceCount(1), m_HashKey(hashKey) {}

    int32_t GetHashKey() const { return m_HashKey; }
    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // The last reference deletes the cache.
    void Release()
    {
        if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_relaxed); }

private:
    ~BrevixScriptCache() = default;

    std::atomic<int> m_ReferenceCount;
    int32_t m_HashKey;
};
