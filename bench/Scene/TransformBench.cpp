// GetLocalToWorldMatrix of the leaf of a 64-deep hierarchy: with the cache valid, and cold,
// after the root's subtree was invalidated (the walk then recomputes all 64 levels, 31 at a
// time). A third run only invalidates, so the cost of the recomputation can be read off.
// The same cold update of a 1000-deep hierarchy against a plain loop of the 1000 matrix
// products it amounts to, over local matrices built beforehand.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kDepth = 64;
const int kDeepDepth = 1000;

// A single line of transforms with no branches: chain.front() is the root, chain.back() the leaf,
// and each element is the parent of the next. Depth counts transforms, so a depth of 64 has 63
// parent links.
struct Fixture
{
    std::vector<Transform*> chain;

    explicit Fixture(int depth = kDepth)
    {
        // Each level gets the same local position, rotation and scale. The scale compounds down
        // the chain but stays well within float range: 1.01 to the power 64 is about 1.9, and to
        // the power 1000 about 21,000.
        for (int i = 0; i < depth; ++i)
        {
            Ormel::GameObject* gameObject =
                static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            Transform* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
            transform->SetLocalPosition(Vector3f(1.0f, 0.5f, 0.0f));
            transform->SetLocalEulerAngles(Vector3f(0.0f, 5.0f, 3.0f));
            transform->SetLocalScale(Vector3f(1.01f, 1.01f, 1.01f));
            // The first transform stays without a parent and becomes the root. kLocalPositionStays
            // keeps the local values set above, so the order of setting and parenting does not
            // change a level's local matrix.
            if (!chain.empty())
                transform->SetParent(chain.back(), kLocalPositionStays);
            chain.push_back(transform);
        }
    }
};

// Built on the first call and shared by the three 64-deep runs, which leave the hierarchy itself
// unchanged.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

Fixture& GetDeepFixture()
{
    static Fixture fixture(kDeepDepth);
    return fixture;
}

void LocalToWorldCached64(benchmark::State& state)
{
    Transform* leaf = GetFixture().chain.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetLocalToWorldMatrix().m_Data[12]);
}

void LocalToWorldCold64(benchmark::State& state)
{
    Transform* root = GetFixture().chain.front();
    Transform* leaf = GetFixture().chain.back();
    for (auto _ : state)
    {
        // Needed in every iteration: the read below fills the cache again, so without it only the
        // first pass would be cold. Its cost is part of the measured time.
        root->InvalidateMatrixCache();
        benchmark::DoNotOptimize(leaf->GetLocalToWorldMatrix().m_Data[12]);
    }
}

void InvalidateOnly64(benchmark::State& state)
{
    Transform* root = GetFixture().chain.front();
    for (auto _ : state)
    {
        root->InvalidateMatrixCache();
        benchmark::ClobberMemory();
    }
}

void LocalToWorldCold1000(benchmark::State& state)
{
    Transform* root = GetDeepFixture().chain.front();
    Transform* leaf = GetDeepFixture().chain.back();
    for (auto _ : state)
    {
        root->InvalidateMatrixCache();
        benchmark::DoNotOptimize(leaf->GetLocalToWorldMatrix().m_Data[12]);
    }
}

void PlainMultiplies1000(benchmark::State& state)
{
    // Filled before the timed loop, so that only the products are measured.
    std::vector<Matrix4x4f> locals(kDeepDepth);
    for (int i = 0; i < kDeepDepth; ++i)
        GetDeepFixture().chain[(size_t)i]->GetLocalMatrix(locals[(size_t)i]);
    std::vector<Matrix4x4f> worlds(kDeepDepth);
    for (auto _ : state)
    {
        // The root's world matrix is its local one, which leaves 999 products for 1000 levels.
        // Each product reads the world matrix before it, so the loop must run upwards from 1.
        worlds[0] = locals[0];
        for (int i = 1; i < kDeepDepth; ++i)
            MultiplyMatrices4x4(&worlds[(size_t)i - 1], &locals[(size_t)i], &worlds[(size_t)i]);
        benchmark::DoNotOptimize(worlds.back().m_Data[12]);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(LocalToWorldCached64);
BENCHMARK(LocalToWorldCold64);
BENCHMARK(InvalidateOnly64);
BENCHMARK(LocalToWorldCold1000);
BENCHMARK(PlainMultiplies1000);
}

int main(int argc, char** argv)
{
    // Must come before the fixtures, which create engine objects. Building both here keeps their
    // construction out of the timed runs.
    ormel::bench::StartEngineWithClasses();
    GetFixture();
    GetDeepFixture();
    // The names must be spelled as the functions passed to BENCHMARK, which registers each run
    // under its function's name.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"LocalToWorldCold64", "LocalToWorldCached64"},
                                        {"LocalToWorldCold64", "InvalidateOnly64"},
                                        {"LocalToWorldCold1000", "PlainMultiplies1000", 8.0}});
}
