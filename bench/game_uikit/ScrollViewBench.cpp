// A coasting frame of a scroll view of 20 rows with a vertical scroll bar (the momentum step, the
// move of the transform and the clip offset, the restriction and the bar's update, all through
// the view's late update with the content bounds cached from the gesture's start) against moving
// the same transform and clip offset by the same distance directly, measured in the same run
// (goal: at most 2 times the direct move). Both keep the same momentum every frame and put the
// contents back when they start and every 200 frames, long before they could reach the end of
// the list: the rows move the same transform, so a row that started where the other stopped could
// pass the end and start a spring.
//
// The goal is checked on the median of many short alternating pairs of the two
// (bench/common/PairedRatio.h): a frame takes about a microsecond, and two medians taken seconds
// apart on a shared machine carry the load's swing into their ratio. The ratio of the two
// benchmarks' medians is printed too, without the goal.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "game/uikit/SpringPanel.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"

namespace scrollviewbench
{
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
constexpr int kRows = 20;
constexpr int kFramesPerRun = 200;
const Vector3 kMomentum{0.0f, 2.0f, 0.0f};

Game::UIScrollView* s_View = nullptr;
Game::UIPanel* s_Panel = nullptr;
Game::UIScrollBar* s_Bar = nullptr;
OrmelEngine::Transform* s_Trans = nullptr;

OrmelEngine::GameObject* Held(const char* name)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8(name));
    brevix::GCHandleNew(go);
    return go;
}

void PutBack()
{
    s_Trans->set_localPosition(Vector3{0, 0, 0});
    s_Panel->set_clipOffset(Vector2{0, 0});
}

bool MakeView()
{
    OrmelEngine::GameObject* go = Held("List");
    s_Panel = go->AddComponent<Game::UIPanel>();
    s_View = go->AddComponent<Game::UIScrollView>();
    if (s_Panel == nullptr || s_View == nullptr)
        return false;
    s_Panel->set_clipping(Game::UIDrawCallClipping::SoftClip);
    s_Panel->set_clipSoftness(Vector2{0, 8});
    s_Panel->set_baseClipRegion(OrmelEngine::Vector4{0, 0, 200, 260});
    s_View->movement = Game::UIScrollViewMovement::Vertical;
    s_Trans = go->get_transform();
    for (int i = 0; i < kRows; ++i)
    {
        OrmelEngine::GameObject* row = Held("Row");
        row->get_transform()->set_parent(s_Trans);
        row->get_transform()->set_localPosition(Vector3{0, 104.0f - 40.0f * (float)i, 0});
        auto* w = row->AddComponent<Game::UIWidget>();
        w->SetDimensions(190, 36);
    }
    OrmelEngine::GameObject* barObject = Held("Bar");
    s_Bar = barObject->AddComponent<Game::UIScrollBar>();
    OrmelEngine::GameObject* fg = Held("Bar Body");
    fg->get_transform()->set_parent(barObject->get_transform());
    auto* body = fg->AddComponent<Game::UIWidget>();
    body->SetDimensions(8, 260);
    s_Bar->set_foregroundWidget(body);
    s_Bar->set_fillDirection(Game::UIProgressBarFillDirection::TopToBottom);
    s_View->verticalScrollBar = s_Bar;
    // Frames of 1/60 s from a fresh clock (the first frames of a process have no duration); the
    // view and the bar have started.
    ormel::support::RestartGameClock();
    for (int frame = 0; frame < 3; ++frame)
        ormel::support::RunFrame(1.0 / 60);
    PutBack();
    // The gesture's start: the bounds are measured once.
    s_View->UpdateScrollbars(true);
    const float before = s_Bar->get_value();
    for (int frame = 0; frame < kFramesPerRun; ++frame)
    {
        s_View->set_currentMomentum(kMomentum);
        s_View->LateUpdate();
    }
    const bool moved = s_Trans->get_localPosition().y > 100.0f && s_Bar->get_value() > before &&
                       s_View->GetComponent<Game::SpringPanel>() == nullptr;
    PutBack();
    return moved;
}

void CoastingFrame()
{
    s_View->set_currentMomentum(kMomentum);
    s_View->LateUpdate();
}

void DirectMove(float dt)
{
    Vector3 momentum = kMomentum;
    const Vector3 offset = Game::VEXAMath::SpringDampen(momentum, 9.0f, dt);
    s_Trans->set_localPosition(s_Trans->get_localPosition() + offset);
    Vector2 co = s_Panel->get_clipOffset();
    co.x -= offset.x;
    co.y -= offset.y;
    s_Panel->set_clipOffset(co);
}

// A row whose frames passed the end of the list and started a spring measured the wrong work.
void CheckNoSpring(benchmark::State& state)
{
    if (s_View->GetComponent<Game::SpringPanel>() != nullptr)
        state.SkipWithError("the list passed its end and sprang");
}

void BM_ScrollViewCoastingFrame(benchmark::State& state)
{
    // Each row starts from the contents' first place, whatever the row before left.
    PutBack();
    int frame = 0;
    for (auto _ : state)
    {
        if (++frame == kFramesPerRun)
        {
            PutBack();
            frame = 0;
        }
        CoastingFrame();
    }
    benchmark::DoNotOptimize(s_Trans->get_localPosition().y);
    CheckNoSpring(state);
}
BENCHMARK(BM_ScrollViewCoastingFrame);

void BM_DirectMove(benchmark::State& state)
{
    const float dt = OrmelEngine::Time::get_unscaledDeltaTime();
    // Each row starts from the contents' first place, whatever the row before left.
    PutBack();
    int frame = 0;
    for (auto _ : state)
    {
        if (++frame == kFramesPerRun)
        {
            PutBack();
            frame = 0;
        }
        DirectMove(dt);
    }
    benchmark::DoNotOptimize(s_Trans->get_localPosition().y);
    CheckNoSpring(state);
}
BENCHMARK(BM_DirectMove);
} // namespace scrollviewbench

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!scrollviewbench::MakeView())
    {
        std::fprintf(stderr, "the list did not coast, its bar did not follow, or it sprang\n");
        return 1;
    }
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_ScrollViewCoastingFrame", "BM_DirectMove", 0.0}});
    // The pairs share one frame count, so the contents go back to their first place every
    // kFramesPerRun frames of either side, as in the rows above.
    using namespace scrollviewbench;
    const float dt = OrmelEngine::Time::get_unscaledDeltaTime();
    int frame = 0;
    auto count = [&frame]
    {
        if (++frame == kFramesPerRun)
        {
            PutBack();
            frame = 0;
        }
    };
    PutBack();
    ormel::bench::PairedTiming paired = ormel::bench::MeasurePairs(
        [&]
        {
            count();
            CoastingFrame();
        },
        [&]
        {
            count();
            DirectMove(dt);
        });
    if (s_View->GetComponent<Game::SpringPanel>() != nullptr)
    {
        std::fprintf(stderr, "the list passed its end and sprang during the pairs\n");
        return 1;
    }
    ormel::bench::ReportPairedRatio(argv[0], "BM_ScrollViewCoastingFrame", "BM_DirectMove", paired, 2.0);
    return result;
}
