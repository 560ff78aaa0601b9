// WeldVertices on grids of quads (each inner position shared by four quads) of 16,384 and
// 65,536 vertices, each run on a fresh copy of the input, against making that copy alone.
// Welding is one pass over a power-of-two bucket table, so four times the vertices should
// take about four times as long: the ratio of the two sizes shows it.

#include <benchmark/benchmark.h>

#include "Runtime/Scene/WeldVertices.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
struct Mesh
{
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
};

// side x side quads, four corners each.
Mesh MakeGrid(int side)
{
    Mesh mesh;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            uint16_t base = (uint16_t)mesh.positions.size();
            mesh.positions.push_back({(float)x, 0.0f, (float)y});
            mesh.positions.push_back({(float)x + 1, 0.0f, (float)y});
            mesh.positions.push_back({(float)x, 0.0f, (float)y + 1});
            mesh.positions.push_back({(float)x + 1, 0.0f, (float)y + 1});
            for (uint16_t corner : {0, 1, 2, 2, 1, 3})
                mesh.indices.push_back((uint16_t)(base + corner));
        }
    return mesh;
}

const Mesh& Grid(int side)
{
    static const Mesh small = MakeGrid(64);    // 16,384 vertices
    static const Mesh large = MakeGrid(128);   // 65,536 vertices
    return side == 64 ? small : large;
}

void CopyOnly(benchmark::State& state)
{
    const Mesh& source = Grid((int)state.range(0));
    for (auto _ : state)
    {
        Mesh mesh = source;
        benchmark::DoNotOptimize(mesh.positions.data());
        benchmark::DoNotOptimize(mesh.indices.data());
    }
}

void CopyAndWeld(benchmark::State& state)
{
    const Mesh& source = Grid((int)state.range(0));
    dynamic_array<uint16_t> remap;
    for (auto _ : state)
    {
        Mesh mesh = source;
        benchmark::DoNotOptimize(WeldVertices(mesh.positions, mesh.indices, remap));
    }
}

BENCHMARK(CopyOnly)->Arg(64)->Arg(128);
BENCHMARK(CopyAndWeld)->Arg(64)->Arg(128);
}

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"CopyAndWeld/64", "CopyOnly/64"},
                                        {"CopyAndWeld/128", "CopyOnly/128"},
                                        {"CopyAndWeld/128", "CopyAndWeld/64"}});
}
