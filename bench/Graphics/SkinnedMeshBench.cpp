// CPU skinning of 10,000 vertices with positions, normals and tangents by 4 bones each: the
// vectorised kernel against the scalar kernel that writes the same bytes (goal: at most 0.8 of
// its time); and the frame's skinning pass over 64 visible renderers of such a mesh on the job
// scheduler with four workers against one worker (goal: at most half its time, on four or more
// processors). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinJob.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
// Two fixtures feed two pairs of rows, and each fixture is built once, on first use, then shared
// by both rows of its pair so that they work on identical data. The kernel rows call a skinning
// function directly on one prepared job in plain memory. The pass rows go through the engine
// instead: a scene of renderers is set up once, and each row replaces the job scheduler before it
// times the pass. The main function then compares rows by their registered names.
const int kVertexCount = 10000;
const int kBoneCount = 32;
const int kRendererCount = 64;

// The kernels' job: packed vertices, random bones and four influences a vertex.
struct KernelFixture
{
    // Ten floats a vertex: three of position, three of normal and four of tangent.
    std::vector<float> source;
    std::vector<float> destination;
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence> influences;
    // Holds raw pointers into the four vectors above, so none of them may be resized once the
    // constructor has filled it in.
    SkinJob job = SkinJob::Zeroed();

    KernelFixture() : source(kVertexCount * 10), destination(kVertexCount * 10), bones(kBoneCount), influences(kVertexCount)
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (float& element : source)
            element = value(random);
        for (Matrix4x4f& bone : bones)
            for (float& element : bone.m_Data)
                element = value(random);
        for (BoneInfluence& influence : influences)
            for (int k = 0; k < 4; ++k)
            {
                // Four weights of 0.25 sum to 1. The remainder keeps each index within 0 to 31,
                // inside the bone array; one vertex may draw the same bone twice.
                influence.weight[k] = 0.25f;
                influence.boneIndex[k] = (int32_t)(random() % kBoneCount);
            }
        job.sourceVertices = source.data();
        job.destination = destination.data();
        job.influences = influences.data();
        job.vertexCount = kVertexCount;
        job.bonesPerVertex = 4;
        job.boneCount = kBoneCount;
        job.skinMatrices = bones.data();
        // The byte layout of those ten floats: 10 * 4 = 40 a vertex, the normal after three floats
        // at 12, the tangent after six at 24, its four floats ending at 40.
        job.sourceStride = job.destinationStride = 40;
        job.normalOffset = 12;
        job.tangentOffset = 24;
        job.hasNormals = job.hasTangents = 1;
    }
};

KernelFixture& GetKernelFixture()
{
    static KernelFixture fixture;
    return fixture;
}

