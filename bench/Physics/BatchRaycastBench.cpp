// The ray-cast interface's batch cast, as a particle system's collision makes it: 1,000
// segments over a field of 256 static boxes, against casting every segment at every shape
// of the field (the same per-shape ray cast, without the batch's one look into the scene
// and its box tests). Goal: the batch in at most 0.3 of the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const int kSide = 16;
const int kSegmentCount = 1000;

std::vector<IRaycast::BatchedRaycast> s_Segments;
std::vector<physkit::Shape*> s_Shapes;

// 256 unit boxes on a grid two units apart.
void MakeField()
{
    SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    SetManagerInContext(kPhysicsManagerSlot, manager);
    manager->AfterLoad(kAfterLoadDefault);
    for (int i = 0; i < kSide * kSide; ++i)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Box", true, 0, "Transform", nullptr);
        gameObject->GetTransform()->SetWorldPosition(Vector3f((float)(i % kSide) * 2.0f, 0.0f, (float)(i / kSide) * 2.0f));
        CreateAndAddComponent(*gameObject, kClassBoxCollider, nullptr);
    }
    // Short falls, as particles make them: from above the field down through it, spread over
    // the whole field, slanting a little; some fall between the boxes.
    for (int i = 0; i < kSegmentCount; ++i)
    {
        float x = std::fmod((float)i * 0.731f, (float)(kSide * 2 - 1));
        float z = std::fmod((float)i * 1.377f, (float)(kSide * 2 - 1));
        s_Segments.push_back({Vector3f(x, 1.5f, z), Vector3f(x + 0.2f, -0.5f, z - 0.1f)});
    }
    physkit::Bounds all{physkit::Vec3{-10, -10, -10}, physkit::Vec3{100, 10, 100}};
    s_Shapes.resize(kSide * kSide);
    s_Shapes.resize(GetDynamicsScene()->OverlapAABBShapes(all, physkit::kAllShapes, (uint32_t)s_Shapes.size(),
                                                          s_Shapes.data(), 0xFFFFFFFFu));
}

// Every segment against every shape: the nearest hit on a shape that is not a trigger.
size_t CastEverySegmentAtEveryShape()
{
    size_t hits = 0;
    for (const IRaycast::BatchedRaycast& segment : s_Segments)
    {
        Vector3f direction = segment.end - segment.start;
        float length = Magnitude(direction);
        direction = direction / length;
        physkit::Ray ray{physkit::Vec3{segment.start.x, segment.start.y, segment.start.z},
                         physkit::Vec3{direction.x, direction.y, direction.z}};
        bool found = false;
        float nearest = length;
        for (physkit::Shape* shape : s_Shapes)
        {
            physkit::RaycastHit hit;
            if (shape->Raycast(ray, length, physkit::kRaycastImpact | physkit::kRaycastNormal, hit, false) &&
                !shape->GetFlag(physkit::kShapeFlagTrigger) && (!found || hit.distance < nearest))
            {
                found = true;
                nearest = hit.distance;
            }
        }
        hits += found ? 1 : 0;
    }
    return hits;
}

size_t BatchCast(std::vector<IRaycast::BatchedRaycastResult>& results)
{
    return GetRaycastInterface()->BatchIntersect(s_Segments.data(), s_Segments.size(), results.data(), 0xFFFFFFFFu,
                                                 false);
}

void BM_EverySegmentAtEveryShape(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CastEverySegmentAtEveryShape());
}
BENCHMARK(BM_EverySegmentAtEveryShape)->Unit(benchmark::kMicrosecond);

void BM_BatchCast(benchmark::State& state)
{
    std::vector<IRaycast::BatchedRaycastResult> results(s_Segments.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(BatchCast(results));
}
BENCHMARK(BM_BatchCast)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    MakeField();
    // Both find the same hits, or the comparison means nothing.
    std::vector<IRaycast::BatchedRaycastResult> results(s_Segments.size());
    size_t batched = BatchCast(results);
    size_t everywhere = CastEverySegmentAtEveryShape();
    std::printf("%zu shapes, %zu segments, hits: batch %zu, every shape %zu\n", s_Shapes.size(), s_Segments.size(),
                batched, everywhere);
    if (batched != everywhere || s_Shapes.size() != (size_t)(kSide * kSide))
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_BatchCast", "BM_EverySegmentAtEveryShape", 0.3}});
}
