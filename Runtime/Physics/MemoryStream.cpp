/*
 * Keeps separate write and read positions over one buffer: stores append at the written end and
 * grow the buffer by copying it into a larger block, while reads advance up to that end. A
 * caller's buffer counts as full from the start, so the first non-empty store moves its bytes into
 * an owned block, and the caller's memory is neither written nor freed.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Physics/PhysicsModule.h"

namespace
{
const int kStreamAlignment = 16;
// Small stores grow the buffer by this much; larger ones by twice their size.
const uint32_t kGrowth = 4096;

uint8_t* AllocateStreamBuffer(uint64_t size)
{
    return static_cast<uint8_t*>(MallocWithLabel((size_t)size, kStreamAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__));
}
} // namespace

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size)
    : m_OwnsBuffer(buffer == nullptr), m_Failed(false), m_ReadPosition(0), m_WrittenLength(0), m_Capacity(size),
      m_Buffer(buffer)
{
    if (buffer != nullptr)
        m_WrittenLength = size;
    else if (size != 0)
    {
        m_Buffer = AllocateStreamBuffer(size);
        if (m_Buffer == nullptr)
        {
            m_Capacity = 0;
            m_Failed = true;
        }
    }
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        FreeWithLabel(m_Buffer, kMemPhysicsLabel);
}

bool MemoryStream::ReadBuffer(void* buffer, size_t size)
{
    // Bounded by what was written, never by the room behind it; compared without adding, so
    // that no size wraps around.
    if (size > (size_t)(m_WrittenLength - m_ReadPosition))
        return false;
    if (size != 0)
        std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += (uint32_t)size;
    return true;
}

physkit::Stream& MemoryStream::StoreBuffer(const void* buffer, size_t size)
{
    if (size == 0)
        return *this;
    if (size > (size_t)(UINT32_MAX - m_WrittenLength))
    {
        m_Failed = true;
        return *this;
    }
    // An exact fit grows too: with 12 of 16 bytes written, storing 4 more gives 16 >= 16, and the
    // capacity becomes 16 + 4096 = 4112.
    if ((uint64_t)m_WrittenLength + size >= m_Capacity)
    {
        // Summed in 64 bits, so that a capacity past UINT32_MAX is seen and refused on the next
        // line instead of wrapping to a small one.
        uint64_t capacity = (uint64_t)m_Capacity + (size <= kGrowth ? kGrowth : 2 * (uint64_t)size);
        uint8_t* grown = capacity <= UINT32_MAX ? AllocateStreamBuffer(capacity) : nullptr;
        if (grown == nullptr)
        {
            m_Failed = true;
            return *this;
        }
        if (m_WrittenLength != 0)
            std::memcpy(grown, m_Buffer, m_WrittenLength);
        if (m_OwnsBuffer)
            FreeWithLabel(m_Buffer, kMemPhysicsLabel);
        m_Buffer = grown;
        m_Capacity = (uint32_t)capacity;
        m_OwnsBuffer = true;
    }
    std::memcpy(m_Buffer + m_WrittenLength, buffer, size);
    m_WrittenLength += (uint32_t)size;
    return *this;
}
