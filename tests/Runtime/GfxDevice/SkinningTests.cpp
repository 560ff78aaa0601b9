// CPU skinning jobs: each mesh's record copied and run on the job scheduler into its mapped
// destination, which stays mapped until every job of the pass has finished.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/Graphics/SkinJob.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/CurrentRecordingDevice.h"

namespace
{
// Positions only, in one stream that can be mapped or not.
struct Destination
{
    std::vector<float> positions;
    VertexBufferData data;

    // Filled with -1, a value that none of the skinned results contain, so untouched positions
    // stand out.
    explicit Destination(int vertexCount) : positions((size_t)vertexCount * 3, -1.0f)
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.streams[0] = {.channelMask = 1u << kShaderChannelVertex, .offset = 0, .stride = 12};
        // Points into this object's own vector. A copy of a Destination would still point at the
        // storage of the one it was copied from.
        data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
        data.bufferSize = (uint32_t)(positions.size() * 4);
        data.vertexCount = vertexCount;
    }
    void Fill(VBO& vbo, VertexStreamMode mode)
    {
        vbo.SetVertexStreamMode(0, mode);
        vbo.UpdateVertexData(data);
    }
};

// Notes, when stream 0 is unmapped, whether the pass's slow job had finished.
std::atomic<bool> s_JobFinished(false);
// Atomic because the routines that count run on job threads while the test's thread reads the
// totals.
std::atomic<int> s_Runs(0);
std::atomic<int> s_Releases(0);

class WatchingVBO : public RecordingVBO
{
public:
    using RecordingVBO::RecordingVBO;
    void UnmapVertexStream(unsigned stream) override
    {
        // Sampled before the call is passed on, so it shows the state of the job at the moment the
        // unmapping begins.
        finishedAtUnmap = s_JobFinished.load();
        RecordingVBO::UnmapVertexStream(stream);
    }
    bool finishedAtUnmap = false;
};

// Replaces the skinning routines while it lives.
class SkinningRoutines
{
public:
    // The routines are shared by the whole process. The current ones are saved before the body
    // replaces them, and the object has to live past EndSkinning, which still runs and releases
    // jobs through them. The counters restart here, so each test counts from zero.
    SkinningRoutines(void (*run)(SkinJob&), void (*release)(SkinJob&)) : m_Saved(GetSkinJobRoutines())
    {
        SkinJobRoutines routines;
        routines.run = run;
        routines.release = release;
        SetSkinJobRoutines(routines);
        s_Runs = 0;
        s_Releases = 0;
        s_JobFinished = false;
    }
    ~SkinningRoutines() { SetSkinJobRoutines(m_Saved); }

private:
    SkinJobRoutines m_Saved;
};

void CountRun(SkinJob&)
{
    ++s_Runs;
}

// Frees nothing, so it suits only records that own no matrices, such as the zeroed ones of the
// first two tests.
void CountRelease(SkinJob&)
{
    ++s_Releases;
}

// The mesh code's own routines, counting releases that really free a block.
void ReleaseOwnedBones(SkinJob& job)
{
    // Checked before the block is freed, while the record still tells whether it owned one.
    if (job.matrixBlock != nullptr)
        ++s_Releases;
    job.FreeMatrices();
}

// Takes its time, then writes its destination.
void SlowRun(SkinJob& job)
{
    // The delay leaves time for an EndSkinning that does not wait to unmap too early and be
    // caught. The flag is raised only after the copy, so a finished job has also written its
    // destination.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    float written[3] = {7, 8, 9};
    std::memcpy(job.destination, written, sizeof(written));
    s_JobFinished = true;
    ++s_Runs;
}

// The process's job scheduler while the test runs.
class WithJobScheduler : public ::testing::Test
{
protected:
    WithJobScheduler() { CreateJobScheduler(); }
    ~WithJobScheduler() override { DestroyJobScheduler(); }
    // Members are constructed before the constructor's body and destroyed after the destructor's,
    // so the device exists before the scheduler is created and outlives it.
    CurrentRecordingDevice device;
};

typedef WithJobScheduler SkinningJobs;
} // namespace

TEST_F(SkinningJobs, ADestinationThatCannotBeMappedAnswersFalseReleasesTheRecordAndLeavesNoJob)
{
    SkinningRoutines routines(CountRun, CountRelease);
    Destination target(3);
    VBO* vbo = device->CreateVBO();
    // This mode makes the mapping fail, so SkinMesh gives up before a job exists. It still has to
    // release the record itself, since no later step would.
    target.Fill(*vbo, kStreamModeNoAccess);
    SkinJob job = SkinJob::Zeroed();
    device->BeginSkinning(2);
    EXPECT_FALSE(device->SkinMesh(job, vbo));
    EXPECT_EQ(s_Releases, 1);
    // Empties the log so that the unmap count below covers EndSkinning alone.
    device.Calls().Clear();
    device->EndSkinning();
    EXPECT_EQ(s_Runs, 0) << "no job ran";
    EXPECT_EQ(s_Releases, 1) << "nothing left to release";
    EXPECT_EQ(device.Calls().Count("VBO::UnmapVertexStream"), 0);
    device->DeleteVBO(vbo);
}

