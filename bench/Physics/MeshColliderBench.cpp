// 200 mesh colliders taking a new mesh: unscaled ones share the one triangle mesh the Mesh
// cooks for them, scaled ones cook one each. Each iteration makes a new mesh of 2,048 triangles
// (a 32 × 32 grid of quads), hands it to every collider of the set and destroys it again, which
// takes the colliders' shapes with it.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kColliders = 200;
const int kGrid = 32;

// Both sets are filled once in main, before the benchmarks run, and the same colliders then serve
// every iteration.
std::vector<MeshCollider*> s_Unscaled;
std::vector<MeshCollider*> s_Scaled;

// A wavy grid: positions differ, so that nothing welds away.
Mesh* MakeGridMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // One more vertex than quads along each side: 33, so 33 * 33 = 1,089 vertices in all.
    const uint32_t side = kGrid + 1;
    mesh->ResizeVertices(side * side, 1u << kShaderChannelVertex);
    for (uint32_t z = 0; z < side; ++z)
        for (uint32_t x = 0; x < side; ++x)
        {
            // The height cycles through five steps from 0 to 0.4: x = 1, z = 2 gives 13 % 5 = 3,
            // so 0.3.
            const float position[4] = {(float)x, (float)((x * 7 + z * 3) % 5) * 0.1f, (float)z, 0.0f};
            SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, z * side + x, position);
        }
    std::vector<uint32_t> indices;
    for (uint32_t z = 0; z < (uint32_t)kGrid; ++z)
        for (uint32_t x = 0; x < (uint32_t)kGrid; ++x)
        {
            // For x = 1, z = 2 the corners are a = 67, b = 68, c = 100, d = 101. Both triangles
            // share the edge b-c and wind the same way, so the whole surface faces one side.
            const uint32_t a = z * side + x, b = a + 1, c = a + side, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles, 0);
    return mesh;
}

// The objects stand 40 apart along x, more than the grid's width of 32, so neighbours don't
// overlap as long as the x scale stays 1. They have no mesh until GiveNewMesh hands them one.
std::vector<MeshCollider*> MakeColliders(const Vector3f& scale, float row)
{
    std::vector<MeshCollider*> colliders;
    for (int i = 0; i < kColliders; ++i)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Ground", true, 0, "Transform", nullptr);
        gameObject->GetTransform()->SetWorldPosition(Vector3f((float)i * 40.0f, 0.0f, row));
        gameObject->GetTransform()->SetLocalScale(scale);
        colliders.push_back(static_cast<MeshCollider*>(CreateAndAddComponent(*gameObject, kClassMeshCollider, nullptr)));
    }
    return colliders;
}

// Building and destroying the mesh fall inside the timed loop, so both benchmarks carry that same
// cost. A fresh mesh each time keeps an iteration from reusing what an earlier one cooked. The set
// must not be empty, because back() is called on it.
void GiveNewMesh(benchmark::State& state, const std::vector<MeshCollider*>& colliders)
{
    for (auto _ : state)
    {
        Mesh* mesh = MakeGridMesh();
        for (MeshCollider* collider : colliders)
            collider->SetSharedMesh(mesh->GetInstanceID());
        // Read before the mesh is destroyed, while the shape still exists.
        benchmark::DoNotOptimize(colliders.back()->GetShape());
        DestroyObjectHighLevel(mesh);
    }
}

void BM_UnscaledMeshColliders(benchmark::State& state)
{
    GiveNewMesh(state, s_Unscaled);
}
BENCHMARK(BM_UnscaledMeshColliders)->Unit(benchmark::kMillisecond);

void BM_ScaledMeshColliders(benchmark::State& state)
{
    GiveNewMesh(state, s_Scaled);
}
BENCHMARK(BM_ScaledMeshColliders)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    SetManagerInContext(kPhysicsManagerSlot, CreateGameManagerFromCode(kClassPhysicsManager));
    s_Unscaled = MakeColliders(Vector3f(1.0f, 1.0f, 1.0f), 0.0f);
    // Only y differs from 1, which is enough to make the scale count while the footprint stays
    // that of the unscaled set. Row 100 lies clear of the first set's z range of 0 to 32.
    s_Scaled = MakeColliders(Vector3f(1.0f, 2.0f, 1.0f), 100.0f);
    // The limit asks the unscaled run to take at most a tenth of the scaled run's time.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_UnscaledMeshColliders", "BM_ScaledMeshColliders", 0.1}});
}
