#pragma once
// A CPU skinning job: one mesh's vertices (packed positions, normals and tangents) skinned
// by 1, 2 or 4 bones each into a destination, which the device points at the mapped
// vertex buffer. The device copies the record whole (120 bytes) and schedules it; the job
// reads the bone matrices from a block the caller allocates for it, which the record owns
// until the device releases it. The graphics library installs the run and the release as
// the device's skinning job routines.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Math/VertexKernels.h"

struct WorkerSkinJob
{
    // Packed vertices of the channel set: 12, 24 or 40 bytes each.
    const void* sourceVertices;
    // One influence per vertex: a bone index (1 bone), BoneInfluence2 or BoneInfluence4.
    const void* influences;
    int32_t vertexCount;
    // 1, 2 or 4.
    int32_t bonesPerVertex;
    // VertexChannelSet.
    int32_t channelSet;
    int32_t boneCount;
    // Where the skinned vertices go, in the source's layout; the device sets it.
    void* destination;
    int32_t blendShapeCount;
    int32_t reserved0;
    const void* reserved1;
    // The block below is the record's, freed by ReleaseWorkerSkinJob.
    uint8_t ownsBoneBlock;
    uint8_t padding[7];
    // Bone matrices (64 bytes each), then blend-shape weights (4 bytes each).
    uint8_t* boneBlock;
    uint8_t reserved2[48];
};
static_assert(sizeof(WorkerSkinJob) == kWorkerSkinJobSize, "the device copies skinning records whole");
static_assert(offsetof(WorkerSkinJob, destination) == kWorkerSkinJobDestinationOffset,
              "the device points the destination at the mapped buffer");
static_assert(offsetof(WorkerSkinJob, boneBlock) == kWorkerSkinJobBoneBlockOffset,
              "the device's worker reads the bone block there");

// A record with no vertices, no bones and nothing owned.
WorkerSkinJob MakeWorkerSkinJob();
// Gives the record a block for its bone matrices and blend-shape weights (skinning memory);
// answers the bone matrices. Null for negative counts.
Matrix4x4f* AllocateWorkerSkinJobBones(WorkerSkinJob& job, int boneCount, int blendShapeCount);
// Skins the vertices into the destination. A record that names a bone beyond its bones,
// an unknown bone or channel count, or no destination is reported and skins nothing.
void RunWorkerSkinJob(WorkerSkinJob& job);
// Frees what the record owns; the record then owns nothing.
void ReleaseWorkerSkinJob(WorkerSkinJob& job);
// Installs the two with the device layer (done when the library is linked; tests that
// replaced them call it again).
void InstallSkinJobRoutines();
