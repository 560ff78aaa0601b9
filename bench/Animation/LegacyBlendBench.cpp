// The legacy blend's fast path: 8 playing states of one layer, each with 200 position
// curves on the same 200 transforms, against a plain loop that evaluates the same curves
// at the same times and sums them with the same weights (goal: within 2x). The blend
// also hands its values to the transforms and tells them of the change, which the plain
// loop does not.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/LegacyAnimationBlend.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
// Each iteration of either benchmark evaluates 8 * 200 = 1,600 curves, the figure both report as
// items processed.
const int kBlendStates = 8;
const int kBlendCurves = 200;

// Everything both benchmarks read, built once by the constructor. Entry s of `clips` and entry s
// of `states` belong together, and the plain loop relies on that when it pairs a curve with a
// weight and a time.
struct BlendFixture
{
    Transform* root = nullptr;
    std::vector<AnimationClip*> clips;
    // `states` holds raw pointers into these objects. Each one has its own heap allocation, so
    // growth of this vector does not move a state that `states` already points to.
    std::vector<std::unique_ptr<AnimationState>> owned;
    std::vector<AnimationState*> states;
    LegacyAnimationBindings bindings;

    BlendFixture()
    {
        ormel::bench::StartEngineWithClasses();
        root = CreateGameObjectWithComponents("rig", "Transform", nullptr)->QueryComponent<Transform>();
        // The names must equal the curve paths set below: "bone7" here is the child of the root
        // that path "bone7" addresses in each clip.
        for (int c = 0; c < kBlendCurves; ++c)
            CreateGameObjectWithComponents(("bone" + std::to_string(c)).c_str(), "Transform", nullptr)
                ->QueryComponent<Transform>()
                ->SetParent(root, 0);
        for (int s = 0; s < kBlendStates; ++s)
        {
            AnimationClip* clip = static_cast<AnimationClip*>(
                CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
            clip->SetName(("clip" + std::to_string(s)).c_str());
            for (int c = 0; c < kBlendCurves; ++c)
            {
                Vector3Curve curve;
                curve.path = ("bone" + std::to_string(c)).c_str();
                KeyframeTpl<Vector3f> keys[3];
                // The keys depend on both the state and the curve, so no two curves hold the same
                // data. Clip 3's curve 50 runs from (3, 0, 0) at 0 s through (0, 50, 0) at 1 s to
                // (0, 0, 1) at 2 s.
                KeyframeInit(keys[0], Vector3f((float)s, 0, 0), 0.0f);
                KeyframeInit(keys[1], Vector3f(0, (float)c, 0), 1.0f);
                KeyframeInit(keys[2], Vector3f(0, 0, 1), 2.0f);
                curve.curve.SetKeys(keys, 3);
                clip->GetPositionCurves().push_back(curve);
            }
            clip->AfterLoad(kAfterLoadDefault);
            clips.push_back(clip);
            owned.push_back(std::make_unique<AnimationState>());
            AnimationState& state = *owned.back();
            state.Init(clip->GetName(), clip, kLegacyWrapLoop, false, 0.0);
            state.SetEnabled(true, 0.0);
            // Weights run from 1.0 to 1.7 and sum to 10.8, not 1, which is why the plain loop has
            // to divide by the total.
            state.SetWeightImmediate(false, 1.0f + 0.1f * (float)s);
            // Start times run from 0.3 to 1.0 s, inside the two seconds of keys. Neither benchmark
            // advances them, so each iteration evaluates the same points.
            state.SetTime(0.3 + 0.1 * s);
            states.push_back(&state);
        }
        // One blend with the same bindings the benchmark passes later, so work that only a first
        // call on empty bindings needs falls outside the timed loop.
        BlendStates(bindings, states, root, false);
    }
};

BlendFixture& GetBlendFixture()
{
    // Built on the first call, by whichever benchmark runs first, and shared after that. Both
    // callers fetch it before their timed loop, so engine start and clip setup are not measured.
    static BlendFixture fixture;
    return fixture;
}

void FastPathBlend(benchmark::State& state)
{
    BlendFixture& f = GetBlendFixture();
    for (auto _ : state)
    {
        BlendStates(f.bindings, f.states, f.root, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlendStates * kBlendCurves);
}

void PlainWeightedSum(benchmark::State& state)
{
    BlendFixture& f = GetBlendFixture();
    float weights[kBlendStates];
    float total = 0.0f;
    for (int s = 0; s < kBlendStates; ++s)
        total += f.states[(size_t)s]->GetWeight();
    // Normalised once, ahead of the timing: state 0 gets 1.0 / 10.8, about 0.093, and state 7 gets
    // 1.7 / 10.8, about 0.157.
    for (int s = 0; s < kBlendStates; ++s)
        weights[s] = f.states[(size_t)s]->GetWeight() / total;
    std::vector<Vector3f> sums(kBlendCurves);
    for (auto _ : state)
    {
        for (int c = 0; c < kBlendCurves; ++c)
        {
            Vector3f sum(0, 0, 0);
            // Curve by curve, the sum runs over all states, so each output is written once,
            // complete.
            for (int s = 0; s < kBlendStates; ++s)
                sum += weights[s] * AnimationCurveVec3EvaluateClamp(f.clips[(size_t)s]->GetPositionCurves()[(size_t)c].curve,
                                                                    f.states[(size_t)s]->GetWrappedTime());
            sums[(size_t)c] = sum;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlendStates * kBlendCurves);
}

BENCHMARK(FastPathBlend);
BENCHMARK(PlainWeightedSum);
} // namespace

int main(int argc, char** argv)
{
    // The strings are the names BENCHMARK derives from the two functions, so renaming a function
    // means changing it here too.
    return ormel::bench::RunWithRatios(argc, argv, {{"FastPathBlend", "PlainWeightedSum", 2.0}});
}
