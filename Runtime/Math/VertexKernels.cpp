#include "Runtime/Math/VertexKernels.h"

#include <cstring>

namespace
{
// Four floats in one vector register.
typedef float Float4 __attribute__((vector_size(16)));

struct Columns
{
    Float4 c0, c1, c2, c3;
};

Columns LoadColumns(const Matrix4x4f& m)
{
    Columns columns;
    std::memcpy(&columns, m.m_Data, sizeof(columns));
    return columns;
}

Float4 TransformPoint(const Columns& m, const float* p)
{
    return m.c0 * p[0] + m.c1 * p[1] + m.c2 * p[2] + m.c3;
}

Float4 TransformDirection(const Columns& m, const float* d)
{
    return m.c0 * d[0] + m.c1 * d[1] + m.c2 * d[2];
}

// Writes x, y, z: nothing lands past the vertex's last byte.
void Store3(uint8_t*& out, Float4 v)
{
    std::memcpy(out, &v, 12);
    out += 12;
}

// The tangent: its direction transformed, w passed through.
void StoreTangent(uint8_t*& out, const Columns& m, const float* tangent)
{
    Float4 result = TransformDirection(m, tangent);
    result[3] = tangent[3];
    std::memcpy(out, &result, 16);
    out += 16;
}

template <int Channels, int ExtraWords>
void TransformVerticesStrided(const void* sourcePositions, const void* sourceEnd, const void* sourceExtra,
                              const Matrix4x4f* matrix, void* destination, int sourceStride, const void* sourceTangents)
{
    const Columns m = LoadColumns(*matrix);
    const float scale = NormalTransformScale(*matrix);
    Columns n = m;
    n.c0 *= scale;
    n.c1 *= scale;
    n.c2 *= scale;
    const uint8_t* position = static_cast<const uint8_t*>(sourcePositions);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* extra = static_cast<const uint8_t*>(sourceExtra);
    const uint8_t* tangent = static_cast<const uint8_t*>(sourceTangents);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (position < end)
    {
        float vertex[6];
        std::memcpy(vertex, position, Channels >= kVertexPositionsNormals ? 24 : 12);
        Store3(out, TransformPoint(m, vertex));
        if constexpr (Channels >= kVertexPositionsNormals)
            Store3(out, TransformDirection(n, vertex + 3));
        if constexpr (ExtraWords > 0)
        {
            std::memcpy(out, extra, ExtraWords * 4);
            out += ExtraWords * 4;
            extra += sourceStride;
        }
        if constexpr (Channels == kVertexPositionsNormalsTangents)
        {
            float tangentValue[4];
            std::memcpy(tangentValue, tangent, sizeof(tangentValue));
            StoreTangent(out, n, tangentValue);
            tangent += sourceStride;
        }
        position += sourceStride;
    }
}

template <int Channels>
void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f* matrix, void* destination,
                             uint32_t color)
{
    const Columns m = LoadColumns(*matrix);
    Float4 normal = -m.c2;
    Float4 tangent = m.c0;
    tangent[3] = -1.0f;
    const uint8_t* vertex = static_cast<const uint8_t*>(source);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (; vertex < end; vertex += 20)
    {
        float position[3];
        std::memcpy(position, vertex, sizeof(position));
        Store3(out, TransformPoint(m, position));
        if constexpr (Channels >= kVertexPositionsNormals)
            Store3(out, normal);
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, vertex + 12, 8);
        out += 12;
        if constexpr (Channels == kVertexPositionsNormalsTangents)
        {
            std::memcpy(out, &tangent, 16);
            out += 16;
        }
    }
}

// The blended bone matrix of one vertex, all sixteen elements.
template <int Bones>
Columns BlendBones(const Matrix4x4f* bones, const uint8_t* influence)
{
    if constexpr (Bones == 1)
    {
        uint32_t index;
        std::memcpy(&index, influence, 4);
        return LoadColumns(bones[index]);
    }
    else
    {
        float weight[Bones];
        uint32_t index[Bones];
        std::memcpy(weight, influence, sizeof(weight));
        std::memcpy(index, influence + sizeof(weight), sizeof(index));
        Columns blended = LoadColumns(bones[index[0]]);
        blended.c0 *= weight[0];
        blended.c1 *= weight[0];
        blended.c2 *= weight[0];
        blended.c3 *= weight[0];
        for (int k = 1; k < Bones; ++k)
        {
            Columns bone = LoadColumns(bones[index[k]]);
            blended.c0 += bone.c0 * weight[k];
            blended.c1 += bone.c1 * weight[k];
            blended.c2 += bone.c2 * weight[k];
            blended.c3 += bone.c3 * weight[k];
        }
        return blended;
    }
}

template <int Bones, int Channels>
void SkinVertices(const Matrix4x4f* bones, const void* source, const void* sourceEnd, const void* influences,
                  void* destination)
{
    constexpr int kVertexSize = Channels == kVertexPositions ? 12 : Channels == kVertexPositionsNormals ? 24 : 40;
    constexpr int kInfluenceSize = Bones == 1 ? 4 : Bones == 2 ? (int)sizeof(BoneInfluence2) : (int)sizeof(BoneInfluence4);
    const uint8_t* vertex = static_cast<const uint8_t*>(source);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (; vertex < end; vertex += kVertexSize, influence += kInfluenceSize)
    {
        const Columns m = BlendBones<Bones>(bones, influence);
        float value[10];
        std::memcpy(value, vertex, kVertexSize);
        Store3(out, TransformPoint(m, value));
        if constexpr (Channels >= kVertexPositionsNormals)
            Store3(out, TransformDirection(m, value + 3));
        if constexpr (Channels == kVertexPositionsNormalsTangents)
            StoreTangent(out, m, value + 6);
    }
}
}

#define ORMEL_STRIDED_ROW(channels)                                                                            \
    {                                                                                                          \
        &TransformVerticesStrided<channels, 0>, &TransformVerticesStrided<channels, 1>,                        \
            &TransformVerticesStrided<channels, 2>, &TransformVerticesStrided<channels, 3>,                    \
            &TransformVerticesStrided<channels, 4>, &TransformVerticesStrided<channels, 5>                     \
    }
const TransformVerticesStridedFunction TransformVerticesStridedNEON[kVertexChannelSetCount][6] = {
    ORMEL_STRIDED_ROW(kVertexPositions), ORMEL_STRIDED_ROW(kVertexPositionsNormals),
    ORMEL_STRIDED_ROW(kVertexPositionsNormalsTangents)};
#undef ORMEL_STRIDED_ROW

const TransformSpriteVerticesFunction TransformVerticesNEON[kVertexChannelSetCount] = {
    &TransformSpriteVertices<kVertexPositions>, &TransformSpriteVertices<kVertexPositionsNormals>,
    &TransformSpriteVertices<kVertexPositionsNormalsTangents>};

#define ORMEL_SKIN_ROW(bones)                                                                                   \
    {                                                                                                           \
        &SkinVertices<bones, kVertexPositions>, &SkinVertices<bones, kVertexPositionsNormals>,                  \
            &SkinVertices<bones, kVertexPositionsNormalsTangents>                                               \
    }
const SkinVerticesFunction SkinVerticesNEON[3][kVertexChannelSetCount] = {ORMEL_SKIN_ROW(1), ORMEL_SKIN_ROW(2),
                                                                         ORMEL_SKIN_ROW(4)};
#undef ORMEL_SKIN_ROW
