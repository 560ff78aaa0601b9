// Transform.position read by script code, through its binding (the slot's resolved call,
// the twin's conversion and the world-position walk), against the native world-position
// read of the same transform: the ratio is what the script API adds to the read. The
// transform is the leaf of a 4-deep hierarchy, as a kart's wheel under its kart.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Core/Transform.h"

namespace
{
const int kDepth = 4;

Transform* MakeChain()
{
    Transform* parent = nullptr;
    for (int i = 0; i < kDepth; ++i)
    {
        auto* gameObject =
            static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        auto* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
        transform->SetLocalPosition(Vector3f(1.0f, 0.5f, -0.25f));
        transform->SetLocalEulerAngles(Vector3f(0.0f, 15.0f, 5.0f));
        if (parent != nullptr)
            transform->SetParent(parent, kLocalPositionStays);
        parent = transform;
    }
    return parent;
}

Transform* s_Leaf;

void NativeWorldPosition(benchmark::State& state)
{
    for (auto _ : state)
    {
        Vector3f position = s_Leaf->GetWorldPosition();
        benchmark::DoNotOptimize(position);
    }
}

void ScriptPosition(benchmark::State& state)
{
    auto* twin = static_cast<OrmelEngine::Transform*>(ScriptObjectFor(s_Leaf));
    for (auto _ : state)
    {
        OrmelEngine::Vector3 position = twin->get_position();
        benchmark::DoNotOptimize(position);
    }
}

BENCHMARK(NativeWorldPosition);
BENCHMARK(ScriptPosition);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    s_Leaf = MakeChain();
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptPosition", "NativeWorldPosition", 1.5}});
}
