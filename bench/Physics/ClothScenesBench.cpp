// Eight skinned cloths, each in a cloth scene of its own, stepped by the cloth hook on a job
// scheduler of four workers against the same frames with no scheduler, where the hook runs
// each scene's step in turn on the main thread. A frame is what the player loop does for
// them: the cloths' LateUpdate, each renderer's hand-over of its skinned vertices, the hook.
// Machines with fewer than four processors run nothing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kCloths = 8;
const int kWorkers = 4;
// Vertices along each side of a cloth.
const int kSide = 24;

// Position and normal lie side by side, and the size of this struct is the stride handed to the
// cloth.
struct Vertex
{
    Vector3f position;
    Vector3f normal;
};

// `skinned` keeps the undisturbed input pose, while `buffer` is the copy handed to the physics
// module each frame. Both hold one entry a mesh vertex, in mesh order.
struct BenchCloth
{
    Ormel::SkinnedCloth* cloth;
    std::vector<Vertex> skinned;
    std::vector<Vertex> buffer;
};

std::vector<BenchCloth> s_Cloths;
TimeManager* s_Time = nullptr;
// Runs on through both benchmarks and is never reset, so the time given to the time manager only
// moves forward.
double s_FrameTime = 0.0;

// Reports five processors whatever the machine has, so that leaving one out gives four workers.
int BenchProcessorCount()
{
    return kWorkers + 1;
}

// Builds a flat grid of 576 vertices and 1,058 triangles, and appends the same vertices to
// `skinned` in the same order, so an index means the same vertex in both.
Mesh* MakeGridMesh(std::vector<Vertex>& skinned)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions, normals;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
        {
            positions.push_back(Vector3f((float)x * 0.05f, 0.0f, (float)z * 0.05f));
            normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            skinned.push_back({positions.back(), normals.back()});
        }
    std::vector<uint32_t> indices;
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x)
        {
            // For the first cell a, b, c, d are 0, 1, 24, 25, giving the triangles 0 24 1 and 1 24
            // 25, wound alike. The loops stop one row and one column early so that d stays inside
            // the grid.
            const uint32_t a = (uint32_t)(z * kSide + x), b = a + 1, c = a + kSide, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    mesh->SetVertices(positions.data(), (uint32_t)positions.size());
    mesh->SetNormals(normals.data(), (uint32_t)normals.size());
    mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles, 0);
    return mesh;
}

void MakeCloths()
{
    for (int i = 0; i < kCloths; ++i)
    {
        BenchCloth entry;
        Mesh* mesh = MakeGridMesh(entry.skinned);
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Character", true, 0, "Transform", nullptr);
        auto* renderer = static_cast<SkinnedMeshRenderer*>(CreateAndAddComponent(*gameObject, kClassSkinnedMeshRenderer, nullptr));
        renderer->SetMesh(mesh->GetInstanceID());
        entry.cloth = static_cast<Ormel::SkinnedCloth*>(CreateAndAddComponent(*gameObject, kClassSkinnedCloth, nullptr));
        entry.cloth->SetSelfCollision(true);
        // One entry a vertex, so the count must match the grid of MakeGridMesh. The list is edited
        // in place and applied by the call after it.
        entry.cloth->GetCoefficients().assign(kSide * kSide, physkit::ClothConstrainCoefficients{0.3f, 0.0f, 0.0f, 0.0f});
        entry.cloth->ApplyCoefficients();
        // Gives the buffer its full size here, as the memcpy in Frame does not grow it.
        entry.buffer = entry.skinned;
        s_Cloths.push_back(std::move(entry));
    }
}

// One rendered frame of a sixtieth of a second.
void Frame()
{
    s_FrameTime += 1.0 / 60.0;
    s_Time->SetTime(s_FrameTime);
    // The order within a frame matters: the time moves first, then the late updates run, then
    // every cloth gets its vertices, and the scenes are stepped once at the end.
    GetLateBehaviourManager().Update();
    IPhysics* physics = GetPhysicsModule();
    for (BenchCloth& entry : s_Cloths)
    {
        // Starts each frame from the skinned pose again, so whatever was written into the buffer
        // in the last frame does not become input to this one.
        std::memcpy(entry.buffer.data(), entry.skinned.data(), entry.skinned.size() * sizeof(Vertex));
        physics->SetSkinnedClothVertices(*entry.cloth, &entry.buffer[0].position, &entry.buffer[0].normal, nullptr,
                                         sizeof(Vertex));
    }
    physics->StepClothScenes();
}

void BM_ClothScenesOnFourWorkers(benchmark::State& state)
{
    // The library may call this function several times while it looks for an iteration count, so a
    // scheduler that already exists is kept. The other benchmark destroys it, so each sets up the
    // state it needs and either can run alone.
    if (GetJobScheduler() == nullptr)
        CreateJobScheduler();
    for (auto _ : state)
        Frame();
    benchmark::DoNotOptimize(s_Cloths[0].buffer[0].position.y);
}
BENCHMARK(BM_ClothScenesOnFourWorkers)->Unit(benchmark::kMillisecond);

void BM_ClothScenesInTurn(benchmark::State& state)
{
    DestroyJobScheduler();
    for (auto _ : state)
        Frame();
    benchmark::DoNotOptimize(s_Cloths[0].buffer[0].position.y);
}
BENCHMARK(BM_ClothScenesInTurn)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // hardware_concurrency may answer 0 when the count is unknown, and that also ends here, with a
    // successful exit code.
    if (std::thread::hardware_concurrency() < (unsigned)kWorkers)
    {
        std::printf("Cloth scenes on %d workers need %d processors; this machine has %u: nothing measured.\n", kWorkers,
                    kWorkers, std::thread::hardware_concurrency());
        return 0;
    }
    // The scheduler takes one worker per processor but one.
    PlatformInfo info;
    // The count has to be in place before the engine starts and before a scheduler is created.
    info.processorCount = BenchProcessorCount;
    SetPlatformInfo(info);
    ormel::bench::StartEngineWithClasses();
    s_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
    SetManagerInContext(kTimeManagerSlot, s_Time);
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    SetManagerInContext(kPhysicsManagerSlot, manager);
    manager->AfterLoad(kAfterLoadDefault);
    // The cloths must exist before the benchmarks run, since both read s_Cloths[0] after their
    // loops.
    MakeCloths();
    // The limit of 0.5 means that frames taking 8 ms in turn may take at most 4 ms on the workers.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_ClothScenesOnFourWorkers", "BM_ClothScenesInTurn", 0.5}});
}
