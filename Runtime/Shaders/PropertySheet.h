#pragma once
// A set of shader property values by property identifier: floats, vectors, matrices and
// float arrays, 8-byte buffer values and textures. Materials keep one each, and the global
// sheet holds the values every shader may read. Values keep their address while the sheet
// holds them (an array set longer than before moves), so that a recorded parameter buffer
// may read them again when it is replayed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace Glintmark
{
class PropertySheet
{
public:
    void SetFloat(int32_t id, float value);
    void SetVector(int32_t id, const Vector4f& value);
    // A matrix is an array of its 16 floats.
    void SetMatrix(int32_t id, const Matrix4x4f& value);
    void SetArray(int32_t id, const float* values, int count);
    void SetBuffer(int32_t id, uint64_t value);
    void SetTexture(int32_t id, const TexturePropertyRecord& value);
    void Clear();

    // Null when the sheet has no such value.
    const float* FindFloat(int32_t id) const;
    const Vector4f* FindVector(int32_t id) const;
    const float* FindArray(int32_t id, int& count) const;
    const uint64_t* FindBuffer(int32_t id) const;
    const TexturePropertyRecord* FindTexture(int32_t id) const;

private:
    std::unordered_map<int32_t, float> m_Floats;
    std::unordered_map<int32_t, Vector4f> m_Vectors;
    std::unordered_map<int32_t, std::vector<float>> m_Arrays;
    std::unordered_map<int32_t, uint64_t> m_Buffers;
    std::unordered_map<int32_t, TexturePropertyRecord> m_Textures;
};

// The values every shader may read when its own sheet lacks them.
PropertySheet& GetGlobalProperties();
} // namespace Glintmark
