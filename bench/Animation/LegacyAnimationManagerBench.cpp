// The legacy animation manager's per-frame pass over 1,000 components, each playing one
// looping state of a clip with 20 position curves on its own 20 transforms, against the blend
// alone of the same kind of states (BlendStates on 1,000 bindings, their times set by hand)
// (goal: within 1.3x). The pass also advances each state's time, walks its queue and its
// event cursor, which the blend alone does not.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kManagedComponents = 1000;
const int kManagedCurves = 20;
const double kManagedFrame = 1.0 / 60.0;

// A root with its 20 bones.
Transform* NewRig(const char* name)
{
    Transform* root = CreateGameObjectWithComponents(name, "Transform", nullptr)->QueryComponent<Transform>();
    for (int c = 0; c < kManagedCurves; ++c)
        CreateGameObjectWithComponents(("bone" + std::to_string(c)).c_str(), "Transform", nullptr)
            ->QueryComponent<Transform>()
            ->SetParent(root, 0);
    return root;
}

struct ManagerFixture
{
    AnimationClip* clip = nullptr;
    std::vector<Animation*> components;
    // The blend alone: the same states and rigs, without a component.
    std::vector<Transform*> rigs;
    std::vector<std::unique_ptr<AnimationState>> owned;
    std::vector<std::vector<AnimationState*>> states;
    std::vector<std::unique_ptr<LegacyAnimationBindings>> bindings;
    double now = 0.0;

    ManagerFixture()
    {
        ormel::bench::StartEngineWithClasses();
        clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("sway");
        clip->SetWrapMode(kLegacyWrapLoop);
        for (int c = 0; c < kManagedCurves; ++c)
        {
            Vector3Curve curve;
            curve.path = ("bone" + std::to_string(c)).c_str();
            KeyframeTpl<Vector3f> keys[3];
            KeyframeInit(keys[0], Vector3f(0, 0, 0), 0.0f);
            KeyframeInit(keys[1], Vector3f(0, (float)c, 0), 1.0f);
            KeyframeInit(keys[2], Vector3f(0, 0, 1), 2.0f);
            curve.curve.SetKeys(keys, 3);
            clip->GetPositionCurves().push_back(curve);
        }
        clip->AfterLoad(kAfterLoadDefault);
        for (int i = 0; i < kManagedComponents; ++i)
        {
            Transform* root = NewRig("animated");
            auto* animation =
                static_cast<Animation*>(CreateAndAddComponent(*root->GetGameObject(), kClassAnimation, nullptr));
            animation->AddClip(clip->GetInstanceID());
            animation->Play("sway", 0);
            animation->GetState("sway")->SetTime(0.001 * i);
            components.push_back(animation);

            rigs.push_back(NewRig("blended"));
            owned.push_back(std::make_unique<AnimationState>());
            owned.back()->Init("sway", clip, kLegacyWrapLoop, false, 0.0);
            owned.back()->SetEnabled(true, 0.0);
            owned.back()->SetWeightImmediate(false, 1.0f);
            states.push_back({owned.back().get()});
            bindings.push_back(std::make_unique<LegacyAnimationBindings>());
        }
        // Bound once before measuring, as a running game would have them.
        GetAnimationManagerPtr()->Update(false, now += kManagedFrame);
        for (int i = 0; i < kManagedComponents; ++i)
            BlendStates(*bindings[(size_t)i], states[(size_t)i], rigs[(size_t)i], false);
    }
};

ManagerFixture& GetManagerFixture()
{
    static ManagerFixture fixture;
    return fixture;
}

void ManagerPass(benchmark::State& state)
{
    ManagerFixture& f = GetManagerFixture();
    AnimationManager& manager = *GetAnimationManagerPtr();
    for (auto _ : state)
    {
        manager.Update(false, f.now += kManagedFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kManagedComponents);
}

void BlendAlone(benchmark::State& state)
{
    ManagerFixture& f = GetManagerFixture();
    double t = 0.0;
    for (auto _ : state)
    {
        t += kManagedFrame;
        for (int i = 0; i < kManagedComponents; ++i)
        {
            f.owned[(size_t)i]->SetTime(t + 0.001 * i);
            BlendStates(*f.bindings[(size_t)i], f.states[(size_t)i], f.rigs[(size_t)i], false);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kManagedComponents);
}

BENCHMARK(ManagerPass);
BENCHMARK(BlendAlone);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"ManagerPass", "BlendAlone", 1.3}});
}
