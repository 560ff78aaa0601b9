/*
 * Runs one skinning job through a table of vector kernels, after checking the job's fields and
 * every bone index it names. A job starts zeroed, gets a block holding its bone matrices and blend
 * shape weights, is run, and is then released. The run and release functions are also registered
 * with the skinning layer by a static initialiser.
 */
#include "Runtime/Graphics/WorkerSkinJob.h"

#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Position 12 bytes, normal 12 more, tangent 16 more.
int VertexBytes(int channelSet)
{
    return channelSet == kVertexPositions ? 12 : channelSet == kVertexPositionsNormals ? 24 : 40;
}

// A single-bone influence is a bare 4-byte index with no weight.
int InfluenceBytes(int bones)
{
    return bones == 1 ? 4 : bones == 2 ? (int)sizeof(BoneInfluence2) : (int)sizeof(BoneInfluence4);
}

// Every bone index the influences name lies below the record's bone count.
bool BonesInRange(const WorkerSkinJob& job)
{
    const uint8_t* influence = static_cast<const uint8_t*>(job.influences);
    int bytes = InfluenceBytes(job.bonesPerVertex);
    // With two or four bones the weights come first, so the indices start at byte 8 or 16.
    size_t indexOffset = job.bonesPerVertex == 1 ? 0 : (size_t)job.bonesPerVertex * sizeof(float);
    for (int vertex = 0; vertex < job.vertexCount; ++vertex, influence += bytes)
        for (int k = 0; k < job.bonesPerVertex; ++k)
        {
            uint32_t bone;
            std::memcpy(&bone, influence + indexOffset + (size_t)k * 4, 4);
            // Read as unsigned, an index of -1 becomes 4294967295 and is refused by the same test.
            if (bone >= (uint32_t)job.boneCount)
                return false;
        }
    return true;
}
} // namespace

WorkerSkinJob MakeWorkerSkinJob()
{
    WorkerSkinJob job;
    // Allocation releases the job first and so reads ownsBoneBlock; a job must be zeroed before
    // that.
    std::memset(&job, 0, sizeof(job));
    return job;
}

// The matrices come first and the weights follow directly: with 64-byte matrices, 10 bones put the
// first weight at byte 640. Negative counts return null and leave the job as it was.
Matrix4x4f* AllocateWorkerSkinJobBones(WorkerSkinJob& job, int boneCount, int blendShapeCount)
{
    if (boneCount < 0 || blendShapeCount < 0)
        return nullptr;
    ReleaseWorkerSkinJob(job);
    size_t bytes = (size_t)boneCount * sizeof(Matrix4x4f) + (size_t)blendShapeCount * sizeof(float);
    // Asking for at least one byte lets a job with no bones or weights still hold a non-null
    // block.
    job.boneBlock = (uint8_t*)MallocWithLabel(bytes > 0 ? bytes : 1, 16, kMemSkinning, 0, "", __LINE__);
    job.ownsBoneBlock = job.boneBlock != nullptr ? 1 : 0;
    job.boneCount = job.boneBlock != nullptr ? boneCount : 0;
    job.blendShapeCount = job.boneBlock != nullptr ? blendShapeCount : 0;
    return reinterpret_cast<Matrix4x4f*>(job.boneBlock);
}

void RunWorkerSkinJob(WorkerSkinJob& job)
{
    int bones = job.bonesPerVertex;
    int boneRow = bones == 1 ? kSkinOneBone : bones == 2 ? kSkinTwoBones : bones == 4 ? kSkinFourBones : -1;
    // An empty job ends quietly here, even when its other fields would be refused below.
    if (job.vertexCount <= 0)
        return;
    if (boneRow < 0 || job.channelSet < kVertexPositions || job.channelSet > kVertexPositionsNormalsTangents ||
        job.destination == nullptr || job.sourceVertices == nullptr || job.influences == nullptr ||
        job.boneBlock == nullptr)
    {
        ErrorString(FormatString("Skinning job refused: %d bones per vertex, channel set %d, %s", bones,
                                 job.channelSet, job.destination == nullptr ? "no destination" : "no source or bones")
                        .c_str());
        return;
    }
    // Must follow the checks above, because it reads the influences using the bone count per
    // vertex they admitted.
    if (!BonesInRange(job))
    {
        ErrorString(FormatString("Skinning job refused: an influence names a bone beyond its %d bones", job.boneCount)
                        .c_str());
        return;
    }
    const uint8_t* source = static_cast<const uint8_t*>(job.sourceVertices);
    SkinVerticesNEON[boneRow][job.channelSet](reinterpret_cast<const Matrix4x4f*>(job.boneBlock), source,
                                              source + (size_t)job.vertexCount * VertexBytes(job.channelSet),
                                              job.influences, job.destination);
}

// A block the job does not own is only forgotten. Clearing both fields makes a second release
// harmless and a later run refused.
void ReleaseWorkerSkinJob(WorkerSkinJob& job)
{
    if (job.ownsBoneBlock != 0)
        FreeWithLabel(job.boneBlock, kMemSkinning);
    job.boneBlock = nullptr;
    job.ownsBoneBlock = 0;
}

void InstallSkinJobRoutines()
{
    SkinJobRoutines routines;
    routines.run = RunWorkerSkinJob;
    routines.release = ReleaseWorkerSkinJob;
    SetSkinJobRoutines(routines);
}

namespace
{
const bool s_RoutinesInstalled = (InstallSkinJobRoutines(), true);
}
