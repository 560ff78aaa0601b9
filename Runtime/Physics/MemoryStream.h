#pragma once
// The byte stream that cooked meshes pass through: the kit cooks into one and makes its
// meshes from one. It either reads a buffer its caller keeps, or owns a buffer of its own that
// grows as bytes are stored.
//
// Reads never pass the bytes written: a read that the stream cannot give in full reads nothing
// and leaves the read position where it was, and a typed read then yields 0. Lengths are
// 32-bit: a store that would carry the stream past them is refused and marks the stream failed.

#include <cstdint>

#include "platform/physics_kit/PhysicsKit.h"

class MemoryStream : public physkit::Stream
{
public:
    // With a buffer: reads its size bytes, which the caller keeps. Without: owns a buffer of
    // the size (16-byte aligned, on the physics label) and has written nothing yet.
    MemoryStream(uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() override { return ReadValue<uint8_t>(); }
    uint16_t ReadWord() override { return ReadValue<uint16_t>(); }
    uint32_t ReadDword() override { return ReadValue<uint32_t>(); }
    float ReadFloat() override { return ReadValue<float>(); }
    double ReadDouble() override { return ReadValue<double>(); }
    bool ReadBuffer(void* buffer, size_t size) override;
    physkit::Stream& StoreByte(uint8_t value) override { return StoreBuffer(&value, sizeof(value)); }
    physkit::Stream& StoreWord(uint16_t value) override { return StoreBuffer(&value, sizeof(value)); }
    physkit::Stream& StoreDword(uint32_t value) override { return StoreBuffer(&value, sizeof(value)); }
    physkit::Stream& StoreFloat(float value) override { return StoreBuffer(&value, sizeof(value)); }
    physkit::Stream& StoreDouble(double value) override { return StoreBuffer(&value, sizeof(value)); }
    physkit::Stream& StoreBuffer(const void* buffer, size_t size) override;

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetWrittenLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    // A store was refused: what the stream holds is not what was stored.
    bool HasFailed() const { return m_Failed; }

private:
    template <class T>
    T ReadValue()
    {
        T value{};
        ReadBuffer(&value, sizeof(value));
        return value;
    }

    bool m_OwnsBuffer;
    bool m_Failed;
    uint32_t m_ReadPosition;
    uint32_t m_WrittenLength;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
