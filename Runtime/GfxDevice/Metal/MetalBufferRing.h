#pragma once
// Memory the CPU writes every frame on Metal (dynamic geometry, immediate-mode vertices,
// indices the device converts or copies) comes from rings of three buffers, one per frame in
// flight. At the start of frame f slot f mod 3 becomes current; when the GPU has not yet
// completed the frame that last used it, the slot takes a new buffer at its next reservation
// and the old one stays with the command buffers that read it. Nothing waits for the GPU.

#include <cstdint>

#include "platform/metal/MetalCommands.h"

struct MetalBufferRingSlot
{
    mtl::Ref<mtl::Buffer> buffer;
    // 0 forces a new buffer at the next reservation.
    uint64_t capacity = 0;
    uint64_t writeOffset = 0;
    // The frame that last started using the slot.
    uint32_t frame = 0;
};

class MetalBufferRing
{
public:
    static constexpr int kSlotCount = 3;
    static constexpr uint64_t kAlignment = 64;

    // New buffers take at least minimumBytes.
    explicit MetalBufferRing(uint64_t minimumBytes) : m_MinimumBytes(minimumBytes) {}
    void SetDevice(mtl::Device* device) { m_Device = device; }

    // Slot frame mod 3 becomes current with its write offset 0; a slot still in use by a
    // frame after completedFrame gives up its buffer at its next reservation.
    void StartFrame(uint32_t frame, uint32_t completedFrame);
    // Room for bytes at the current slot's write offset (a new buffer replaces one too
    // small, and the write starts at its beginning); null when Metal gives no buffer. The
    // caller advances the offset by what it used.
    uint8_t* Reserve(uint64_t bytes);
    void Advance(uint64_t bytes) { m_Current->writeOffset += bytes; }
    // Advance by the bytes rounded up to 64.
    void AdvanceAligned(uint64_t bytes) { Advance(RoundUp(bytes)); }

    MetalBufferRingSlot& Current() { return *m_Current; }
    const MetalBufferRingSlot& Slot(int index) const { return m_Slots[index]; }
    mtl::Buffer* GetBuffer() const { return m_Current->buffer.Get(); }
    uint64_t GetWriteOffset() const { return m_Current->writeOffset; }
    void Release();

    static uint64_t RoundUp(uint64_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

private:
    MetalBufferRingSlot m_Slots[kSlotCount];
    MetalBufferRingSlot* m_Current = &m_Slots[0];
    uint64_t m_MinimumBytes;
    mtl::Device* m_Device = nullptr;
};
