#include "Runtime/Math/VertexKernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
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

#if defined(__SSE2__)
// A position's x and y in the low lanes, and its z in the lowest, through memcpy: vertices
// need not be aligned for 8-byte values.
inline __m128 LoadXY(const uint8_t* p)
{
    double pair;
    std::memcpy(&pair, p, sizeof(pair));
    return _mm_castpd_ps(_mm_set_sd(pair));
}

inline __m128 LoadZ(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p + 8, sizeof(value));
    return _mm_set_ss(value);
}

// Positions alone, four vertices at a time: their x, y and z gathered into one register each,
// each output row a register, written back as three packed vertices' worth. Every lane adds
// ((m0 x + m1 y) + m2 z) + m3 as the one-vertex code does, so the bytes are the same. Answers
// where the vertices it left (fewer than four) begin.
const uint8_t* TransformPositionsByFour(const Columns& m, const uint8_t* position, const uint8_t* end, size_t stride,
                                        uint8_t*& out)
{
    // Each element spread from its column in a register: few vertices a call make this count.
    const __m128 columns[4] = {(__m128)m.c0, (__m128)m.c1, (__m128)m.c2, (__m128)m.c3};
    __m128 rows[3][4];
    for (int column = 0; column < 4; ++column)
    {
        rows[0][column] = _mm_shuffle_ps(columns[column], columns[column], _MM_SHUFFLE(0, 0, 0, 0));
        rows[1][column] = _mm_shuffle_ps(columns[column], columns[column], _MM_SHUFFLE(1, 1, 1, 1));
        rows[2][column] = _mm_shuffle_ps(columns[column], columns[column], _MM_SHUFFLE(2, 2, 2, 2));
    }
    while ((size_t)(end - position) >= 4 * stride)
    {
        const uint8_t* p1 = position + stride;
        const uint8_t* p2 = p1 + stride;
        const uint8_t* p3 = p2 + stride;
        const __m128 xy01 = _mm_movelh_ps(LoadXY(position), LoadXY(p1));
        const __m128 xy23 = _mm_movelh_ps(LoadXY(p2), LoadXY(p3));
        const __m128 xs = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 ys = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 zs =
            _mm_movelh_ps(_mm_unpacklo_ps(LoadZ(position), LoadZ(p1)), _mm_unpacklo_ps(LoadZ(p2), LoadZ(p3)));
        __m128 out3[3];
        for (int row = 0; row < 3; ++row)
            out3[row] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(rows[row][0], xs), _mm_mul_ps(rows[row][1], ys)),
                                              _mm_mul_ps(rows[row][2], zs)),
                                   rows[row][3]);
        const __m128 x = out3[0], y = out3[1], zz = out3[2];
        const __m128 xyLow = _mm_unpacklo_ps(x, y);
        const __m128 xyHigh = _mm_unpackhi_ps(x, y);
        // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
        const __m128 first = _mm_shuffle_ps(xyLow, _mm_shuffle_ps(zz, x, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0));
        const __m128 second = _mm_shuffle_ps(_mm_shuffle_ps(y, zz, _MM_SHUFFLE(1, 1, 1, 1)), xyHigh, _MM_SHUFFLE(1, 0, 2, 0));
        const __m128 zxy = _mm_shuffle_ps(zz, xyHigh, _MM_SHUFFLE(3, 2, 3, 2));
        const __m128 third = _mm_shuffle_ps(zxy, zxy, _MM_SHUFFLE(1, 3, 2, 0));
        _mm_storeu_ps(reinterpret_cast<float*>(out), first);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 16), second);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 32), third);
        out += 48;
        position = p3 + stride;
    }
    return position;
}
#endif

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORMEL_POSITIONS_BY_EIGHT 1
// The same, eight vertices at a time on processors with AVX2: vertices 0 to 3 in the low half
// of each register, 4 to 7 in the high half, every operation as above in each half (no fused
// multiply-add: the bytes stay the same).
__attribute__((target("avx2"))) const uint8_t* TransformPositionsByEight(const Matrix4x4f& matrix,
                                                                        const uint8_t* position, const uint8_t* end,
                                                                        size_t stride, uint8_t*& out)
{
    __m256 rows[3][4];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            rows[row][column] = _mm256_broadcast_ss(&matrix.m_Data[column * 4 + row]);
    uint8_t* written = out;
    while ((size_t)(end - position) >= 8 * stride)
    {
        const uint8_t* p[8];
        for (int v = 0; v < 8; ++v)
            p[v] = position + v * stride;
        const __m256 xy01 =
            _mm256_set_m128(_mm_movelh_ps(LoadXY(p[4]), LoadXY(p[5])), _mm_movelh_ps(LoadXY(p[0]), LoadXY(p[1])));
        const __m256 xy23 =
            _mm256_set_m128(_mm_movelh_ps(LoadXY(p[6]), LoadXY(p[7])), _mm_movelh_ps(LoadXY(p[2]), LoadXY(p[3])));
        const __m256 xs = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 ys = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256 zs = _mm256_set_m128(
            _mm_movelh_ps(_mm_unpacklo_ps(LoadZ(p[4]), LoadZ(p[5])), _mm_unpacklo_ps(LoadZ(p[6]), LoadZ(p[7]))),
            _mm_movelh_ps(_mm_unpacklo_ps(LoadZ(p[0]), LoadZ(p[1])), _mm_unpacklo_ps(LoadZ(p[2]), LoadZ(p[3]))));
        __m256 out3[3];
        for (int row = 0; row < 3; ++row)
            out3[row] = _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(rows[row][0], xs), _mm256_mul_ps(rows[row][1], ys)),
                              _mm256_mul_ps(rows[row][2], zs)),
                rows[row][3]);
        const __m256 x = out3[0], y = out3[1], zz = out3[2];
        const __m256 xyLow = _mm256_unpacklo_ps(x, y);
        const __m256 xyHigh = _mm256_unpackhi_ps(x, y);
        // In each half: x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
        const __m256 first =
            _mm256_shuffle_ps(xyLow, _mm256_shuffle_ps(zz, x, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0));
        const __m256 second =
            _mm256_shuffle_ps(_mm256_shuffle_ps(y, zz, _MM_SHUFFLE(1, 1, 1, 1)), xyHigh, _MM_SHUFFLE(1, 0, 2, 0));
        const __m256 zxy = _mm256_shuffle_ps(zz, xyHigh, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 third = _mm256_shuffle_ps(zxy, zxy, _MM_SHUFFLE(1, 3, 2, 0));
        // Vertices 0 to 3, then 4 to 7: the low halves, then the high ones.
        _mm256_storeu_ps(reinterpret_cast<float*>(written), _mm256_permute2f128_ps(first, second, 0x20));
        _mm256_storeu_ps(reinterpret_cast<float*>(written + 32), _mm256_permute2f128_ps(third, first, 0x30));
        _mm256_storeu_ps(reinterpret_cast<float*>(written + 64), _mm256_permute2f128_ps(second, third, 0x31));
        written += 96;
        position += 8 * stride;
    }
    out = written;
    return position;
}

