// 10,000 point tests among 1000 box colliders: Physics2DManager::OverlapPoint against the
// same b2World::QueryAABB calls made bare, with a callback that only tests each reported
// fixture's shape against the point and keeps the first that holds it. The difference is
// what the engine adds to a point test: the trigger, layer and depth filters, one answer
// per collider, the depth order and the answer's hand-over.

#include <benchmark/benchmark.h>

#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kColliderCount = 1000;
const int kQueryCount = 10000;

std::vector<Vector2f> s_Points;

// Boxes of size 2 on a grid 3 apart, on the ground body; the points fall inside a box
// about four times in nine.
void BuildWorld()
{
    SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
    for (int i = 0; i < kColliderCount; ++i)
    {
        Ormel::GameObject* gameObject =
            static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        Transform* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
        transform->SetLocalPosition(Vector3f((float)(i % 40) * 3.0f, (float)(i / 40) * 3.0f, (float)(i % 7)));
        BoxCollider2D* box = static_cast<BoxCollider2D*>(CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr));
        box->SetSize(Vector2f(2.0f, 2.0f));
        gameObject->Activate();
    }
    // A fixed sequence, the same for both runs.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (float)(seed >> 8) / (float)(1u << 24);
    };
    for (int i = 0; i < kQueryCount; ++i)
        s_Points.push_back(Vector2f(-1.5f + next() * 120.0f, -1.5f + next() * 75.0f));
}

void OverlapPoint10000(benchmark::State& state)
{
    Physics2DManager& manager = GetPhysics2DManager();
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const Vector2f& point : s_Points)
            found += manager.OverlapPoint(point, -1, -INFINITY, INFINITY) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

class FirstHolder : public b2QueryCallback
{
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (first == nullptr && fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), point))
            first = fixture;
        return true;
    }
    b2Vec2 point;
    b2Fixture* first = nullptr;
};

void BareQueryAABB10000(benchmark::State& state)
{
    b2World* world = GetPhysics2DWorld();
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const Vector2f& point : s_Points)
        {
            FirstHolder query;
            query.point = b2Vec2(point.x, point.y);
            b2AABB box;
            box.lowerBound = box.upperBound = query.point;
            world->QueryAABB(&query, box);
            found += query.first != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
}

BENCHMARK(OverlapPoint10000);
BENCHMARK(BareQueryAABB10000);

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    BuildWorld();
    return ormel::bench::RunWithRatios(argc, argv, {{"OverlapPoint10000", "BareQueryAABB10000", 1.5}});
}
