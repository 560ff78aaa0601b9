// UIGrid.Reposition of 500 active children (rows of 25 cells, no sorting, top-left pivot)
// against a bare loop writing the same 500 local positions to the same transforms, measured in
// the same run (goal: at most 3 times the bare loop). The grid's own path gathers its children
// (the active test of each), builds the list and lays it out, as every layout does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/uikit/UIGrid.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"

namespace gridbench
{
constexpr int kChildren = 500;
constexpr int kPerLine = 25;
constexpr float kCell = 40.0f;

Game::UIGrid* s_Grid;
std::vector<OrmelEngine::Transform*> s_Transforms;

OrmelEngine::Vector3 Cell(int i)
{
    return OrmelEngine::Vector3{(float)(i % kPerLine) * kCell, -(float)(i / kPerLine) * kCell, 0.0f};
}

bool MakeGrid()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor();
    brevix::GCHandleNew(go);
    s_Grid = go->AddComponent<Game::UIGrid>();
    s_Grid->maxPerLine = kPerLine;
    s_Grid->cellWidth = kCell;
    s_Grid->cellHeight = kCell;
    // Laid out by hand rather than in a frame: the first layout finds the panel (none here).
    s_Grid->Init();
    for (int i = 0; i < kChildren; ++i)
    {
        auto* child = brevix::New<OrmelEngine::GameObject>();
        child->ctor();
        brevix::GCHandleNew(child);
        child->get_transform()->set_parent(go->get_transform());
        s_Transforms.push_back(child->get_transform());
    }
    s_Grid->Reposition();
    for (int i = 0; i < kChildren; ++i)
        if (s_Transforms[i]->get_localPosition() != Cell(i))
            return false;
    return true;
}

void BM_GridReposition(benchmark::State& state)
{
    for (auto _ : state)
        s_Grid->Reposition();
    benchmark::DoNotOptimize(s_Transforms[kChildren - 1]->get_localPosition().x);
}
BENCHMARK(BM_GridReposition);

void BM_BarePositions(benchmark::State& state)
{
    for (auto _ : state)
    {
        int x = 0, y = 0;
        for (OrmelEngine::Transform* t : s_Transforms)
        {
            OrmelEngine::Vector3 pos = t->get_localPosition();
            pos.x = (float)x * kCell;
            pos.y = -(float)y * kCell;
            t->set_localPosition(pos);
            if (++x == kPerLine)
            {
                x = 0;
                ++y;
            }
        }
    }
    benchmark::DoNotOptimize(s_Transforms[kChildren - 1]->get_localPosition().x);
}
BENCHMARK(BM_BarePositions);
} // namespace gridbench

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!gridbench::MakeGrid())
    {
        std::fprintf(stderr, "the grid did not lay its children out in rows of 25\n");
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_GridReposition", "BM_BarePositions", 3.0}});
}
