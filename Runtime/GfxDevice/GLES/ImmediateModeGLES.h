#pragma once
// The vertices of an immediate-mode primitive on the OpenGL ES devices, gathered one by one:
// each record holds the position, the normal, the colour as four bytes and the texture
// coordinates of 8 units (OpenGL ES 2: 124 bytes) or 32 units (OpenGL ES 3: 412 bytes). The
// records are drawn when the primitive ends, or earlier in batches (ImmediateBatchIsFull).

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ImmediateModeBufferGLES
{
public:
    static constexpr size_t kPositionOffset = 0;
    static constexpr size_t kNormalOffset = 12;
    static constexpr size_t kColorOffset = 24;
    static constexpr size_t kTexCoordOffset = 28;
    // Units whose coordinates reach attributes: 3 to 10.
    static constexpr int kDrawnTexCoords = 8;
    static constexpr int kMaxTexCoords = 32;

    // The current vertex starts at the origin, white, with zero normal and coordinates.
    explicit ImmediateModeBufferGLES(int texCoordCount);

    int GetTexCoordCount() const { return m_TexCoordCount; }
    size_t GetRecordBytes() const { return m_RecordBytes; }

    void Begin(GfxPrimitiveType type)
    {
        m_Type = type;
        m_Vertices.clear();
        m_Count = 0;
    }
    GfxPrimitiveType GetType() const { return m_Type; }
    void SetPosition(float x, float y, float z) { Store(kPositionOffset, x, y, z); }
    void SetNormal(float x, float y, float z) { Store(kNormalOffset, x, y, z); }
    void SetColor(const uint8_t rgba[4]);
    // The unit must lie within the record's units.
    void SetTexCoord(int unit, float x, float y, float z) { Store(kTexCoordOffset + 12 * (size_t)unit, x, y, z); }
    // Appends the current vertex.
    void Append();
    void Clear()
    {
        m_Vertices.clear();
        m_Count = 0;
    }

    size_t GetCount() const { return m_Count; }
    const uint8_t* GetData() const { return m_Vertices.data(); }
    const uint8_t* GetCurrent() const { return m_Current; }

private:
    void Store(size_t offset, float x, float y, float z);

    int m_TexCoordCount;
    size_t m_RecordBytes;
    GfxPrimitiveType m_Type = kPrimitiveTriangles;
    dynamic_array<uint8_t> m_Vertices = dynamic_array<uint8_t>(kMemGfxDevice);
    size_t m_Count = 0;
    alignas(4) uint8_t m_Current[kTexCoordOffset + 12 * kMaxTexCoords] = {};
};

// A colour channel as a byte: below 0 gives 0, above 1 gives 255, others the value times 255
// truncated (NaN reads as 0).
uint8_t ImmediateColorByteGLES(float value);
