#include "Runtime/Math/VertexKernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// One float of the source, in every lane. Read straight from the vertex: a copy of the vertex
// on the stack first costs more than the arithmetic.
Float4 Broadcast(const uint8_t* source)
{
    float value;
    std::memcpy(&value, source, sizeof(value));
    return Float4{value, value, value, value};
}

Float4 TransformPoint(const Columns& m, const uint8_t* p)
{
    return m.c0 * Broadcast(p) + m.c1 * Broadcast(p + 4) + m.c2 * Broadcast(p + 8) + m.c3;
}

Float4 TransformDirection(const Columns& m, const uint8_t* d)
{
    return m.c0 * Broadcast(d) + m.c1 * Broadcast(d + 4) + m.c2 * Broadcast(d + 8);
}

// Writes x, y, z: nothing lands past the vertex's last byte.
void Store3(uint8_t*& out, Float4 v)
{
#if defined(__SSE2__)
    // Straight from the register: 8 bytes, then the third lane.
    const __m128 lanes = (__m128)v;
    _mm_storel_pi(reinterpret_cast<__m64*>(out), lanes);
    _mm_store_ss(reinterpret_cast<float*>(out + 8), _mm_movehl_ps(lanes, lanes));
#else
    std::memcpy(out, &v, 12);
#endif
    out += 12;
}

// The tangent: its direction transformed, w passed through.
void StoreTangent(uint8_t*& out, const Columns& m, const uint8_t* tangent)
{
    Float4 result = TransformDirection(m, tangent);
    float w;
    std::memcpy(&w, tangent + 12, sizeof(w));
    result[3] = w;
    std::memcpy(out, &result, 16);
    out += 16;
}

template <int Channels, int ExtraWords>
void TransformVerticesStrided(const void* sourcePositions, const void* sourceEnd, const void* sourceExtra,
                              const Matrix4x4f* matrix, void* destination, int sourceStride, const void* sourceTangents)
{
    const Columns m = LoadColumns(*matrix);
    Columns n = m;
    if constexpr (Channels >= kVertexPositionsNormals)
    {
        const float scale = NormalTransformScale(*matrix);
        n.c0 *= scale;
        n.c1 *= scale;
        n.c2 *= scale;
    }
    const uint8_t* position = static_cast<const uint8_t*>(sourcePositions);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* extra = static_cast<const uint8_t*>(sourceExtra);
    const uint8_t* tangent = static_cast<const uint8_t*>(sourceTangents);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (position < end)
    {
        Store3(out, TransformPoint(m, position));
        if constexpr (Channels >= kVertexPositionsNormals)
            Store3(out, TransformDirection(n, position + 12));
        if constexpr (ExtraWords > 0)
        {
            std::memcpy(out, extra, ExtraWords * 4);
            out += ExtraWords * 4;
            extra += sourceStride;
        }
        if constexpr (Channels == kVertexPositionsNormalsTangents)
        {
            StoreTangent(out, n, tangent);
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
        Store3(out, TransformPoint(m, vertex));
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

Float4 Load4(const float* source)
{
    Float4 value;
    std::memcpy(&value, source, sizeof(value));
    return value;
}

// The blended bone matrix of one vertex, all sixteen elements. Inlined and unrolled into the
// vertex loop, so that the sums stay in registers.
template <int Bones>
[[gnu::always_inline]] inline Columns BlendBones(const Matrix4x4f* bones, const uint8_t* influence)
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
        const float* first = bones[index[0]].m_Data;
        Float4 c0 = Load4(first) * weight[0];
        Float4 c1 = Load4(first + 4) * weight[0];
        Float4 c2 = Load4(first + 8) * weight[0];
        Float4 c3 = Load4(first + 12) * weight[0];
#pragma GCC unroll 4
        for (int k = 1; k < Bones; ++k)
        {
            const float* bone = bones[index[k]].m_Data;
            c0 += Load4(bone) * weight[k];
            c1 += Load4(bone + 4) * weight[k];
            c2 += Load4(bone + 8) * weight[k];
            c3 += Load4(bone + 12) * weight[k];
        }
        return Columns{c0, c1, c2, c3};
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
        Store3(out, TransformPoint(m, vertex));
        if constexpr (Channels >= kVertexPositionsNormals)
            Store3(out, TransformDirection(m, vertex + 12));
        if constexpr (Channels == kVertexPositionsNormalsTangents)
            StoreTangent(out, m, vertex + 24);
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
