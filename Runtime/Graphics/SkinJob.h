#pragma once
// CPU skinning: one mesh's vertices deformed by its active blend shapes, then blended between
// 1, 2 or 4 bones each, into a destination that the device points at the renderer's mapped
// vertex buffer. Everything a deformation reads is gathered into one self-contained record,
// so that it runs on any job-scheduler thread without touching engine objects. The device
// copies the record whole (120 bytes) and schedules it; the record owns one block holding
// the skin matrices and the blend weights until the device frees it. The graphics library
// installs the run and the free as the device's skinning job routines.
//
// Vertices keep position (3 floats) at offset 0, the normal (3 floats) at the normal offset
// and the tangent (4 floats, w = handedness) at the tangent offset. The vectorised kernels
// take the packed forms (strides 12, 24 and 40); the scalar kernels take any layout and
// write the same bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class GPUSkinningInfo;
struct BlendShapeData;

struct SkinJob
{
    const void* sourceVertices;
    // One per vertex: a uint32 bone index (1 bone), BoneInfluence2 (2) or BoneInfluence (4).
    const void* influences;
    int32_t vertexCount;
    // 1, 2 or 4; 0 for a job without bones.
    int32_t bonesPerVertex;
    // Skin matrices in the block.
    int32_t boneCount;
    int32_t sourceStride;
    // Where the skinned vertices go; the device sets it to the mapped buffer.
    void* destination;
    // Channels 0 .. activeBlendShapes - 1 are applied, with the weights in the block.
    int32_t activeBlendShapes;
    int32_t destinationStride;
    const BlendShapeData* blendShapeData;
    int32_t normalOffset;
    int32_t tangentOffset;
    // One allocation (64-byte aligned, "Skinning") holding the skin matrices, then the blend
    // weights; the record's to free.
    uint8_t* matrixBlock;
    Matrix4x4f* skinMatrices;
    float* blendWeights;
    // The renderer's device skinning object when the job is skinned on the device.
    GPUSkinningInfo* gpuSkinning;
    uint8_t hasNormals;
    uint8_t hasTangents;
    uint8_t gpu;
    uint8_t padding[21];

    // A record with nothing in it.
    static SkinJob Zeroed();
    // One block for boneCount matrices and activeBlendShapes weights (none when both are 0);
    // a negative count or a failed allocation leaves the record without matrices and with
    // both counts 0. A block the record had is freed first.
    void AllocateMatrices();
    // Frees the block, if any; the record then has no matrices and no weights.
    void FreeMatrices();
};
static_assert(sizeof(SkinJob) == kSkinJobSize, "the device copies skinning records whole");
static_assert(offsetof(SkinJob, destination) == kSkinJobDestinationOffset,
              "the device points the destination at the mapped buffer");
static_assert(offsetof(SkinJob, matrixBlock) == kSkinJobBoneBlockOffset, "the device's worker frees the block there");

// The deformation: a plain copy without bones and blend shapes; the blend shapes applied
// (into the destination when there are no bones); the bones by a vectorised kernel, or the
// scalar ones when it cannot take the layout. A record with no source or destination, an
// unknown bone count or an influence naming a bone beyond its matrices is reported and
// writes nothing.
void RunSkinJob(SkinJob& job);
// The scalar kernels, by bones per vertex and channels (no normals: positions only; a source
// with tangents but no normals passes its tangents through unchanged).
void SkinVerticesScalar(SkinJob& job);
// The vectorised kernels; false, leaving the job to the scalar ones, for a layout that is not
// a packed form or a source with tangents but no normals.
bool TrySkinVerticesNEON(SkinJob& job);

// Each normal := the normalised sum of the (unnormalised) face normals of the triangles that
// use the vertex, (0, 0, 0) when none does. Positions and normals are read and written at
// their strides; indices are 32-bit, three a triangle; a triangle naming a vertex at or past
// vertexCount is passed over.
void CalculateVertexNormals(const void* positions, size_t positionStride, const uint32_t* indices,
                            size_t vertexCount, size_t triangleCount, void* normals, size_t normalStride);

// Installs RunSkinJob and SkinJob::FreeMatrices as the device's skinning routines (done when
// the library is linked; tests that replaced them call it again).
void InstallSkinJobRoutines();
