/*
 * Hands out CPU-writable space from per-frame Metal buffers: StartFrame picks the slot, Reserve
 * returns a pointer at its write offset, and the caller advances that offset before reserving
 * again.
 */
#include "Runtime/GfxDevice/Metal/MetalBufferRing.h"

#include <algorithm>

#include "platform/metal/MetalDevice.h"

void MetalBufferRing::StartFrame(uint32_t frame, uint32_t completedFrame)
{
    MetalBufferRingSlot& slot = m_Slots[frame % kSlotCount];
    if (slot.frame > completedFrame)
        slot.capacity = 0;
    slot.frame = frame;
    slot.writeOffset = 0;
    m_Current = &slot;
}

uint8_t* MetalBufferRing::Reserve(uint64_t bytes)
{
    MetalBufferRingSlot& slot = *m_Current;
    const uint64_t needed = slot.writeOffset + RoundUp(bytes);
    // With offset 192 and 100 bytes asked, needed is 192 + 128 = 320, so a buffer of 256 bytes is
    // replaced.
    if (!slot.buffer || slot.capacity < needed)
    {
        const uint64_t length = std::max(needed, m_MinimumBytes);
        slot.buffer = m_Device != nullptr ? m_Device->NewBuffer(length, mtl::kResourceOptionCPUCacheModeDefault)
                                          : nullptr;
        slot.capacity = slot.buffer ? length : 0;
        slot.writeOffset = 0;
    }
    if (!slot.buffer)
        return nullptr;
    return static_cast<uint8_t*>(slot.buffer->Contents()) + slot.writeOffset;
}

void MetalBufferRing::Release()
{
    for (MetalBufferRingSlot& slot : m_Slots)
    {
        slot.buffer = nullptr;
        slot.capacity = 0;
        slot.writeOffset = 0;
    }
}
