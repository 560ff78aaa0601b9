// A frame of 1,000 running position tweeners (ping-pong, linear, on the unscaled clock) against a
// frame of 1,000 behaviours whose Update only lerps between two points by a moving factor and
// writes the local position, measured in the same run (goal: at most 1.5 times the bare lerps).
// Each side's frame runs the engine's whole player loop with the other side switched off.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/GameScripts.h"
#include "game/uikit/UITweens.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"

namespace tweenerbench
{
constexpr int kCount = 1000;

// What a tweener's step amounts to, written as plainly as a game script would.
struct Lerper : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 from;
    OrmelEngine::Vector3 to;
    float factor;

    void Update()
    {
        factor += OrmelEngine::Time::get_unscaledDeltaTime();
        if (factor > 1.0f)
            factor -= 1.0f;
        get_transform()->set_localPosition(from * (1.0f - factor) + to * factor);
    }
    BREVIX_CLASS(Lerper)
};

std::vector<Game::TweenPosition*> s_Tweens;
std::vector<Lerper*> s_Lerpers;

void Enable(bool tweens)
{
    for (Game::TweenPosition* t : s_Tweens)
        t->set_enabled(tweens);
    for (Lerper* l : s_Lerpers)
        l->set_enabled(!tweens);
}

bool Make()
{
    for (int i = 0; i < kCount; ++i)
    {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor();
        brevix::GCHandleNew(go);
        auto* tween = go->AddComponent<Game::TweenPosition>();
        tween->from = OrmelEngine::Vector3{0, 0, 0};
        tween->to = OrmelEngine::Vector3{static_cast<float>(i), 1, 0};
        tween->style = Game::UITweenerStyle::PingPong;
        s_Tweens.push_back(tween);
        auto* other = brevix::New<OrmelEngine::GameObject>();
        other->ctor();
        brevix::GCHandleNew(other);
        auto* lerper = other->AddComponent<Lerper>();
        lerper->to = OrmelEngine::Vector3{static_cast<float>(i), 1, 0};
        s_Lerpers.push_back(lerper);
    }
    Enable(true);
    for (int i = 0; i < 3; ++i)
        ormel::support::RunFrame(1.0 / 60.0);
    Enable(false);
    for (int i = 0; i < 3; ++i)
        ormel::support::RunFrame(1.0 / 60.0);
    // Both sides moved their objects.
    return s_Tweens.back()->mFactor > 0.0f && s_Tweens.back()->get_transform()->get_localPosition().y > 0.0f &&
           s_Lerpers.back()->get_transform()->get_localPosition().y > 0.0f;
}

void BM_Tweeners(benchmark::State& state)
{
    Enable(true);
    for (auto _ : state)
        ormel::support::RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(s_Tweens.back()->mFactor);
}
BENCHMARK(BM_Tweeners);

void BM_Lerpers(benchmark::State& state)
{
    Enable(false);
    for (auto _ : state)
        ormel::support::RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(s_Lerpers.back()->factor);
}
BENCHMARK(BM_Lerpers);
} // namespace tweenerbench

BREVIX_DEFINE_CLASS(tweenerbench::Lerper, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Bench", "Lerper", brevix::kTypePublic)
{
    using Self = tweenerbench::Lerper;
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!tweenerbench::Make())
    {
        std::fprintf(stderr, "the tweeners and the lerping behaviours did not both move their objects\n");
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_Tweeners", "BM_Lerpers", 1.5}}, {});
}
