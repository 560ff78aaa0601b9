// Mesh.vertices read by script code for a mesh of 65535 positions, through its binding (the
// slot's resolved call, the readable test, a new Vector3[] and the copy of the channel),
// against a plain memcpy of the same bytes into a buffer made once: the ratio is what the
// script API adds to moving the positions. The goal is at most 2.
#include <cstring>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Mesh.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Graphics/Mesh.h"

namespace
{
constexpr int kVertexCount = 65535;

OrmelEngine::Mesh* s_Mesh;
std::vector<Vector3f> s_Positions;

void Memcpy(benchmark::State& state)
{
    std::vector<Vector3f> target(s_Positions.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), s_Positions.data(), s_Positions.size() * sizeof(Vector3f));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void ScriptGetVertices(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_Mesh->get_vertices());
}

// The part of the read that is the new array alone.
void NewVector3Array(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(brevix::NewArray<OrmelEngine::Vector3>(kVertexCount));
}

BENCHMARK(Memcpy);
BENCHMARK(NewVector3Array);
BENCHMARK(ScriptGetVertices);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    s_Positions.resize(kVertexCount);
    for (int i = 0; i < kVertexCount; ++i)
        s_Positions[(size_t)i] = Vector3f((float)i, (float)(i % 7), -(float)i);
    s_Mesh = brevix::New<OrmelEngine::Mesh>();
    s_Mesh->ctor();
    static_cast<Mesh*>(ScriptTwinCachedPtr(s_Mesh))->SetVertices(s_Positions.data(), kVertexCount);
    brevix::Array<OrmelEngine::Vector3>* read = s_Mesh->get_vertices();
    if (read == nullptr || read->Count() != kVertexCount || (*read)[kVertexCount - 1].z != -(float)(kVertexCount - 1))
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptGetVertices", "Memcpy", 2.0}});
}
