#pragma once
// The inner loops of mesh batching and CPU skinning: batches of vertices transformed by one
// matrix, and vertices skinned by 1, 2 or 4 bone matrices each. The routines are fixed by
// their buffer layouts, which the batching and skinning code builds and the graphics
// devices upload as they are; each is a leaf with no allocation, no lock and no failure.
//
// A point p transformed by M is M * (x, y, z, 1) without division by w; a direction uses the
// upper 3x3 part only, with no normalisation. Packed vertices keep position (3 floats), then
// normal (3 floats), then any further channels, and the tangent (4 floats, w last) at the end.

#include <cmath>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

// Which channels a routine reads and writes.
enum VertexChannelSet
{
    kVertexPositions = 0,
    kVertexPositionsNormals = 1,
    kVertexPositionsNormalsTangents = 2,
    kVertexChannelSetCount = 3
};

// What mesh batching multiplies normals and tangents by after the matrix's 3x3 part: one over
// the length of the matrix's x axis, so that a uniform scale leaves unit normals unit; 1 when
// that length is at most 0.000001. The kernels and the portable loop of TransformVertices
// share it, and so give the same bytes.
inline float NormalTransformScale(const Matrix4x4f& m)
{
    const float length = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
    return length > 0.000001f ? 1.0f / length : 1.0f;
}

// The strided transform of mesh batching: source vertices interleaved with the given stride
// (at least 1), the position, extra-data and tangent pointers advancing together until the
// position pointer reaches the end; a normal, when read, follows the position directly. The
// destination is packed: position, normal (when read), 0 to 5 words of extra data copied
// unchanged, tangent (when read) with w copied unchanged. Normals and tangents go through the
// 3x3 part times NormalTransformScale. Each lane computes what the portable loop computes, in
// the same order of operations.
typedef void (*TransformVerticesStridedFunction)(const void* sourcePositions, const void* sourceEnd,
                                                 const void* sourceExtra, const Matrix4x4f* matrix,
                                                 void* destination, int sourceStride, const void* sourceTangents);
// Indexed by channel set and by the number of extra 4-byte words.
extern const TransformVerticesStridedFunction TransformVerticesStridedNEON[kVertexChannelSetCount][6];

// The sprite transform: source records of position and texture coordinates (20 bytes). Each
// output vertex is position, then for the normal sets minus the matrix's Z axis as normal,
// the colour, the texture coordinates, and for the tangent set the matrix's X axis with w -1.
typedef void (*TransformSpriteVerticesFunction)(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                                void* destination, uint32_t color);
extern const TransformSpriteVerticesFunction TransformVerticesNEON[kVertexChannelSetCount];

// Skinning influences, one per vertex (1-bone skinning takes one uint32 bone index).
struct SkinningInfluence2
{
    float weight[2];
    uint32_t boneIndex[2];
};
static_assert(sizeof(SkinningInfluence2) == 16);

struct SkinningInfluence4
{
    float weight[4];
    uint32_t boneIndex[4];
};
static_assert(sizeof(SkinningInfluence4) == 32);

// Each vertex by B = sum of weight * bone matrix over its influences (all 16 elements,
// weights as given); source and destination share the packed layout of the channel set:
// 12, 24 or 40 bytes.
typedef void (*SkinVerticesFunction)(const Matrix4x4f* bones, const void* source, const void* sourceEnd,
                                     const void* influences, void* destination);
enum SkinBoneCount
{
    kSkinOneBone = 0,
    kSkinTwoBones = 1,
    kSkinFourBones = 2
};
// Indexed by SkinBoneCount and channel set.
extern const SkinVerticesFunction SkinVerticesNEON[3][kVertexChannelSetCount];