TEST_F(SkinningJobs, EndSkinningWaitsForEveryJobBeforeItUnmaps)
{
    ASSERT_NE(GetJobScheduler(), nullptr);
    SkinningRoutines routines(SlowRun, CountRelease);
    Destination target(1);
    // Lives on the stack, so unlike the buffers from CreateVBO it is not handed to DeleteVBO.
    WatchingVBO vbo(*device);
    target.Fill(vbo, kStreamModeDynamic);
    SkinJob job = SkinJob::Zeroed();
    device->BeginSkinning(1);
    ASSERT_TRUE(device->SkinMesh(job, &vbo));
    // SkinMesh returns with the stream still mapped, because the job may not have written to it
    // yet.
    EXPECT_TRUE(vbo.IsMappedVertexStream(0));
    device->EndSkinning();
    EXPECT_TRUE(vbo.finishedAtUnmap) << "unmapped while the job still ran";
    EXPECT_FALSE(vbo.IsMappedVertexStream(0));
    EXPECT_EQ(s_Runs, 1);
    EXPECT_EQ(s_Releases, 1);
    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    float written[3];
    std::memcpy(written, mapped.buffer, sizeof(written));
    EXPECT_EQ(written[1], 8.0f) << "the job wrote the mapped copy";
}

TEST_F(SkinningJobs, MeshesAreSkinnedIntoTheirBuffersAndTheirBonesFreed)
{
    SkinningRoutines routines(RunSkinJob, ReleaseOwnedBones);
    const float source[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // Vertex 0 follows bone 1, which is moved, and vertex 1 follows bone 0, which is the identity.
    // For mesh 1 the shift is 20, so its positions become 21, 0, 0 and 0, 1, 0. Crossing the bones
    // makes a mix-up of the two visible.
    const uint32_t bones[2] = {1, 0};
    std::vector<Destination> targets;
    // Room for all three up front, so no target is relocated while the loop adds the others.
    targets.reserve(3);
    std::vector<VBO*> buffers;
    device->BeginSkinning(3);
    for (int mesh = 0; mesh < 3; ++mesh)
    {
        targets.emplace_back(2);
        buffers.push_back(device->CreateVBO());
        targets.back().Fill(*buffers.back(), kStreamModeWritePersist);
        SkinJob job = SkinJob::Zeroed();
        job.sourceVertices = source;
        job.influences = bones;
        job.vertexCount = 2;
        job.bonesPerVertex = 1;
        job.sourceStride = job.destinationStride = 12;
        // Set before AllocateMatrices, which takes no size and can learn the number of bones only
        // from the record.
        job.boneCount = 2;
        job.AllocateMatrices();
        Matrix4x4f* poses = job.skinMatrices;
        ASSERT_NE(poses, nullptr);
        Matrix4x4SetIdentity(poses[0]);
        Matrix4x4SetTranslate(poses[1], Vector3f(10.0f * (mesh + 1), 0, 0));
        EXPECT_TRUE(device->SkinMesh(job, buffers.back()));
    }
    // Some jobs may have run by now, but the matrices are released by EndSkinning and not by the
    // job.
    EXPECT_EQ(s_Releases, 0);
    device->EndSkinning();
    EXPECT_EQ(s_Releases, 3) << "each record's bones were freed";
    for (int mesh = 0; mesh < 3; ++mesh)
    {
        int stride;
        const float* positions = reinterpret_cast<const float*>(
            static_cast<BufferedVBO*>(buffers[mesh])->GetChannelData(kShaderChannelVertex, stride));
        EXPECT_EQ(std::vector<float>(positions, positions + 6),
                  (std::vector<float>{1 + 10.0f * (mesh + 1), 0, 0, 0, 1, 0}))
            << "mesh " << mesh << ": vertex 0 by bone 1, vertex 1 by bone 0";
        device->DeleteVBO(buffers[mesh]);
    }
}

TEST_F(SkinningJobs, JobsBeyondTheRoomOfThePassAndRecordsNamingMissingBonesAreRefused)
{
    SkinningRoutines routines(RunSkinJob, ReleaseOwnedBones);
    LogRecorder log;
    const float source[3] = {1, 2, 3};
    // The record has two bones, so the valid numbers are 0 and 1, and 2 is the first one past the
    // end.
    uint32_t bone = 2;
    float destination[3] = {-1, -1, -1};
    // Each call builds a fresh record with its own matrices. The influence is a pointer to the
    // shared variable, so changing bone changes what later records refer to. The record names its
    // destination itself because SkinMesh is given no buffer here.
    auto job = [&] {
        SkinJob record = SkinJob::Zeroed();
        record.sourceVertices = source;
        record.influences = &bone;
        record.vertexCount = 1;
        record.bonesPerVertex = 1;
        record.sourceStride = record.destinationStride = 12;
        record.destination = destination;
        record.boneCount = 2;
        record.activeBlendShapes = 1;
        record.AllocateMatrices();
        Matrix4x4f* bones = record.skinMatrices;
        Matrix4x4SetIdentity(bones[0]);
        Matrix4x4SetIdentity(bones[1]);
        return record;
    };
    // A bone beyond the record's two: the job reports it on its worker and skins nothing.
    device->BeginSkinning(1);
    // The answer is true although nothing will be skinned: the influence is checked only when the
    // job runs, so the message is looked for after EndSkinning.
    EXPECT_TRUE(device->SkinMesh(job(), nullptr));
    device->EndSkinning();
    EXPECT_EQ(log.CountContaining("Skinning job refused: an influence names a bone beyond its 2 bones"), 1)
        << log.Texts();
    EXPECT_EQ(destination[0], -1.0f) << "nothing skinned with a bone that is not there";

    // A second job in a pass with room for one.
    bone = 1;
    device->BeginSkinning(1);
    EXPECT_TRUE(device->SkinMesh(job(), nullptr));
    EXPECT_FALSE(device->SkinMesh(job(), nullptr));
    device->EndSkinning();
    EXPECT_EQ(log.CountContaining("Skinning job refused: BeginSkinning made room for 1 jobs"), 1) << log.Texts();
    // One record was refused by its job, one was skinned, and one was turned away by SkinMesh. The
    // caller frees none of them, whatever SkinMesh answered.
    EXPECT_EQ(s_Releases, 3) << "every record released";
}
