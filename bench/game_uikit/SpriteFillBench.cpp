// The sprite base's sliced fill against its bare form, measured in the same run: 10,000 texture
// widgets, each sliced with a border, refill their own geometry (36 vertices, texture
// coordinates and colours each) through OnFill, against a bare loop writing the same 36
// positions, texture coordinates and colours of each sprite, worked out beforehand, straight
// into that sprite's geometry lists (goal: at most 2 times its time), allocating nothing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "game/uikit/UITexture.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"

namespace
{
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

constexpr int kSprites = 10000;
constexpr int kVertices = 36;

std::vector<Game::UITexture*> s_Sprites;

// Each sprite's cells as the bare loop writes them: four edges and four texture columns and rows.
struct Cells
{
    float x[4], y[4], u[4], v[4];
    Color32 colour;
};
std::vector<Cells> s_Cells;

bool MakeSprites()
{
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(64, 64);
    brevix::GCHandleNew(texture);
    for (int i = 0; i < kSprites; ++i)
    {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor();
        auto* sprite = go->AddComponent<Game::UITexture>();
        if (sprite == nullptr)
            return false;
        brevix::GCHandleNew(sprite);
        sprite->set_mainTexture(texture);
        sprite->set_type(Game::UIBasicSpriteType::Sliced);
        sprite->set_border(OrmelEngine::Vector4{8, 8, 8, 8});
        sprite->SetDimensions(100 + i % 7, 60 + i % 5);
        sprite->finalAlpha = 1.0f;
        s_Sprites.push_back(sprite);
    }
    // Warm: the lists reach their size, and the cells the bare loop writes are the fill's own.
    for (Game::UITexture* sprite : s_Sprites)
    {
        Game::UIGeometry* g = sprite->geometry;
        g->Clear();
        sprite->OnFill(g->verts, g->uvs, g->cols);
        if (g->verts->size != kVertices)
            return false;
        Cells cells;
        const brevix::Array<Vector2>& p = *Game::UIBasicSprite::mTempPos;
        const brevix::Array<Vector2>& t = *Game::UIBasicSprite::mTempUVs;
        for (int k = 0; k < 4; ++k)
        {
            cells.x[k] = p[k].x;
            cells.y[k] = p[k].y;
            cells.u[k] = t[k].x;
            cells.v[k] = t[k].y;
        }
        cells.colour = (*g->cols->buffer)[0];
        s_Cells.push_back(cells);
    }
    return true;
}

void BM_SlicedFill(benchmark::State& state)
{
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
    {
        for (Game::UITexture* sprite : s_Sprites)
        {
            Game::UIGeometry* g = sprite->geometry;
            g->verts->Clear();
            g->uvs->Clear();
            g->cols->Clear();
            sprite->OnFill(g->verts, g->uvs, g->cols);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SlicedFill)->Unit(benchmark::kMicrosecond);

void BM_BareNineCells(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (size_t s = 0; s < s_Cells.size(); ++s)
        {
            const Cells& c = s_Cells[s];
            // The sprite's own lists, reached as the fill reaches them, written without a check.
            Game::UIGeometry* g = s_Sprites[s]->geometry;
            Vector3* positions = g->verts->buffer->data();
            Vector2* uvs = g->uvs->buffer->data();
            Color32* colours = g->cols->buffer->data();
            int n = 0;
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                {
                    const float x0 = c.x[x], x1 = c.x[x + 1], y0 = c.y[y], y1 = c.y[y + 1];
                    const float u0 = c.u[x], u1 = c.u[x + 1], v0 = c.v[y], v1 = c.v[y + 1];
                    positions[n] = Vector3{x0, y0, 0};
                    positions[n + 1] = Vector3{x0, y1, 0};
                    positions[n + 2] = Vector3{x1, y1, 0};
                    positions[n + 3] = Vector3{x1, y0, 0};
                    uvs[n] = Vector2{u0, v0};
                    uvs[n + 1] = Vector2{u0, v1};
                    uvs[n + 2] = Vector2{u1, v1};
                    uvs[n + 3] = Vector2{u1, v0};
                    for (int k = 0; k < 4; ++k)
                        colours[n + k] = c.colour;
                    n += 4;
                }
            g->verts->size = g->uvs->size = g->cols->size = n;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareNineCells)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeSprites())
    {
        std::fprintf(stderr, "the %d sliced sprites did not fill their %d vertices\n", kSprites, kVertices);
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_SlicedFill", "BM_BareNineCells", 2.0}},
                                       {{"BM_SlicedFill", "heap_allocations_per_iteration", 0},
                                        {"BM_SlicedFill", "collector_bytes_per_iteration", 0}});
}