void SkinVectorisedKernel(benchmark::State& state)
{
    KernelFixture& f = GetKernelFixture();
    for (auto _ : state)
    {
        TrySkinVerticesNEON(f.job);
        // Makes the compiler treat the skinned output as read, so the writes can't be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void SkinScalarKernel(benchmark::State& state)
{
    KernelFixture& f = GetKernelFixture();
    for (auto _ : state)
    {
        SkinVerticesScalar(f.job);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

// 64 visible renderers of one skinned mesh on 32 bone transforms, drawn by a device that
// keeps no calls.
struct PassFixture
{
    // The engine is given this member's address, so the fixture has to live as long as anything
    // may draw; the static in GetPassFixture sees to that.
    RecordingGfxDevice device;

    PassFixture()
    {
        ormel::bench::StartEngineWithClasses();
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        std::mt19937 random(9);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->GetSkin().resize_initialized(kVertexCount);
        for (BoneInfluence& influence : mesh->GetSkin())
            for (int k = 0; k < 4; ++k)
            {
                influence.weight[k] = 0.25f;
                influence.boneIndex[k] = (int32_t)(random() % kBoneCount);
            }
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        // One bind pose for each bone index the skin can name. As identities they leave the bones'
        // own transforms to decide the skinning.
        mesh->GetBindPoses().resize_initialized(kBoneCount, identity);
        std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount, Vector3f(0, 1, 0));
        std::vector<Vector4f> tangents(kVertexCount, Vector4f(1, 0, 0, -1));
        for (Vector3f& position : positions)
            position = Vector3f(value(random), value(random), value(random));
        mesh->SetVertices(positions.data(), kVertexCount);
        mesh->SetNormals(normals.data(), kVertexCount);
        mesh->SetTangents(tangents.data(), kVertexCount);
        std::vector<uint32_t> triangles;
        // Stops at v = 9996, which gives 3,333 triangles; vertex 9,999 is in none of them but
        // still belongs to the mesh.
        for (uint32_t v = 0; v + 2 < kVertexCount; v += 3)
            triangles.insert(triangles.end(), {v, v + 1, v + 2});
        mesh->SetTriangles(triangles.data(), (uint32_t)triangles.size(), 0, kPrimitiveTriangles, 0);

        std::vector<PPtr<Transform>> bones;
        for (int i = 0; i < kBoneCount; ++i)
        {
            Ormel::GameObject* bone = CreateGameObjectWithComponents("Bone", "Transform", nullptr);
            bone->GetTransform()->SetWorldPosition(Vector3f(value(random), value(random), value(random)));
            bones.push_back(PPtr<Transform>(bone->GetTransform()));
        }
        // All the renderers share one mesh and one set of bones, so a pass covers 64 * 10,000 =
        // 640,000 vertices.
        for (int i = 0; i < kRendererCount; ++i)
        {
            Ormel::GameObject* body = CreateGameObjectWithComponents("Body", "Transform", "SkinnedMeshRenderer", nullptr);
            SkinnedMeshRenderer* renderer = body->QueryComponent<SkinnedMeshRenderer>();
            renderer->SetBones(bones);
            renderer->SetMesh(mesh->GetInstanceID());
            renderer->AfterLoad(kAfterLoadInstantiate);
            renderer->SetQuality(4);
            // No camera culls here, so visibility is reported by hand.
            renderer->OnBecameVisibleHandler();
        }
    }
};

PassFixture& GetPassFixture()
{
    static PassFixture fixture;
    return fixture;
}

// The benchmark library may call a row several times while it settles the iteration count, so each
// call sets up its own scheduler and removes it afterwards. The first destroy can therefore run
// when the previous call has already removed the scheduler.
void SkinPass(benchmark::State& state, int workers)
{
    // Called for its effect only: the engine start and scene building happen before the scheduler
    // is swapped and outside the timed loop.
    GetPassFixture();
    DestroyJobScheduler();
    CreateJobScheduler(workers);
    for (auto _ : state)
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    // The 64-bit iteration count comes first, so the whole product is computed in 64 bits.
    state.SetItemsProcessed(state.iterations() * kRendererCount * kVertexCount);
    DestroyJobScheduler();
}

void SkinPassFourWorkers(benchmark::State& state)
{
    SkinPass(state, 4);
}

void SkinPassOneWorker(benchmark::State& state)
{
    SkinPass(state, 1);
}

BENCHMARK(SkinVectorisedKernel);
BENCHMARK(SkinScalarKernel);
// Skinning done on worker threads would be missing from the main thread's processor time, so wall
// time is measured. This also adds "/real_time" to the row's name.
BENCHMARK(SkinPassFourWorkers)->UseRealTime();
BENCHMARK(SkinPassOneWorker)->UseRealTime();
}

int main(int argc, char** argv)
{
    // Names must match the registered rows exactly, suffix included. The number is the highest
    // allowed ratio of first to second: 4 ms against 10 ms is 0.4 and meets 0.5.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"SkinVectorisedKernel", "SkinScalarKernel", 0.8},
                                        {"SkinPassFourWorkers/real_time", "SkinPassOneWorker/real_time", 0.5}});
}
