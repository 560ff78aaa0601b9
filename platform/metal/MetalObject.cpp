/*
 * Keeps the process-wide id and live-object counters and ends an object when its last reference
 * goes.
 */
#include "platform/metal/MetalObject.h"

#include "platform/metal/MetalCallLog.h"

namespace mtl
{
namespace
{
std::atomic<uint64_t> s_NextId(1);
std::atomic<int64_t> s_LiveObjects(0);
} // namespace

// The count starts at 1 for the creator. MakeRef adopts that reference; wrapping a new object in
// Ref(T*) would retain it again and it would never be freed.
Object::Object() : m_RefCount(1), m_Id(s_NextId.fetch_add(1, std::memory_order_relaxed))
{
    s_LiveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object()
{
    s_LiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

void Object::Release()
{
    // The last reference frees; the fence orders every earlier use before the delete.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void Object::SetLabel(const std::string& label)
{
    // The record is made before the label changes.
    if (IsRecorded())
        CallRecord(this, "setLabel").Text(label);
    m_Label = label;
}

int64_t GetLiveObjectCount()
{
    return s_LiveObjects.load(std::memory_order_relaxed);
}

Error::Error(std::string description, std::string failureReason, bool hasDescription, bool hasFailureReason)
    : m_Description(std::move(description)),
      m_FailureReason(std::move(failureReason)),
      m_HasDescription(hasDescription),
      m_HasFailureReason(hasFailureReason)
{
}
} // namespace mtl
