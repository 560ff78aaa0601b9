#pragma once
// An object that several threads hold at once: its reference count changes atomically, and
// whichever thread drops the last reference destroys it, through the virtual destructor,
// on that thread. Display lists, shader programs and property sheets are shared so between
// the main thread and a device worker.

#include <atomic>
#include <cstdint>

class ThreadSharedObject
{
public:
    // The creator holds the first reference.
    ThreadSharedObject() : m_RefCount(1) {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when this was the last reference.
    void Release()
    {
        // The last releaser must see every write the other holders made before theirs.
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount;
};
