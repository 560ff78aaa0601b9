// GetLocalToWorldMatrix of the leaf of a 64-deep hierarchy: with the cache valid, and cold,
// after the root's subtree was invalidated (the walk then recomputes all 64 levels, 31 at a
// time). A third run only invalidates, so the cost of the recomputation can be read off.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/MessageRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kDepth = 64;

struct Fixture
{
    std::vector<Transform*> chain;

    Fixture()
    {
        for (int i = 0; i < kDepth; ++i)
        {
            Ormel::GameObject* gameObject =
                static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            Transform* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
            transform->SetLocalPosition(Vector3f(1.0f, 0.5f, 0.0f));
            transform->SetLocalEulerAngles(Vector3f(0.0f, 5.0f, 3.0f));
            transform->SetLocalScale(Vector3f(1.01f, 1.01f, 1.01f));
            if (!chain.empty())
                transform->SetParent(chain.back(), kLocalPositionStays);
            chain.push_back(transform);
        }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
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

BENCHMARK(LocalToWorldCached64);
BENCHMARK(LocalToWorldCold64);
BENCHMARK(InvalidateOnly64);
}

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    GetFixture();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"LocalToWorldCold64", "LocalToWorldCached64"}, {"LocalToWorldCold64", "InvalidateOnly64"}});
}