bool HasAVX2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <int Channels, int ExtraWords>
void TransformVerticesStrided(const void* sourcePositions, const void* sourceEnd, const void* sourceExtra,
                              const Matrix4x4f* matrix, void* destination, int sourceStride, const void* sourceTangents)
{
    const uint8_t* position = static_cast<const uint8_t*>(sourcePositions);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* extra = static_cast<const uint8_t*>(sourceExtra);
    const uint8_t* tangent = static_cast<const uint8_t*>(sourceTangents);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Each of the wider loops first spreads the matrix over registers: asked only with
    // vertices to take. Small meshes (eight vertices) are often done after the first.
#if defined(ORMEL_POSITIONS_BY_EIGHT)
    if constexpr (Channels == kVertexPositions && ExtraWords == 0)
    {
        if ((size_t)(end - position) >= 8 * (size_t)sourceStride && HasAVX2())
        {
            position = TransformPositionsByEight(*matrix, position, end, (size_t)sourceStride, out);
            if (position >= end)
                return;
        }
    }
#endif
    const Columns m = LoadColumns(*matrix);
    Columns n = m;
    if constexpr (Channels >= kVertexPositionsNormals)
    {
        const float scale = NormalTransformScale(*matrix);
        n.c0 *= scale;
        n.c1 *= scale;
        n.c2 *= scale;
    }
#if defined(__SSE2__)
    if constexpr (Channels == kVertexPositions && ExtraWords == 0)
        if ((size_t)(end - position) >= 4 * (size_t)sourceStride)
            position = TransformPositionsByFour(m, position, end, (size_t)sourceStride, out);
#endif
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
    constexpr int kInfluenceSize = Bones == 1 ? 4 : Bones == 2 ? (int)sizeof(SkinningInfluence2) : (int)sizeof(SkinningInfluence4);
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
